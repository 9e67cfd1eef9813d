#include "tests/game/support/rounds/whole_game.h"

#include "engine/core/node.h"
#include "menus/level_up.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace {

using namespace salon;

using namespace engine;

constexpr Vec2 kSelectionHome{460, 40};

/// Taps `p` after a pause (a way out answers 1 s after its scene was shown) and waits for
/// `scene` to run settled.
bool tapTowards(GameTest& t, Vec2 p, const std::string& scene, const char* step) {
    t.driver.advance(1.0);
    t.driver.tap(p);
    if (t.settle(scene, 3.0)) return true;
    ADD_FAILURE() << step << ": expected " << scene << ", the game shows " << t.sceneName();
    return false;
}

bool tapNodeTowards(GameTest& t, const std::string& path, const std::string& scene,
                    const char* step) {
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
    if (!tapTowards(t, home->getParent()->convertToWorldSpace(home->getPosition()),
                    "GamePlaySceneSelection", "popup home"))
        return false;
    t.driver.advance(2.0);  // the selection's ad-loading overlay takes every touch until it goes
    return true;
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
    // Every activity played to its end and left through its way on; the kitchen's popup
    // leads home to the selection, and the selection's home to the main menu.
    return tapNodeTowards(t, "mainMenu/playBtn", "GamePlaySceneSelection", "main menu play") &&
           pick(t, 1, "GamePlaySceneMakeUp") && playMakeUp(t) && goOnFromMakeUp(t) &&  //
           playGrooming(t) && goOnFromGrooming(t) &&                                   //
           playLevel3(t) && goOnFromLevel3(t) &&                                       //
           playKitchen(t) && leaveLevelUpHome(t) &&
           tapTowards(t, kSelectionHome, "MainMenu", "selection home");
}

}  // namespace game::test
