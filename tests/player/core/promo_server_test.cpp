#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "player/core/promo_server.h"

namespace salon {
namespace {

namespace fs = std::filesystem;

/// A socket connected to 127.0.0.1:`port`, or -1.
int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return fd;
    ::close(fd);
    return -1;
}

/// Everything `fd` receives until it is closed or a read fails; `last` is the last read's result.
std::string receiveAll(int fd, ssize_t& last) {
    std::string received;
    char buffer[4096];
    while ((last = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, static_cast<std::size_t>(last));
    return received;
}

class PromoServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("promo-" + std::to_string(::getpid()));
        fs::create_directories(dir / "pics");
        std::ofstream(dir / "mobileGameAd.xml") << "<image>@BASE@/pics/a.png</image>";
        std::ofstream(dir / "pics" / "a.png", std::ios::binary) << std::string("\x89PNG@BASE@", 10);
        std::ofstream(dir.parent_path() / "secret.txt") << "no";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PromoServerTest, ServesItsFolderOnLoopbackWithItsOwnAddressInFeeds) {
    PromoServer server(dir.string());
    std::string error;
    ASSERT_TRUE(server.start(0, error)) << error;
    EXPECT_EQ(server.baseUrl().rfind("http://127.0.0.1:", 0), 0u);
    httplib::Client client("127.0.0.1", server.port());
    auto feed = client.Get("/mobileGameAd.xml");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->status, 200);
    EXPECT_EQ(feed->body, "<image>" + server.baseUrl() + "/pics/a.png</image>");
    auto pic = client.Get("/pics/a.png");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->body, std::string("\x89PNG@BASE@", 10)) << "pictures are served byte for byte";
    for (const char* bad :
         {"/../secret.txt", "/pics/../../secret.txt", "/missing.xml", "/pics/%2e%2e/x"}) {
        auto r = client.Get(bad);
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 404) << bad;
    }
    auto post = client.Post("/mobileGameAd.xml", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_NE(post->status, 200);
}

TEST_F(PromoServerTest, StopsWithTheObject) {
    int port = 0;
    {
        PromoServer server(dir.string());
        std::string error;
        ASSERT_TRUE(server.start(0, error)) << error;
        port = server.port();
    }
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 200000);
    EXPECT_FALSE(client.Get("/mobileGameAd.xml"));
}

// A client that keeps its connection open after a request must not hold the server: the
// server closes an idle connection at once, so stopping it (the player's exit) waits on no
// worker. Before, the connection stayed open for httplib's 5 s keep-alive time.
TEST_F(PromoServerTest, ClosesAnIdleConnectionAtOnce) {
    PromoServer server(dir.string());
    std::string error;
    ASSERT_TRUE(server.start(0, error)) << error;
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    timeval wait{2, 0};  // far above the close, far below the old keep-alive time
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string request =
        "GET /mobileGameAd.xml HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    ssize_t n = 0;
    std::string received = receiveAll(fd, n);
    EXPECT_EQ(n, 0) << "the server kept the idle connection open past 2 s (errno " << errno << ")";
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << received;
    EXPECT_NE(received.find("<image>" + server.baseUrl() + "/pics/a.png</image>"),
              std::string::npos);
    ::close(fd);
}

// A request that comes a while after its connection is answered: before, the server closed a
// connection that had sent nothing within about 10 ms, and a busy machine's downloads got
// "Empty reply from server".
TEST_F(PromoServerTest, AnswersARequestThatComesLate) {
    PromoServer server(dir.string());
    std::string error;
    ASSERT_TRUE(server.start(0, error)) << error;
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string request = "GET /pics/a.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    ssize_t n = 0;
    std::string received = receiveAll(fd, n);
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << "answer: '" << received << "'";
    ::close(fd);
}

// Fifty launches in a row, each fetching the sample feeds and every picture they name at once
// on connections of their own, as the game's downloads do: every answer arrives, whole.
TEST(PromoSampleServer, FiftyLaunchesGetEveryPicture) {
    const fs::path sample = fs::path(SALON_SOURCE_DIR) / "resources" / "promo-sample";
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(sample))
        if (entry.is_regular_file())
            paths.push_back("/" + fs::relative(entry.path(), sample).generic_string());
    ASSERT_GT(paths.size(), 10u) << "the sample server serves the feeds and their pictures";
    std::map<std::string, std::size_t> sizes;
    for (const std::string& p : paths) sizes[p] = fs::file_size(sample / p.substr(1));
    int missing = 0;
    for (int launch = 0; launch < 50; ++launch) {
        PromoServer server(sample.string());
        std::string error;
        ASSERT_TRUE(server.start(0, error)) << error;
        std::vector<std::thread> fetches;
        std::vector<int> got(paths.size(), 0);
        for (std::size_t i = 0; i < paths.size(); ++i)
            fetches.emplace_back([&, i] {
                httplib::Client client("127.0.0.1", server.port());
                auto r = client.Get(paths[i].c_str());
                const bool text = paths[i].ends_with(".xml") || paths[i].ends_with(".html");
                got[i] = r && r->status == 200 && (text || r->body.size() == sizes[paths[i]]);
            });
        for (std::thread& t : fetches) t.join();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (got[i]) continue;
            ++missing;
            ADD_FAILURE() << "launch " << launch << ": " << paths[i] << " did not arrive whole";
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace salon
