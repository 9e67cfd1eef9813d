/*
 * Provides network peers on the loopback interface for tests: a server with fixed good, faulty and
 * delayed answers, a port that refuses connections and one that leaves them hanging. The delayed
 * routes block their handler in waitForRelease until releaseHeld sets isReleased_, which both
 * touch only under the server's lock. threadCount reports how many threads the process has.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace engine::test {

// Fills 20 KiB with a pattern in which byte i is i * 7 modulo 256, so byte 37 is 259 - 256 = 3. As
// 7 is odd, every 256 bytes hold each value once, zero included, and a lost or shifted byte shows
// up in a comparison.
std::string LoopbackServer::imageBytes() {
    std::string bytes(20 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) & 0xFF);
    return bytes;
}

LoopbackServer::LoopbackServer() : http_([this](httplib::Server& s) { routes(s); }) {}

void LoopbackServer::routes(httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello world", "text/plain");
    });
    s.Get("/zero", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("ab\0cd\0", 6), "application/octet-stream");
    });
    s.Get("/image", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(imageBytes(), "image/jpeg");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("server fault", "text/plain");
    });
    s.Get("/redirect",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // Nothing is sent before the release, not even headers.
        waitForRelease();
        res.set_content("late", "text/plain");
    });
    // Headers and the first bytes at once, the rest only when released.
    s.Get("/slow-body", [this](const httplib::Request&, httplib::Response& res) {
        // The provider is called again until the 8 announced bytes are written: at offset 0 it
        // sends "half", at offset 4 it waits and then sends "more".
        res.set_content_provider(8, "text/plain",
                                 [this](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write("half", 4);
                                     waitForRelease();
                                     return sink.write("more", 4);
                                 });
    });
    // Announces 100 bytes, sends 10 and closes the connection.
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("0123456789", 10);
            // Returning false makes the server give up on the body, 90 bytes short of what it
            // announced.
            return false;
        });
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    // 64 KiB in chunks, with no length announced: only counting can catch it.
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes already sent: after 16 chunks of 4096 it reaches 65536,
            // and the next call ends the body.
            if (offset >= 64 * 1024) {
                sink.done();
                return true;
            }
            std::string chunk(4096, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
}

// Frees handlers still waiting before the members are destroyed; otherwise stopping the server
// could take until their wait runs out.
LoopbackServer::~LoopbackServer() {
    releaseHeld();
}

void LoopbackServer::releaseHeld() {
    {
        // The flag changes under the lock, so a waiter cannot miss it between checking the flag
        // and going to sleep. The lock is given up before waiters are woken.
        auto lock = http_.lock();
        isReleased_ = true;
    }
    http_.changed();
}

void LoopbackServer::waitForRelease() {
    auto lock = http_.lock();
    // The condition covers a release that came before the wait. After ten seconds the handler goes
    // on as if released, so a forgotten release cannot block it forever.
    http_.waitFor(lock, std::chrono::seconds(10), [this] { return isReleased_; });
}

namespace {

sockaddr_in loopbackAddress(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

}  // namespace

// Binds the port without listening on it, so the system refuses connections, and holds the
// descriptor so that no other program gets the port meanwhile.
RefusingPort::RefusingPort() {
    BoundLoopbackPort bound = bindLoopbackPort();
    if (bound.fd < 0) throw std::runtime_error("cannot bind a refusing port");
    fd_ = bound.fd;
    port_ = bound.port;
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

SilentPort::SilentPort() {
    BoundLoopbackPort bound = bindLoopbackPort();
    fd_ = bound.fd;
    port_ = bound.port;
    if (fd_ < 0 || ::listen(fd_, 0) != 0) throw std::runtime_error("cannot open a silent port");
    sockaddr_in addr = loopbackAddress(port_);
    // A queue of length 0 holds one finished handshake; a second connection is left half
    // open. Non-blocking, so the one that hangs does not hold the test up.
    for (int i = 0; i < 2; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (c < 0) throw std::runtime_error("cannot fill the silent port's queue");
        // Stored before connecting, so the destructor closes it whatever the connection attempt
        // returns.
        fillers_.push_back(c);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
}

SilentPort::~SilentPort() {
    for (int c : fillers_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
}

std::string SilentPort::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// Linux lists one directory per thread here; the entries starting with a dot are not threads. The
// result is 0 if the directory cannot be opened.
int threadCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.') ++count;
        }
        ::closedir(dir);
    }
    return count;
}

}  // namespace engine::test
