/*
 * Runs the launched game and its shared helpers against a simulated driver, settings store, audio
 * and host. The launch cases follow the start-up path from reset settings through the Splash scene
 * to MainMenu, with touchState as the gate that opens on the way. The sound and ad cases skip the
 * launch: they set the search path themselves, put one small layer into a running scene, then tap
 * or advance time and read the effects back from settings, audio events and host calls. Events and
 * calls are consumed when read, so the order of those reads matters.
 */
#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/menu.h"
#include "engine/core/progress_timer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/view.h"
#include "engine/services/services.h"
#include "promotion/load_ad.h"
#include "promotion/root.h"
#include "shared/music.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

using Launch = GameTest;

TEST_F(Launch, EveryLaunchResetsItsFlagsAndHoldsTheGateUntilTheMainMenu) {
    // What a previous run may have left behind.
    SettingsStore& s = Services::settings();
    // Each value seeded here is the opposite of, or differs from, what the launch must leave, so a
    // key it forgot to reset fails below.
    for (const char* key :
         {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible", "status"})
        s.setBool(key, true);
    s.setString("rulesMetaResponce", "<old feed>");
    s.setString("exitImagePath", "");
    s.setBool("touchState", false);
    launch();
    driver.step();  // the loading scene is shown at the end of this frame
    EXPECT_EQ(sceneName(), "Splash");
    // The reset value is the four-letter text "NULL", not an empty string, so the empty
    // exitImagePath seeded above has to be replaced as well.
    for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath",
                            "adImagePath", "newImagePath"})
        EXPECT_EQ(text(key), "NULL") << key;
    // The fallback passed to flag is true, so a key that was never written fails here just like
    // one left true.
    for (const char* key : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible"})
        EXPECT_FALSE(flag(key, true)) << key;
    EXPECT_TRUE(flag("laodingImages"));
    for (const char* key : {"downloadAdImageComplete", "downloadExitImageComplete",
                            "downloadThumbImageComplete", "status"})
        EXPECT_FALSE(flag(key, true)) << key;
    EXPECT_FALSE(flag("touchState", true));

    // Touches during loading reach nothing: no listener is there to take them.
    EXPECT_EQ(director.eventDispatcher().listenerCount(EventListener::Kind::TouchOneByOne), 0u);
    driver.tap({480, 320});
    driver.step(driver.framesFor(3.5) - 3);  // one frame short of 3.5 s since it was shown
    EXPECT_FALSE(flag("touchState", true));
    EXPECT_EQ(sceneName(), "Splash");
    // This single frame is the whole difference: just before it the gate is shut and Splash is
    // current, just after it the gate is open and the change of scene has begun.
    driver.step();
    EXPECT_TRUE(flag("touchState"));
    EXPECT_TRUE(director.isInTransition());
    // The incoming scene is already the current one while the transition is still running.
    EXPECT_EQ(sceneName(), "MainMenu");
    driver.advance(0.5);
    EXPECT_FALSE(director.isInTransition());
}

TEST_F(Launch, ViewFrameRateAndSearchPathAreSetOnce) {
    launch();
    View* view = director.getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "thisGame");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 640));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    // This is 1/30 as a float, thirty frames a second.
    EXPECT_FLOAT_EQ(float(director.getAnimationInterval()), 0.033333335f);
    EXPECT_FALSE(director.isDisplayStats());
    // The order is the lookup order, and the folders come back with a trailing slash however they
    // were given.
    EXPECT_EQ(FileLookup::instance().searchPaths(),
              (std::vector<std::string>{"Armatures/", "misc/", "scenes/", "sounds/", "starsPop/",
                                        "promotion/"}));
}

TEST_F(Launch, AsksForEightBitChannelsDepth24Stencil8AndNoMultisampling) {
    // Whatever the view held before, the launch leaves it the game's own request.
    View::setGLContextAttrs({.redBits = 5,
                             .greenBits = 6,
                             .blueBits = 5,
                             .alphaBits = 0,
                             .depthBits = 16,
                             .stencilBits = 0,
                             .multisamplingCount = 4});
    launch();
    GLContextAttrs a = View::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                a.stencilBits, a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Launch, BackgroundKeepsTheSceneAndItsClock) {
    launch();
    driver.advance(2.0);
    driver.background();
    director.stopAnimation();
    // Ten seconds would be far past the 3.5 s Splash lasts, but with the animation stopped they
    // don't count towards it.
    driver.advance(10.0);
    EXPECT_EQ(sceneName(), "Splash");
    director.startAnimation();
    // 2.0 s before the pause and 1.6 s after it make 3.6 s of running time, just over the 3.5 s
    // needed.
    driver.advance(1.6);
    EXPECT_EQ(sceneName(), "MainMenu");
}

/// A layer with its own Music part, in a running scene, for the helper's tests.
class SoundLayer : public Layer, public Music {
  public:
    static SoundLayer* create() { return createAutoreleased<SoundLayer>(); }
    using Music::soundButton;
    using Music::soundEnabled;
};

/// The game's search path, for tests that build scenes without launching the game.
void useGameSearchPath() {
    // These are the folders the launch sets, in the same order, so bare picture and sound names
    // resolve as they do in the game.
    FileLookup::instance().setSearchPaths(
        {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
}

class SoundTest : public GameTest {
  protected:
    // The search path is set first because the button's pictures are named without a folder. The
    // step lets the scene start running, and taking the audio events afterwards means a case sees
    // only the sounds it causes itself.
    SoundLayer* layerWithButton() {
        useGameSearchPath();
        Scene* scene = Scene::create();
        SoundLayer* layer = SoundLayer::create();
        scene->addChild(layer);
        layer->addSoundButton(910, 180, layer);
        director.runWithScene(scene);
        driver.step();
        services->audio().takeEvents();
        return layer;
    }
};

TEST_F(SoundTest, SoundOffThenANewSceneStaysSilentButEffectsPlay) {
    // The setting has to be stored before the layer is built, because the case is about a new
    // scene picking up an earlier choice.
    Services::settings().setBool("soundState", false);
    SoundLayer* layer = layerWithButton();
    EXPECT_FALSE(layer->soundEnabled);
    EXPECT_FLOAT_EQ(Services::audio().backgroundMusicVolume(), 0.f);
    layer->playbackGroundMusic("bg.mp3");
    EXPECT_FALSE(Services::audio().isBackgroundMusicPlaying());
    // Only the music obeys the switch: an effect is still started while the sound is off.
    layer->playEffect("sounds/selection.mp3", false);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"sounds/selection.mp3"}));
}

TEST_F(SoundTest, ButtonTogglesAndTurningSoundOnRestartsTheMusic) {
    SoundLayer* layer = layerWithButton();
    driver.tap({910, 180});  // off
    EXPECT_FALSE(flag("soundState", true));
    EXPECT_FLOAT_EQ(Services::audio().backgroundMusicVolume(), 0.f);
    EXPECT_EQ(dynamic_cast<Sprite*>(layer->soundButton->getNormalImage())->getPicturePath(),
              "soundOff.png");
    // Reading the list empties it, so the check after the second tap sees only what that tap
    // started.
    soundsStarted();
    driver.advance(0.5);
    driver.tap({910, 180});  // on again
    EXPECT_TRUE(flag("soundState"));
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{"bg.mp3"}));
    EXPECT_TRUE(Services::audio().isBackgroundMusicPlaying());
    EXPECT_EQ(dynamic_cast<Sprite*>(layer->soundButton->getNormalImage())->getPicturePath(),
              "soundOn.png");
}

TEST_F(SoundTest, ButtonWithTheGateClosedOnlyBounces) {
    SoundLayer* layer = layerWithButton();
    Services::settings().setBool("touchState", false);
    driver.touchDown({910, 180});
    driver.touchUp({910, 180});
    EXPECT_TRUE(flag("soundState", true));
    // The bounce is sampled twice: at 0.2 s the button is below 0.9 of its size, and at 0.5 s it
    // is back to full scale.
    driver.advance(0.2);
    EXPECT_LT(layer->soundButton->getScale(), 0.9f);  // the press bounce runs anyway
    driver.advance(0.3);
    EXPECT_FLOAT_EQ(layer->soundButton->getScale(), 1.f);
    layer->hideSoundBtn();
    driver.tap({910, 180});
    EXPECT_TRUE(flag("soundState", true));
}

class AdsTest : public GameTest {
  protected:
    /// A layer carrying the overlay, in a running scene.
    class Host : public Layer, public loadAd {
      public:
        static Host* create() { return createAutoreleased<Host>(); }
        using loadAd::overlayBackground;
        using loadAd::overlayBar;
    };
    // Starts a case from an empty overlay: the scene is running, the layer has no children, and
    // the host calls made during the setup are thrown away.
    Host* host() {
        useGameSearchPath();
        Root::shared();  // made before the test's calls are counted
        Scene* scene = Scene::create();
        Host* h = Host::create();
        scene->addChild(h);
        director.runWithScene(scene);
        driver.step();
        services->host().takeCalls();
        return h;
    }
    // Turns the calls since the last read into text such as "loadAd(2)". Only a first argument
    // that is an int is printed; a call without arguments or with another type first gives empty
    // brackets.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> out;
        for (const auto& c : services->host().takeCalls()) {
            const int* p = c.arguments.empty() ? nullptr : std::get_if<int>(&c.arguments[0]);
            out.push_back(c.name + "(" + (p ? std::to_string(*p) : "") + ")");
        }
        return out;
    }
};

TEST_F(AdsTest, OverlayWaitsFillsAndGoesWithTheInterstitialAtTwoSeconds) {
    // The signature stands for one int argument and no result.
    for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
    Host* h = host();
    h->loadInterAd(h, nullptr);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"loadAd(2)"}));
    EXPECT_FALSE(flag("BigBannerload", true));
    EXPECT_TRUE(flag("isOnLoading"));
    EXPECT_EQ(number("load"), 1);
    ASSERT_NE(h->overlayBar, nullptr);
    // The bar is centred on the 960 wide design area, and 102.4 is 0.16 of its height of 640.
    EXPECT_FLOAT_EQ(h->overlayBar->getPositionX(), 480.f);
    EXPECT_NEAR(h->overlayBar->getPositionY(), 102.4f, 1e-4f);
    // The bar stays empty for the first second and then fills evenly over the next one, so 1.5 s
    // is half way. One frame is about 3.3 percent of that second, which the tolerance of 4 covers.
    driver.advance(1.0);
    EXPECT_NEAR(h->overlayBar->getPercentage(), 0.f, 0.01f);
    driver.advance(0.5);
    EXPECT_NEAR(h->overlayBar->getPercentage(), 50.f, 4.f);
    driver.advance(0.5);  // 2.0 s
    EXPECT_FLOAT_EQ(h->overlayBar->getPercentage(), 100.f);
    EXPECT_FALSE(flag("isOnLoading", true));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd(2)"}));
    // The ad is requested while the overlay is still attached; the overlay leaves a little later,
    // by 2.2 s.
    EXPECT_EQ(h->overlayBackground->getParent(), h);
    driver.advance(0.2);  // 2.2 s
    EXPECT_EQ(h->getChildrenCount(), 0u);
    EXPECT_TRUE(flag("BigBannerload"));
}

TEST_F(AdsTest, ShowSettingDelaysAndUseCaseZeroKeepsTheOverlay) {
    Services::settings().setInt("show", 3);
    Host* h = host();
    h->loadInterAd(h, nullptr);
    // With "show" at 3 the ad comes between 3.9 s and 4.1 s, whereas without the setting it came
    // by 2.0 s. The overlay keeps its own timing and does not wait for it.
    driver.advance(3.9);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"loadAd(2)"}));
    EXPECT_EQ(h->getChildrenCount(), 0u);  // the overlay went at 2.2 s
    driver.advance(0.2);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd(2)"}));

    Services::settings().setInt("useCase", 0);
    h->loadInterAd(h, nullptr);
    // With "useCase" at 0 the ad is loaded but never shown in these ten seconds, and the overlay
    // and its loading flag stay.
    driver.advance(10.0);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"loadAd(2)"}));
    EXPECT_EQ(h->getChildrenCount(), 1u);
    EXPECT_TRUE(flag("isOnLoading"));
}

TEST_F(AdsTest, DeviceIdFallsBackWhenTheHostHasNone) {
    services->host().remove("getUniqueID", "()Ljava/lang/String;");
    // Each Root is made only after the host's answer is settled, so the result is the same whether
    // the id is read on construction or on request.
    Root without;
    EXPECT_EQ(without.getUniqueId(), "1234567890");
    services->host().answer("getUniqueID", "()Ljava/lang/String;", std::string("abc-123"));
    Root with;
    EXPECT_EQ(with.getUniqueId(), "abc-123");
    with.hideAds(1);
    // Only the last call is compared, as the list can also hold the earlier id requests.
    EXPECT_EQ(hostCalls().back(), "hideAd(1)");
}

}  // namespace
}  // namespace game::test
