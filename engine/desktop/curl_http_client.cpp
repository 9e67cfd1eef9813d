/*
 * Sends HTTP GET requests through a CurlWorker and delivers the responses when pump() is called.
 * send() stores the request in pending_ under a new id and submits a job with the same id; pump()
 * uses the id to bring outcome and request together again. An address that fails
 * checkFetchableUrl() never reaches the worker: its ready-made response waits in refused_ for the
 * next pump(). A shutdown drops the waiting requests without calling their handlers.
 */
#include "engine/desktop/curl_http_client.h"

#include "engine/core/log.h"
#include "engine/desktop/curl_worker.h"

namespace engine {

CurlHttpClient::CurlHttpClient(HttpLimits limits)
    : limits_(limits),
      worker_(std::make_unique<detail::CurlWorker>("http", 4, limits.connectTimeout)) {}

CurlHttpClient::~CurlHttpClient() {
    shutdown();
}

void CurlHttpClient::send(HttpRequest request) {
    if (shutDown_) {
        logWarning("http: '%s' not sent: the client is shut down", request.url.c_str());
        return;
    }
    std::string problem = checkFetchableUrl(request.url);
    if (!problem.empty()) {
        HttpResponse response = refusedResponse(request, problem);
        std::uint64_t id = nextId_++;
        pending_.emplace(id, std::move(request));
        refused_.emplace_back(id, std::move(response));
        return;
    }
    std::uint64_t id = nextId_++;
    detail::CurlJob job;
    job.id = id;
    job.url = request.url;
    job.totalTimeout = limits_.requestTimeout;
    job.maxBytes = limits_.maxBodyBytes;
    pending_.emplace(id, std::move(request));
    worker_->submit(std::move(job));
}

void CurlHttpClient::setConnectTimeout(std::chrono::milliseconds timeout) {
    worker_->setConnectTimeout(timeout);
}

// The worker holds the current value; limits_.connectTimeout stays as the constructor got it.
std::chrono::milliseconds CurlHttpClient::connectTimeout() const {
    return worker_->connectTimeout();
}

void CurlHttpClient::pump() {
    if (shutDown_) return;
    std::vector<std::pair<std::uint64_t, HttpResponse>> ready(
        std::make_move_iterator(refused_.begin()), std::make_move_iterator(refused_.end()));
    refused_.clear();
    for (detail::CurlOutcome& outcome : worker_->takeFinished()) {
        HttpResponse r;
        r.statusCode = outcome.statusCode;
        r.body = std::move(outcome.body);
        r.error = outcome.error;
        r.errorMessage = std::move(outcome.message);
        // Any status outside 200 to 299 comes from the worker as an error, so a 404 gives
        // succeeded == false with statusCode 404 and the page's body still filled in.
        r.succeeded = outcome.error == TransferError::None;
        ready.emplace_back(outcome.id, std::move(r));
    }
    for (auto& [id, response] : ready) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        HttpRequest request = std::move(it->second);
        pending_.erase(it);
        response.tag = request.tag;
        response.url = request.url;
        if (!response.succeeded) {
            logInfo("http: request '%s' failed (%s): %s", request.tag.c_str(),
                    transferErrorName(response.error), response.errorMessage.c_str());
        }
        if (request.onResponse) request.onResponse(response);
        if (shutDown_) return;  // a handler shut the client down
    }
}

void CurlHttpClient::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    worker_->shutdown();
    pending_.clear();
    refused_.clear();
}

bool CurlHttpClient::waitForResults(std::chrono::milliseconds timeout) {
    // Refused requests are unknown to the worker, so without this test the call could sleep for
    // the whole time-out with a result ready.
    if (!refused_.empty()) return true;
    return worker_->waitForFinished(timeout);
}

}  // namespace engine
