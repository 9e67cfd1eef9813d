/*
 * Checks that the pictures, sounds and backdrop scene shared between screens resolve by name in
 * the pack, without decoding or playing them here.
 */
#include <gtest/gtest.h>

#include "engine/assets/resource_contract.h"
#include "tests/resources/support/pack_fixture.h"

namespace engine::test {
namespace {

using SharedResources = PackTest;

TEST_F(SharedResources, PiecesEveryScreenUsesAreInThePack) {
    ResourceCheck check = checkResourcesResolve(
        files,
        {"soundOn.png", "soundOff.png", "bg.mp3", "home.png", "next.png", "camera.png",
         "moreGames.png", "hand-XS.png", "black.png", "sounds/selection.mp3", "sounds/camera.mp3",
         "sounds/completion.mp3", "sounds/star-particles-2.mp3", "Armatures/black.csb"});
    EXPECT_TRUE(check.ok()) << check.message();
    // The bound is inclusive: nine clips, 0.mp3 to 8.mp3. EXPECT does not stop the loop, so one
    // failing clip doesn't hide later ones.
    for (int i = 0; i <= 8; ++i) {
        ResourceCheck voice =
            checkResourcesResolve(files, {"sounds/expressions/" + std::to_string(i) + ".mp3"});
        EXPECT_TRUE(voice.ok()) << voice.message();
    }
}

}  // namespace
}  // namespace engine::test
