#include "tests/game/faults/support/fault_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace game::test {

using namespace std::chrono_literals;

FaultServer::FaultServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_max_count(1);
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        int status = 404;
        std::string body;
        answer(req.path, status, body);
        res.status = status;
        res.set_content(body, "application/octet-stream");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fault server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    httplib::Client probe("127.0.0.1", port_);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (probe.Get("/probe")) return;
        std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("the fault server does not answer");
}

FaultServer::~FaultServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string FaultServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FaultServer::serve(const std::string& path, std::string body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = {status, std::move(body)};
}

void FaultServer::delayAnswers(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    delay_ = delay;
}

int FaultServer::requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

int FaultServer::answered(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = answered_.find(path);
    return it == answered_.end() ? 0 : it->second;
}

void FaultServer::answer(const std::string& path, int& status, std::string& body) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++requests_[path];
    stopping_.wait_for(lock, delay_, [this] { return stopped_; });
    auto it = routes_.find(path);
    if (it != routes_.end()) {
        status = it->second.first;
        body = it->second.second;
    }
    ++answered_[path];
}

std::string FaultServer::downAddress() {
    // A port that was just free: bound, then closed again, so a connection is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port > 0 ? port : 1);
}

std::string noise(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(1 + x % 255);
    }
    return out;
}

}  // namespace game::test
