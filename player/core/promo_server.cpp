#include "player/core/promo_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace salon {
namespace {

/// True for a request path made only of safe name parts ("/a/b.png"), never "..".
bool safePath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > 512) return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
            if (!ok) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string contentType(const std::string& path) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".xml")) return "text/xml";
    if (ends(".html")) return "text/html; charset=utf-8";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

PromoServer::PromoServer(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

PromoServer::~PromoServer() {
    stop();
}

bool PromoServer::start(int port, std::string& error) {
    if (server_) {
        error = "already started";
        return false;
    }
    server_ = std::make_unique<httplib::Server>();
    // One request per connection: a worker waiting on an idle keep-alive connection would hold
    // stop() (and so the player's exit) for the whole keep-alive time. The wait for that one
    // request is not cut short, though: with no wait at all, a request that arrives a few
    // milliseconds after its connection (a busy machine, the downloader's threads) found the
    // connection closed unanswered ("Empty reply from server"), and pictures went missing.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(kRequestWaitSeconds);
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        if (!safePath(req.path)) {
            res.status = 404;
            return;
        }
        std::ifstream in(folder_ + req.path.substr(1), std::ios::binary);
        if (!in) {
            res.status = 404;
            return;
        }
        std::ostringstream body;
        body << in.rdbuf();
        std::string content = body.str();
        std::string type = contentType(req.path);
        if (type.rfind("text/", 0) == 0) {
            for (std::size_t at = content.find("@BASE@"); at != std::string::npos;
                 at = content.find("@BASE@", at + base_.size()))
                content.replace(at, 6, base_);
        }
        res.set_content(content, type.c_str());
    });
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : std::string());
        server_.reset();
        return false;
    }
    port_ = bound;
    base_ = "http://127.0.0.1:" + std::to_string(port_);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost: wait until it listens.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine::logInfo("promotion sample server on %s serving %s", base_.c_str(), folder_.c_str());
    return true;
}

void PromoServer::stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    base_.clear();
    port_ = 0;
}

}  // namespace salon
