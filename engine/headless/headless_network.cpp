#include "engine/headless/headless_network.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/services/file_operations.h"

namespace engine {
namespace {

bool isSuccess(long status) {
    return status >= 200 && status <= 299;
}

}  // namespace

void CannedAnswers::respond(const std::string& url, long status, const std::string& body) {
    Answer a;
    a.status = status;
    a.body.assign(body.begin(), body.end());
    answers_[url] = std::move(a);
}

void CannedAnswers::fail(const std::string& url, TransferError error, const std::string& message) {
    Answer a;
    a.status = 0;
    // A failure stored as None would be judged by its status instead, so it becomes Other.
    a.error = error == TransferError::None ? TransferError::Other : error;
    a.message = message.empty() ? std::string(transferErrorName(a.error)) : message;
    answers_[url] = std::move(a);
}

void CannedAnswers::forget(const std::string& url) {
    answers_.erase(url);
}

// Returns a copy, so a caller may move the body out and the table can still answer the same
// address again.
CannedAnswers::Answer CannedAnswers::answerFor(const std::string& url) const {
    auto it = answers_.find(url);
    if (it != answers_.end()) return it->second;
    Answer a;
    a.status = 0;
    a.error = TransferError::ConnectFailed;
    a.message = "no canned answer for this address";
    return a;
}

// ---------------------------------------------------------------------------------------------

CannedHttpClient::CannedHttpClient(std::shared_ptr<CannedAnswers> answers)
    : answers_(answers ? std::move(answers) : std::make_shared<CannedAnswers>()) {}

void CannedHttpClient::send(HttpRequest request) {
    if (shutDown_) {
        logWarning("http: '%s' not sent: the client is shut down", request.url.c_str());
        return;
    }
    // The record must be made before the next line moves the request away.
    sent_.push_back({request.url, request.tag, connectTimeout_});
    inFlight_.push_back({std::move(request), !holding_});
}

void CannedHttpClient::release(std::size_t count) {
    for (InFlight& f : inFlight_) {
        if (count == 0) break;
        // Entries already released don't use up the count: with one released and two held,
        // release(1) frees the older held one.
        if (!f.released) {
            f.released = true;
            --count;
        }
    }
}

void CannedHttpClient::pump() {
    // Only what was released before this pump finishes in it; handlers may send more.
    std::deque<InFlight> due;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (it->released) {
            due.push_back(std::move(*it));
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    for (InFlight& f : due) {
        if (shutDown_) return;
        HttpResponse r;
        r.tag = f.request.tag;
        r.url = f.request.url;
        std::string problem = checkFetchableUrl(f.request.url);
        if (!problem.empty()) {
            r.error = TransferError::InvalidRequest;
            r.errorMessage = f.request.url + ": " + problem;
        } else {
            CannedAnswers::Answer a = answers_->answerFor(f.request.url);
            r.statusCode = a.status;
            r.body = std::move(a.body);
            if (a.error != TransferError::None) {
                r.error = a.error;
                r.errorMessage = f.request.url + ": " + a.message;
            } else if (!isSuccess(a.status)) {
                r.error = TransferError::HttpStatus;
                r.errorMessage =
                    f.request.url + ": the server answered " + std::to_string(a.status);
            }
        }
        r.succeeded = r.error == TransferError::None;
        if (f.request.onResponse) f.request.onResponse(r);
    }
}

void CannedHttpClient::shutdown() {
    shutDown_ = true;
    inFlight_.clear();
}

// ---------------------------------------------------------------------------------------------

CannedDownloader::CannedDownloader(std::shared_ptr<CannedAnswers> answers, DownloadLimits limits)
    : answers_(answers ? std::move(answers) : std::make_shared<CannedAnswers>()),
      limits_(std::move(limits)) {}

void CannedDownloader::start(DownloadTask task) {
    if (shutDown_) {
        logWarning("downloader: '%s' not started: the downloader is shut down", task.url.c_str());
        return;
    }
    started_.push_back(task);
    inFlight_.push_back({std::move(task), !holding_});
}

void CannedDownloader::release(std::size_t count) {
    for (InFlight& f : inFlight_) {
        if (count == 0) break;
        if (!f.released) {
            f.released = true;
            --count;
        }
    }
}

DownloadError CannedDownloader::finishTask(const DownloadTask& task) {
    DownloadError e;
    std::string problem = checkTask(task, limits_);
    if (!problem.empty()) {
        e.error = TransferError::InvalidRequest;
        e.message = task.url + ": " + problem;
        return e;
    }
    CannedAnswers::Answer a = answers_->answerFor(task.url);
    e.statusCode = a.status;
    if (a.error != TransferError::None) {
        e.error = a.error;
        e.message = task.url + ": " + a.message;
        return e;
    }
    if (!isSuccess(a.status)) {
        e.error = TransferError::HttpStatus;
        e.message = task.url + ": the server answered " + std::to_string(a.status);
        return e;
    }
    if (a.body.size() > limits_.maxFileBytes) {
        e.error = TransferError::TooLarge;
        e.message = task.url + ": the body is larger than " + std::to_string(limits_.maxFileBytes) +
                    " bytes";
        return e;
    }
    std::string bytes(a.body.begin(), a.body.end());
    if (!replaceFile(task.destinationPath, bytes, problem, ".part")) {
        e.error = TransferError::FileError;
        e.message = problem;
        return e;
    }
    e.error = TransferError::None;
    return e;
}

void CannedDownloader::pump() {
    std::deque<InFlight> due;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (it->released) {
            due.push_back(std::move(*it));
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    for (InFlight& f : due) {
        // A report callback may shut the downloader down, which ends the batch just as in the HTTP
        // client.
        if (shutDown_) return;
        DownloadError e = finishTask(f.task);
        if (e.error == TransferError::None) {
            reportSuccess(f.task);
        } else {
            reportError(f.task, e);
        }
    }
}

void CannedDownloader::shutdown() {
    shutDown_ = true;
    inFlight_.clear();
}

}  // namespace engine
