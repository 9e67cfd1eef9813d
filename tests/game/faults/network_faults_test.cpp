// The promotion server misbehaves while the whole game is played, through the real curl
// backends: it is down, it answers after the request time-out, it answers garbage (feeds and
// pictures). The game plays on, the more-apps screen opens and closes on whatever arrived,
// and the settings file holds what the game flushed.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/assets/file_lookup.h"
#include "engine/core/sprite.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_host.h"
#include "engine/headless/recording_links.h"
#include "engine/services/curl_downloader.h"
#include "engine/services/curl_http_client.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "promotion/promotion.h"
#include "tests/game/faults/support/fault_server.h"
#include "tests/game/faults/support/settings_on_disk.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/real_network.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

constexpr auto kRequestTimeout = 1s;

enum class Misbehaviour { Down, Slow, Garbage };

struct NetworkCase {
    const char* name;
    Misbehaviour how;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class NetworkFault : public GameTest, public ::testing::WithParamInterface<NetworkCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        const std::string dir = dataDir();
        net = std::make_unique<RealNetwork>(
            RealNetwork::Options{dir, std::make_unique<FileSettingsStorage>(dir), kRequestTimeout});
        http = net->http;
    }

    void TearDown() override {
        director.reset();
        net.reset();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        setLaunchOptions({});
        GameTest::TearDown();
    }

    /// Runs frames, waiting on the network between them, until `done` holds or five seconds
    /// of wall time have passed.
    bool runUntil(const std::function<bool()>& done) { return net->runUntil(driver, done); }
    bool networkQuiet() { return net->quiet(); }

    /// The more-apps screen over the main menu: opened, looked at, closed through its cross.
    void openAndCloseMoreApps(bool expectPlaceholders) {
        Vec2 button;
        ASSERT_TRUE(nodeCentre(*this, "mainMenu/moreGames", button));
        driver.tap(button);
        driver.advance(1.0);
        Node* screen = nullptr;
        for (Node* child : mainLayer()->getChildren())
            if (child->className() == "GamePlay") screen = child;
        ASSERT_NE(screen, nullptr) << "the more-apps screen did not open";
        if (expectPlaceholders) {
            auto* tile = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_0"));
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->getPicturePath(), "promotion/moreapps/tile.png");
        }
        Node* cross = screen->findByPath("moreApps/crossbtn");
        ASSERT_NE(cross, nullptr);
        Rect box = cross->getBoundingBox();
        EXPECT_FALSE(flag("MoreAppClick", true));
        driver.tap(cross->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        EXPECT_TRUE(flag("MoreAppClick"));  // closed: the main menu polls this and answers again
        driver.advance(2.5);
    }

    FaultServer server;
    CurlHttpClient* http = nullptr;
    std::unique_ptr<RealNetwork> net;
};

const NetworkCase kCases[] = {{"ServerDown", Misbehaviour::Down},
                              {"SlowPastTheTimeOut", Misbehaviour::Slow},
                              {"AnswersGarbage", Misbehaviour::Garbage}};

TEST_P(NetworkFault, GamePlaysOnAndTheMoreAppsScreenStillWorks) {
    const Misbehaviour how = GetParam().how;
    std::string base = how == Misbehaviour::Down ? FaultServer::downAddress() : server.base();
    setLaunchOptions({base, ""});
    if (how == Misbehaviour::Slow) {
        server.serve("/mobileGameAd2.xml", "<game><name>Late</name><image>x</image><link>y</link></game>");
        server.delayAnswers(4 * kRequestTimeout);
    }
    if (how == Misbehaviour::Garbage) {
        // Noise around just enough structure to start the picture downloads, which answer
        // noise too.
        std::string feed = noise(3000, 1);
        for (int i = 0; i < 11; ++i)
            feed += "<name>" + noise(20, 10 + i) + "</name><image>" + server.url("/junk/" + std::to_string(i)) +
                    "</image><link>" + noise(30, 40 + i) + "</link>" + noise(100, 70 + i);
        server.serve("/mobileGameAd2.xml", feed);
        server.serve("/mobileGameAd.xml", noise(5000, 2));
        for (int i = 0; i < 11; ++i) server.serve("/junk/" + std::to_string(i), noise(2000, 100 + i));
    }

    launchToMainMenu();
    ASSERT_TRUE(playWholeGame(*this));  // while the feeds are out
    ASSERT_TRUE(runUntil([&] { return networkQuiet(); })) << "the requests never ended";

    switch (how) {
        case Misbehaviour::Down:
            EXPECT_EQ(text("rulesloadMoreAppResponce", "absent"), "absent");
            break;
        case Misbehaviour::Slow:
            // The client gave up before the server answered, and stored nothing.
            EXPECT_GE(server.requests("/mobileGameAd2.xml"), 1);
            EXPECT_EQ(server.answered("/mobileGameAd2.xml"), 0);
            EXPECT_EQ(text("moregameName0", "absent"), "absent");
            break;
        case Misbehaviour::Garbage:
            // Fetched once per feed answer: the main menu may have asked again before the
            // first answer was in.
            EXPECT_GE(server.requests("/junk/0"), 1);
            EXPECT_TRUE(flag("downloadmoreapps"));  // the noise did arrive, as files
            break;
    }
    EXPECT_FALSE(flag("downloadBigBanner"));
    openAndCloseMoreApps(how == Misbehaviour::Garbage);
    ASSERT_TRUE(playWholeGame(*this));  // and once more, with the answers in
    driver.step();
    EXPECT_EQ(settingsOnDisk(dataDir()), settingsInMemory());
}

INSTANTIATE_TEST_SUITE_P(PromotionServer, NetworkFault, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
