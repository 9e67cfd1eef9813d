#pragma once
// Headless network for tests: an HTTP client and a downloader that answer from a table of
// canned responses instead of the network.
//
//   auto answers = std::make_shared<CannedAnswers>();
//   answers->respond("http://promo.test/mobileGameAd2.xml", 200, feedText);
//   answers->fail("http://promo.test/a.jpg", TransferError::Timeout);
//   CannedHttpClient http(answers);
//
// Requests and tasks are recorded. Results are delivered in pump(), like the real backends,
// never inside send() or start(). A test that needs requests to stay in flight holds them
// (setHolding(true)) and lets them finish with release(). An address with no canned answer
// fails as ConnectFailed.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/downloader.h"
#include "engine/services/http_client.h"

namespace engine {

/// The table of canned answers, shared by any number of headless clients and downloaders.
class CannedAnswers {
  public:
    /// One canned answer.
    struct Answer {
        long status = 200;                          ///< HTTP status (2xx is a success)
        std::vector<std::uint8_t> body;             ///< the body (or the downloaded file)
        TransferError error = TransferError::None;  ///< a transfer failure instead of a status
        std::string message;                        ///< the failure's message
    };

    /// Answers `url` with `status` and `body` from now on.
    void respond(const std::string& url, long status, const std::string& body);
    /// Answers `url` with the failure `error` from now on.
    void fail(const std::string& url, TransferError error, const std::string& message = "");
    /// Forgets the answer for `url`.
    void forget(const std::string& url);
    /// The answer for `url`: the canned one, or a ConnectFailed failure.
    Answer answerFor(const std::string& url) const;

  private:
    std::map<std::string, Answer> answers_;
};

class CannedHttpClient : public HttpClient {
  public:
    /// One recorded request.
    struct Sent {
        std::string url;                           ///< the address
        std::string tag;                           ///< the tag
        std::chrono::milliseconds connectTimeout;  ///< the client's connect time-out then
    };

    /// Answers from `answers` (a new empty table when null).
    explicit CannedHttpClient(std::shared_ptr<CannedAnswers> answers = nullptr);

    void send(HttpRequest request) override;
    void setConnectTimeout(std::chrono::milliseconds timeout) override {
        connectTimeout_ = timeout;
    }
    std::chrono::milliseconds connectTimeout() const override { return connectTimeout_; }
    void pump() override;
    std::size_t pendingCount() const override { return inFlight_.size(); }
    void shutdown() override;

    /// The answer table.
    CannedAnswers& answers() { return *answers_; }
    /// Every request sent, in order.
    const std::vector<Sent>& sent() const { return sent_; }
    /// While holding, requests stay in flight until release() lets them finish.
    void setHolding(bool holding) { holding_ = holding; }
    /// Lets the oldest `count` held requests finish at the next pump().
    void release(std::size_t count = SIZE_MAX);

  private:
    struct InFlight {
        HttpRequest request;
        bool released = false;
    };
    std::shared_ptr<CannedAnswers> answers_;
    std::chrono::milliseconds connectTimeout_{10000};
    std::vector<Sent> sent_;
    std::deque<InFlight> inFlight_;
    bool holding_ = false;
    bool shutDown_ = false;
};

class CannedDownloader : public Downloader {
  public:
    /// Answers from `answers` (a new empty table when null); tasks are checked against
    /// `limits` as the real downloader checks them.
    explicit CannedDownloader(std::shared_ptr<CannedAnswers> answers = nullptr,
                              DownloadLimits limits = {});

    /// Records the task; a canned success later writes the body to the destination (through
    /// a temporary file and a rename, as the real downloader does).
    void start(DownloadTask task) override;
    void pump() override;
    std::size_t pendingCount() const override { return inFlight_.size(); }
    void shutdown() override;

    /// The answer table.
    CannedAnswers& answers() { return *answers_; }
    /// Every task started, in order.
    const std::vector<DownloadTask>& started() const { return started_; }
    /// While holding, tasks stay in flight until release() lets them finish.
    void setHolding(bool holding) { holding_ = holding; }
    /// Lets the oldest `count` held tasks finish at the next pump().
    void release(std::size_t count = SIZE_MAX);

  private:
    struct InFlight {
        DownloadTask task;
        bool released = false;
    };
    DownloadError finishTask(const DownloadTask& task);

    std::shared_ptr<CannedAnswers> answers_;
    DownloadLimits limits_;
    std::vector<DownloadTask> started_;
    std::deque<InFlight> inFlight_;
    bool holding_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
