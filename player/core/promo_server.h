#pragma once
// A small HTTP server on loopback that plays the maker's promotion server for offline runs:
// it serves the files of one folder (the sample feeds, their pictures and a privacy page).
// In text files (.xml, .html) the marker "@BASE@" is replaced by the server's own address, so
// the feeds can point at pictures served here. It listens on 127.0.0.1 only, answers GET
// only, never serves a name outside its folder, and stops when it is destroyed.

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace salon {

class PromoServer {
  public:
    /// Serves `folder`. Call start() to listen.
    explicit PromoServer(std::string folder);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    /// Listens on 127.0.0.1 at `port` (0: any free port). False with `error` on failure.
    bool start(int port, std::string& error);
    /// Stops listening and joins the server thread (also done by the destructor).
    void stop();
    /// "http://127.0.0.1:PORT" once started, else empty.
    const std::string& baseUrl() const { return base_; }
    int port() const { return port_; }

    /// Seconds a new connection may take to send its request.
    static constexpr int kRequestWaitSeconds = 2;

  private:
    std::string folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string base_;
    int port_ = 0;
};

}  // namespace salon
