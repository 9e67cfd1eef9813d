#include "tests/game/support/rounds/whole_game.h"

#include "activities/frame/activity_frame.h"
#include "engine/core/node.h"
#include "menus/level_up.h"

namespace game::test {
namespace {

using namespace engine;

constexpr Vec2 kActivityHome{910, 110};
constexpr Vec2 kActivityNext{910, 250};
constexpr Vec2 kSelectionHome{470, 35};

/// Taps `p` after a short pause and waits for `scene` to run settled.
bool tapTowards(GameTest& t, Vec2 p, const std::string& scene, const char* step) {
    t.driver.advance(0.5);
    t.driver.tap(p);
    if (t.settle(scene, 3.0)) return true;
    ADD_FAILURE() << step << ": expected " << scene << ", the game shows " << t.sceneName();
    return false;
}

bool tapNodeTowards(GameTest& t, const std::string& path, const std::string& scene, const char* step) {
    Vec2 centre;
    if (!nodeCentre(t, path, centre)) {
        ADD_FAILURE() << step << ": " << t.sceneName() << " has no " << path;
        return false;
    }
    return tapTowards(t, centre, scene, step);
}

/// From the selection screen, once its buttons are in, into activity `n`.
bool pick(GameTest& t, int n, const char* activity) {
    t.driver.advance(1.0);
    return tapNodeTowards(t, "selection/select" + std::to_string(n), activity, "selection pick");
}

/// The level-complete popup over the running activity, left through its home button.
bool leaveLevelUpHome(GameTest& t) {
    t.driver.advance(1.5);  // it ignores touches while it celebrates
    Node* home = nullptr;
    if (Node* layer = t.mainLayer())
        for (Node* child : layer->getChildren())
            if (dynamic_cast<LevelUp*>(child)) home = child->findByPath("levelUpMenu/home");
    if (!home) {
        ADD_FAILURE() << t.sceneName() << " shows no level-complete popup with a home button";
        return false;
    }
    return tapTowards(t, home->getParent()->convertToWorldSpace(home->getPosition()), "GamePlaySceneSelection",
                      "popup home");
}

/// The kitchen's level-complete popup, opened as its last step does, then left.
bool finishKitchen(GameTest& t) {
    auto* kitchen = dynamic_cast<ActivityFrame*>(t.mainLayer());
    if (!kitchen) {
        ADD_FAILURE() << "the kitchen is not an activity frame";
        return false;
    }
    kitchen->levelComplete();
    return leaveLevelUpHome(t);
}

/// The walk through every screen with the activity frame alone.
bool walkEveryScreen(GameTest& t) {
    return tapNodeTowards(t, "mainMenu/playBtn", "GamePlaySceneSelection", "main menu play") &&
           pick(t, 1, "GamePlaySceneMakeUp") &&
           tapTowards(t, kActivityHome, "GamePlaySceneSelection", "make-up home") &&
           pick(t, 2, "GamePlaySceneCleaning") &&
           tapTowards(t, kActivityHome, "MainMenu", "grooming home") &&
           tapNodeTowards(t, "mainMenu/playBtn", "GamePlaySceneSelection", "main menu play") &&
           pick(t, 3, "GamePlaySceneLevel3") &&
           tapTowards(t, kActivityHome, "GamePlaySceneSelection", "activity 3 home") &&
           pick(t, 4, "GamePlaySceneCake") &&
           tapTowards(t, kActivityHome, "GamePlaySceneSelection", "kitchen home") &&
           pick(t, 1, "GamePlaySceneMakeUp") &&
           tapTowards(t, kActivityNext, "GamePlaySceneCleaning", "make-up next") &&
           tapTowards(t, kActivityNext, "GamePlaySceneLevel3", "grooming next") &&
           tapTowards(t, kActivityNext, "GamePlaySceneCake", "activity 3 next") &&
           finishKitchen(t) &&
           tapTowards(t, kSelectionHome, "MainMenu", "selection home");
}

}  // namespace

bool nodeCentre(GameTest& t, const std::string& path, Vec2& centre) {
    Node* n = t.node(path);
    if (!n || !n->getParent()) return false;
    Rect box = n->getBoundingBox();
    centre = n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    return true;
}

bool playWholeGame(GameTest& t) {
    if (!t.settle("MainMenu", 5.0)) {
        ADD_FAILURE() << "a round starts on the main menu, the game shows " << t.sceneName();
        return false;
    }
    // The round of the frame-only activities. Once the activities' plays exist, this line
    // becomes the whole-game play (with "plays/plays.h" included):
    //   return tapNodeTowards(t, "mainMenu/playBtn", "GamePlaySceneSelection", "main menu play") &&
    //          pick(t, 1, "GamePlaySceneMakeUp") && playMakeUp(t) && goOnFromMakeUp(t) &&
    //          playGrooming(t) && goOnFromGrooming(t) && playLevel3(t) && goOnFromLevel3(t) &&
    //          playKitchen(t) && leaveLevelUpHome(t) &&
    //          tapTowards(t, kSelectionHome, "MainMenu", "selection home");
    return walkEveryScreen(t);
}

}  // namespace game::test
