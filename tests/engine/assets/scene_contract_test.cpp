/*
 * Checks that a scene file holds the nodes, animations, frames and node types a contract asks for.
 * Each test fills or leaves empty an in-memory file store, passes a contract to checkSceneContract
 * and reads the outcome from ok() and message().
 */
#include <gtest/gtest.h>

#include "engine/assets/scene_contract.h"
#include "tests/support/engine_test.h"
#include "tests/support/memory_resources.h"

namespace engine::test {
namespace {

class SceneContractTest : public EngineTest {
  protected:
    MemoryResources files;
};

TEST_F(SceneContractTest, NamesEveryMissingNodeAnimationAndFrame) {
    files.put("exitMenu.csb", R"({"root": {"children": [{"name": "text", "children": [
        {"type": "sprite", "name": "yes"}, {"name": "no"}]}]},
        "timeline": {"lastFrame": 120, "animations": [{"name": "exitIn", "start": 0, "end": 30}]}})");
    SceneContract good{"exitMenu.csb",
                       {"text", "text/yes", "text/no"},
                       {"exitIn"},
                       {0, 120},
                       {{"text/yes", "sprite"}}};
    // Frame 120 equals lastFrame and passes, so the last frame itself belongs to the timeline.
    SceneCheck ok = checkSceneContract(good);
    EXPECT_TRUE(ok.ok()) << ok.message();
    EXPECT_EQ(ok.message(), "");

    // Each list mixes good and bad entries, and only the bad ones may be reported. "yes" is
    // missing although "text/yes" exists, because paths start at the root; 121 is one past the
    // end; "text/no" has no type in the file and so counts as a plain node.
    SceneContract bad{"exitMenu.csb",
                      {"text/yes", "text/maybe", "yes"},
                      {"exitIn", "exitOut"},
                      {121, 30},
                      {{"text/no", "sprite"}}};
    SceneCheck check = checkSceneContract(bad);
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.message(),
              "exitMenu.csb:\n  missing nodes: \"text/maybe\" \"yes\"\n  missing animations: "
              "\"exitOut\"\n"
              "  frames past the timeline's end: 121\n  wrong type: text/no: expected sprite, "
              "found node");
}

TEST_F(SceneContractTest, AFileThatDoesNotLoadSaysSo) {
    // The node "a" cannot be found either, but the message must give the load failure.
    SceneCheck check = checkSceneContract({"gone.csb", {"a"}, {}, {}, {}});
    EXPECT_FALSE(check.ok());
    EXPECT_NE(check.message().find("gone.csb: does not load"), std::string::npos)
        << check.message();
}

}  // namespace
}  // namespace engine::test
