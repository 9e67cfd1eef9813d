/*
 * Runs the promo server on a temporary folder and talks to it with a real HTTP client over
 * loopback. The fixture lays out a feed and a picture that both hold the @BASE@ marker, which lets
 * the test tell rewritten text from untouched bytes.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "player/promo_server.h"

namespace salon {
namespace {

namespace fs = std::filesystem;

class PromoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("promo-" + std::to_string(::getpid()));
        fs::create_directories(dir / "pics");
        std::ofstream(dir / "mobileGameAd.xml") << "<image>@BASE@/pics/a.png</image>";
        // The length is given outright: one byte, "PNG" and the six characters of the marker make
        // 10.
        std::ofstream(dir / "pics" / "a.png", std::ios::binary) << std::string("\x89PNG@BASE@", 10);
        // A real file just above the served folder, so a path that climbed out would have
        // something to find.
        std::ofstream(dir.parent_path() / "secret.txt") << "no";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PromoServerTest, ServesItsFolderOnLoopbackWithItsOwnAddressInFeeds) {
    PromoServer server(dir.string());
    std::string error;
    // Port 0 lets the system choose a free port, which is then read back with port().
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
    for (const char* bad : {"/../secret.txt", "/pics/../../secret.txt", "/missing.xml", "/pics/%2e%2e/x"}) {
        auto r = client.Get(bad);
        // Tells a failed connection from an answer; only an answer has a status to compare.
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
        // The inner scope destroys the server while its port number lives on for the client.
        PromoServer server(dir.string());
        std::string error;
        ASSERT_TRUE(server.start(0, error)) << error;
        port = server.port();
    }
    httplib::Client client("127.0.0.1", port);
    // Seconds, then microseconds: 200 ms at most to connect.
    client.set_connection_timeout(0, 200000);
    EXPECT_FALSE(client.Get("/mobileGameAd.xml"));
}

}  // namespace
}  // namespace salon
