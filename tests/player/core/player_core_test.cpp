// The player's core without a game: the host shell's clock runs with the frames and stops in
// the background, where every sound is held; the ads' input rules; the turn picture of a
// handheld held upright, which takes every press and the back key.

#include "player/core/player_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/render_queue.h"
#include "engine/core/view.h"
#include "engine/headless/headless_services.h"
#include "engine/services/frame_image.h"
#include "engine/services/host_method_table.h"
#include "engine/services/png_writer.h"
#include "player/host_shell/host_shell.h"
#include "tests/player/support/shell_services.h"

namespace salon::test {
namespace {

// Runs a PlayerCore on headless services and steps the shared director by hand, so all time in
// these tests is counted in frames. The director outlives each test, which is why its animation is
// started again on both sides of one.
class PlayerCoreTest : public ::testing::Test {
  public:
    void SetUp() override { director.startAnimation(); }
    void TearDown() override {
        // The bridge was made by the core, so it goes first.
        bridge.reset();
        core.reset();
        director.startAnimation();
    }
    // Builds the core with the host shell on; only the handheld rule varies. Call it before using
    // core or bridge, which are null until then.
    void make(bool handheld = false) {
        core = std::make_unique<PlayerCore>(
            CoreSetup{.dataDirectory = dir, .hostShell = true, .handheld = handheld});
        bridge = core->makeHostBridge();
        core->attach();
    }
    /// A promoted more-apps game with a picture: an interstitial can be loaded.
    void promotedGame() {
        // Writes a flat 64 by 64 picture, 16384 bytes of RGBA, and stores the name, link and
        // picture path under the keys of game 0. It has to run before loadAd.
        engine::FrameImage image;
        image.width = image.height = 64;
        image.rgba.assign(64 * 64 * 4, 180);
        std::string path = dir + "moregameName0.jpg", error;
        ASSERT_TRUE(engine::writePngFile(path, image, error)) << error;
        services->settings().setString("moregameName0", "Cupcake Bakery");
        services->settings().setString("moregamelinkget0", "market://details?id=cupcakes");
        services->settings().setString("ImagePathmoregameName0.jpg", path);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director.mainLoop();
    }

    // Declared first because dir and services below are references into it; it is also destroyed
    // last, after the core and the bridge.
    ShellServices base;
    const std::string& dir = base.dir;
    std::unique_ptr<engine::HeadlessServices>& services = base.services;
    engine::Director& director = engine::Director::instance();
    std::unique_ptr<PlayerCore> core;
    std::unique_ptr<engine::HostMethodTable> bridge;
};

TEST_F(PlayerCoreTest, TheInterstitialsSecondsRunWithTheFramesAndStopInTheBackground) {
    make();
    promotedGame();
    ASSERT_TRUE(bridge->callVoidInt("loadAd", 2));
    ASSERT_TRUE(bridge->callVoidInt("showAd", 2));
    ASSERT_TRUE(core->hostShell()->interstitialShown());
    // 60 frames are 2 s, so one second is 30 frames and the ad's 4 s are 120.
    frames(60);  // 2 of its 4 s
    core->enterBackground();
    EXPECT_TRUE(core->inBackground());
    EXPECT_TRUE(services->audio().isHeld()) << "every sound holds";
    frames(300);  // 10 s in the background: no frame runs, the shell's clock stands
    EXPECT_TRUE(core->hostShell()->interstitialShown());
    core->enterBackground();  // once only
    // One return undoes both calls above: entering the background is not counted.
    core->enterForeground();
    EXPECT_FALSE(services->audio().isHeld());
    // 60 frames before the background and 59 now make 119, one short of the 120 that end the ad.
    // The 300 loops in between count for nothing.
    frames(59);
    EXPECT_TRUE(core->hostShell()->interstitialShown()) << "its 4 s are game time";
    frames(1);
    EXPECT_FALSE(core->hostShell()->interstitialShown());
    EXPECT_EQ(core->state()["background"], false);
}

TEST_F(PlayerCoreTest, AnInterstitialTakesPressesTheBackKeyAndWhatFollowsThem) {
    make();
    promotedGame();
    // True means that the core keeps the press and the game must not see it. Without an ad,
    // everything is passed on.
    EXPECT_FALSE(core->takePress({480, 320})) << "no ad up: the game's";
    EXPECT_FALSE(core->takeBackKey(true));
    EXPECT_FALSE(core->holdsFollowUps());
    ASSERT_TRUE(bridge->callVoidInt("loadAd", 2));
    ASSERT_TRUE(bridge->callVoidInt("showAd", 2));
    EXPECT_TRUE(core->holdsFollowUps());
    EXPECT_TRUE(core->takePress({150, 100}))
        << "on the board, beside its buttons: the ad's, doing nothing";
    EXPECT_TRUE(core->hostShell()->interstitialShown());
    EXPECT_TRUE(core->takeBackKey(true)) << "the press is the ad's";
    EXPECT_TRUE(core->hostShell()->interstitialShown()) << "it closes on the release";
    // The back key's press and release are both taken, and the release closes the ad. The next
    // release finds no ad and goes to the game.
    EXPECT_TRUE(core->takeBackKey(false));
    EXPECT_FALSE(core->hostShell()->interstitialShown());
    EXPECT_FALSE(core->takeBackKey(false));
}

TEST_F(PlayerCoreTest, AHandheldHeldUprightShowsTheTurnPictureAndTakesEveryPress) {
    make(true);
    engine::RefPtr<engine::View> view(engine::View::create("core"));
    // Lets go of what the pool still holds, so the view lives on through the RefPtr above.
    engine::AutoreleasePool::instance().drain();
    engine::View* before = director.getOpenGLView();
    director.setOpenGLView(view.get());
    // Higher than wide, which on a handheld counts as portrait.
    core->frameResized({390, 844});
    EXPECT_TRUE(core->portrait());
    EXPECT_EQ(core->state()["window"],
              "window 390x844: portrait, the picture asks to turn the device");
    EXPECT_TRUE(core->takePress({480, 218}));
    EXPECT_TRUE(core->takeBackKey(true));
    EXPECT_TRUE(core->holdsFollowUps());
    engine::RenderQueue queue;
    core->drawOver(queue);
    // The order matters: the later command lies on top, so the picture has to be the second one.
    ASSERT_EQ(queue.commands().size(), 2u) << "the salon's pink over all, then the picture";
    const engine::DrawCommand& picture = queue.commands()[1];
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_EQ(picture.texture->path(), "host/turnDevice.png");
    // Drawn over the stretched design area, it keeps its own proportions on the screen.
    const float onScreenW = (picture.quad.corners[1].x - picture.quad.corners[0].x) * 390.f / 960.f;
    // The 960 by 640 design area is stretched to 390 by 844, by about 0.41 across and 1.32 down. A
    // square of 100 units would be about 41 by 132 pixels, so the quad must be distorted the other
    // way to look right. The absolute value makes the check independent of which way y runs.
    const float onScreenH =
        std::abs(picture.quad.corners[2].y - picture.quad.corners[1].y) * 844.f / 640.f;
    EXPECT_NEAR(onScreenW / onScreenH,
                float(picture.texture->width()) / float(picture.texture->height()), 0.01f);
    core->frameResized({844, 390});
    EXPECT_FALSE(core->portrait()) << "turned: the game";
    // The same point as before: what changed is the window's shape, not the place of the press.
    EXPECT_FALSE(core->takePress({480, 218}));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    engine::RenderQueue none;
    core->drawOver(none);
    EXPECT_TRUE(none.commands().empty());
    // The director is shared and this view ends with the test, so the earlier one is put back.
    director.setOpenGLView(before);
}

}  // namespace
}  // namespace salon::test
