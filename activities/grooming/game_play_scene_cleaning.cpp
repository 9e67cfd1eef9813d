/*
 * Runs a horse-grooming activity in which tools are tapped or rubbed over their targets and nails
 * are dragged into a hoof. buildContent looks up the nodes and builds a RubStage for each Rub row
 * of groomingSteps(). Cues then drive the order of play: armCue raises a flag in stepArmed or
 * nailArmed, and a touch on an armed node either plays a tap's cue sequence or hands the drag to
 * the step's RubStage. Nails have their own route through pickUpNail, dragNail and returnNail,
 * which share currentNail. The touch handlers and the reminder's queries read the same armed and
 * held flags.
 */
#include "activities/grooming/game_play_scene_cleaning.h"

#include <algorithm>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;
using namespace grooming;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
constexpr int kHoofNumber = 1;  // the hoof close-up is "working" + 1, its file "Level2Working" + 1

/// `worldPoint` in the space of `node`'s parent, where its bounding box lies.
Vec2 inParentOf(const Node* node, const Vec2& worldPoint) {
    // A node without a parent gets the world point back unchanged.
    return node->getParent() ? node->getParent()->convertToNodeSpace(worldPoint) : worldPoint;
}
}  // namespace

bool GamePlaySceneCleaning::init(PhysicsWorld* world) {
    // The frame's init has to succeed first, because buildContent reads sceneRoot and the progress
    // bar that it sets up.
    if (!ActivityFrame::init(world)) return false;
    buildContent();
    return true;
}

// Accepts a null parent and returns null for it, so lookups can be chained: if "earZoom" is
// absent, the search for "earDust" below it also ends in null and a logged warning. Callers test
// the result before using it.
Node* GamePlaySceneCleaning::child(Node* parent, const std::string& path) {
    Node* found = parent ? parent->findByPath(path) : nullptr;
    if (!found)
        logWarning("GamePlaySceneCleaning: no child \"%s\" in the scene file", path.c_str());
    return found;
}

void GamePlaySceneCleaning::buildContent() {
    // onTouchMoved and onTouchEnded index the nail flags with currentNail even when no nail was
    // ever picked up, so it must be a valid index from the start.
    currentNail = 0;
    // std::copy checks no bounds: the member arrays must be at least as long as the constant
    // tables.
    std::copy(kNailFrames.begin(), kNailFrames.end(), nailFrames.begin());
    std::copy(kNailHintSpots.begin(), kNailHintSpots.end(), nailHintSpots.begin());

    // The nested files' own timelines, each run on the node the file was nested as.
    bgTimeline = runNestedTimeline(child(sceneRoot, "bg"), "Level2Bg.csb");
    if (bgTimeline) bgTimeline->play("ani", true);
    char1Node = child(sceneRoot, "Char1");
    char1Timeline = runNestedTimeline(char1Node, "Level2Char1.csb");
    // Child and horse stand still on frame 0 until onEnterTransitionDidFinish starts their idle
    // loops.
    if (char1Timeline) char1Timeline->gotoFrameAndPause(0);
    horseNode = child(sceneRoot, "Char2");
    horseTimeline = runNestedTimeline(horseNode, "Level2Char2.csb");
    if (horseTimeline) horseTimeline->gotoFrameAndPause(0);
    hoofNode = child(sceneRoot, "working" + std::to_string(kHoofNumber));
    hoofTimeline =
        runNestedTimeline(hoofNode, "Level2Working" + std::to_string(kHoofNumber) + ".csb");
    // Hidden in two ways, so making the hoof visible is not enough to show it; its opacity has to
    // be raised as well.
    if (hoofNode) {
        hoofNode->setVisible(false);
        hoofNode->setOpacity(0);
    }

    // Node names count from 1 and the arrays from 0: toolButtons[0] is "btn1" and toolButtons[10]
    // is "btn11".
    for (int i = 0; i < 11; ++i) {
        toolButtons[i] = child(sceneRoot, "btn" + std::to_string(i + 1));
        buttonItems[i] = child(toolButtons[i], "item");
    }
    for (int i = 0; i < 3; ++i) {
        germs[i] = child(sceneRoot, "jerm" + std::to_string(i + 1));
        if (germs[i]) germs[i]->setVisible(false);
    }

    magnifier = child(sceneRoot, "magnifier");
    screenWater = child(sceneRoot, "screenWater");
    // Opaque but hidden, so switching visibility alone brings the water up at full strength.
    if (screenWater) {
        screenWater->setOpacity(255);
        screenWater->setVisible(false);
    }
    toothBrushShelf = child(sceneRoot, "toothBrush1");
    if (toothBrushShelf) toothBrushShelf->setVisible(true);
    toothBrushHand = child(sceneRoot, "toothBrush2");
    if (toothBrushHand) toothBrushHand->setVisible(false);
    toothPaste = child(sceneRoot, "paste");
    earZoom = child(sceneRoot, "earZoom");
    earDirt = child(earZoom, "earDust");
    if (earDirt) earDirt->setOpacity(255);
    earTarget = child(sceneRoot, "earDummy");
    teethTarget = child(sceneRoot, "teethDummy");
    earBud = child(sceneRoot, "earBud");
    oldHorseshoe = child(hoofNode, "oldSteel");
    newHorseshoe = child(hoofNode, "newSteel");
    nailRemover = child(hoofNode, "nailRemover");
    hammer = child(hoofNode, "hammer");
    hoofDirt = child(hoofNode, "footDust");
    if (hoofDirt) hoofDirt->setOpacity(255);
    for (int i = 0; i < kNails; ++i) {
        oldNails[i] = child(hoofNode, "oldNail" + std::to_string(i + 1));
        nails[i] = child(hoofNode, "nail" + std::to_string(i + 1));
    }

    // The frame found the bar, its fill, and hid the bar.
    if (progress.bar) progress.bar->setLocalZOrder(1);
    bodyHitArea = child(sceneRoot, "dummy");

    soap = child(sceneRoot, "soap");
    shower = child(sceneRoot, "shower");
    dryer = child(sceneRoot, "dryer");
    towel = child(sceneRoot, "towel");
    sponge = child(sceneRoot, "sponge");
    for (Node* tool : {soap, shower, dryer, towel, sponge})
        if (tool) tool->setVisible(false);
    // A node of another type gives null here just as an absent one does, so the particle pointers
    // need a null test wherever they are used.
    showerWater = dynamic_cast<ParticleSystem*>(child(shower, "showerPart"));
    dryerAir = dynamic_cast<ParticleSystem*>(child(dryer, "dryerPart"));
    soapFoam = dynamic_cast<ParticleSystem*>(child(sceneRoot, "soapPart"));
    dustCloud = dynamic_cast<ParticleSystem*>(child(sceneRoot, "dustPart"));
    brushFoam = dynamic_cast<ParticleSystem*>(child(sceneRoot, "brushPart"));
    for (ParticleSystem* particles : {showerWater, dryerAir, soapFoam, dustCloud, brushFoam})
        if (particles) particles->stopSystem();

    // The layers on the horse, down its bone chain.
    Node* body = child(horseNode, "centreBone/bodyBone/dirtBone");
    horseDirt = child(body, "horseDust");
    horseFoam = child(body, "horseSoap");
    horseDrops = child(body, "horseDrops");
    // Starting state of the layers: dirt at full opacity, foam and drops at none. Their visibility
    // is not touched here, only how strongly they show.
    if (horseDirt) horseDirt->setOpacity(255);
    if (horseFoam) horseFoam->setOpacity(0);
    if (horseDrops) horseDrops->setOpacity(0);
    for (int i = 0; i < 3; ++i) {
        horseGerms[i] = child(body, "horseJerm" + std::to_string(i + 1));
        if (horseGerms[i]) horseGerms[i]->setVisible(true);
    }
    lipDirt = child(horseNode, "centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust");
    if (lipDirt) lipDirt->setOpacity(255);

    // The rub stages, each with its tool, target and particles.
    for (const GroomingStep& step : groomingSteps()) {
        if (step.kind != StepKind::Rub) continue;
        // The stage is built on this step's own entries of stepArmed and stepHeld, so arming the
        // step through armCue also arms its stage. The reference is used only within this pass,
        // since a later emplace_back may move the elements.
        RubStage& stage = rubStages_.emplace_back(*this, &step.rub, stepArmed[step.number],
                                                  stepHeld[step.number]);
        stage.tool = nodeAt(step.runner);
        stage.target = nodeAt(step.target);
        if (step.particle) stage.particle = dynamic_cast<ParticleSystem*>(nodeAt(step.particle));
        // A step can name a different particle system to stop than the one it runs. Without such a
        // name its own is used, and with neither, stoppedParticle is not set here.
        if (const char* stopped = step.stopsParticle ? step.stopsParticle : step.particle)
            stage.stoppedParticle = dynamic_cast<ParticleSystem*>(nodeAt(stopped));
        // The handler reads lastTouch_, which onTouchMoved records before it drags any stage; in
        // the other order the dust would trail one move behind the finger.
        if (step.dustFollowsFinger)
            stage.onMoved = [this] {
                if (!dustCloud) return;
                dustCloud->setPosition(inParentOf(dustCloud, lastTouch_));
                dustCloud->setLocalZOrder(1);
            };
    }
    // The list is complete, so its elements stay where they are.
    for (std::size_t i = 0, r = 0; i < groomingSteps().size(); ++i)
        if (groomingSteps()[i].kind == StepKind::Rub)
            rubOfStep_[groomingSteps()[i].number] = &rubStages_[r++];
}

void GamePlaySceneCleaning::onEnterTransitionDidFinish() {
    // Runs before the cues so that it cannot cut off a sound they start.
    ActivityFrame::onEnterTransitionDidFinish();  // stops every effect
    // The intro: the tools come in and the magnifier's button starts its hint.
    playCues(introCues(), this);
    // The stable child's idle loop (11 s) and the horse's (7.5 s), side by side.
    loopCues({wait(1.0), play("breathing", Clip::Child), wait(3.5), play("ani1", Clip::Child),
              wait(3.5), play("ani2", Clip::Child), wait(3.0)});
    // With rounds of 11 s and 7.5 s the two loops drift against each other and start together
    // again only after 165 s, which is 15 rounds of the child and 22 of the horse.
    loopCues({wait(1.0), play("breathing", Clip::Horse), wait(3.5), play("ani1", Clip::Horse),
              wait(3.0)});
}

// The result is null when the nested file's timeline could not be set up.
Timeline* GamePlaySceneCleaning::timelineOf(Clip clip) const {
    switch (clip) {
        case Clip::Scene:
            return sceneTimeline;
        case Clip::Hoof:
            return hoofTimeline;
        case Clip::Horse:
            return horseTimeline;
        case Clip::Child:
            return char1Timeline;
    }
    return nullptr;
}

// --- Touches ------------------------------------------------------------------------------

bool GamePlaySceneCleaning::onTouchBegan(Touch* touch, Event*) {
    // touchHead decides whether the touch is accepted and fills in point, which only places the
    // finger trail; the hit tests use the touch's own location.
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    // Every armed step whose node is under the finger acts; only one is armed at a time.
    for (const GroomingStep& step : groomingSteps()) {
        // A nail picked up ends the handler: the hammer's steps are not tested with it.
        if (step.number == kStepAfterNails && pickUpNail(touch->getLocation())) return true;
        // Nails are tried when the loop reaches row kStepAfterNails, just before that row's own
        // test, so rows ahead of it in the table have already had their turn.
        if (!pressed(step, touch->getLocation())) continue;
        if (step.kind == StepKind::Tap)
            tapStep(step);
        else if (RubStage* stage = rubStageOf(step.number))
            stage->pickUp();
    }
    // Moved first and restarted second, so the trail begins under the finger. A picked-up nail has
    // returned before this point and starts no trail.
    trailParticle->setPosition(point);
    trailParticle->resetSystem();
    return true;
}

void GamePlaySceneCleaning::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);  // the finger trail follows
    lastTouch_ = touch->getLocation();
    for (RubStage& stage : rubStages_)
        if (*stage.armed && *stage.held && stage.tool)
            stage.drag(inParentOf(stage.tool, lastTouch_));
    // Both flags are needed: a nail at rest is armed but not held, and one that has been driven in
    // is neither.
    if (nailArmed[currentNail] && nailHeld[currentNail]) dragNail(touch);
}

void GamePlaySceneCleaning::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);  // the finger trail stops
    for (RubStage& stage : rubStages_)
        if (*stage.held) stage.giveUp();
    // dragNail clears the held flag when the nail goes in or is sent back, so lifting the finger
    // afterwards does not return it a second time.
    if (nailHeld[currentNail]) returnNail(currentNail);
}

// The armed flag is tested first, so the node is looked up only for an armed step. The step's
// number is used as an index without a check and must lie within the flags.
bool GamePlaySceneCleaning::pressed(const GroomingStep& step, const Vec2& worldPoint) {
    if (!stepArmed[step.number]) return false;
    Node* node = nodeAt(step.pressed);
    return node && touches(node, worldPoint);
}

void GamePlaySceneCleaning::tapStep(const GroomingStep& step) {
    playEffect(kSelectionSound, false);
    // Disarmed before any cue runs, so a second tap during the sequence does nothing and a cue
    // that arms a step is not overwritten afterwards.
    stepArmed[step.number] = false;
    Node* runner = nodeAt(step.runner);
    performCues(step.onPress, runner);
    playCues(step.sequence, runner);
}

RubStage* GamePlaySceneCleaning::rubStageOf(int number) {
    // buildContent fills the table only for Rub rows; a number outside the flags gives null.
    return number >= 0 && number < kStepFlags ? rubOfStep_[number] : nullptr;
}

// --- Nails --------------------------------------------------------------------------------

bool GamePlaySceneCleaning::pickUpNail(const Vec2& worldPoint) {
    // If several armed nails lie under the finger, the one with the lowest index is taken.
    for (int i = 0; i < kNails; ++i) {
        Node* nail = nails[i];
        if (!nailArmed[i] || !nail || !touches(nail, worldPoint)) continue;
        playEffect(kSelectionSound, false);
        // The hoof's timeline is parked on this nail's frame, so it is not running while dragNail
        // sets the nail's position.
        if (hoofTimeline) hoofTimeline->gotoFrameAndPause(nailFrames[i]);
        currentNail = i;
        nailHeld[i] = true;  // the nail stays armed
        showHint(nailHintSpots[i]);
        return true;
    }
    return false;
}

void GamePlaySceneCleaning::dragNail(Touch* touch) {
    int i = currentNail;
    Node* nail = nails[i];
    if (!nail) return;
    // The height tested is the one the previous move left, because the new position is set further
    // down. A nail moved into the band is therefore sent back on the next move.
    if (isInTopBand({0, nail->getPositionY()})) {
        returnNail(i);
        return;
    }
    nail->setPosition(inParentOf(nail, touch->getLocation()));
    // The frame's handler has already dealt with the trail in this move, so it is stopped here
    // after it, at each move of a nail.
    trailParticle->stopSystem();
    // Only its own hole takes a nail; one touch of the boxes drives it in.
    Node* hole = oldNails[i];
    // Nails and holes are both children of the hoof node, so their boxes share one coordinate
    // space and can be compared directly.
    if (!hole || !nail->getBoundingBox().intersectsRect(hole->getBoundingBox())) return;
    hintHand->setVisible(false);
    // Clearing held makes later moves and the lift ignore this nail; clearing armed keeps it from
    // being picked up again.
    nailHeld[i] = false;
    nailArmed[i] = false;
    disableSceneTouch();
    playCues(nailDriven(i), this);
}

// Used both for a lifted finger and for the top band. The armed flag is left alone, so the nail
// can be picked up again.
void GamePlaySceneCleaning::returnNail(int i) {
    stopAllEffect();
    disableSceneTouch();
    // All effects were just stopped, so the flag for the looping sound goes down with them.
    progress.loopSoundOn = false;
    nailHeld[i] = false;
    hintHand->setVisible(false);
    // The 0.2 s flight and the return cues start together; the cues do not wait for the nail
    // unless they contain a wait of their own. Every nail flies to the same resting place.
    if (nails[i]) nails[i]->runAction(MoveTo::create(0.2, kNailRest));
    playCues(nailReturn(i), this);
}

// --- Cues ---------------------------------------------------------------------------------

std::vector<Timeline*> GamePlaySceneCleaning::cueTimelines(CueTarget on) {
    // The list has exactly one entry, which may be null.
    return {timelineOf(on.as<Clip>())};
}

// Only raises the armed flag; held flags are untouched. An index outside its group's flags is
// ignored.
void GamePlaySceneCleaning::armCue(const Cue& cue) {
    if (cue.on == ArmGroup::Nails) {
        if (cue.value >= 0 && cue.value < kNailFlags) nailArmed[cue.value] = true;
    } else if (cue.value >= 0 && cue.value < kStepFlags) {
        stepArmed[cue.value] = true;
    }
}

Node* GamePlaySceneCleaning::stepTool(const Cue& arm) {
    if (arm.on == ArmGroup::Nails)
        return arm.value >= 0 && arm.value < grooming::kNails ? nails[arm.value] : nullptr;
    // Rows are searched by number, since a step's number need not be its position in the table.
    for (const GroomingStep& step : groomingSteps())
        if (step.number == arm.value) return nodeAt(step.pressed);
    return nullptr;
}

// A picked-up nail stays armed while it is dragged, so armed alone does not mean that the step is
// still waiting for the player.
bool GamePlaySceneCleaning::stepWaiting(const Cue& arm) {
    if (arm.on == ArmGroup::Nails) return isNailArmed(arm.value) && !isNailHeld(arm.value);
    return isStepArmed(arm.value) && !isStepHeld(arm.value);
}

// The hand stays up until something hides it; for a nail that is dragNail when it reaches its
// hole, or returnNail.
void GamePlaySceneCleaning::showHint(const Vec2& at) {
    placeHintHand(at);
    hintHand->setVisible(true);
}

}  // namespace salon
