#pragma once
// File downloader: tasks fetch an address into a file, and report to the one success handler
// and the one error handler of their downloader.
//
//   auto downloader = Services::createDownloader();
//   downloader->start({url, Services::writableDirectory() + "gameName0.jpg", ""});
//   downloader->setSuccessHandler([](const DownloadTask& t) { ... });
//   downloader->setErrorHandler([](const DownloadTask& t, const DownloadError& e) { ... });
//
// The handlers can be replaced at any time. A task reports to the handlers installed when its
// result is delivered, so tasks started before a replacement report to the new handlers.
// Results are delivered inside pump() on the main thread, one at a time. A download goes to a
// temporary file beside the destination, which is renamed over the destination only when the
// whole body arrived with a 2xx status; a failed download leaves the destination untouched.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/transfer_error.h"

namespace engine {

/// One download.
struct DownloadTask {
    std::string url;              ///< http or https address
    std::string destinationPath;  ///< absolute path of the file to write
    std::string identifier;       ///< free text handed back with the result
};

/// Why a download failed.
struct DownloadError {
    TransferError error = TransferError::Other;  ///< the kind of failure
    long statusCode = 0;                         ///< the HTTP status, 0 when none came
    std::string message;                         ///< what failed, for logs
};

/// Called on the main thread when a task finished with the file in place.
using DownloadSuccessHandler = std::function<void(const DownloadTask&)>;
/// Called on the main thread when a task failed.
using DownloadErrorHandler = std::function<void(const DownloadTask&, const DownloadError&)>;

/// Bounds of every task of a downloader.
struct DownloadLimits {
    std::chrono::milliseconds connectTimeout{10000};   ///< to establish the connection
    std::chrono::milliseconds transferTimeout{60000};  ///< for the whole download
    std::size_t maxFileBytes = 16 * 1024 * 1024;       ///< a longer file fails as TooLarge
    /// When not empty, destinations must lie inside this directory.
    std::string allowedDirectory;
};

class Downloader {
  public:
    virtual ~Downloader() = default;

    /// Starts a task. Its result is delivered in a later pump(), never inside start().
    virtual void start(DownloadTask task) = 0;
    /// Runs the handlers for the tasks that finished since the last call (main thread).
    virtual void pump() = 0;
    /// Tasks started whose result has not been delivered yet.
    virtual std::size_t pendingCount() const = 0;
    /// Abandons every task (no handler runs for them, their temporary files are removed) and
    /// joins the downloader's threads. Later tasks are refused and logged.
    virtual void shutdown() = 0;

    /// Replaces the success handler (an empty function drops results silently).
    void setSuccessHandler(DownloadSuccessHandler handler) { onSuccess_ = std::move(handler); }
    /// Replaces the error handler (an empty function drops failures silently).
    void setErrorHandler(DownloadErrorHandler handler) { onError_ = std::move(handler); }

    /// Empty when `task` may run under `limits`, otherwise why not: the address must be
    /// fetchable, the destination absolute, free of "." and ".." parts, not a directory, and
    /// inside the allowed directory when one is set.
    static std::string checkTask(const DownloadTask& task, const DownloadLimits& limits);

  protected:
    /// Runs the success handler installed now.
    void reportSuccess(const DownloadTask& task);
    /// Runs the error handler installed now.
    void reportError(const DownloadTask& task, const DownloadError& error);

  private:
    DownloadSuccessHandler onSuccess_;
    DownloadErrorHandler onError_;
};

}  // namespace engine
