#pragma once
// The file downloader on libcurl: one background thread per downloader runs its tasks at
// once (up to a few connections), writing each into a temporary file that is renamed into
// place when complete; pump() reports the results to the handlers installed at that moment.

#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/services/downloader.h"

namespace engine {
namespace detail {
class CurlWorker;
}

class CurlDownloader : public Downloader {
  public:
    /// Starts the downloader's thread; every task is bounded by `limits`.
    explicit CurlDownloader(DownloadLimits limits = {});
    /// Calls shutdown().
    ~CurlDownloader() override;

    void start(DownloadTask task) override;
    void pump() override;
    std::size_t pendingCount() const override { return pending_.size(); }
    void shutdown() override;

    /// Blocks until a result is ready for pump() or `timeout` passed; true if one is.
    bool waitForResults(std::chrono::milliseconds timeout);

  private:
    DownloadLimits limits_;
    std::unique_ptr<detail::CurlWorker> worker_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, DownloadTask> pending_;
    std::deque<std::pair<std::uint64_t, DownloadError>> refused_;
    bool shutDown_ = false;
};

}  // namespace engine
