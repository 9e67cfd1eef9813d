#pragma once
// The HTTP client on libcurl: one background thread runs every request of the client at once
// (up to a few connections), and pump() hands the results to their handlers.

#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/services/http_client.h"

namespace engine {
namespace detail {
class CurlWorker;
}

class CurlHttpClient : public HttpClient {
  public:
    /// Starts the client's thread; every request is bounded by `limits`.
    explicit CurlHttpClient(HttpLimits limits = {});
    /// Calls shutdown().
    ~CurlHttpClient() override;

    void send(HttpRequest request) override;
    void setConnectTimeout(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds connectTimeout() const override;
    void pump() override;
    std::size_t pendingCount() const override { return pending_.size(); }
    void shutdown() override;

    /// Blocks until a result is ready for pump() or `timeout` passed; true if one is. For the
    /// headless runner and tests, which must not spin while the network works.
    bool waitForResults(std::chrono::milliseconds timeout);

  private:
    HttpLimits limits_;
    std::unique_ptr<detail::CurlWorker> worker_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, HttpRequest> pending_;
    std::deque<std::pair<std::uint64_t, HttpResponse>> refused_;  // failed before the network
    bool shutDown_ = false;
};

}  // namespace engine
