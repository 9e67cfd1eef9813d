#pragma once
// A real HTTP server on 127.0.0.1, on a port the system picks, for the tests that talk to one
// (cpp-httplib). The test installs its routes; the fixture binds, serves on a thread of its
// own, returns once the server answers, and stops it cleanly: handlers that wait (held or
// delayed answers) wait through the fixture, so that stopping wakes them before the server is
// stopped and its thread joined.
//
//   class FeedServer {
//     public:
//       FeedServer() : http_([this](httplib::Server& s) {
//             s.Get(R"(/.*)", [this](const auto& req, auto& res) { answer(req, res); });
//         }) {}
//     private:
//       std::map<std::string, int> hits_;  // guarded by http_.lock()
//       LoopbackHttp http_;                // last: it stops before the state it serves goes
//   };
//
// State that the handlers share with the test is guarded by the fixture's lock: a handler
// takes it and waits on it with waitFor(); the test takes it to change that state and calls
// changed() afterwards.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine::test {

class LoopbackHttp {
  public:
    /// Installs the routes on the server before it starts.
    using Routes = std::function<void(httplib::Server&)>;

    /// Binds to 127.0.0.1 on a free port, serves `routes` (one request per connection, so
    /// nothing lingers at the stop) and waits until the server answers a request. Throws
    /// std::runtime_error when it cannot bind or does not answer within a second.
    explicit LoopbackHttp(const Routes& routes);
    /// stop().
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    /// Wakes the waiting handlers (stopping() turns true), stops the server and joins its
    /// thread. Once is enough; later calls do nothing.
    void stop();

    /// The port the server listens on.
    int port() const { return port_; }
    /// "http://127.0.0.1:<port>".
    std::string base() const;
    /// base() + path.
    std::string url(const std::string& path) const { return base() + path; }

    /// The lock that guards what the handlers share with the test.
    std::unique_lock<std::mutex> lock() const { return std::unique_lock<std::mutex>(mutex_); }
    /// For a handler holding `lock`: waits until `until` holds, the server stops, or `most`
    /// has passed. True when `until` holds.
    template <class Until>
    bool waitFor(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds most, Until until) {
        return changed_.wait_for(lock, most, [&] { return stopping_ || until(); }) && until();
    }
    /// For the test, after it changed shared state under lock(): the waiting handlers look again.
    void changed() { changed_.notify_all(); }
    /// True once stop() has begun (read it under lock()).
    bool stopping() const { return stopping_; }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool stopped_ = false;  // stop() has run (only the owner's thread calls it)
};

/// A socket bound to a free port on 127.0.0.1 that does not listen (yet), and the port; -1 and
/// 0 when no socket could be bound. The caller closes it.
struct BoundLoopbackPort {
    int fd = -1;
    int port = 0;
};
BoundLoopbackPort bindLoopbackPort();

}  // namespace engine::test
