#pragma once
// The four activities differ only by the values of this table: which scene file they load,
// which particles they make, where their camera and next buttons sit, where next and home
// lead, and how the level-complete popup is opened. ActivityFrame reads its row and does the
// rest the same way for all four.
//
//   const ActivityTable& row = activityTable(Activity::Cake);
//   row.sceneFile;        // "level4.csb"
//   row.next;             // Destination::None: the kitchen is the last activity

#include "engine/core/geometry.h"
#include "shared/destination.h"

namespace engine {
class Scene;
}

namespace salon {

class Music;

/// The activities by their number in the game (1 make-up ... 4 kitchen).
enum class Activity { MakeUp = 1, Cleaning = 2, Level3 = 3, Cake = 4 };

/// When the pointing-hand hint is made and put on the layer.
enum class HintHandSetup {
    AtConstruction,                  ///< made, bobbing, hidden and added while the layer is built
    OnEntry,                         ///< all of that when the scene is entered
    MadeAtConstructionAddedOnEntry,  ///< the sprite is made at build, the rest on entry
};

/// Whether the camera button takes screenshots.
enum class CameraUse {
    Never,         ///< the button is there (at scale 0) but not tested
    WhileVisible,  ///< tested only while visible
    Always,        ///< tested whatever its visibility
};

/// The scene change a button makes: Music::runScene or Music::runWithInterScene.
using SceneSwitch = void (Music::*)(engine::Scene*);

/// The slots of the button column on the right edge, bottom up: more games, home, sound, then
/// next (or the kitchen's camera) and a fifth for a button the activity never serves. They
/// stand 96 apart, so that each button's touch area (kMinTouchSide) keeps 24 units from the next.
inline constexpr engine::Vec2 kTopRow[5] = {
    {910, 40}, {910, 136}, {910, 232}, {910, 328}, {910, 424}};

/// One activity's values. A row spells only what differs from these defaults.
struct ActivityTable {
    Activity activity;
    const char* className;     ///< the activity's class, for log lines
    bool physicsWorld = true;  ///< the scene carries a physics world with an edge frame
    const char* sceneFile;     ///< the activity's editor-made scene
    const char* trailParticle = "particles/moveParticle.plist";  ///< finger trail, z-order 6
    /// Completion burst: a particle file made at z-order 5, or (when null) the scene file's
    /// child named by burstChild.
    const char* burstParticle = nullptr;
    const char* burstChild = nullptr;
    HintHandSetup hintHand = HintHandSetup::OnEntry;
    /// The scene root and both particle systems join the layer on entry instead of at build.
    bool contentAddedOnEntry = false;
    /// All effects are stopped when the entry transition has finished (make-up starts its
    /// pointing hands instead).
    bool introStopsEffects = true;
    engine::Vec2 cameraPosition = kTopRow[4];
    float cameraScale = 0.f;
    CameraUse camera = CameraUse::Never;
    engine::Vec2 nextPosition = kTopRow[3];
    float nextScale = 1.f;
    Destination next = Destination::None;  ///< None: the next button is never tested
    SceneSwitch nextSwitch = nullptr;
    bool nextClosesGate = false;
    Destination home = Destination::Selection;
    SceneSwitch homeSwitch = nullptr;
    bool homeClosesGate = true;
    int handPointerPosition;  ///< written to "HandPointerPosition" on a home press
    int popupLevel = 0;       ///< level of the level-complete popup; 0: the activity opens none
    const char* progressBar = "bar";    ///< the scene file's progress bar, or null
    const char* progressFill = "bar1";  ///< its fill, a child of the bar, or null
};

/// The row of `activity`.
const ActivityTable& activityTable(Activity activity);
/// The row of activity `number` (1 to 4), or null for any other number.
const ActivityTable* activityTableFor(int number);

}  // namespace salon
