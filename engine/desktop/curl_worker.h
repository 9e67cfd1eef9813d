#pragma once
// Internal to the curl backends: one background thread that runs many transfers at once on a
// curl multi handle, filling memory buffers or temporary files, and hands finished results
// back to the main thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/transfer_error.h"

namespace engine::detail {

/// One transfer to run.
struct CurlJob {
    std::uint64_t id = 0;                           ///< handed back in the outcome
    std::string url;                                ///< checked http(s) address
    std::chrono::milliseconds totalTimeout{30000};  ///< whole transfer
    std::size_t maxBytes = 0;                       ///< body cap
    std::string destination;                        ///< empty: body kept in memory; else the file
};

/// How a transfer ended.
struct CurlOutcome {
    std::uint64_t id = 0;                       ///< the job's id
    TransferError error = TransferError::None;  ///< None on success
    long statusCode = 0;                        ///< HTTP status, 0 when none
    std::string message;                        ///< what failed
    std::vector<std::uint8_t> body;             ///< memory jobs: the body received
};

class CurlWorker {
  public:
    /// Starts the thread. `maxConnections` bounds the connections open at once.
    CurlWorker(std::string name, long maxConnections, std::chrono::milliseconds connectTimeout);
    /// Calls shutdown().
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    /// Queues a job; false after shutdown.
    bool submit(CurlJob job);
    /// Outcomes finished since the last call, in finishing order.
    std::vector<CurlOutcome> takeFinished();
    /// Blocks until an outcome is waiting to be taken or `timeout` passed; true if one is.
    bool waitForFinished(std::chrono::milliseconds timeout);
    /// Sets the connect time-out used for transfers that start from now on.
    void setConnectTimeout(std::chrono::milliseconds timeout) {
        connectTimeoutMs_ = timeout.count();
    }
    /// The connect time-out.
    std::chrono::milliseconds connectTimeout() const {
        return std::chrono::milliseconds(connectTimeoutMs_.load());
    }
    /// Stops every transfer (removing unfinished temporary files) and joins the thread.
    /// Outcomes not yet taken are dropped.
    void shutdown();

  private:
    struct Transfer;
    void run();
    void begin(CurlJob job);
    void finish(Transfer* transfer, int curlCode);

    std::string name_;
    void* multi_ = nullptr;  // CURLM*, owned
    std::atomic<long> connectTimeoutMs_;
    std::vector<Transfer*> active_;  // worker thread only

    std::mutex mutex_;  // guards the three below
    std::condition_variable finishedCv_;
    std::deque<CurlJob> queued_;
    std::vector<CurlOutcome> finished_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace engine::detail
