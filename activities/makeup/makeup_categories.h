#pragma once
// The four make-up categories as data: blush, eye shadow, lipstick and lenses. Each names its
// button, the sprite on the girl's face that takes the picked picture and, for the three that
// are rubbed in, the tool, the face area it is rubbed on, its pointing hand, its pulse and its
// flags. GamePlaySceneMakeUp runs every row with the same code.
//
//   const MakeUpCategory& lips = makeUpCategories()[2];
//   lips.faceTarget;   // "lipsBone/lipStick", below the girl's "faceBone"

#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace salon {

class GamePlaySceneMakeUp;

/// The pulse of a waiting tool (Music::scaleUpDown's time and its two scales).
struct ToolPulse {
    float time, scaleA, scaleB;
};

struct MakeUpCategory {
    const char* button;      ///< "btn1" ... "btn4"
    const char* faceTarget;  ///< path below the girl's "faceBone"
    /// The rubbed-in categories (blush, eye, lipstick); the lenses have none of these.
    const char* tool;      ///< root child of the scene file, or null
    const char* faceArea;  ///< root child of the scene file: where the tool rubs
    const char* pointingHand;
    ToolPulse pulse;
    bool GamePlaySceneMakeUp::*armed;
    bool GamePlaySceneMakeUp::*held;
    /// The tool shows the picked colour itself (the lipstick): "makeUp/lipstick/" + n + ".png".
    bool toolShowsPick;
};

/// The categories by index (the grid's folder index, 0 to 3).
const std::vector<MakeUpCategory>& makeUpCategories();

/// The folder of category `index`: "makeUp/item_" + index + "/".
std::string makeUpFolder(int index);
/// The full picture of pick `pickedIndex` (0 to 11) of category `index`.
std::string makeUpPicture(int index, int pickedIndex);
/// The lipstick tool's picture for pick `pickedIndex`.
std::string lipstickPicture(int pickedIndex);

/// Where the make-up tools wait (layer space).
constexpr engine::Vec2 kMakeUpToolRest{210, 300};
/// A face target is solid once its opacity has reached this.
constexpr int kRubbedInOpacity = 220;

}  // namespace salon
