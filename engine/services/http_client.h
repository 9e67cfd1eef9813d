#pragma once
// The engine's shared HTTP client: GET requests answered on the main thread.
//
//   HttpRequest request;
//   request.url = base + "/mobileGameAd2.xml";
//   request.tag = "Get Response";
//   request.onResponse = [](const HttpResponse& r) { if (r.succeeded) use(r.textUpToFirstZero());
//   }; Services::http().send(std::move(request));
//   Services::http().setConnectTimeout(std::chrono::seconds(4));
//
// Requests run in the background; their handlers run inside pump(), which Services::pump()
// calls once per frame on the main thread (from the program's frame-start hook), one handler
// at a time, in the order the requests finished. A handler may send new requests. Every request is
// bounded by the client's connect time-out, a whole-request time-out and a body size cap. A request
// is a success only when the server answered 200-299 with the whole body.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/transfer_error.h"

namespace engine {

/// What a request brought back.
struct HttpResponse {
    std::string tag;                            ///< the request's tag
    std::string url;                            ///< the request's address
    bool succeeded = false;                     ///< a 2xx status and the whole body arrived
    long statusCode = 0;                        ///< the HTTP status, 0 when no answer came
    std::vector<std::uint8_t> body;             ///< the body's bytes (may contain zero bytes)
    TransferError error = TransferError::None;  ///< why it failed, None on success
    std::string errorMessage;                   ///< what failed, for logs; empty on success

    /// The body as text up to (not including) its first zero byte.
    std::string textUpToFirstZero() const;
};

/// Called on the main thread with the response of one request.
using HttpResponseHandler = std::function<void(const HttpResponse&)>;

/// One GET request.
struct HttpRequest {
    std::string url;                 ///< http or https address
    std::string tag;                 ///< free text handed back in the response
    HttpResponseHandler onResponse;  ///< runs once, inside pump()
};

/// The response of a request a client does not send: its address is not fetchable
/// (checkFetchableUrl says why). Logged as a warning; its handler still runs, inside pump().
HttpResponse refusedResponse(const HttpRequest& request, const std::string& problem);

/// Bounds of every request of a client.
struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10000};  ///< to establish the connection
    std::chrono::milliseconds requestTimeout{30000};  ///< for the whole request
    std::size_t maxBodyBytes = 4 * 1024 * 1024;       ///< a longer body fails as TooLarge
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    /// Starts a GET request. Its handler runs in a later pump(), never inside send().
    virtual void send(HttpRequest request) = 0;
    /// Sets the connect time-out of every request that has not started connecting yet.
    virtual void setConnectTimeout(std::chrono::milliseconds timeout) = 0;
    /// The current connect time-out.
    virtual std::chrono::milliseconds connectTimeout() const = 0;
    /// Runs the handlers of the requests that finished since the last call (main thread).
    virtual void pump() = 0;
    /// Requests sent whose handler has not run yet.
    virtual std::size_t pendingCount() const = 0;
    /// Abandons every request (their handlers never run) and joins the client's threads.
    /// Later sends are refused and logged.
    virtual void shutdown() = 0;
};

}  // namespace engine
