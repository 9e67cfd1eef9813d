#pragma once
// HTTP requests and file downloads in the browser, on the browser's fetch (web_library.js),
// with the desktop client's rules: GET only, http and https addresses only (checked before
// anything is sent), no credentials, a redirect from https down to http refused, and the same
// bounds (HttpLimits, DownloadLimits): the connect time-out runs until the answer's headers
// arrive, the whole time-out until the last byte, and a body past the cap is cut off as
// TooLarge. Success needs a 2xx status and the whole body (a declared length not reached is
// Truncated). Results are queued as the browser hands them over and delivered only in pump(),
// one at a time, in finishing order, as on the desktop.
//
// Downloads write into the in-memory file system under `<destination>.part-<n>` and rename
// over the destination only on success; the writable folder is then copied to IndexedDB. The
// browser's same-origin rule applies: a server of another origin must allow the page (CORS).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/services/downloader.h"
#include "engine/services/http_client.h"

namespace engine {

/// One finished fetch as the browser reported it.
struct WebFetchResult {
    long status = 0;
    TransferError error = TransferError::None;
    std::vector<std::uint8_t> body;
    std::string message;
};

class WebHttpClient : public HttpClient {
  public:
    explicit WebHttpClient(HttpLimits limits = {});
    ~WebHttpClient() override;

    void send(HttpRequest request) override;
    void setConnectTimeout(std::chrono::milliseconds timeout) override {
        limits_.connectTimeout = timeout;
    }
    std::chrono::milliseconds connectTimeout() const override { return limits_.connectTimeout; }
    void pump() override;
    std::size_t pendingCount() const override { return inFlight_.size() + ready_.size(); }
    void shutdown() override;

  private:
    HttpLimits limits_;
    std::shared_ptr<bool> alive_;
    std::map<int, HttpRequest> inFlight_;  // fetch id -> request
    std::deque<HttpResponse> ready_;
    std::deque<HttpResponseHandler> readyHandlers_;
    bool shutDown_ = false;
};

class WebDownloader : public Downloader {
  public:
    explicit WebDownloader(DownloadLimits limits = {});
    ~WebDownloader() override;

    void start(DownloadTask task) override;
    void pump() override;
    std::size_t pendingCount() const override { return inFlight_.size() + ready_.size(); }
    void shutdown() override;

  private:
    struct Finished {
        DownloadTask task;
        DownloadError error;  // TransferError::None: success
    };
    void finish(DownloadTask task, WebFetchResult result);

    DownloadLimits limits_;
    std::shared_ptr<bool> alive_;
    std::map<int, DownloadTask> inFlight_;
    std::deque<Finished> ready_;
    std::uint64_t nextPart_ = 0;
    bool shutDown_ = false;
};

namespace detail {
/// Starts a fetch and returns its id; `done` runs once with that id when it finished (never
/// inside this call), unless abortWebFetch came first.
int startWebFetch(const std::string& url, std::chrono::milliseconds connect,
                  std::chrono::milliseconds total, std::size_t maxBytes,
                  std::function<void(int id, WebFetchResult)> done);
void abortWebFetch(int id);
}  // namespace detail

}  // namespace engine
