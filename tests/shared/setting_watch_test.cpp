// Watching a setting until an overlay writes it true (shared/setting_watch.h), on a bare layer.

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "shared/setting_watch.h"
#include "shared/settings_keys.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

// Counts what a watch does: reads goes up at each look at the key, closings when the key is found
// true. Neither is reset within a test.
class SettingWatchTest : public GameTest {
  protected:
    // The watch runs as an action on host, so host must be in a running scene before time is
    // advanced. The single step lets the scene start first.
    void SetUp() override {
        GameTest::SetUp();
        Scene* scene = Scene::create();
        host = Layer::create();
        scene->addChild(host);
        director.runWithScene(scene);
        driver.step();
    }

    void watch() {
        watchUntilSet(
            host, keys::MoreAppClick, [this] { ++closings; }, [this] { ++reads; });
    }

    Layer* host = nullptr;
    int closings = 0;
    int reads = 0;
};

// Reads fall at 0, 2, 4 and 6 s. Advancing by 1.9 s and then 0.1 s pins each read to its moment.
TEST_F(SettingWatchTest, ReadsAtOnceThenEveryTwoSecondsUntilTheKeyIsTrue) {
    Services::settings().setBool("MoreAppClick", false);
    watch();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(closings, 0);

    driver.advance(1.9);
    EXPECT_EQ(reads, 1);
    driver.advance(0.1);
    EXPECT_EQ(reads, 2);
    driver.advance(2.0);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(closings, 0);

    // The key turns true just after the read at 4 s, so it is noticed only at 6 s: a closing can
    // be reported up to 2 s late.
    Services::settings().setBool("MoreAppClick", true);  // the screen closed 4 s in
    driver.advance(1.9);
    EXPECT_EQ(closings, 0);
    driver.advance(0.1);
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(closings, 1);

    driver.advance(10.0);  // nothing is read again
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(closings, 1);
    // The repeating action must end with the watch, or it would stay on host.
    EXPECT_EQ(host->getNumberOfRunningActions(), 0u);
}

TEST_F(SettingWatchTest, AKeyAlreadyTrueOrAbsentIsSettledByTheFirstRead) {
    Services::settings().setBool("MoreAppClick", true);
    watch();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(host->getNumberOfRunningActions(), 0u);

    // Absent reads the key's default, false: the watch goes on.
    Services::settings().remove("MoreAppClick");
    watch();
    // Still the 1 from the first half, as the counters carry over.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(host->getNumberOfRunningActions(), 1u);
}

// Stopping the host's actions at 1 s removes the read due at 2 s, so the key turning true
// afterwards calls nothing.
TEST_F(SettingWatchTest, StopsWithTheHostsActions) {
    Services::settings().setBool("MoreAppClick", false);
    watch();
    driver.advance(1.0);
    host->stopAllActions();
    Services::settings().setBool("MoreAppClick", true);
    driver.advance(5.0);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(closings, 0);
}

// The fourth argument is omitted. The closing is counted in a local, which the lambda holds by
// reference, so the watch has to finish inside this test.
TEST_F(SettingWatchTest, AnEmptyEachReadHookIsLeftOut) {
    Services::settings().setBool("privacyload", false);
    int closed = 0;
    watchUntilSet(host, keys::privacyload, [&closed] { ++closed; });
    Services::settings().setBool("privacyload", true);
    driver.advance(2.0);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace game::test
