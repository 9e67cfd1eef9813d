#pragma once
// A promotion server on 127.0.0.1 (tests/support/http/loopback_http.h) that misbehaves on
// purpose: it answers each path with what the test put there, after an optional delay, or is
// not there at all (an address on which nothing listens).

#include <chrono>
#include <map>
#include <string>

#include "tests/support/http/loopback_http.h"

namespace game::test {

class FaultServer {
  public:
    /// Listening, answering 404 to everything until told otherwise.
    FaultServer();

    /// "http://127.0.0.1:PORT".
    std::string base() const { return http_.base(); }
    std::string url(const std::string& path) const { return http_.url(path); }
    /// Answers `path` with `status` and `body`.
    void serve(const std::string& path, std::string body, int status = 200);
    /// Every answer waits `delay` first (cut short when the server stops).
    void delayAnswers(std::chrono::milliseconds delay);
    /// Requests received for `path`, and answers sent for it.
    int requests(const std::string& path) const;
    int answered(const std::string& path) const;

    /// An address on 127.0.0.1 on which nothing listens.
    static std::string downAddress();

  private:
    void answer(const std::string& path, int& status, std::string& body);

    // Guarded by http_.lock().
    std::chrono::milliseconds delay_{0};
    std::map<std::string, std::pair<int, std::string>> routes_;
    std::map<std::string, int> requests_, answered_;
    engine::test::LoopbackHttp http_;  // last: stopped before the state it serves goes
};

/// `size` bytes of noise from `seed`, without zero bytes (a zero byte would end the feed text
/// early and hide the rest).
std::string noise(std::size_t size, unsigned seed);

}  // namespace game::test
