#pragma once
// The promotion feed client: fetches the maker's two promotion feeds, keeps what they list
// (game names, picture addresses, store links) in the settings store and downloads the
// promoted games' pictures into the writable directory. It shows nothing itself; the
// more-apps screen reads what it stored. One per process, used from the main thread only.
//
//   Promotion::shared()->callforMoreApps();  // "/mobileGameAd2.xml", unless its pictures are in
//   Promotion::shared()->callForLinks();     // "/mobileGameAd.xml", likewise
//
// Both feeds are XML-like text read by plain tag extraction (getData). What each request
// leaves in the settings store and the writable directory is listed in docs/promotion.md.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/setting.h"

namespace engine {
class Downloader;
class HttpClient;
struct DownloadError;
struct DownloadTask;
struct HttpResponse;
}  // namespace engine

namespace salon {

class Promotion {
  public:
    /// The process-wide client: filled by the first caller of shared(), never destroyed
    /// while the app runs.
    static Promotion* s_instance;
    /// s_instance, made first if it is still missing.
    static Promotion* shared();

    /// Takes a downloader of its own for both picture batches.
    Promotion();
    /// Detaches the downloader's handlers. Only tests destroy a client, and only once its
    /// feed requests have been answered or abandoned.
    ~Promotion();
    Promotion(const Promotion&) = delete;
    Promotion& operator=(const Promotion&) = delete;

    /// Requests the big-banner feed unless "downloadBigBanner" says its pictures are in.
    void callForLinks();
    /// Requests the more-apps feed unless "downloadmoreapps" says its pictures are in.
    void callforMoreApps();

    /// Response handler of the big-banner feed: stores the feed and starts its two pictures.
    void onHttpRequestCompletedBigBanner(engine::HttpClient* client,
                                         const engine::HttpResponse& response);
    /// Response handler of the more-apps feed: stores names and links, starts 11 pictures.
    void onHttpRequestCompletedMoreApps(engine::HttpClient* client,
                                        const engine::HttpResponse& response);

    /// The contents of every element whose opening tag starts with "<" + `tag`, in order,
    /// verbatim. Stops at an opening tag without a ">" or without a closing "</" + `tag`.
    static std::vector<std::string> getData(const std::string& text, std::string tag);

    /// Starts the big-banner batch: urls[i] into the writable directory as names[i].
    void downloadImageFromUrlForNewClient(std::vector<std::string> urls,
                                          std::vector<std::string> names);
    /// Starts the more-apps batch: urls[i] into the writable directory as names[i].
    void downloadImageMoreAppFromUrl(std::vector<std::string> urls, std::vector<std::string> names);

    /// Scheme and host of the promotion server: the launch options' address, or kDefaultBase.
    static std::string baseAddress();
    /// The promotion server used when the platform shell names none.
    static constexpr const char* kDefaultBase = "https://promo.zorbeta.net";
    /// Pictures the more-apps screen shows.
    static constexpr int kMoreAppTiles = 11;
    /// Games of a more-apps feed whose names and links are stored; a feed listing more is
    /// cut there, so a broken feed cannot fill the settings store (written whole at every
    /// change) with thousands of keys that nothing reads.
    static constexpr std::size_t kMaxStoredGames = 100;
    /// Most bytes a feed body takes in the settings file; a larger feed is read but its body
    /// is not stored. A real feed of 11 games takes about 3 KB.
    static constexpr std::size_t kMaxStoredFeedBytes = 16 << 10;
    /// Most bytes one name or link takes in the settings file; a larger one is not stored.
    /// With kMaxStoredGames, what both feeds store stays under a quarter of the file's cap,
    /// so the game's own settings always have room.
    static constexpr std::size_t kMaxStoredTextBytes = 1024;

    /// Download tasks finished (either way) since the client was made.
    std::int32_t finishedTasks() const { return finishedTaskCount; }
    /// Names of the last more-apps feed read.
    const std::vector<std::string>& moreAppNameList() const { return moreAppNames; }

  private:
    /// The settings keys of one picture batch, by the picture's index.
    struct ImageBatch {
        IndexedSetting<bool> complete;            // false when the task is made
        IndexedSetting<std::string> picturePath;  // where the picture goes
    };
    static const ImageBatch kBannerBatch;
    static const ImageBatch kMoreAppsBatch;

    void requestFeed(const char* path,
                     void (Promotion::*handler)(engine::HttpClient*, const engine::HttpResponse&));
    /// Starts one task per (url, name) pair; false when there is nowhere to download to.
    bool startImageBatch(const ImageBatch& batch, const std::vector<std::string>& urls,
                         const std::vector<std::string>& names);
    void onBannerImageDownloaded(const engine::DownloadTask& task);
    void onMoreAppImageDownloaded(const engine::DownloadTask& task);
    void onImageFailed(const char* logLine);
    /// Removes the names and links from `from` on, and the pictures from `firstPicture` on,
    /// that an earlier, longer feed left.
    void clearMoreAppsPast(std::size_t from, std::size_t firstPicture);
    void countFinishedTask();

    std::shared_ptr<engine::Downloader> downloader;
    std::int32_t finishedTaskCount = 0;
    std::vector<std::string> bannerNames, bannerPortraits, bannerLandscapes, bannerLinks;
    std::vector<std::string> moreAppNames, moreAppImages, moreAppLinks;
};

}  // namespace salon
