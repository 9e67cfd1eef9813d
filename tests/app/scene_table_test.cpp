/*
 * Checks the table that maps a Destination to the factory of its scene. Each case starts from a
 * launched game, since the launch registers the table, and asks sceneFor for scenes, which it
 * tells apart by the class name of their first Layer child. The table outlives a single case, so
 * teardown registers it again and a case may overwrite entries freely. Errors are read back from
 * the recorded log.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scene_table.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "shared/scene_factories.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

/// The class name of the first layer of `scene`, or "" without one.
std::string mainLayerOf(Scene* scene) {
    // A null scene reads as "", so a missing factory shows up as a mismatched name instead of a
    // crash.
    if (!scene) return "";
    for (Node* child : scene->getChildren())
        if (dynamic_cast<Layer*>(child)) return child->className();
    return "";
}

Scene* emptyScene() {
    return Scene::create();
}

class SceneTableTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();  // the start hook registers the table
    }
    void TearDown() override {
        registerSceneTable();  // whatever a case changed
        GameTest::TearDown();
    }
};

TEST_F(SceneTableTest, EveryDestinationBuildsItsScene) {
    const struct {
        Destination destination;
        const char* layer;
    } cases[] = {
        {Destination::Selection, "GamePlaySceneSelection"},
        {Destination::MainMenu, "MainMenu"},
        {Destination::MakeUp, "GamePlaySceneMakeUp"},
        {Destination::Cleaning, "GamePlaySceneCleaning"},
        {Destination::Level3, "GamePlaySceneLevel3"},
        {Destination::Cake, "GamePlaySceneCake"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainLayerOf(sceneFor(c.destination)), c.layer) << int(c.destination);
        driver.step();  // the unused scene is dropped with the frame's pool
    }
    // None gives null without logging an error, unlike a real destination that lacks a factory.
    EXPECT_EQ(sceneFor(Destination::None), nullptr);
    EXPECT_FALSE(log.contains("sceneFor", LogLevel::Error));
}

TEST_F(SceneTableTest, ActivityNumbersLeadToTheFourActivitiesOnly) {
    EXPECT_EQ(activityDestination(1), Destination::MakeUp);
    EXPECT_EQ(activityDestination(2), Destination::Cleaning);
    EXPECT_EQ(activityDestination(3), Destination::Level3);
    EXPECT_EQ(activityDestination(4), Destination::Cake);
    for (int n : {-1, 0, 5, 100}) EXPECT_EQ(activityDestination(n), Destination::None) << n;
}

TEST_F(SceneTableTest, AMissingOrForeignDestinationGivesNoSceneAndSaysSo) {
    // Registering null empties the entry. Cake has the enum value 6, which is the number the
    // message prints.
    registerSceneFactory(Destination::Cake, nullptr);
    EXPECT_EQ(sceneFor(Destination::Cake), nullptr);
    EXPECT_TRUE(log.contains("no scene factory registered for destination 6", LogLevel::Error));

    EXPECT_EQ(sceneFor(static_cast<Destination>(42)), nullptr);
    EXPECT_TRUE(log.contains("destination 42 has no scene", LogLevel::Error));

    // Registration itself turns None down, so the lookup below still gives null although a working
    // factory was offered.
    registerSceneFactory(Destination::None, &emptyScene);
    EXPECT_TRUE(log.contains("destination 0 has no scene; not registered", LogLevel::Error));
    EXPECT_EQ(sceneFor(Destination::None), nullptr);
}

}  // namespace
}  // namespace game::test
