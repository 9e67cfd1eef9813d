/*
 * Holds one constant row of settings for each activity, and two lookups into them. The rows stand
 * in the order of the activities' numbers, so both lookups find a row by subtracting 1 and a row
 * moved out of order would serve the wrong activity. A field a row leaves out takes its default
 * from the struct, so changing a default changes each row that is silent about it. The table is
 * constant and lives as long as the program, so callers may keep the references and pointers they
 * get.
 */
#include "activities/frame/activity_table.h"

#include "shared/music.h"

namespace salon {

namespace {

// Top row on the right edge, common to all four: more games, home and sound in the first three
// slots of kTopRow; the camera and next buttons are placed per activity below.
const ActivityTable kActivities[] = {
    {
        .activity = Activity::MakeUp,
        .className = "GamePlaySceneMakeUp",
        .physicsWorld = false,
        .sceneFile = "makeUp.csb",
        .burstChild = "shineStar",
        .hintHand = HintHandSetup::AtConstruction,
        .introStopsEffects = false,
        .camera = CameraUse::WhileVisible,
        .next = Destination::Cleaning,
        .nextSwitch = &Music::runScene,
        .homeSwitch = &Music::runScene,
        .homeClosesGate = false,
        .handPointerPosition = 2,
    },
    {
        .activity = Activity::Cleaning,
        .className = "GamePlaySceneCleaning",
        .sceneFile = "Level2.csb",
        .burstParticle = "particles/DressUpEnd.plist",
        .next = Destination::Level3,
        .nextSwitch = &Music::runScene,
        .home = Destination::MainMenu,
        .homeSwitch = &Music::runWithInterScene,
        .handPointerPosition = 1,
        .popupLevel = 2,
        .progressFill = "inner",
    },
    {
        .activity = Activity::Level3,
        .className = "GamePlaySceneLevel3",
        .sceneFile = "level3.csb",
        .trailParticle = "particles/tinyExp.plist",
        .burstParticle = "particles/explosion.plist",
        .hintHand = HintHandSetup::MadeAtConstructionAddedOnEntry,
        .contentAddedOnEntry = true,
        .next = Destination::Cake,
        .nextSwitch = &Music::runWithInterScene,
        .nextClosesGate = true,
        .homeSwitch = &Music::runWithInterScene,
        .handPointerPosition = 3,
        .popupLevel = 3,
    },
    // The last activity: no next, the camera always served.
    {
        .activity = Activity::Cake,
        .className = "GamePlaySceneCake",
        .sceneFile = "level4.csb",
        .burstParticle = "particles/explosion.plist",
        .cameraPosition = kTopRow[3],
        .cameraScale = 1.f,
        .camera = CameraUse::Always,
        .nextPosition = kTopRow[4],
        .nextScale = 0.f,
        .homeSwitch = &Music::runWithInterScene,
        .handPointerPosition = 1,
        .popupLevel = 4,
        .progressBar = nullptr,
        .progressFill = nullptr,
    },
};

}  // namespace

// Takes a named enumerator as a precondition, since the index is not range-checked: Cake is 4 and
// reads index 3.
const ActivityTable& activityTable(Activity activity) {
    return kActivities[int(activity) - 1];
}

// For a plain number that may not be an activity: 0 and 5 give null, 4 gives the kitchen's row.
// The upper bound is written out and has to follow the number of rows.
const ActivityTable* activityTableFor(int number) {
    if (number < 1 || number > 4) return nullptr;
    return &kActivities[number - 1];
}

}  // namespace salon
