/*
 * Fetches two promotion feeds, pulls names, links and picture addresses out of them by tag search,
 * and keeps the results in the settings store and the writable directory. Each request method
 * checks its feed's flag first and sends through requestFeed. The response handler then stores the
 * feed, fills the member vectors, writes names and links, clears the flag and starts the picture
 * batch. A picture that arrives is bounded in size and raises the flag again, which makes later
 * requests return early. Both batches share one downloader, its single pair of handlers and one
 * count of finished tasks.
 */
#include "promotion/promotion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "promotion/picture_bounds.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kBigBannerPath = "/mobileGameAd.xml";
constexpr const char* kMoreAppsPath = "/mobileGameAd2.xml";
constexpr const char* kRequestTag = "Get Response";
constexpr std::chrono::seconds kConnectTimeout{4};

/// The feed text of a response, stored under `bodyKey` and read back; empty when the
/// request failed or brought nothing (then nothing is stored). A feed too large to keep in
/// the settings file is read as it came, and its key holds no older feed.
std::string storeFeed(const HttpResponse& response, const Setting<std::string>& bodyKey,
                      const char* feedName) {
    std::string text = response.textUpToFirstZero();
    // Returning here comes before both the remove and the write below, so a failed or empty
    // response leaves the feed body stored earlier as it was. Only the failure is logged.
    if (!response.succeeded || text.empty()) {
        if (!response.succeeded)
            logInfo("promotion: %s failed: %s", response.url.c_str(),
                    response.errorMessage.c_str());
        return {};
    }
    // The limit is on space in the settings file, so the size compared is the saved one, not
    // text.size(). A feed that takes exactly 16384 bytes is still stored.
    const std::size_t saved = SettingsStore::savedTextSize(text);
    if (saved > Promotion::kMaxStoredFeedBytes) {
        logWarning(
            "promotion: the %s feed from %s takes %zu bytes once stored, over the %zu a stored "
            "feed may; it "
            "is read but not stored",
            feedName, response.url.c_str(), saved, Promotion::kMaxStoredFeedBytes);
        settings::remove(bodyKey);
        return text;
    }
    settings::write(bodyKey, text);
    return settings::read(bodyKey);
}

/// Stores one name or link of a feed; one too large for the settings file is not stored, and
/// the key keeps nothing of an older feed either. Counts those in `tooLarge`.
template <SettingKey Key>
void storeFeedText(const Key& key, const std::string& value, int& tooLarge) {
    // A text that takes 1024 bytes once saved is written; at 1025 its key is removed and the
    // counter goes up.
    if (SettingsStore::savedTextSize(value) > Promotion::kMaxStoredTextBytes) {
        settings::remove(key);
        ++tooLarge;
        return;
    }
    settings::write(key, value);
}

// One summary line per feed stands in for a line per entry, and a feed with nothing too large logs
// nothing.
void reportTooLarge(int tooLarge, const char* feedName) {
    if (tooLarge == 0) return;
    logWarning(
        "promotion: %d names or links of the %s feed take over %zu bytes once stored; they are not "
        "stored",
        tooLarge, feedName, Promotion::kMaxStoredTextBytes);
}

}  // namespace

Promotion* Promotion::s_instance = nullptr;

// Picture i of a batch uses slot i of both key lists, so the banner batch takes slots 0 and 1 and
// the more-apps batch slots 0 to 10.
const Promotion::ImageBatch Promotion::kBannerBatch{keys::downloadComplete1gameName,
                                                    keys::ImagePathgameName};
const Promotion::ImageBatch Promotion::kMoreAppsBatch{keys::downloadCompletemoregameName,
                                                      keys::ImagePathmoregameName};

Promotion* Promotion::shared() {
    // The test takes no lock and relies on the class being used from the main thread only.
    if (!s_instance) s_instance = new Promotion();
    return s_instance;
}

// The pointer is tested for null in the destructor and in both batch starters; startImageBatch
// uses it untested and depends on those callers.
Promotion::Promotion() : downloader(Services::createDownloader()) {}

// The handlers capture this, and the downloader is held by a shared pointer that may outlive the
// client. Emptying them keeps a late completion from reaching a destroyed object.
Promotion::~Promotion() {
    if (downloader) {
        downloader->setSuccessHandler({});
        downloader->setErrorHandler({});
    }
}

std::string Promotion::baseAddress() {
    const std::string& base = launchOptions().promotionBase;
    return base.empty() ? std::string(kDefaultBase) : base;
}

// --- Feed requests ------------------------------------------------------------------------

void Promotion::requestFeed(const char* path,
                            void (Promotion::*handler)(HttpClient*, const HttpResponse&)) {
    HttpClient* client = &Services::http();
    HttpRequest request;
    // The two are joined as they stand. The paths begin with a slash, so the base address is
    // expected without one at its end.
    request.url = baseAddress() + path;
    request.tag = kRequestTag;
    // The member pointer lets both feeds share this function. The lambda holds a plain this, so
    // the client has to exist until the response has been delivered.
    request.onResponse = [this, client, handler](const HttpResponse& response) {
        (this->*handler)(client, response);
    };
    // The time-out is client-wide; set before sending so that this request connects under it
    // too, not only the ones sent after it.
    client->setConnectTimeout(kConnectTimeout);
    client->send(std::move(request));
}

void Promotion::callForLinks() {
    // onBannerImageDownloaded raises this flag. While no banner picture has arrived it stays down,
    // and the next call asks for the feed again.
    if (settings::read(keys::downloadBigBanner)) return;
    requestFeed(kBigBannerPath, &Promotion::onHttpRequestCompletedBigBanner);
}

void Promotion::callforMoreApps() {
    logDebug("11.1");
    if (settings::read(keys::downloadmoreapps)) {
        logDebug("11.3");
        return;
    }
    logDebug("11.2");
    requestFeed(kMoreAppsPath, &Promotion::onHttpRequestCompletedMoreApps);
    logDebug("11.4");
    logDebug("11.3");
}

// --- Responses ----------------------------------------------------------------------------

void Promotion::onHttpRequestCompletedBigBanner(HttpClient*, const HttpResponse& response) {
    std::string text = storeFeed(response, keys::rulesloadBiggerBannerResponce, "big-banner");
    // Leaving here keeps the names, links and flag of the earlier feed untouched.
    if (text.empty()) return;
    bannerNames = getData(text, "name");
    bannerPortraits = getData(text, "portrait");
    bannerLandscapes = getData(text, "landscape");
    bannerLinks = getData(text, "link");
    // Element 0 of each list is read below, so all four need at least one entry. On this return
    // the member vectors already hold the new feed, while the stored names, links and flag are
    // still the old ones.
    if (bannerNames.empty() || bannerPortraits.empty() || bannerLandscapes.empty() ||
        bannerLinks.empty())
        return;

    int tooLarge = 0;
    storeFeedText(keys::gameName.at(0), bannerNames[0], tooLarge);
    // A feed with one name leaves no second one; an empty name is stored rather than keeping
    // the name of an earlier feed beside this feed's picture.
    storeFeedText(keys::gameName.at(1), bannerNames.size() > 1 ? bannerNames[1] : std::string(),
                  tooLarge);
    storeFeedText(keys::BiggBannerlinkget.at(0), bannerLinks[0], tooLarge);
    reportTooLarge(tooLarge, "big-banner");
    // Lowered before the downloads start, so if they cannot start, for want of a downloader or a
    // directory, the next callForLinks requests the feed again.
    settings::write(keys::downloadBigBanner, false);
    // Both pictures belong to the first game listed: slot 0 and gameName0.jpg take the portrait,
    // slot 1 and gameName1.jpg the landscape.
    downloadImageFromUrlForNewClient({bannerPortraits[0], bannerLandscapes[0]},
                                     {"gameName0.jpg", "gameName1.jpg"});
}

void Promotion::onHttpRequestCompletedMoreApps(HttpClient*, const HttpResponse& response) {
    logDebug("p 1");
    std::string text = storeFeed(response, keys::rulesloadMoreAppResponce, "more-apps");
    logDebug("p 2");
    if (text.empty()) return;
    logDebug("p 21");
    moreAppNames = getData(text, "name");
    moreAppImages = getData(text, "image");
    moreAppLinks = getData(text, "link");
    // All three lists must have an entry before anything is written, so an incomplete feed neither
    // overwrites nor clears the stored games.
    if (moreAppNames.empty() || moreAppImages.empty() || moreAppLinks.empty()) return;

    logDebug("p 22");
    if (moreAppNames.size() > kMaxStoredGames)
        logWarning("promotion: the more-apps feed lists %zu games; the first %zu are kept",
                   moreAppNames.size(), kMaxStoredGames);
    // The number of names decides how many keys are written. 120 names give slots 0 to 99; 12
    // names with 10 links give 12 slots, the last two with an empty link.
    const std::size_t stored = std::min(moreAppNames.size(), kMaxStoredGames);
    int tooLarge = 0;
    for (std::size_t i = 0; i < stored; ++i) {
        logDebug("p 22 %zu", i);
        storeFeedText(keys::moregameName.at(i), moreAppNames[i], tooLarge);
        // A name without a link gets an empty link, never the link an earlier feed stored.
        storeFeedText(keys::moregamelinkget.at(i),
                      i < moreAppLinks.size() ? moreAppLinks[i] : std::string(), tooLarge);
        logDebug("p 222 %zu", i);
    }
    reportTooLarge(tooLarge, "more-apps");

    logDebug("p 23");
    // Pictures are counted apart from names: 8 addresses start 8 downloads, 30 start 11. The cap
    // also keeps the index inside the batch's slots.
    std::size_t count = std::min<std::size_t>(moreAppImages.size(), kMoreAppTiles);
    // With 8 names and 8 pictures this clears names and links 8 to 99 and pictures 8 to 10, so a
    // shorter feed is not shown with leftovers of a longer one.
    clearMoreAppsPast(stored, count);
    std::vector<std::string> urls(moreAppImages.begin(), moreAppImages.begin() + count);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("moregameName" + std::to_string(i) + ".jpg");
    settings::write(keys::downloadmoreapps, false);
    logDebug("Set True False 1");
    downloadImageMoreAppFromUrl(std::move(urls), std::move(names));
}

void Promotion::clearMoreAppsPast(std::size_t from, std::size_t firstPicture) {
    std::size_t cleared = 0;
    // Keys that do not exist are passed over, so the count covers real leftovers and the log line
    // below appears only when there were some.
    auto clear = [&](const SettingAt<std::string>& key) {
        if (!settings::contains(key)) return;
        settings::remove(key);
        ++cleared;
    };
    for (std::size_t i = from; i < kMaxStoredGames; ++i) {
        clear(keys::moregameName.at(i));
        clear(keys::moregamelinkget.at(i));
    }
    const std::string& directory = Services::writableDirectory();
    for (std::size_t i = firstPicture; i < std::size_t(kMoreAppTiles); ++i) {
        clear(keys::ImagePathmoregameName.at(i));
        // Without a directory the bare file name would point into the working directory, so the
        // removal is skipped. std::remove returns 0 only when it deleted something, so missing
        // files are not counted. The name must match the one onHttpRequestCompletedMoreApps
        // builds.
        if (!directory.empty() &&
            std::remove((directory + "moregameName" + std::to_string(i) + ".jpg").c_str()) == 0)
            ++cleared;
    }
    if (cleared > 0)
        logInfo(
            "promotion: the more-apps feed lists %zu games and %zu pictures; %zu names, links, "
            "picture paths and "
            "pictures an earlier feed left past them are cleared",
            from, firstPicture, cleared);
}

// --- Tag extraction -----------------------------------------------------------------------

std::vector<std::string> Promotion::getData(const std::string& text, std::string tag) {
    std::vector<std::string> found;
    // The closing bracket is left out so that an opening tag with attributes matches too. It also
    // means that the tag "name" matches an element called "names".
    const std::string opening = "<" + tag;
    const std::string closing = "</" + tag;
    std::size_t from = 0;
    for (;;) {
        std::size_t open = text.find(opening, from);
        if (open == std::string::npos) break;
        // Skips whatever attributes the opening tag carries.
        std::size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        std::size_t contentStart = close + 1;
        std::size_t end = text.find(closing, contentStart);
        if (end == std::string::npos) break;
        // For a link element at position 0 that holds "ab", the bracket is at 5, the content
        // starts at 6 and the closing tag is found at 8, so substr(6, 2) gives "ab".
        found.push_back(text.substr(contentStart, end - contentStart));
        // The search goes on from the closing tag, so an element of the same name nested inside
        // the content is not reported separately.
        from = end;
    }
    return found;
}

// --- Picture batches ----------------------------------------------------------------------

bool Promotion::startImageBatch(const ImageBatch& batch, const std::vector<std::string>& urls,
                                const std::vector<std::string>& names) {
    settings::write(keys::laodingImages, true);
    logDebug("d 2");
    const std::string& directory = Services::writableDirectory();
    logDebug("d 3");
    if (directory.empty()) {
        logError("promotion: no writable directory; the promoted pictures are not downloaded");
        return false;
    }
    // The shorter list sets the number of tasks; entries without a partner are ignored.
    std::size_t count = std::min(urls.size(), names.size());
    for (std::size_t i = 0; i < count; ++i) {
        logDebug("d 4 :: %zu ", i);
        // No separator is added, so the writable directory has to end with one.
        std::string destination = directory + names[i];
        // The flag and the path are written before the task is started, so the settings already
        // describe a picture by the time its download is under way.
        settings::write(batch.complete.at(i), false);
        settings::write(batch.picturePath.at(i), destination);
        logDebug("dd :: url : %s  , namne : %s%s", urls[i].c_str(), directory.c_str(),
                 names[i].c_str());
        downloader->start({urls[i], destination, ""});
    }
    logDebug("d 7");
    return true;
}

void Promotion::downloadImageFromUrlForNewClient(std::vector<std::string> urls,
                                                 std::vector<std::string> names) {
    // Checked before startImageBatch, so without a downloader no setting changes.
    if (!downloader) return;
    // When the batch cannot start, the handlers installed earlier stay in place.
    if (!startImageBatch(kBannerBatch, urls, names)) return;
    // The downloader has one pair of handlers: every task still running, whichever batch
    // made it, reports to these from now on.
    downloader->setSuccessHandler(
        [this](const DownloadTask& task) { onBannerImageDownloaded(task); });
    downloader->setErrorHandler(
        [this](const DownloadTask&, const DownloadError&) { onImageFailed("Set True False 0"); });
}

void Promotion::downloadImageMoreAppFromUrl(std::vector<std::string> urls,
                                            std::vector<std::string> names) {
    logDebug("d 1");
    if (!downloader) return;
    if (!startImageBatch(kMoreAppsBatch, urls, names)) return;
    downloader->setSuccessHandler(
        [this](const DownloadTask& task) { onMoreAppImageDownloaded(task); });
    downloader->setErrorHandler(
        [this](const DownloadTask&, const DownloadError&) { onImageFailed("Set True False 3"); });
}

void Promotion::countFinishedTask() {
    // Only the first two finished tasks matter; the count stops before it could overflow.
    if (finishedTaskCount < std::numeric_limits<std::int32_t>::max()) ++finishedTaskCount;
}

namespace {
/// Brings a picture that just arrived within what a tile shows, once, so that no screen
/// decodes more than that.
void boundArrivedPicture(const DownloadTask& task) {
    std::string line;
    // The file has already been scaled or removed when the call returns; the cases differ only in
    // how loudly that is logged.
    switch (boundDownloadedPicture(task.destinationPath, kMaxPromotedPictureSide, line)) {
        case PictureBound::Kept:
            break;
        case PictureBound::Shrunk:
            logInfo("%s", line.c_str());
            break;
        case PictureBound::Refused:
            logWarning("%s", line.c_str());
            break;
    }
}
}  // namespace

void Promotion::onBannerImageDownloaded(const DownloadTask& task) {
    logDebug("d 8");
    // Comes first, so the picture that arrived is bounded before this handler reports anything in
    // the settings.
    boundArrivedPicture(task);
    countFinishedTask();
    settings::write(keys::downloadComplete1gameName.at(0), true);
    settings::write(keys::downloadComplete1gameName.at(1), true);
    settings::write(keys::internetoff, true);
    // This is the flag callForLinks reads before it sends a request.
    settings::write(keys::downloadBigBanner, true);
}

void Promotion::onMoreAppImageDownloaded(const DownloadTask& task) {
    logDebug("d 8");
    boundArrivedPicture(task);
    countFinishedTask();
    logDebug("Set True");
    // Closes the gate in callforMoreApps, as downloadBigBanner does for the banner feed.
    settings::write(keys::downloadmoreapps, true);
    logDebug("fName : %s", task.destinationPath.c_str());
    for (int i = 0; i < kMoreAppTiles; ++i) settings::write(kMoreAppsBatch.complete.at(i), true);
    settings::write(keys::internetoff, true);
}

void Promotion::onImageFailed(const char* logLine) {
    // Counting comes before the tests, so the first task to finish is seen as 1. Successes count
    // as well, and a failure from the third finished task on changes no setting.
    countFinishedTask();
    logDebug("Error !!");
    if (finishedTaskCount == 1) {
        // This is the four-letter text NULL, not an empty value; it replaces the stored feed body.
        settings::write(keys::rulesloadBiggerBannerResponce, "NULL");
        settings::write(keys::downloadBigBanner, false);
    }
    if (finishedTaskCount == 2) {
        settings::write(keys::rulesloadMoreAppResponce, "NULL");
        settings::write(keys::downloadmoreapps, false);
        logDebug("%s", logLine);
    }
}

}  // namespace salon
