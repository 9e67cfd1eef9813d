/*
 * Settles which promotion server and privacy page a native launch uses, and supplies backends that
 * answer nothing for a launch without a server. chooseLaunchOptions fills an address only while it
 * is still empty, so the order of its steps is the order of preference.
 */
#include "player/core/promotion_choice.h"

#include <memory>

#include "engine/headless/headless_network.h"
#include "engine/services/locale.h"

namespace salon {

std::string builtInPromotionBase() {
    return SALON_PROMO_BASE;
}
std::string builtInPrivacyUrl() {
    return SALON_PRIVACY_URL;
}

bool chooseLaunchOptions(const PlayerOptions& o, bool builtIn, PromoServer& sample,
                         engine::LaunchOptions& launch, std::string& error) {
    launch.parentalGate = o.parentalGate;
    launch.language = o.language;
    launch.locale = engine::systemLocale();
    launch.promotionBase = o.promoBase;
    launch.privacyUrl = o.privacyUrl;
    if (o.promoSample) {
        // Port 0 takes any free port, so baseUrl() is known only once this succeeds.
        if (!sample.start(0, error)) {
            error = "the sample promotion server did not start: " + error;
            return false;
        }
        if (launch.promotionBase.empty()) launch.promotionBase = sample.baseUrl();
    }
    if (builtIn && launch.promotionBase.empty()) launch.promotionBase = builtInPromotionBase();
    if (builtIn && launch.privacyUrl.empty()) launch.privacyUrl = builtInPrivacyUrl();
    // The sample also runs beside --promo-base, so its page can serve here even then.
    if (launch.privacyUrl.empty() && !sample.baseUrl().empty())
        launch.privacyUrl = sample.baseUrl() + "/privacy-mobile.html";
    return true;
}

// b.writableDirectory must be set before this call, which reads the limits from it.
void askNobody(engine::ServiceBackends& b) {
    engine::DownloadLimits limits;
    limits.allowedDirectory = b.writableDirectory;
    auto answers = std::make_shared<engine::CannedAnswers>();  // no answers: every request fails
    b.http = std::make_unique<engine::CannedHttpClient>(answers);
    b.downloaders = [answers, limits] {
        return std::make_shared<engine::CannedDownloader>(answers, limits);
    };
}

}  // namespace salon
