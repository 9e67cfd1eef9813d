/*
 * Puts a decoration grid into two bare layers, so that tests can touch it in its real scene
 * without the rest of the activity. Each init() parks the timeline at a frame where the category
 * buttons stand in place, builds the grid and names its targets. Touches go from the layer to the
 * grid, and both its answers and its callbacks are stored in `calls`.
 */
#include "tests/activities/decoration/support/grid_layers.h"

#include "engine/assets/timeline.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"

namespace game::test {

using namespace engine;

namespace {
// Timeline frames at which the category buttons stand in their places.
constexpr int kMakeUpButtonsIn = 1400;  // end of "makeUpBtnsCome"
constexpr int kCakeButtonsIn = 2180;    // end of "decCakeCome"
constexpr int kSoupButtonsIn = 4260;    // end of "soupDecCome"

// Gives null for a missing node or one of another type, which the tests then report as a missing
// target.
Sprite* sprite(Node* node) {
    return dynamic_cast<Sprite*>(node);
}

// The callbacks hold a reference to `calls`, so it must live as long as they can fire.
void recordHooks(DecorationGrid& grid, GridCalls& calls) {
    grid.hooks.categoryPressed = [&calls](int folder) { calls.categories.push_back(folder); };
    grid.hooks.beforePick = [&calls](int f, int i) { calls.beforePicks.emplace_back(f, i); };
    grid.hooks.applied = [&calls](int f, int i) { calls.applied.emplace_back(f, i); };
}
}  // namespace

bool MakeUpGridLayer::init() {
    // The base must come first: it provides the timeline and the scene root used below.
    if (!ActivityFrame::init()) return false;
    sceneTimeline->gotoFrameAndPause(kMakeUpButtonsIn);
    grid =
        std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::MakeUp));
    Node* girl = sceneRoot->getChildByName("char2");
    // The order is the folder order, since a pick in folder f changes applyTargets[f].
    grid->applyTargets = {
        sprite(girl->findDescendant("blushOn")), sprite(girl->findDescendant("eyeShade")),
        sprite(girl->findDescendant("lipStick")), sprite(girl->findDescendant("lens"))};
    recordHooks(*grid, calls);
    return true;
}

bool MakeUpGridLayer::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    DecorationGrid::Began g = grid->touchBegan(point);
    calls.began.push_back(g);
    // A touch the grid has no use for is still claimed by the layer.
    return g.handled ? g.claimed : true;
}

bool KitchenGridLayer::init(PhysicsWorld* world) {
    if (!ActivityFrame::init(world)) return false;
    sceneTimeline->gotoFrameAndPause(kCakeButtonsIn);
    grid = std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::Cake));
    Node* cake = sceneRoot->getChildByName("palateCake");
    Node* soup = sceneRoot->getChildByName("soup");
    // Folders 0 to 2 belong to the cake. Folder 3 changes the soup itself, 4 and 5 its children.
    grid->applyTargets = {
        sprite(cake->getChildByName("item1")), sprite(cake->getChildByName("item2")),
        sprite(cake->getChildByName("item3")), sprite(soup),
        sprite(soup->getChildByName("item2")), sprite(soup->getChildByName("item3"))};
    recordHooks(*grid, calls);
    return true;
}

void KitchenGridLayer::showSoupButtons() {
    sceneTimeline->gotoFrameAndPause(kSoupButtonsIn);
}

bool KitchenGridLayer::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    DecorationGrid::Began g = grid->touchBegan(point);
    calls.began.push_back(g);
    return g.handled ? g.claimed : true;
}

void KitchenGridLayer::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);
    // The grid expects the point in the layer's space.
    grid->touchMoved(convertToNodeSpace(touch->getLocation()));
}

void KitchenGridLayer::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);
    grid->touchEnded();
}

}  // namespace game::test
