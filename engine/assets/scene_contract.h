#pragma once
// Checks what a game expects of one scene file: the node paths it looks up, the animations
// it plays and the frames it pauses on. Game tests state their expectations per file and get
// one message naming everything that is missing, so a renamed child or a dropped animation is
// a failing test, not a surprise at run time.
//
//   SceneContract c{"Level2.csb"};
//   c.nodes = {"btn1", "btn1/item", "Char2/centreBone/bodyBone/dirtBone/horseDust"};
//   c.animations = {"gridIn", "btn1"};
//   c.frames = {390, 875};
//   SceneCheck result = checkSceneContract(c);
//   EXPECT_TRUE(result.ok()) << result.message();

#include <string>
#include <vector>

namespace engine {

struct SceneContract {
    std::string file;                     // the scene file, as the game names it
    std::vector<std::string> nodes;       // paths of names below the file's root
    std::vector<std::string> animations;  // animations of the file's timeline
    std::vector<int> frames;              // frames the timeline must reach (0..last frame)
    /// Node types by path, checked when given: "sprite", "particle", "bar", "text", "node".
    std::vector<std::pair<std::string, std::string>> types;
};

struct SceneCheck {
    std::string file;
    std::string loadError;  // the file does not load at all
    std::vector<std::string> missingNodes;
    std::vector<std::string> missingAnimations;
    std::vector<int> missingFrames;
    std::vector<std::string> wrongTypes;  // "path: expected sprite, found node"

    bool ok() const {
        return loadError.empty() && missingNodes.empty() && missingAnimations.empty() &&
               missingFrames.empty() && wrongTypes.empty();
    }
    /// A message naming the file and every missing node, animation and frame.
    std::string message() const;
};

/// Loads `contract.file` (through the resource reader) and checks it.
SceneCheck checkSceneContract(const SceneContract& contract);

}  // namespace engine
