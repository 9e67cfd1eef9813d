/*
 * Passes a constant table, which pairs each destination with the static function that makes its
 * scene, to registerSceneFactory one row at a time. Only the functions' addresses are taken here,
 * so registering builds no scene. A new destination needs its own row in the table.
 */
#include "app/scene_table.h"

#include "activities/garden/game_play_scene_level3.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "menus/game_play_scene_selection.h"
#include "menus/main_menu.h"
#include "shared/scene_factories.h"

namespace {
struct SceneRow {
    Destination destination;
    SceneFactory factory;
};

const SceneRow kScenes[] = {
    {Destination::Selection, &GamePlaySceneSelection::scene},
    {Destination::MainMenu, &MainMenu::scene},
    {Destination::MakeUp, &GamePlaySceneMakeUp::scene},
    {Destination::Cleaning, &GamePlaySceneCleaning::scene},
    {Destination::Level3, &GamePlaySceneLevel3::scene},
    {Destination::Cake, &GamePlaySceneCake::scene},
};
}  // namespace

void registerSceneTable() {
    for (const SceneRow& row : kScenes) registerSceneFactory(row.destination, row.factory);
}
