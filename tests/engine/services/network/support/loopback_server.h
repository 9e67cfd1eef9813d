#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port; tests/support/http/loopback_http.h) for
// the network backends' tests, with one route per behaviour the backends must handle. Slow
// routes hold their answer until the test releases them (at the latest when the server stops),
// so no test sleeps for long.

#include <string>
#include <vector>

#include "tests/support/http/loopback_http.h"

namespace engine::test {

class LoopbackServer {
  public:
    /// Bytes the "/image" route serves (20 KiB, every byte value, zero bytes included).
    static std::string imageBytes();

    /// Starts the server and waits until it answers.
    LoopbackServer();
    /// Releases held answers, stops the server and joins its threads.
    ~LoopbackServer();

    /// The port the server listens on.
    int port() const { return http_.port(); }
    /// "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const { return http_.url(path); }
    /// Lets the held routes ("/slow", "/slow-body") answer.
    void releaseHeld();

  private:
    void routes(httplib::Server& s);
    void waitForRelease();

    bool isReleased_ = false;  // guarded by http_.lock()
    LoopbackHttp http_;        // last: stopped before the state its routes use goes
};

/// A port on 127.0.0.1 that refuses connections: a socket bound to it that never listens,
/// kept open so no other process can take the port meanwhile.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    /// The refusing port.
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

/// A port on 127.0.0.1 where a connection neither succeeds nor is refused: it listens with
/// the smallest queue and never accepts, and its queue is kept full, so the handshake of
/// any further connection goes unanswered until the client gives up.
class SilentPort {
  public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    /// "http://127.0.0.1:<port>/".
    std::string url() const;

  private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;  // connections that fill the queue
};

/// Number of threads of this process.
int threadCount();

}  // namespace engine::test
