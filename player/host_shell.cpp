/*
 * Simulates a phone's ad host with a few flags and one countdown. Calls from the game arrive
 * through the table built by makeBridge and change that state; the player's loop then runs the
 * countdown with update, offers clicks to takeClick and paints the result with draw. An
 * interstitial counts as shown exactly while its countdown is above zero, so showing, closing and
 * expiring all come down to setting that number. The install id is settled in the constructor,
 * before a bridge can hand it out.
 */
#include "player/host_shell.h"

#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/services/host_method_table.h"

namespace salon {
namespace {

using engine::HostValue;

/// A random id of 16 hex digits from the operating system's random source.
std::string newId() {
    std::random_device device;
    std::ostringstream out;
    // The width applies to one output only, so it is set again for each half. Zero filling keeps
    // the length fixed: 0x2a is written as 0000002a.
    for (int i = 0; i < 2; ++i) out << std::hex << std::setw(8) << std::setfill('0') << (device() & 0xffffffffu);
    return out.str();
}

// Accepts 1 to 64 lowercase hex digits, so "00ff" passes while "00FF" or a line ending in a
// carriage return does not and leads to a new id.
bool validId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// The file name is appended without a separator, so the directory must end in one. A missing file
// leaves the id empty, which fails the check like a damaged one. The new id is written to a
// temporary file, closed so that write errors show, and then renamed into place, so a half-written
// id does not replace the old file. If saving fails, the id still serves this run, but the next
// start makes another.
HostShell::HostShell(std::string dataDirectory) : dataDirectory_(std::move(dataDirectory)) {
    std::string path = dataDirectory_ + "host-id.txt";
    std::ifstream in(path);
    std::getline(in, id_);
    if (!validId(id_)) {
        id_ = newId();
        std::string temp = path + ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        out << id_ << '\n';
        out.close();
        if (!out || std::rename(temp.c_str(), path.c_str()) != 0)
            engine::logWarning("host shell: cannot keep the install id in %s", path.c_str());
    }
}

std::unique_ptr<engine::HostMethodTable> HostShell::makeBridge() {
    auto table = std::make_unique<engine::HostMethodTable>();
    // A missing or non-integer argument becomes placement 0, which matches no ad: loadAd and
    // showAd log it and hideAd ignores it.
    auto placement = [](const std::vector<HostValue>& args) {
        const int* p = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        return p ? *p : 0;
    };
    table->define("loadAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        loadAd(placement(a));
        return HostValue();
    });
    table->define("showAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        showAd(placement(a));
        return HostValue();
    });
    table->define("hideAd", "(I)V", [this, placement](const std::vector<HostValue>& a) {
        hideAd(placement(a));
        return HostValue();
    });
    table->define("getUniqueID", "()Ljava/lang/String;",
                  [this](const std::vector<HostValue>&) { return HostValue(id_); });
    return table;
}

// Loading takes no time here: the flag is set at once, so a showAd right after it succeeds.
void HostShell::loadAd(int placement) {
    if (placement == 1) bannerLoaded_ = true;
    else if (placement == 2) interstitialLoaded_ = true;
    else engine::logWarning("host shell: loadAd for unknown placement %d", placement);
}

void HostShell::showAd(int placement) {
    if (placement == 1) {
        if (!bannerLoaded_) engine::logInfo("host shell: banner shown before it was loaded; loading it now");
        bannerLoaded_ = bannerShown_ = true;
    } else if (placement == 2) {
        if (!interstitialLoaded_) {
            engine::logInfo("host shell: no interstitial loaded; nothing shown");
            return;
        }
        // Showing uses up the load. After loadAd(2) and showAd(2) the countdown is 4.0; another
        // showAd(2) without a new load changes nothing.
        interstitialLoaded_ = false;
        interstitialLeft_ = kInterstitialSeconds;
    } else {
        engine::logWarning("host shell: showAd for unknown placement %d", placement);
    }
}

void HostShell::hideAd(int placement) {
    // The banner stays loaded when hidden, so it can be shown again without another loadAd.
    if (placement == 1) bannerShown_ = false;
    else if (placement == 2) interstitialLeft_ = 0.0;
}

void HostShell::update(double seconds) {
    // Clamped at zero: with steps of 0.5, the 4.0 seconds run out on the eighth call.
    if (interstitialLeft_ > 0.0) interstitialLeft_ = std::max(0.0, interstitialLeft_ - seconds);
}

bool HostShell::takeClick(const engine::Vec2& p) {
    if (!interstitialShown()) return false;
    // The button spans 880 to 940 by 560 to 620, so (900, 580) closes the ad. A click at (480,
    // 320) leaves it up but is still reported as taken.
    if (kCloseButton.containsPoint(p)) interstitialLeft_ = 0.0;
    return true;
}

void HostShell::draw(engine::RenderQueue& queue) const {
    using engine::Rect;
    const engine::AffineTransform id = engine::AffineTransform::identity();
    // The banner is left out under an interstitial but keeps its flag, so it comes back
    // afterwards. Its inner box is inset by 6 on each side: 640 - 12 = 628 and 88 - 12 = 76.
    if (bannerShown_ && !interstitialShown()) {
        queue.addColorRect(Rect(160, 548, 640, 88), id, {61, 43, 79, 235});
        queue.addColorRect(Rect(166, 554, 628, 76), id, {255, 241, 193, 255});
        engine::TextStyle style;
        style.fontSize = 28;
        style.color = {61, 43, 79, 255};
        queue.addText("Ad banner (host)", style, Rect(166, 554, 628, 76), id);
    }
    if (interstitialShown()) {
        queue.addColorRect(Rect(0, 0, 960, 640), id, {61, 43, 79, 240});
        queue.addColorRect(Rect(180, 120, 600, 400), id, {223, 243, 255, 255});
        engine::TextStyle style;
        style.fontSize = 40;
        style.color = {61, 43, 79, 255};
        queue.addText("Interstitial ad (host)", style, Rect(180, 280, 600, 80), id);
        queue.addColorRect(kCloseButton, id, {255, 111, 145, 255});
        style.fontSize = 36;
        style.color = {255, 255, 255, 255};
        queue.addText("X", style, kCloseButton, id);
    }
}

}  // namespace salon
