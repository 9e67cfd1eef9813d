// The host shell's ads and the link gate: every store link the banner or the interstitial
// opens goes through engine::openLinkOutOfGame, so it waits for the gate the game installed
// (here a recording gate standing in for the game's parental gate), while everything else
// the press does happens at the press as before (the interstitial goes at once).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/headless/headless_services.h"
#include "engine/services/host_method_table.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "player/host_shell/host_shell.h"
#include "tests/player/support/scratch_dir.h"

namespace salon {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kBannerLink = "market://details?id=banner.game";
constexpr const char* kPromotedLink = "market://details?id=promoted.game";

/// A gate that keeps the links it is asked about and opens one when told.
class RecordingGate : public LinkGate {
  public:
    void ask(const std::string& url, std::function<void()> open) override {
        asked.push_back(url);
        pending.push_back(std::move(open));
    }
    LinkGateState state() const override {
        LinkGateState s;
        s.shown = !pending.empty();
        return s;
    }
    void pass() {
        auto open = std::move(pending.front());
        pending.erase(pending.begin());
        open();
    }
    void refuse() { pending.erase(pending.begin()); }
    Strings asked;
    std::vector<std::function<void()>> pending;
};

class HostShellBehindTheGate : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string pics = std::string(SALON_SOURCE_DIR) + "/resources/promo-sample/pics/";
        std::filesystem::copy_file(pics + "bannerPortrait.png", dir.file("gameName0.jpg"));
        std::filesystem::copy_file(pics + "tile0.png", dir.file("moregameName0.jpg"));
        SettingsStore& s = services.settings();
        s.setString("gameName0", "Banner Game");
        s.setString("ImagePathgameName0.png", dir.file("gameName0.jpg"));
        s.setString("BiggBannerlinkget0", kBannerLink);
        s.setString("moregameName0", "Promoted Game");
        s.setString("ImagePathmoregameName0.jpg", dir.file("moregameName0.jpg"));
        s.setString("moregamelinkget0", kPromotedLink);
        gate = std::make_shared<RecordingGate>();
        setLinkGate(gate);
        bridge = shell.makeBridge();
    }
    void TearDown() override { setLinkGate(nullptr); }

    void call(const char* method, int placement) {
        ASSERT_TRUE(bridge->callVoidInt(method, placement)) << method;
    }
    static Vec2 middle(const Rect& r) { return {r.midX(), r.midY()}; }
    Strings opened() { return services.links().takeOpened(); }

    /// Declared first, so it goes last: the pictures the shell decoded were autoreleased, and
    /// nothing drains the pool without a frame loop.
    struct DrainPool {
        ~DrainPool() { AutoreleasePool::instance().drain(); }
    } drainPool;
    test::ScratchDir dir;
    HeadlessServices services{dir.path() + "/"};
    HostShell shell;
    std::unique_ptr<HostMethodTable> bridge;
    std::shared_ptr<RecordingGate> gate;
};

TEST_F(HostShellBehindTheGate, TheBannersLinkWaitsForTheGateAndTheBannerStepsAsideMeanwhile) {
    call("showAd", 1);
    shell.update(HostShell::kFeedLookSeconds);
    ASSERT_TRUE(shell.bannerVisible());
    EXPECT_TRUE(shell.takePress(middle(HostShell::kBannerCard)));
    // Fatal: the gate answered below must have a link waiting.
    ASSERT_EQ(gate->asked, Strings{kBannerLink});
    EXPECT_EQ(opened(), Strings{}) << "nothing opens before the gate is answered";
    // While the gate asks, the banner is not drawn and a press there is the game's (the gate's).
    EXPECT_FALSE(shell.bannerVisible());
    EXPECT_FALSE(shell.takePress(middle(HostShell::kBannerCard)));
    gate->pass();
    EXPECT_EQ(opened(), Strings{kBannerLink});
    EXPECT_TRUE(shell.bannerVisible());

    EXPECT_TRUE(shell.takePress(middle(HostShell::kBannerCard)));
    ASSERT_EQ(gate->pending.size(), 1u) << "the second press asks the gate again";
    gate->refuse();
    EXPECT_EQ(opened(), Strings{});
    EXPECT_TRUE(shell.bannerVisible());
}

struct InterstitialPress {
    const char* name;
    Rect where;
    bool asks;  // the press is on the game's picture or its play button
};

class InterstitialGate : public HostShellBehindTheGate,
                         public ::testing::WithParamInterface<InterstitialPress> {};

TEST_P(InterstitialGate, ThePressClosesItAtOnceAndOnlyTheLinkWaits) {
    const InterstitialPress& press = GetParam();
    call("loadAd", 2);
    call("showAd", 2);
    ASSERT_TRUE(shell.interstitialShown());
    EXPECT_TRUE(shell.takePress(middle(press.where)));
    EXPECT_FALSE(shell.interstitialShown()) << "the interstitial goes at the press, as before";
    EXPECT_EQ(opened(), Strings{});
    if (!press.asks) {
        EXPECT_EQ(gate->asked, Strings{});
        return;
    }
    ASSERT_EQ(gate->asked, Strings{kPromotedLink});
    gate->pass();
    EXPECT_EQ(opened(), Strings{kPromotedLink});
}

INSTANTIATE_TEST_SUITE_P(
    Presses, InterstitialGate,
    ::testing::Values(InterstitialPress{"Picture", HostShell::kInterstitialPicture, true},
                      InterstitialPress{"Play", HostShell::kPlayButton, true},
                      InterstitialPress{"Close", HostShell::kCloseButton, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostShellBehindTheGate, NoInterstitialComesWhileTheGateAsks) {
    call("loadAd", 2);
    call("showAd", 1);
    shell.update(HostShell::kFeedLookSeconds);
    ASSERT_TRUE(shell.takePress(middle(HostShell::kBannerCard)));
    ASSERT_TRUE(gate->state().shown);
    call("showAd", 2);
    EXPECT_FALSE(shell.interstitialShown()) << "it would hide the gate and take its taps";
    EXPECT_TRUE(shell.interstitialLoaded()) << "the loaded game waits for the next show";
    gate->refuse();
    call("showAd", 2);
    EXPECT_TRUE(shell.interstitialShown());
}

TEST_F(HostShellBehindTheGate, WithoutAGateTheLinkOpensAtOnce) {
    setLinkGate(nullptr);
    call("showAd", 1);
    shell.update(HostShell::kFeedLookSeconds);
    ASSERT_TRUE(shell.takePress(middle(HostShell::kBannerCard)));
    EXPECT_EQ(opened(), Strings{kBannerLink});
}

}  // namespace
}  // namespace salon
