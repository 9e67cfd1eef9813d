// The whole game, round after round in one process: memory after each round stays where the
// first round left it, every scene change frees the textures of the scene before, and no
// listener, action or node outlives its scene. SALON_SOAK_ROUNDS sets the rounds (3 here,
// 50 in the long mode of ./test).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/texture.h"
#include "tests/game/support/audit/memory_probe.h"
#include "tests/game/support/audit/scene_audit.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

using namespace engine;

int roundsToPlay() {
    const char* value = std::getenv("SALON_SOAK_ROUNDS");
    int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : 3;
}

struct RoundEnd {
    MemorySample memory;
    long refs, nodes, textures;
    int sceneChanges;  // audited so far
};

class Soak : public GameTest {
  protected:
    /// The recorders keep every call they saw; a round starts with fresh ones (the settings
    /// reloaded from the file the last round flushed) so that only the game's own memory counts.
    void freshRecorders() {
        services.reset();
        services =
            std::make_unique<HeadlessServices>(dataDir(), FileLookup::instance().pathResolver());
        for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
        log.lines.clear();
        log.levels.clear();
    }
};

TEST_F(Soak, RoundAfterRoundLeavesNothingBehind) {
    const int rounds = roundsToPlay();
    SceneAudit audit(director);
    launchToMainMenu();
    auto started = std::chrono::steady_clock::now();
    std::vector<RoundEnd> ends;
    ends.reserve(std::size_t(rounds));  // its own growth would count as the game's
    for (int r = 0; r < rounds; ++r) {
        ASSERT_TRUE(playWholeGame(*this)) << "round " << r + 1;
        freshRecorders();
        driver.step();
        ends.push_back({sampleMemory(), Ref::liveCount(), Node::liveNodeCount(),
                        Texture::liveCount(), audit.audited()});
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("soak: %d rounds, %.0f s of game time, %.1f s wall, %d scene changes audited\n",
                rounds, driver.virtualTime(), wall, audit.audited());
    std::printf("soak: round  heap bytes  rss KiB  refs  nodes  textures\n");
    for (std::size_t r = 0; r < ends.size(); ++r)
        std::printf("soak: %5zu  %10zu  %7zu  %4ld  %5ld  %8ld\n", r + 1, ends[r].memory.heapBytes,
                    ends[r].memory.rssBytes / 1024, ends[r].refs, ends[r].nodes, ends[r].textures);

    EXPECT_EQ(audit.faults(), std::vector<std::string>{});
    EXPECT_EQ(audit.lingering(), std::vector<std::string>{});
    // The loading scene and the main menu, then the same scene changes in every round.
    const int perRound = ends[0].sceneChanges - 2;
    EXPECT_GE(perRound, 7);  // selection, four activities, selection, main menu
    // Each round ends on the same main menu with the same objects alive. The first round fills
    // the scene-file and log-once caches, and the second may still grow a container to its
    // settled capacity once (how much moves with whatever else the process allocated at
    // start-up: a few KiB either way). From the second round on, the heap stays within a page
    // of it, so a leak of any size shows over the long run's rounds; against the first round it
    // stays within four pages.
    const std::size_t settled = ends.size() >= 3 ? 1 : 0;
    for (std::size_t r = 1; r < ends.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        EXPECT_EQ(ends[r].refs, ends[0].refs);
        EXPECT_EQ(ends[r].nodes, ends[0].nodes);
        EXPECT_EQ(ends[r].textures, ends[0].textures);
        EXPECT_EQ(ends[r].sceneChanges - ends[r - 1].sceneChanges, perRound);
        EXPECT_LE(ends[r].memory.heapBytes, ends[0].memory.heapBytes + 4 * 4096);
        if (r > settled) {
            EXPECT_LE(ends[r].memory.heapBytes, ends[settled].memory.heapBytes + 4096);
        }
    }
}

}  // namespace
}  // namespace game::test
