// The promotion server misbehaves while the whole game is played, through the real curl
// backends: it is down, it answers after the request time-out, it answers garbage (feeds and
// pictures). The game plays on, the more-apps screen opens and closes on whatever arrived,
// and the settings file holds what the game flushed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/file_lookup.h"
#include "engine/core/sprite.h"
#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_host.h"
#include "engine/headless/recording_links.h"
#include "engine/services/launch_options.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "promotion/game_play.h"
#include "promotion/promotion.h"
#include "tests/game/faults/support/fault_server.h"
#include "tests/game/faults/support/settings_on_disk.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/real_network.h"
#include "tests/game/support/rounds/whole_game.h"
#include "tests/game/support/test_pictures.h"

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

void PrintTo(const NetworkCase& c, std::ostream* os) {
    *os << c.name;
}

/// The whole game with the real curl backends, its settings in a file and its downloads in
/// the test's writable directory.
class PromotionServerRun : public GameTest {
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

    /// Opens the more-apps screen through the main menu's button; null when it did not open.
    Node* openMoreApps() {
        Vec2 button;
        if (!nodeCentre(*this, "mainMenu/moreGames", button)) return nullptr;
        driver.tap(button);
        driver.advance(1.0);
        Node* screen = nullptr;
        for (Node* child : mainLayer()->getChildren())
            if (child->className() == "GamePlay") screen = child;
        return screen;
    }

    /// Closes the screen through its cross.
    void closeMoreApps(Node* screen) {
        Node* cross = screen->findByPath("moreApps/crossbtn");
        ASSERT_NE(cross, nullptr);
        Rect box = cross->getBoundingBox();
        EXPECT_FALSE(flag("MoreAppClick", true));
        driver.tap(cross->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        EXPECT_TRUE(flag("MoreAppClick"));  // closed: the main menu polls this and answers again
        driver.advance(2.5);
    }

    /// The more-apps screen over the main menu: opened, looked at, closed through its cross.
    void openAndCloseMoreApps(bool expectPlaceholders) {
        Node* screen = openMoreApps();
        ASSERT_NE(screen, nullptr) << "the more-apps screen did not open";
        if (expectPlaceholders) {
            auto* tile = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_0"));
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->getPicturePath(), "promotion/moreapps/tile.png");
        }
        closeMoreApps(screen);
    }

    FaultServer server;
    CurlHttpClient* http = nullptr;
    std::unique_ptr<RealNetwork> net;
};

class NetworkFault : public PromotionServerRun,
                     public ::testing::WithParamInterface<NetworkCase> {};

const NetworkCase kCases[] = {{"ServerDown", Misbehaviour::Down},
                              {"SlowPastTheTimeOut", Misbehaviour::Slow},
                              {"AnswersGarbage", Misbehaviour::Garbage}};

TEST_P(NetworkFault, GamePlaysOnAndTheMoreAppsScreenStillWorks) {
    const Misbehaviour how = GetParam().how;
    std::string base = how == Misbehaviour::Down ? FaultServer::downAddress() : server.base();
    setLaunchOptions({base, ""});
    if (how == Misbehaviour::Slow) {
        server.serve("/mobileGameAd2.xml",
                     "<game><name>Late</name><image>x</image><link>y</link></game>");
        server.delayAnswers(4 * kRequestTimeout);
    }
    if (how == Misbehaviour::Garbage) {
        // Noise around just enough structure to start the picture downloads, which answer
        // noise too.
        std::string feed = noise(3000, 1);
        for (int i = 0; i < 11; ++i)
            feed += "<name>" + noise(20, 10 + i) + "</name><image>" +
                    server.url("/junk/" + std::to_string(i)) + "</image><link>" +
                    noise(30, 40 + i) + "</link>" + noise(100, 70 + i);
        server.serve("/mobileGameAd2.xml", feed);
        server.serve("/mobileGameAd.xml", noise(5000, 2));
        for (int i = 0; i < 11; ++i)
            server.serve("/junk/" + std::to_string(i), noise(2000, 100 + i));
    }

    launchToMainMenu();
    ASSERT_TRUE(playWholeGame(*this));  // while the feeds are out
    ASSERT_TRUE(runUntil([&] { return networkQuiet(); })) << "the requests never ended";

    switch (how) {
        case Misbehaviour::Down:
            EXPECT_EQ(text("rulesloadMoreAppResponce", "absent"), "absent");
            break;
        case Misbehaviour::Slow:
            // The client gave up before the server answered, and stored nothing. (The server
            // may still write its late answer into the closed connection once the delay is
            // over: on a loaded machine the play above takes longer than the delay, so what
            // the server sent says nothing about the client.)
            EXPECT_GE(server.requests("/mobileGameAd2.xml"), 1);
            EXPECT_EQ(text("moregameName0", "absent"), "absent");
            EXPECT_EQ(text("rulesloadMoreAppResponce", "absent"), "absent");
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

// --- The worst feed of each kind ------------------------------------------------------------

/// What the promotion server answers: both feeds and their pictures.
struct WorstFeedCase {
    const char* name;
    std::function<void(FaultServer&)> serve;
};

void PrintTo(const WorstFeedCase& c, std::ostream* os) {
    *os << c.name;
}

/// The feeds of 11 games and a banner, `around` wrapped around each feed's text, and every
/// picture answered with `picture`.
void serveFeeds(FaultServer& s, const std::string& around, const std::string& picture) {
    std::string games = "<games><showAd>1</showAd>";
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i);
        games += "<game><name>Game " + n + "</name><image>" + s.url("/pic/" + n + ".png") +
                 "</image><link>market://details?id=game." + n + "</link></game>";
        s.serve("/pic/" + n + ".png", picture);
    }
    const std::string banner = "<banner><name>A</name><name>B</name><portrait>" +
                               s.url("/pic/p.png") + "</portrait><landscape>" +
                               s.url("/pic/l.png") +
                               "</landscape><link>market://details?id=a</link></banner>";
    s.serve("/pic/p.png", picture);
    s.serve("/pic/l.png", picture);
    s.serve("/mobileGameAd2.xml", around + games + "</games>" + around);
    s.serve("/mobileGameAd.xml", around + banner + around);
}

/// Just under the 4 MiB a response may bring, in two halves around the feed.
std::string nearlyFourMebibytesOf(char c) {
    return std::string((2 << 20) - (32 << 10), c);
}

const WorstFeedCase kWorstFeeds[] = {
    {"FourMebibytesOfSpaces",
     [](FaultServer& s) { serveFeeds(s, nearlyFourMebibytesOf(' '), pngOfSize(64, 64)); }},
    {"FourMebibytesOfPercentSigns",
     [](FaultServer& s) { serveFeeds(s, nearlyFourMebibytesOf('%'), pngOfSize(64, 64)); }},
    // Every name wraps its game's link and a third of a megabyte of spaces.
    {"NamesWrappingTheirLinks",
     [](FaultServer& s) {
         serveFeeds(s, "", pngOfSize(64, 64));
         std::string games = "<games>";
         for (int i = 0; i < 11; ++i) {
             const std::string n = std::to_string(i);
             games += "<game><name>Game " + n + std::string(340 << 10, ' ') +
                      "<link>market://details?id=game." + n + "</link></name><image>" +
                      s.url("/pic/" + n + ".png") + "</image></game>";
         }
         s.serve("/mobileGameAd2.xml", games + "</games>");
     }},
    {"TenThousandGames",
     [](FaultServer& s) {
         serveFeeds(s, "", pngOfSize(64, 64));
         std::string games = "<games>";
         for (int i = 0; i < 10000; ++i) {
             const std::string n = std::to_string(i);
             games += "<game><name>Game " + n + "</name><image>" +
                      s.url("/pic/" + std::to_string(i % 11) + ".png") +
                      "</image><link>market://details?id=game." + n + "</link></game>";
         }
         s.serve("/mobileGameAd2.xml", games + "</games>");
     }},
    // The most a feed can leave in the settings: a hundred games, each name and link as long
    // as may be kept.
    {"HundredGamesOfTheLongestTexts",
     [](FaultServer& s) {
         serveFeeds(s, "", pngOfSize(64, 64));
         std::string games = "<games>";
         for (int i = 0; i < 100; ++i) {
             const std::string n = std::to_string(i);
             games += "<game><name>N" + n + std::string(1023 - n.size(), 'n') + "</name><image>" +
                      s.url("/pic/" + std::to_string(i % 11) + ".png") +
                      "</image><link>market://details?id=" + n + std::string(1004 - n.size(), 'a') +
                      "</link></game>";
         }
         s.serve("/mobileGameAd2.xml", games + "</games>");
     }},
    // 13 pictures of 4096 by 4096 pixels in a few kilobytes each.
    {"PicturesOf4096Squared",
     [](FaultServer& s) { serveFeeds(s, "", pngOfSize(4096, 4096, true)); }},
    {"HeadersClaiming30000Squared",
     [](FaultServer& s) { serveFeeds(s, "", bombPng(30000, 30000)); }},
    {"IconsOf512Squared", [](FaultServer& s) { serveFeeds(s, "", pngOfSize(512, 512)); }},
};

/// Resident memory of this process now and at its peak, in megabytes.
std::pair<double, double> residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double now = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024.0;
    }
    return {now, peak};
}

class WorstFeed : public PromotionServerRun, public ::testing::WithParamInterface<WorstFeedCase> {};

// The game is launched, both feeds and all their pictures arrive, the more-apps screen opens
// and decodes its pictures as a renderer would. The settings file stays small and readable,
// the child's own setting survives into the next launch, and the screen's pictures stay in
// their budget. The figures are printed for the record.
TEST_P(WorstFeed, SettingsFileAndPicturesStayBounded) {
    GetParam().serve(server);
    setLaunchOptions({server.base(), ""});
    launchToMainMenu();
    SettingsStore& settings = Services::settings();
    settings.setBool("soundState", false);  // the child turned the sound off
    ASSERT_TRUE(runUntil([&] { return networkQuiet(); })) << "the requests never ended";
    driver.advance(3.0);  // the main menu's own request for the more-apps feed
    ASSERT_TRUE(runUntil([&] { return networkQuiet(); })) << "the requests never ended";

    Node* screen = openMoreApps();
    ASSERT_NE(screen, nullptr) << "the more-apps screen did not open";
    long long pixels = 0;
    int downloadedShown = 0;
    for (int i = 0; i < GamePlay::kTileCount; ++i) {
        auto* tile =
            dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_" + std::to_string(i)));
        ASSERT_TRUE(tile && tile->getTexture());
        if (tile->getPicturePath() == "promotion/moreapps/tile.png") continue;
        ++downloadedShown;
        EXPECT_TRUE(tile->getTexture()->ensurePixels());  // what drawing the tile does
        pixels += (long long)tile->getTexture()->width() * tile->getTexture()->height();
    }
    EXPECT_LE(pixels, GamePlay::kDownloadedPixelBudget);
    ASSERT_TRUE(settings.flushIfDirty());
    const auto fileSize = std::filesystem::file_size(dataDir() + "settings.txt");
    EXPECT_LE(fileSize, SettingsStore::kMaxFileBytes / 4);
    const auto [resident, peak] = residentMegabytes();
    std::printf(
        "[ figures  ] %s: resident %.0f MB (peak %.0f MB), settings file %ju bytes, %d downloaded "
        "pictures shown, %lld pixels decoded for them\n",
        GetParam().name, resident, peak, std::uintmax_t(fileSize), downloadedShown, pixels);
    closeMoreApps(screen);

    SettingsStore next(std::make_unique<FileSettingsStorage>(dataDir()));  // the next launch
    EXPECT_EQ(next.loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_FALSE(next.getBool("soundState", true));
}

INSTANTIATE_TEST_SUITE_P(PromotionServer, WorstFeed, ::testing::ValuesIn(kWorstFeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
