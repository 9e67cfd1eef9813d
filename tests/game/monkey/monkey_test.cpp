// The monkey over the whole game from launch: a bounded run in every test run, the long run
// of SALON_MONKEY_EVENTS events (./test --long: 1,000,000), and the proof that a seed
// replays its run. Crashes and sanitizer reports end the process; leaks fail it at exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/event_listener.h"
#include "engine/core/ref.h"
#include "engine/services/services.h"
#include "tests/game/monkey/support/monkey.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

long envNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

void report(const char* what, const MonkeyOptions& o, const MonkeyResult& r) {
    std::printf(
        "monkey %s: seed %llu, %ld events, %.0f s of game time, %.1f s wall, %d launches, digest "
        "%016llx\n",
        what, static_cast<unsigned long long>(o.seed), r.events, r.gameSeconds, r.wallSeconds,
        r.launches, static_cast<unsigned long long>(r.digest));
    std::printf("monkey %s: %zu picture(s) cached past their scene\n", what,
                r.lingeringPictures.size());
    std::printf("monkey %s: scenes entered:", what);
    for (const auto& [scene, times] : r.scenesEntered) std::printf(" %s %d", scene.c_str(), times);
    std::printf("\n");
}

std::string lastEvents(const MonkeyResult& r) {
    std::string out = "last events (replay with SALON_MONKEY_SEED):\n";
    for (const std::string& e : r.lastEvents) out += "  " + e + "\n";
    return out;
}

void expectClean(const MonkeyResult& r, long events) {
    EXPECT_EQ(r.faults, std::vector<std::string>{}) << lastEvents(r);
    // Each scene frees the pictures of the one before: none stays cached past it.
    EXPECT_TRUE(r.lingeringPictures.empty())
        << r.lingeringPictures.size() << " picture(s) cached past their scene, "
        << "the first: " << r.lingeringPictures.front();
    EXPECT_EQ(r.events, events);
    // The stream reached every screen and every activity.
    for (const char* scene : {"Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneMakeUp",
                              "GamePlaySceneCleaning", "GamePlaySceneLevel3", "GamePlaySceneCake"})
        EXPECT_GT(r.scenesEntered.count(scene) ? r.scenesEntered.at(scene) : 0, 0) << scene;
}

class MonkeyTest : public GameTest {};

TEST_F(MonkeyTest, BoundedRunOverTheWholeGame) {
    MonkeyOptions o;
    o.seed = std::uint64_t(envNumber("SALON_MONKEY_SEED", 20261223));
    o.events = 60000;
    long refsBefore = engine::Ref::liveCount();
    MonkeyResult r = Monkey(*this, o).run();
    report("bounded", o, r);
    expectClean(r, o.events);
    // Torn down, the game leaves no engine object behind.
    director.reset();
    engine::TextureCache::instance().removeAllTextures();
    engine::SceneFile::clearCache();  // it keeps the parsed timelines
    EXPECT_EQ(engine::Ref::liveCount(), refsBefore);
}

TEST_F(MonkeyTest, SameSeedReplaysTheSameRun) {
    MonkeyOptions o;
    o.seed = 99;
    o.events = 3000;
    MonkeyResult first = Monkey(*this, o).run();
    TearDown();
    SetUp();
    MonkeyResult second = Monkey(*this, o).run();
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.gameSeconds, second.gameSeconds);
    EXPECT_EQ(first.scenesEntered, second.scenesEntered);
    EXPECT_EQ(first.lastEvents, second.lastEvents);

    TearDown();
    SetUp();
    o.seed = 100;
    EXPECT_NE(Monkey(*this, o).run().digest, first.digest);
}

// A main menu with no way forward, made so in three ways at the end of every frame; the
// monkey names it after 60 s of game time and stops there.
TEST_F(MonkeyTest, SceneWithoutAWayForwardIsFound) {
    struct Case {
        const char* what;
        std::function<void(GameTest&)> breakIt;
        const char* fault;
    };
    const Case cases[] = {
        {"every listener removed",
         [](GameTest& t) { t.director.eventDispatcher().removeAllEventListeners(); },
         "MainMenu has had no active listener for 60 s of game time"},
        // Still registered, so only a count of the listeners that would be served sees it.
        {"every listener disabled",
         [](GameTest& t) {
             for (engine::EventListener* l : t.director.eventDispatcher().registeredListeners())
                 l->setEnabled(false);
         },
         "MainMenu has had no active listener for 60 s of game time"},
        {"the touch gate closed for good",
         [](GameTest&) { engine::Services::settings().setBool("touchState", false); },
         "MainMenu has had its touch gate closed for 60 s of game time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonkeyOptions o;
        o.seed = 5;
        o.events = 20000;
        o.onFrame = [this, &c] {
            if (sceneName() == "MainMenu") c.breakIt(*this);
        };
        MonkeyResult r = Monkey(*this, o).run();
        EXPECT_EQ(r.faults, std::vector<std::string>{c.fault});
        EXPECT_LT(r.events, o.events);  // the run stopped there
        TearDown();
        SetUp();
    }
}

TEST_F(MonkeyTest, LongRun) {
    long events = envNumber("SALON_MONKEY_EVENTS", 0);
    if (events == 0) GTEST_SKIP() << "set SALON_MONKEY_EVENTS (./test --long runs 1,000,000)";
    MonkeyOptions o;
    o.seed = std::uint64_t(envNumber("SALON_MONKEY_SEED", 20261223));
    o.events = events;
    MonkeyResult r = Monkey(*this, o).run();
    report("long", o, r);
    expectClean(r, events);
}

}  // namespace
}  // namespace game::test
