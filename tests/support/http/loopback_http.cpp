/*
 * Runs an HTTP server on a background thread for the life of the object, and hands out bound but
 * silent ports. The constructor returns only after a probe is answered; stop() wakes waiting
 * handlers, then ends the server and joins the thread.
 */
#include "tests/support/http/loopback_http.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::test {

using namespace std::chrono_literals;

LoopbackHttp::LoopbackHttp(const Routes& routes) : server_(std::make_unique<httplib::Server>()) {
    server_->set_keep_alive_max_count(1);
    routes(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback HTTP server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // An answer (whatever its status) shows the server's threads are all up.
    httplib::Client probe("127.0.0.1", port_);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (probe.Get("/probe")) return;
        std::this_thread::sleep_for(5ms);
    }
    // A throwing constructor never reaches the destructor, and destroying a joinable std::thread
    // terminates the program, so the thread is joined here.
    stop();
    throw std::runtime_error("the loopback HTTP server does not answer");
}

LoopbackHttp::~LoopbackHttp() {
    stop();
}

void LoopbackHttp::stop() {
    if (stopped_) return;
    stopped_ = true;
    {
        // Set under the mutex so a handler between testing the flag and going to sleep in
        // waitFor() cannot miss the wake-up below.
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttp::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

BoundLoopbackPort bindLoopbackPort() {
    BoundLoopbackPort bound;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return bound;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname() then reads back the chosen port, in network
    // byte order.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return bound;
    }
    bound.fd = fd;
    bound.port = ntohs(address.sin_port);
    return bound;
}

}  // namespace engine::test
