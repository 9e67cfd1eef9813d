#pragma once
// Boots the real game on the headless driver with the real asset pack and recording services,
// for scenario tests: launch, wait, tap, drag, rub, back key, then assert on scenes, nodes,
// settings, sounds and host calls.
//
//   TEST_F(GameTest, LoadingHandsOverToTheMainMenu) {
//       launch();
//       driver.advance(4.0);
//       EXPECT_EQ(sceneName(), "MainMenu");
//   }

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_driver.h"
#include "engine/headless/headless_services.h"
#include "tests/game/support/loop_watch.h"
#include "tests/support/engine_test.h"

namespace salon {}

namespace game::test {

// The game's own names, unqualified in every game test.
using namespace salon;

class GameTest : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    /// Creates the application through the native start hook and launches it; runs no frame.
    void launch();
    /// The class name of the running scene's main layer ("MainMenu"), or "" without a scene.
    std::string sceneName() const;
    /// The main layer of the running scene (its first child that is a layer), or null.
    engine::Node* mainLayer() const;
    /// A node below the main layer by its path of names, or null.
    engine::Node* node(const std::string& path) const;
    /// Settings shortcuts.
    bool flag(const char* key, bool fallback = false) const;
    int number(const char* key, int fallback = 0) const;
    std::string text(const char* key, const std::string& fallback = "") const;
    /// Paths of the effects and music started since the last call, from the installed audio
    /// recorder (none when the installed audio is not a recorder).
    std::vector<std::string> soundsStarted();
    /// Steps frames until `name` runs with no fade left, for at most `seconds`.
    bool settle(const std::string& name, double seconds);
    /// Leaves the running scene for the one `make` builds, as the game's screens do: every
    /// listener is removed first, then the new scene is made and faded in.
    void leaveFor(const std::function<engine::Scene*()>& make);
    /// Launches with the host answering the three ad calls and waits for the main menu.
    void launchToMainMenu();
    /// Types an answer on the parental gate's pad, digit by digit: the right sum, or else a
    /// wrong one. False when no gate asks a question.
    bool answerGate(bool right = true);
    /// The same on any driver.
    static bool answerGate(engine::HeadlessDriver& driver, bool right);
    /// The asset pack the game reads: the tree's resources/, or a copy of it named by
    /// SALON_TEST_RESOURCES (for a run as a user who cannot read the tree).
    static std::string resourceRoot();
    /// The writable directory of this test (ends with '/').
    const std::string& dataDir() const { return dataDir_; }

    engine::Director& director = engine::Director::instance();
    engine::HeadlessDriver driver{engine::Director::instance()};
    std::unique_ptr<engine::HeadlessServices> services;
    engine::test::LogRecorder log;
    /// Every looping sound of the scenario; checked at each scene change and at the end.
    LoopWatch loops{director, [this] { return sceneName(); }};

  private:
    std::string dataDir_;
    engine::ResourceReaderFn previousReader_;
};

}  // namespace game::test
