/*
 * Runs many transfers on one background thread through a curl multi handle. submit() queues a job
 * and wakes the thread; run() takes the queue, begin() turns each job into a Transfer with an easy
 * handle, and finish() turns the ended transfer into a CurlOutcome for takeFinished(). mutex_
 * covers the queue, the outcomes and the stop flag, while active_ and the Transfers are touched by
 * the worker thread alone. shutdown() must join that thread before the multi handle is freed.
 */
#include "engine/desktop/curl_worker.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/log.h"
#include "engine/services/file_operations.h"

namespace engine::detail {
namespace {

std::once_flag g_curlInit;

bool isSuccessStatus(long status) {
    return status >= 200 && status <= 299;
}

// A write callback that returns 0 makes curl report a write error, which would land in Other here;
// finish() therefore looks at what onData() recorded before it asks this function.
TransferError classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return TransferError::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return TransferError::InvalidRequest;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return TransferError::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return TransferError::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return TransferError::TooLarge;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
            return TransferError::Truncated;
        default:
            return TransferError::Other;
    }
}

}  // namespace

// State of one running transfer. curl keeps raw pointers to the object and to errorText, so it
// lives on the heap at a fixed address and is deleted only after its easy handle is cleaned up.
struct CurlWorker::Transfer {
    CurlJob job;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::vector<std::uint8_t> body;
    std::size_t received = 0;
    bool tooLarge = false;
    bool badStatus = false;  // file jobs stop at the first byte of a non-2xx body
    std::string tempPath;
    FILE* file = nullptr;
    std::string fileError;

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t len = size * count;
        // Written without received + len, which could overflow. With maxBytes 10 and received 7, a
        // block of 3 passes (7 > 7 is false) and one of 4 is refused (7 > 6); the first test keeps
        // maxBytes - len from wrapping below zero.
        if (len > t->job.maxBytes || t->received > t->job.maxBytes - len) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->received += len;
        if (t->job.destination.empty()) {
            t->body.insert(t->body.end(), data, data + len);
            return len;
        }
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccessStatus(status)) {
            t->badStatus = true;
            return 0;
        }
        if (!t->file && !t->openTemp()) return 0;
        if (std::fwrite(data, 1, len, t->file) != len) {
            t->fileError = "cannot write '" + t->tempPath + "': " + std::strerror(errno);
            return 0;
        }
        return len;
    }

    bool openTemp() {
        // commitTemp() ends with rename(), which cannot cross file systems, so the temporary file
        // has to be on the destination's.
        file = createBeside(posixFileOperations(), job.destination, ".part", tempPath);
        if (!file) {
            fileError = "cannot create '" + tempPath + "': " + std::strerror(errno);
            return false;
        }
        return true;
    }

    // Removes the temporary file of a transfer that did not succeed.
    void discardTemp() {
        if (file) std::fclose(file);
        file = nullptr;
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
    }

    // Moves the complete temporary file over the destination.
    bool commitTemp() {
        if (!file && !openTemp()) return false;  // an empty body still makes a file
        // fflush() hands the stdio buffer to the kernel and fsync() asks for it to reach the disk;
        // both come before the rename, lest a crash leave the final name on half-written data.
        bool ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
        int err = errno;
        // fclose() stands left of && so that it runs even when the flush has failed.
        ok = (std::fclose(file) == 0) && ok;
        file = nullptr;
        if (!ok) {
            fileError = "cannot finish '" + tempPath + "': " + std::strerror(err);
            ::unlink(tempPath.c_str());
            return false;
        }
        if (std::rename(tempPath.c_str(), job.destination.c_str()) != 0) {
            fileError =
                "cannot move the download to '" + job.destination + "': " + std::strerror(errno);
            ::unlink(tempPath.c_str());
            return false;
        }
        return true;
    }
};

CurlWorker::CurlWorker(std::string name, long maxConnections,
                       std::chrono::milliseconds connectTimeout)
    : name_(std::move(name)), connectTimeoutMs_(connectTimeout.count()) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl_multi_init();
    multi_ = multi;
    if (multi) {
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, maxConnections);
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, maxConnections);
    } else {
        logError("%s: curl could not start; every transfer will fail", name_.c_str());
    }
    // Started last, since run() reads multi_ at once.
    thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    shutdown();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool CurlWorker::submit(CurlJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
        queued_.push_back(std::move(job));
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return true;
}

std::vector<CurlOutcome> CurlWorker::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CurlOutcome> out;
    out.swap(finished_);
    return out;
}

bool CurlWorker::waitForFinished(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedCv_.wait_for(lock, timeout, [this] {
        return !finished_.empty() || stopping_;
    }) && !finished_.empty();
}

void CurlWorker::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        finished_.clear();
    }
    finishedCv_.notify_all();
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // Joined without holding mutex_, because run() and finish() lock it and could never end
    // otherwise.
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared again because begin() may have added a failure after the first clear.
    finished_.clear();
    queued_.clear();
}

void CurlWorker::begin(CurlJob job) {
    auto* t = new Transfer();
    t->job = std::move(job);
    // A missing multi handle takes the same path as a failed easy handle, so the job still gets an
    // outcome and its owner is not left waiting.
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        CurlOutcome outcome;
        outcome.id = t->job.id;
        outcome.error = TransferError::Other;
        outcome.message = "curl could not start a transfer";
        delete t;
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(outcome));
        finishedCv_.notify_all();
        return;
    }
    t->easy = easy;
    bool https = t->job.url.size() >= 6 && (t->job.url[4] == 's' || t->job.url[4] == 'S');
    curl_easy_setopt(easy, CURLOPT_URL, t->job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed a few times, never from https down to http.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // Keeps curl from using signals for time-outs, which do not mix with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_.load());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t->job.totalTimeout.count()));
    // Lets curl stop early when the server announces a larger size; onData() still counts the
    // bytes for answers that announce none.
    if (t->job.maxBytes > 0) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->job.maxBytes));
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "salon-engine/1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        t->easy = nullptr;
        CurlOutcome outcome;
        outcome.id = t->job.id;
        outcome.error = TransferError::Other;
        outcome.message = "curl refused the transfer";
        delete t;
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(outcome));
        finishedCv_.notify_all();
        return;
    }
    active_.push_back(t);
}

// Settles the result, frees the transfer and queues the outcome. The more exact causes are tested
// first: a file job answered with a 404 page has badStatus set while curl only reports a write
// error. A 404 with an empty body never reaches onData(), so the status is checked here too.
// commitTemp() stands last and runs only when nothing else went wrong.
void CurlWorker::finish(Transfer* t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    CurlOutcome outcome;
    outcome.id = t->job.id;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &outcome.statusCode);
    const char* detail = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = TransferError::TooLarge;
        outcome.message = "the body is larger than " + std::to_string(t->job.maxBytes) + " bytes";
    } else if (!t->fileError.empty()) {
        outcome.error = TransferError::FileError;
        outcome.message = t->fileError;
    } else if (t->badStatus || (code == CURLE_OK && !isSuccessStatus(outcome.statusCode))) {
        outcome.error = TransferError::HttpStatus;
        outcome.message = "the server answered " + std::to_string(outcome.statusCode);
    } else if (code != CURLE_OK) {
        outcome.error = classify(code);
        outcome.message = detail;
    } else if (!t->job.destination.empty() && !t->commitTemp()) {
        outcome.error = TransferError::FileError;
        outcome.message = t->fileError;
    }
    if (outcome.error != TransferError::None) {
        t->discardTemp();
        outcome.message = t->job.url + ": " + outcome.message;
    }
    // Handed over after an error too, so a memory job can show the text of an error page or the
    // part that arrived.
    if (t->job.destination.empty()) outcome.body = std::move(t->body);

    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    delete t;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    finished_.push_back(std::move(outcome));
    finishedCv_.notify_all();
}

void CurlWorker::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    while (true) {
        std::deque<CurlJob> fresh;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Swapped out so that begin() runs unlocked; it locks mutex_ itself to report a
            // failure.
            fresh.swap(queued_);
        }
        for (CurlJob& job : fresh) begin(std::move(job));
        if (!multi) {
            // Without curl every job has already failed in begin(); wait for more or a stop.
            std::unique_lock<std::mutex> lock(mutex_);
            finishedCv_.wait_for(lock, std::chrono::milliseconds(50));
            continue;
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied now, because msg is no longer valid once finish() removes the handle.
            CURLcode result = msg->data.result;
            // finish() deletes the Transfer, so it must leave active_ first or the clean-up after
            // the loop would free it twice.
            for (auto it = active_.begin(); it != active_.end(); ++it) {
                if (*it == t) {
                    active_.erase(it);
                    break;
                }
            }
            if (t) finish(t, result);
        }
        // Sleeps for up to a second, less when a socket is ready or submit() or shutdown() calls
        // curl_multi_wakeup(); a wake-up sent just before this call still counts.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (Transfer* t : active_) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->discardTemp();
        delete t;
    }
    active_.clear();
}

}  // namespace engine::detail
