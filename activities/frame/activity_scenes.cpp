/*
 * Turns a destination or an activity into a newly built scene. activityScene translates its
 * argument and goes through sceneFor, so the scene classes are named in one switch.
 */
#include "activities/frame/activity_scenes.h"

#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/scene.h"
#include "menus/game_play_scene_selection.h"
#include "menus/main_menu.h"

using namespace engine;

Scene* sceneFor(Destination destination) {
    switch (destination) {
    // A button without a target gets null, so callers have to test the result before switching
    // scenes.
    case Destination::None: return nullptr;
    case Destination::Selection: return GamePlaySceneSelection::scene();
    case Destination::MainMenu: return MainMenu::scene();
    case Destination::MakeUp: return GamePlaySceneMakeUp::scene();
    case Destination::Cleaning: return GamePlaySceneCleaning::scene();
    case Destination::Level3: return GamePlaySceneLevel3::scene();
    case Destination::Cake: return GamePlaySceneCake::scene();
    }
    // Reached only with a value outside the enum, such as a cast integer. Without a default case,
    // compilers can warn about an enumerator left out.
    return nullptr;
}

Scene* activityScene(Activity activity) {
    switch (activity) {
    case Activity::MakeUp: return sceneFor(Destination::MakeUp);
    case Activity::Cleaning: return sceneFor(Destination::Cleaning);
    case Activity::Level3: return sceneFor(Destination::Level3);
    case Activity::Cake: return sceneFor(Destination::Cake);
    }
    return nullptr;
}
