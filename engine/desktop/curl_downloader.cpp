/*
 * Runs file downloads by handing each accepted task to a CurlWorker as a job and keeping the task
 * itself in pending_ under a fresh id. pump() later matches outcomes to tasks by that id and
 * reports them on its caller's thread. Tasks refused by checkTask() wait in refused_, so their
 * error also arrives through pump() and not inside start(). pending_, refused_ and shutDown_ have
 * no lock, so start(), pump(), waitForResults() and shutdown() belong on one thread.
 */
#include "engine/desktop/curl_downloader.h"

#include "engine/core/log.h"
#include "engine/desktop/curl_worker.h"

namespace engine {

CurlDownloader::CurlDownloader(DownloadLimits limits)
    : limits_(std::move(limits)),
      worker_(std::make_unique<detail::CurlWorker>("downloader", 4, limits_.connectTimeout)) {}

CurlDownloader::~CurlDownloader() {
    shutdown();
}

void CurlDownloader::start(DownloadTask task) {
    if (shutDown_) {
        logWarning("downloader: '%s' not started: the downloader is shut down", task.url.c_str());
        return;
    }
    std::uint64_t id = nextId_++;
    std::string problem = checkTask(task, limits_);
    if (!problem.empty()) {
        logWarning("downloader: '%s' -> '%s' refused: %s", task.url.c_str(),
                   task.destinationPath.c_str(), problem.c_str());
        DownloadError error;
        error.error = TransferError::InvalidRequest;
        error.message = task.url + ": " + problem;
        pending_.emplace(id, std::move(task));
        refused_.emplace_back(id, std::move(error));
        return;
    }
    detail::CurlJob job;
    job.id = id;
    job.url = task.url;
    job.destination = task.destinationPath;
    job.totalTimeout = limits_.transferTimeout;
    job.maxBytes = limits_.maxFileBytes;
    pending_.emplace(id, std::move(task));
    worker_->submit(std::move(job));
}

void CurlDownloader::pump() {
    if (shutDown_) return;
    // The results move into a local list first, because a handler may call start() and grow
    // refused_ or pending_; a task refused that way is reported by the next pump().
    std::vector<std::pair<std::uint64_t, DownloadError>> ready(
        std::make_move_iterator(refused_.begin()), std::make_move_iterator(refused_.end()));
    refused_.clear();
    for (detail::CurlOutcome& outcome : worker_->takeFinished()) {
        DownloadError error;
        error.error = outcome.error;
        error.statusCode = outcome.statusCode;
        error.message = std::move(outcome.message);
        ready.emplace_back(outcome.id, std::move(error));
    }
    for (auto& [id, error] : ready) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        // The task leaves pending_ before it is reported, so pendingCount() no longer counts it
        // and a shutdown() from the handler cannot destroy it.
        DownloadTask task = std::move(it->second);
        pending_.erase(it);
        if (error.error == TransferError::None) {
            reportSuccess(task);
        } else {
            logInfo("downloader: '%s' failed (%s): %s", task.destinationPath.c_str(),
                    transferErrorName(error.error), error.message.c_str());
            reportError(task, error);
        }
        if (shutDown_) return;
    }
}

void CurlDownloader::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    worker_->shutdown();
    pending_.clear();
    refused_.clear();
}

bool CurlDownloader::waitForResults(std::chrono::milliseconds timeout) {
    if (!refused_.empty()) return true;
    return worker_->waitForFinished(timeout);
}

}  // namespace engine
