/*
 * Runs HTTP requests and downloads on the browser's fetch, with one table of running fetches
 * behind both. send() and start() register a callback under a new id and keep the request in
 * inFlight_; salon_web_fetch_done later looks the id up and calls that callback, which moves the
 * work to ready_. Handlers and reports run only from pump(), so it has to be called regularly.
 * After shutdown() an object takes no more work, and results still on their way are dropped.
 */
#include "engine/web/web_network.h"

#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/web/web_bridge.h"

namespace engine {
namespace detail {
namespace {

// The error kinds web_library.js reports, by number.
constexpr TransferError kKinds[] = {
    TransferError::None,       TransferError::ConnectFailed,  TransferError::Timeout,
    TransferError::HttpStatus, TransferError::TooLarge,       TransferError::Truncated,
    TransferError::Other,      TransferError::InvalidRequest,
};

using Done = std::function<void(int, WebFetchResult)>;

// Callbacks by fetch id, shared by the HTTP clients and the downloaders. An entry is taken out
// before its callback runs or its fetch is aborted, so a callback runs at most once.
std::map<int, Done>& running() {
    static std::map<int, Done> fetches;
    return fetches;
}

// Counted up before use, so the first id is 1; requests and downloads draw from the same counter.
int gNextFetch = 0;

}  // namespace

int startWebFetch(const std::string& url, std::chrono::milliseconds connect,
                  std::chrono::milliseconds total, std::size_t maxBytes, Done done) {
    int id = ++gNextFetch;
    // Registered before the browser is asked, so a report for this id finds its callback.
    running()[id] = std::move(done);
    salon_web_fetch_start(id, url.c_str(), double(connect.count()), double(total.count()),
                          double(maxBytes));
    return id;
}

void abortWebFetch(int id) {
    // erase() gives 0 for an id that has finished or was aborted already, and the browser is then
    // not called.
    if (running().erase(id)) salon_web_fetch_abort(id);
}

}  // namespace detail

// ---- HTTP ---------------------------------------------------------------------------------

WebHttpClient::WebHttpClient(HttpLimits limits)
    : limits_(limits), alive_(std::make_shared<bool>(true)) {}

WebHttpClient::~WebHttpClient() {
    shutdown();
}

void WebHttpClient::send(HttpRequest request) {
    // shutDown_ is not reset, so a late request is only logged and its handler does not run.
    if (shutDown_) {
        logWarning("http: '%s' not sent: the client is shut down", request.url.c_str());
        return;
    }
    std::string problem = checkFetchableUrl(request.url);
    if (!problem.empty()) {
        // A refused address is queued like a finished request: its handler hears of it from
        // pump(), not from inside send().
        HttpResponse response = refusedResponse(request, problem);
        ready_.push_back(std::move(response));
        readyHandlers_.push_back(std::move(request.onResponse));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::string url = request.url;
    int id =
        detail::startWebFetch(url, limits_.connectTimeout, limits_.requestTimeout,
                              limits_.maxBodyBytes, [this, alive](int fetchId, WebFetchResult r) {
                                  // Tested before `this` is touched: the weak pointer expires when
                                  // the client shuts down or is destroyed.
                                  if (alive.expired()) return;
                                  auto it = inFlight_.find(fetchId);
                                  if (it == inFlight_.end()) return;
                                  HttpResponse response;
                                  response.tag = it->second.tag;
                                  response.url = it->second.url;
                                  response.statusCode = r.status;
                                  response.error = r.error;
                                  response.succeeded = r.error == TransferError::None;
                                  response.errorMessage = std::move(r.message);
                                  // A failed request hands back the status only, as the desktop
                                  // client does.
                                  if (response.succeeded) response.body = std::move(r.body);
                                  // ready_ and readyHandlers_ grow and shrink together, so the
                                  // handler at a position belongs to the response at the same
                                  // position.
                                  ready_.push_back(std::move(response));
                                  readyHandlers_.push_back(std::move(it->second.onResponse));
                                  inFlight_.erase(it);
                              });
    // The key is the id startWebFetch returns, so the entry can only be made now. This relies on
    // the callback not running inside that call, where it would find no entry.
    inFlight_.emplace(id, std::move(request));
}

void WebHttpClient::pump() {
    // Handlers may send new requests; only what is ready now is delivered.
    std::size_t count = ready_.size();
    // With three results ready, a request refused inside the first handler is queued fourth and
    // waits for the next pump(). The empty() test ends the loop when a handler calls shutdown(),
    // which clears both queues.
    for (std::size_t i = 0; i < count && !ready_.empty(); ++i) {
        // Both are moved out and popped before the handler runs, since it may change the queues.
        HttpResponse response = std::move(ready_.front());
        HttpResponseHandler handler = std::move(readyHandlers_.front());
        ready_.pop_front();
        readyHandlers_.pop_front();
        if (!response.succeeded)
            logInfo("http: '%s' failed (%s): %s", response.url.c_str(),
                    transferErrorName(response.error), response.errorMessage.c_str());
        if (handler) handler(response);
    }
}

void WebHttpClient::shutdown() {
    shutDown_ = true;
    // abortWebFetch touches only the shared table and runs no callback, so inFlight_ does not
    // change under this loop.
    for (auto& [id, request] : inFlight_) detail::abortWebFetch(id);
    inFlight_.clear();
    ready_.clear();
    readyHandlers_.clear();
    alive_ = std::make_shared<bool>(true);  // results of abandoned fetches find no client
}

// ---- downloads ----------------------------------------------------------------------------

WebDownloader::WebDownloader(DownloadLimits limits)
    : limits_(std::move(limits)), alive_(std::make_shared<bool>(true)) {}

WebDownloader::~WebDownloader() {
    shutdown();
}

void WebDownloader::start(DownloadTask task) {
    if (shutDown_) {
        logWarning("downloader: '%s' not started: the downloader is shut down", task.url.c_str());
        return;
    }
    std::string problem = checkTask(task, limits_);
    if (!problem.empty()) {
        logWarning("downloader: '%s' -> '%s' refused: %s", task.url.c_str(),
                   task.destinationPath.c_str(), problem.c_str());
        DownloadError error;
        error.error = TransferError::InvalidRequest;
        // Built before the task is moved into the queue, which takes its url along.
        error.message = task.url + ": " + problem;
        ready_.push_back({std::move(task), std::move(error)});
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    int id =
        detail::startWebFetch(task.url, limits_.connectTimeout, limits_.transferTimeout,
                              limits_.maxFileBytes, [this, alive](int fetchId, WebFetchResult r) {
                                  if (alive.expired()) return;
                                  auto it = inFlight_.find(fetchId);
                                  if (it == inFlight_.end()) return;
                                  // Taken out of the map before finish() queues it, so
                                  // pendingCount() does not count the download twice.
                                  DownloadTask done = std::move(it->second);
                                  inFlight_.erase(it);
                                  finish(std::move(done), std::move(r));
                              });
    inFlight_.emplace(id, std::move(task));
}

// Writes the file as soon as the browser hands over the body, so it is in place before pump()
// reports success. A file that cannot be written turns a good transfer into a FileError, with the
// HTTP status kept. For destination "a.png", process 42 and the first file, the temporary name is
// "a.png.part-42-1".
void WebDownloader::finish(DownloadTask task, WebFetchResult r) {
    DownloadError error;
    error.error = r.error;
    error.statusCode = r.status;
    error.message = std::move(r.message);
    if (error.error == TransferError::None) {
        // Into a temporary file beside the destination, renamed over it when complete.
        std::string part = task.destinationPath + ".part-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++nextPart_);
        FILE* file = std::fopen(part.c_str(), "wb");
        bool ok = file != nullptr;
        // An empty body is a success and leaves an empty file; fwrite is then not called.
        if (ok)
            ok = r.body.empty() ||
                 std::fwrite(r.body.data(), 1, r.body.size(), file) == r.body.size();
        // fclose stands first so that it runs even after a short write. It also flushes, so its
        // failure counts as a failed write.
        if (file) ok = (std::fclose(file) == 0) && ok;
        // After a failed write the rename is not tried, and a file already at the destination
        // keeps its content.
        if (!ok || std::rename(part.c_str(), task.destinationPath.c_str()) != 0) {
            error.error = TransferError::FileError;
            error.message = "cannot write '" + task.destinationPath + "': " + std::strerror(errno);
            ::unlink(part.c_str());
        } else {
            // Called only after the rename, when the finished file stands under its final name.
            salon_web_sync_storage();
        }
    }
    ready_.push_back({std::move(task), std::move(error)});
}

void WebDownloader::pump() {
    // Counted once, so downloads that become ready during a report wait for the next pump().
    std::size_t count = ready_.size();
    for (std::size_t i = 0; i < count && !ready_.empty(); ++i) {
        Finished f = std::move(ready_.front());
        ready_.pop_front();
        if (f.error.error == TransferError::None) {
            reportSuccess(f.task);
        } else {
            logInfo("downloader: '%s' failed (%s): %s", f.task.url.c_str(),
                    transferErrorName(f.error.error), f.error.message.c_str());
            reportError(f.task, f.error);
        }
    }
}

void WebDownloader::shutdown() {
    shutDown_ = true;
    for (auto& [id, task] : inFlight_) detail::abortWebFetch(id);
    inFlight_.clear();
    ready_.clear();
    // Dropping the old flag expires the weak pointers held by earlier callbacks.
    alive_ = std::make_shared<bool>(true);
}

}  // namespace engine

// The browser hands a finished fetch back here (web_library.js).
extern "C" EMSCRIPTEN_KEEPALIVE void salon_web_fetch_done(int id, int status, int kind,
                                                          const uint8_t* data, int size,
                                                          const char* message) {
    using namespace engine;
    auto& fetches = detail::running();
    auto it = fetches.find(id);
    if (it == fetches.end()) return;
    auto done = std::move(it->second);
    // Removed before the call, so the callback may start other fetches, and a second report for
    // this id does nothing.
    fetches.erase(it);
    WebFetchResult r;
    r.status = status;
    // A kind is an index into kKinds: 2 gives Timeout, while -1 or 8, outside the eight entries,
    // gives Other.
    r.error = kind >= 0 && kind < int(std::size(detail::kKinds)) ? detail::kKinds[kind]
                                                                 : TransferError::Other;
    // The bytes are copied into the result, and the buffer is not freed here.
    if (data && size > 0) r.body.assign(data, data + size);
    r.message = message ? message : "";
    if (done) done(id, std::move(r));
}
