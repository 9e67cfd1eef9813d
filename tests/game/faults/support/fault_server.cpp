/*
 * Answers HTTP GETs from a table that tests fill in. The handler set up in the constructor passes
 * each path to answer(), which looks up status and body. Tests change routes and delay, and read
 * the counters, under the same lock answer() takes.
 */
#include "tests/game/faults/support/fault_server.h"

#include <httplib.h>
#include <unistd.h>

namespace game::test {

FaultServer::FaultServer()
    : http_([this](httplib::Server& s) {
          s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
              int status = 404;
              std::string body;
              answer(req.path, status, body);
              res.status = status;
              res.set_content(body, "application/octet-stream");
          });
      }) {}

void FaultServer::serve(const std::string& path, std::string body, int status) {
    auto lock = http_.lock();
    routes_[path] = {status, std::move(body)};
}

void FaultServer::delayAnswers(std::chrono::milliseconds delay) {
    auto lock = http_.lock();
    delay_ = delay;
}

int FaultServer::requests(const std::string& path) const {
    auto lock = http_.lock();
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

int FaultServer::answered(const std::string& path) const {
    auto lock = http_.lock();
    auto it = answered_.find(path);
    return it == answered_.end() ? 0 : it->second;
}

void FaultServer::answer(const std::string& path, int& status, std::string& body) {
    auto lock = http_.lock();
    // Counted before the delay, while answered_ is counted after it, so during a wait requests()
    // is ahead of answered().
    ++requests_[path];
    http_.waitFor(lock, delay_, [] { return false; });
    // A path with no route leaves status and body as the handler set them: 404 and empty.
    auto it = routes_.find(path);
    if (it != routes_.end()) {
        status = it->second.first;
        body = it->second.second;
    }
    ++answered_[path];
}

std::string FaultServer::downAddress() {
    // A port that was just free: bound, then closed again, so a connection is refused.
    engine::test::BoundLoopbackPort bound = engine::test::bindLoopbackPort();
    if (bound.fd >= 0) ::close(bound.fd);
    // Port 1 stands in when no port could be bound.
    return "http://127.0.0.1:" + std::to_string(bound.port > 0 ? bound.port : 1);
}

std::string noise(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        // The remainder is 0 to 254, so adding 1 rules out zero bytes. Seed 0 starts x at 1; the
        // first round gives 270369, remainder 69, byte 70.
        c = char(1 + x % 255);
    }
    return out;
}

}  // namespace game::test
