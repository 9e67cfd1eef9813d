/*
 * Runs the kitchen activity: utensils are dragged onto a target or tapped, and two dishes are
 * decorated through a grid and confirmed with tick buttons. The utensil tables name the nodes, and
 * buildKitchen looks them up into vectors with the same row order, so one index serves table,
 * node, target and dragging flag. An arm cue sets a step's ready flag. A finished drag or a tap
 * clears it and plays that step's finish script. A drag that is given up leaves the flag set, so
 * the utensil can be picked up again.
 */
#include "activities/kitchen/game_play_scene_cake.h"

#include <string>

#include "activities/decoration/decoration_grid.h"
#include "activities/kitchen/kitchen_utensils.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
// Seconds: a utensil glides home for 0.4 and rests for 0.2 before its hint starts again.
constexpr double kShelfReturn = 0.4;
constexpr double kShelfPause = 0.2;

/// `node`, looked up below `root`, or null with a log line naming what is missing.
Node* child(Node* root, const char* path) {
    // A missing node is logged and returned as null, not treated as an error, so code that uses
    // the result has to test it. root itself must not be null.
    Node* n = root->findByPath(path);
    if (!n) logWarning("GamePlaySceneCake: level4.csb has no \"%s\"", path);
    return n;
}

void hide(Node* n) {
    if (n) n->setVisible(false);
}

/// True when the touch at `world` lands on `node`.
bool holds(const Node* node, const Vec2& world) {
    // A node without a parent is not in the scene and cannot be hit.
    return node && node->getParent() && touches(node, world);
}

/// True when the boxes of `a` and `b` (siblings, or under parents placed alike) meet.
bool meet(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

}  // namespace

GamePlaySceneCake::GamePlaySceneCake() : ActivityFrame(Activity::Cake) {}

// Defaulted here, where decoration_grid.h is included, because deleting the grid through its smart
// pointer needs the complete type.
GamePlaySceneCake::~GamePlaySceneCake() = default;

bool GamePlaySceneCake::init(PhysicsWorld* world) {
    // The frame is set up first because buildKitchen looks everything up below sceneRoot. Nodes
    // that are not found do not make init fail.
    if (!ActivityFrame::init(world)) return false;
    buildKitchen();
    return true;
}

void GamePlaySceneCake::buildKitchen() {
    for (int n = 0; n < 2; ++n) {
        std::string name = "char" + std::to_string(n + 1);
        characters[n] = child(sceneRoot, name.c_str());
        characterTimelines[n] =
            runNestedTimeline(characters[n], "level4Char" + std::to_string(n + 1) + ".csb");
        if (characterTimelines[n]) characterTimelines[n]->gotoFrameAndPause(0);
    }

    // A null is stored for a node that was not found, so that the rows of these vectors stay in
    // step with the table.
    for (const DraggableUtensil& u : draggableUtensils()) {
        draggableNodes.push_back(child(sceneRoot, u.name));
        draggableTargets.push_back(child(sceneRoot, u.target));
    }
    draggingFlags.assign(draggableUtensils().size(), false);
    for (const TapUtensil& u : tapUtensils()) tapNodes.push_back(child(sceneRoot, u.name));
    // The results are dropped on purpose: the lookup serves to log a missing node. The same goes
    // for gridBtns further down.
    for (const char* animated : {"cuttingBoard", "stove"})
        child(sceneRoot, animated);  // moved by the timeline only

    tickButtons[0] = child(sceneRoot, "tickBtn1");
    tickButtons[1] = child(sceneRoot, "tickBtn2");
    hide(tickButtons[0]);
    hide(tickButtons[1]);
    if (tickButtons[1]) tickButtons[1]->setLocalZOrder(1);

    // The grid hides its panel, the preview and the drop marker; the dishes' targets start as
    // the category table says.
    grid = std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::Cake));
    child(sceneRoot, "gridBtns");
    for (const KitchenCategory& c : kitchenCategories()) {
        // The cast gives null for a missing node and also for one that is not a Sprite. Either way
        // the folder gets its entry in applyTargets.
        auto* target = dynamic_cast<Sprite*>(child(sceneRoot, c.target));
        if (target) target->setVisible(c.visibleAtStart);
        grid->applyTargets[c.folder] = target;
    }
    grid->hooks.applied = [this](int folder, int) { applyDecoration(folder); };
}

// The idle loop starts before the intro script, so the chefs already move while the intro plays.
void GamePlaySceneCake::onEnterTransitionDidFinish() {
    ActivityFrame::onEnterTransitionDidFinish();
    startIdleLoop();
    playCues(introScript(), this);
}

void GamePlaySceneCake::startIdleLoop() {
    using namespace cue;
    using T = KitchenTimeline;
    // The chefs take turns: one plays ani1 while the other breathes, then they swap. One round
    // lasts 6.666 s (1.0 + 3.333 + 2.333).
    loopCues({wait(1.0), play("ani1", T::Chef1), play("breathing", T::Chef2), wait(3.333),
              play("breathing", T::Chef1), play("ani1", T::Chef2), wait(2.333)});
}

// --- cues --------------------------------------------------------------------------------------

std::vector<Timeline*> GamePlaySceneCake::cueTimelines(CueTarget on) {
    // The target of a cue carries different enums by kind of cue: an animation cue is read as a
    // KitchenTimeline here, an arm cue as a KitchenStep in the methods below.
    switch (on.as<KitchenTimeline>()) {
        case KitchenTimeline::Chef1:
            return {characterTimelines[0]};
        case KitchenTimeline::Chef2:
            return {characterTimelines[1]};
        case KitchenTimeline::Kitchen:
            break;
    }
    return {sceneTimeline};
}

void GamePlaySceneCake::armCue(const Cue& cue) {
    readyFlags[std::size_t(cue.on.as<KitchenStep>())] = true;
}

// Searches the dragged utensils first and then the tapped ones. A step that is in neither table
// gives null.
Node* GamePlaySceneCake::stepTool(const Cue& arm) {
    const KitchenStep step = arm.on.as<KitchenStep>();
    const auto& drags = draggableUtensils();
    for (std::size_t i = 0; i < drags.size(); ++i)
        if (drags[i].step == step) return draggableNodes[i];
    const auto& taps = tapUtensils();
    for (std::size_t i = 0; i < taps.size(); ++i)
        if (taps[i].step == step) return tapNodes[i];
    return nullptr;
}

bool GamePlaySceneCake::stepWaiting(const Cue& arm) {
    const KitchenStep step = arm.on.as<KitchenStep>();
    if (!isReady(step)) return false;
    // A picked-up utensil keeps its ready flag until it is dropped on the target, so the dragging
    // flag has to tell whether the step is still waiting for the player.
    const auto& drags = draggableUtensils();
    for (std::size_t i = 0; i < drags.size(); ++i)
        if (drags[i].step == step) return !draggingFlags[i];
    return true;
}

// --- decorations ---------------------------------------------------------------------------------

void GamePlaySceneCake::applyDecoration(int folder) {
    decorations.apply(folder);
    // Both dishes are looked at on every apply: a tick already pressed stays at scale 0, so
    // showing it again changes nothing that can be seen or hit.
    if (decorations.decorated(KitchenDish::Cake)) {
        cakeTickReady = true;
        if (tickButtons[0]) tickButtons[0]->setVisible(true);
    }
    if (decorations.decorated(KitchenDish::Soup)) {
        soupTickReady = true;
        if (tickButtons[1]) tickButtons[1]->setVisible(true);
    }
}

bool GamePlaySceneCake::pressTick(KitchenDish dish, const Vec2& world) {
    bool cake = dish == KitchenDish::Cake;
    // A reference, so that clearing it below changes the member of the dish in question. That
    // happens before the script is played, so a second tap cannot start it twice.
    bool& ready = cake ? cakeTickReady : soupTickReady;
    Node* tick = tickButtons[cake ? 0 : 1];
    if (!ready || !holds(tick, world)) return false;
    playEffect("sounds/selection.mp3", false);
    ready = false;
    grid->gridFunOut();
    // Running actions are stopped first, or a pulse on the button could scale it up again after
    // setScale(0).
    tick->stopAllActions();
    tick->setVisible(false);
    tick->setScale(0);
    stopFingerTrail();
    playCues(cake ? cakeTickScript() : soupTickScript(), this);
    return true;
}

// --- touches -----------------------------------------------------------------------------------

bool GamePlaySceneCake::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    // The order decides who gets a touch: the grid, then the ticks, the dragged utensils and the
    // tapped ones. Ticks and taps return false, since they are done at once and need no move or
    // end events. The grid takes the point from touchHead, the other tests take world coordinates.
    DecorationGrid::Began decoration = grid->touchBegan(point);
    if (decoration.handled) return decoration.claimed;
    Vec2 world = touch->getLocation();
    for (KitchenDish dish : {KitchenDish::Cake, KitchenDish::Soup})
        if (pressTick(dish, world)) return false;
    for (std::size_t row = 0; row < draggableUtensils().size(); ++row)
        if (pickUtensil(row, world)) return true;
    for (const TapUtensil& item : tapUtensils())
        if (tapUtensil(item, world)) return false;
    // Claimed, so that the moves and the end reach the finger trail.
    return true;
}

void GamePlaySceneCake::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);
    grid->touchMoved(convertToNodeSpace(touch->getLocation()));
    for (std::size_t row = 0; row < draggableUtensils().size(); ++row)
        if (draggingFlags[row] && isReady(draggableUtensils()[row].step))
            dragUtensil(row, touch->getLocation());
}

void GamePlaySceneCake::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);
    grid->touchEnded();
    // A utensil dropped on its target has had its flag cleared by dragUtensil, so lifting the
    // finger does not send it home.
    for (std::size_t row = 0; row < draggableUtensils().size(); ++row)
        if (draggingFlags[row]) returnToShelf(row);
}

bool GamePlaySceneCake::pickUtensil(std::size_t row, const Vec2& world) {
    const DraggableUtensil& u = draggableUtensils()[row];
    if (!isReady(u.step) || !holds(draggableNodes[row], world)) return false;
    playEffect("sounds/selection.mp3", false);
    draggingFlags[row] = true;
    // Pausing the scene timeline on the pick-up frame ends the hint animation, which could
    // otherwise keep moving the utensil against the finger.
    sceneTimeline->gotoFrameAndPause(u.pickFrame);
    placeHintHand(u.hintHandAt);
    hintHand->setVisible(u.hintHandShown);
    return true;
}

void GamePlaySceneCake::dragUtensil(std::size_t row, const Vec2& world) {
    const DraggableUtensil& u = draggableUtensils()[row];
    Node* item = draggableNodes[row];
    stopFingerTrail();
    // A touch in the top band sends the item home from where it is: it is never drawn there.
    Vec2 local = item->getParent()->convertToNodeSpace(world);
    if (isInTopBand(local)) {
        returnToShelf(row);
        return;
    }
    item->setPosition(local);
    // The drop is decided during the move, as soon as the two boxes meet, and not when the finger
    // is lifted.
    if (!meet(item, draggableTargets[row])) return;
    // Dropped: the item stays where it is; the pour animation takes it from there.
    hintHand->setVisible(false);
    // Both flags are cleared before the script starts, so later moves and the end of this same
    // touch pass over the row.
    readyFlags[std::size_t(u.step)] = false;
    draggingFlags[row] = false;
    playCues(finishScript(u.step), this);
}

void GamePlaySceneCake::returnToShelf(std::size_t row) {
    const DraggableUtensil& u = draggableUtensils()[row];
    draggingFlags[row] = false;
    // Touches stay off until the openGate cue at the end of the list, so the utensil cannot be
    // grabbed on its way home.
    disableSceneTouch();
    hintHand->setVisible(false);
    stopAllEffect();
    playCues({cue::moveTo(u.home, kShelfReturn), cue::wait(kShelfPause), cue::loop(u.hintAnimation),
              cue::openGate()},
             draggableNodes[row]);
}

bool GamePlaySceneCake::tapUtensil(const TapUtensil& item, const Vec2& world) {
    // The row is worked out from the address of item, so item must be a reference into
    // tapUtensils() itself. With a copy the subtraction would be meaningless.
    std::size_t row = std::size_t(&item - tapUtensils().data());
    if (!isReady(item.step) || !holds(tapNodes[row], world)) return false;
    playEffect(item.pressSound, false);
    readyFlags[std::size_t(item.step)] = false;
    hintHand->setVisible(false);
    stopFingerTrail();
    playCues(finishScript(item.step), this);
    return true;
}

}  // namespace salon
