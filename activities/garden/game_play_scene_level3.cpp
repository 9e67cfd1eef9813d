/*
 * Runs an activity in which play buttons are held, pencils rub colour into a book, garden tools
 * are tapped and flowers are dragged to a vase. Cues drive it: armCue sets the flag that lets a
 * step answer a touch, the touch handlers test those flags, and the steps play further cues as
 * they are used or completed. Held flags mark what the finger has now, so that moves and lifts
 * reach only that. Buttons and pencils share one progress fill. The nodes are found once, while
 * the layer is built, and must exist before any cue or touch arrives.
 */
#include "activities/garden/game_play_scene_level3.h"

#include <string>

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
using namespace garden;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
constexpr double kHomeSeconds = 0.2;  // a given-up pencil or flower flies back in this time

/// True when a touch at `point` (the layer's space, which is design space) lands on `node`.
bool hits(const Node* node, const Vec2& point) {
    return node && touches(node, point);
}
bool overlaps(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// A null parent is treated like a missing child, so a lost panel or book costs one warning for
// each node below it and the build goes on with null pointers.
Node* child(Node* parent, const std::string& name, const char* file) {
    Node* n = parent ? parent->getChildByName(name) : nullptr;
    if (!n) logWarning("GamePlaySceneLevel3: %s has no \"%s\"", file, name.c_str());
    return n;
}
}  // namespace

// --- Build and entry ------------------------------------------------------------------------

bool GamePlaySceneLevel3::init(PhysicsWorld* world) {
    // The base goes first because findContent searches below the scene root and uses the progress
    // fill, both of which the frame provides.
    if (!ActivityFrame::init(world)) return false;
    findContent();
    return true;
}

bool GamePlaySceneLevel3::findContent() {
    const char* file = table().sceneFile;
    // The cast yields null if the node is of another type. The system is stopped here so that it
    // stays quiet until a pencil stage restarts it.
    starParticle = dynamic_cast<ParticleSystem*>(child(sceneRoot, "starParticle", file));
    if (starParticle) starParticle->stopSystem();

    for (int i = 0; i < 3; ++i) {
        // Names in the scene file count from 1 while the arrays count from 0: i = 0 finds
        // "charPlay1".
        const std::string n = std::to_string(i + 1);
        players[i] = child(sceneRoot, "charPlay" + n, file);
        playerTimelines[i] = runNestedTimeline(players[i], "level3_CharPaly" + n + ".csb");
    }
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        characters[i] = child(sceneRoot, "char" + n, file);
        characterTimelines[i] = runNestedTimeline(characters[i], "level3_Char" + n + ".csb");
    }

    buttonPanel = child(sceneRoot, "btns", file);
    buttonTimeline = runNestedTimeline(buttonPanel, "level3_Btns.csb");
    for (int k = 0; k < 4; ++k)
        playButtons[k] = child(buttonPanel, kPlayButtons[k].button, "level3_Btns.csb");

    if (progress.fill) progress.fill->setScaleX(0);

    vaseTarget = child(sceneRoot, "dummyFlower", file);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        flowers[i] = child(sceneRoot, "flr" + n, file);
        if (flowers[i]) flowers[i]->setOpacity(255);
        flowerHandles[i] = child(sceneRoot, "dummyFlr" + n, file);
        // A handle, not the flower itself, is what pickUpFlower tests touches against. It is
        // hidden, and its scale stays 0 until startFlowerStage sets it to 1.
        if (flowerHandles[i]) {
            flowerHandles[i]->setOpacity(255);
            flowerHandles[i]->setVisible(false);
            flowerHandles[i]->setScale(0);
        }
    }

    Node* book = child(sceneRoot, "book", file);
    for (int i = 0; i < 6; ++i) {
        const PencilStep& row = kPencils[i];
        pencils[i] = child(sceneRoot, row.pencil, file);
        if (pencils[i]) pencils[i]->setOpacity(255);
        colourLayers[i] = child(book, row.colour, file);
        // The colour layers start fully transparent, so the book's page opens uncoloured.
        if (colourLayers[i]) colourLayers[i]->setOpacity(0);
        colourTargets[i] = child(sceneRoot, row.target, file);
    }
    for (int s = 0; s < 6; ++s) gardenTools[s] = child(sceneRoot, kGardenSteps[s].tool, file);

    for (int i = 0; i < 6; ++i) {
        // The stage keeps pointers to its row and to this activity's two flags. Arming a pencil
        // through stepArmed is therefore seen by the stage at once, and the stage clears the same
        // flags when it finishes. The row must outlive the stage, and the local reference is good
        // only until the next emplace_back.
        RubStage& stage =
            pencilStages_.emplace_back(*this, &pencilRubs()[i], stepArmed[i], stepHeld[i]);
        stage.tool = pencils[i];
        stage.target = colourTargets[i];
        // All six stages share one particle system, which is both the one restarted by rubbing and
        // the one stopped when a drag ends.
        stage.particle = starParticle;
        stage.stoppedParticle = starParticle;
    }
    return true;
}

void GamePlaySceneLevel3::onEnter() {
    // The frame adds the scene, its particles and the hint hand, then the exit dialog.
    ActivityFrame::onEnter();
    for (int i = 1; i < 3; ++i)
        if (players[i]) players[i]->setVisible(false);
}

void GamePlaySceneLevel3::onEnterTransitionDidFinish() {
    // This call has to precede the intro: the other way round, it would silence sounds the intro
    // had just started.
    ActivityFrame::onEnterTransitionDidFinish();  // stops every effect
    playCues(introScript(), this);
}

void GamePlaySceneLevel3::charAni() {
    // One round lasts 6.666 seconds. Character 1 starts "ani1" at 1.0 and character 2 at 4.333;
    // the closing 2.333 plus the next round's opening 1.0 give character 2 the same 3.333 seconds
    // that character 1 had.
    const Script round = {
        wait(1.0),   play("ani1", On::Character1),      play("breathing", On::Character2),
        wait(3.333), play("breathing", On::Character1), play("ani1", On::Character2),
        wait(2.333)};
    loopCues(round);
}

// --- Touches ----------------------------------------------------------------------------------

bool GamePlaySceneLevel3::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    // When the frame's own handling returns false, none of the activity's steps see the touch.
    if (!touchHead(touch, point)) return false;

    for (int k = 0; k < 4; ++k)
        if (playArmed[k] && hits(playButtons[k], point)) pressPlayButton(k);
    // The nearest pencil is sought among all of them, armed or not. A touch 30 units from an
    // unarmed pencil's middle and 40 from an armed one's picks up neither, even if the armed one's
    // touch area covers the point.
    const int pencil = nearestPencil(point);
    for (int i = 0; i < 6; ++i)
        if (stepArmed[i] && i == pencil && hits(pencils[i], point)) pencilStages_[i].pickUp();
    // Several garden steps may share a flag, so the flag number comes from the row and not from
    // the loop index.
    for (int s = 0; s < 6; ++s)
        if (stepArmed[kGardenSteps[s].flag] && hits(gardenTools[s], point))
            tapGardenStep(kGardenSteps[s]);
    pickUpFlower(point);
    return true;
}

void GamePlaySceneLevel3::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    dragFlower(point);
    // Both flags are needed: a given-up stage stays armed but is no longer held, and a finished
    // one is neither.
    for (RubStage& stage : pencilStages_)
        if (*stage.armed && *stage.held) stage.drag(point);
}

void GamePlaySceneLevel3::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);
    releasePlayButtons();
    for (RubStage& stage : pencilStages_)
        if (*stage.held) stage.giveUp();  // what is painted and the fill stay
    releaseFlower();
}

// --- Play buttons -----------------------------------------------------------------------------

void GamePlaySceneLevel3::pressPlayButton(int k) {
    const PlayButtonStep& row = kPlayButtons[k];
    playEffect(kSelectionSound, false);
    buttonTimeline->gotoFrameAndPause(50);
    performCues(row.whileHeld, this);
    if (progress.bar) progress.bar->setVisible(true);
    playHeld[k] = true;
    // The cues run on the fill, so that releasePlayButtons can halt them by stopping the fill's
    // actions. The script starts from the current scale: a button let go at 0.4 goes on from 0.4
    // at the next press.
    if (!progress.fill) return;
    // The fill grows to full in what is left of the button's time, then the cues go on.
    startCues(pressScript(k, {progress.fill->getScaleX(), progress.fill->getScaleY()}),
              progress.fill);
}

void GamePlaySceneLevel3::releasePlayButtons() {
    for (int k = 0; k < 4; ++k) {
        // A fill already at 1 is left alone, so its remaining cues can complete the button. At 0.6
        // the press is broken off instead: the fill stops there and the button stays armed for
        // another try.
        if (!progress.fill || progress.fill->getScaleX() >= 1.f || !playHeld[k]) continue;
        stopAllEffect();
        playHeld[k] = false;
        buttonTimeline->gotoFrameAndPause(50);
        performCues(kPlayButtons[k].releasedEarly, this);
        progress.fill->stopAllActions();
    }
}

// --- Pencils ------------------------------------------------------------------------------------

// --- Garden -------------------------------------------------------------------------------------

void GamePlaySceneLevel3::tapGardenStep(const GardenStep& step) {
    playEffect(kSelectionSound, false);
    // Disarmed before the work is played, so a second tap during the work does not start it again.
    stepArmed[step.flag] = false;
    hintHand->setVisible(false);
    playCues(step.work, this);
}

void GamePlaySceneLevel3::startFlowerStage() {
    sceneTimeline->play("flowerAni1", true);
    // Only the first flower is armed here; the others wait for their own arm cues.
    flowerArmed[0] = true;
    for (int i = 0; i < 4; ++i) {
        // The homes are recorded before any flower can be dragged, because sendFlowerHome brings a
        // flower back to exactly this position.
        if (flowers[i]) flowerHomes[i] = flowers[i]->getPosition();
        if (flowerHandles[i]) flowerHandles[i]->setScale(1);
    }
}

// --- Flowers ------------------------------------------------------------------------------------

bool GamePlaySceneLevel3::pickUpFlower(const Vec2& point) {
    for (int i = 0; i < 4; ++i) {
        if (!flowerArmed[i] || !hits(flowerHandles[i], point)) continue;
        playEffect(kSelectionSound, false);
        flowers[i]->setVisible(true);
        // Holding the timeline on one frame keeps its animation from running on during the drag;
        // sendFlowerHome starts it again.
        sceneTimeline->gotoFrameAndPause(kFlowerFrames[i]);
        currentFlower = i;
        flowerHeld[i] = true;
        showHintAt(kFlowerHintSpot);
        return true;
    }
    return false;
}

void GamePlaySceneLevel3::dragFlower(const Vec2& point) {
    const int i = currentFlower;
    // currentFlower keeps its last index after a drag ends, so the flags decide whether anything
    // is being dragged.
    if (!flowerArmed[i] || !flowerHeld[i]) return;
    Node* flower = flowers[i];
    // Tests where the previous move left the flower, before the new point is applied: one move
    // carries it into the band and the next sends it home.
    if (isInTopBand(flower->getPosition())) {
        sendFlowerHome(i);
        trailParticle->stopSystem();
        return;
    }
    flower->setPosition(point);
    trailParticle->stopSystem();
    // Contact is enough to drop the flower; the finger need not be lifted.
    if (overlaps(flower, vaseTarget)) dropFlowerInVase(i);
}

void GamePlaySceneLevel3::dropFlowerInVase(int i) {
    hintHand->setVisible(false);
    // Both flags go before the script plays, so further moves of the same finger, and its lift,
    // leave the dropped flower alone.
    flowerHeld[i] = false;
    flowerArmed[i] = false;
    playCues(flowerDropScript(i), this);
}

void GamePlaySceneLevel3::sendFlowerHome(int i) {
    flowerHeld[i] = false;
    // The gate stays closed until the last cue below opens it, so nothing can be grabbed during
    // the flight. The flower remains armed and can be picked up again.
    disableSceneTouch();
    hintHand->setVisible(false);
    flowers[i]->runAction(MoveTo::create(kHomeSeconds, flowerHomes[i]));
    // The 0.2 wait matches kHomeSeconds and must change with it, or the flower's animation would
    // restart while it is still moving.
    playCues({wait(0.2), play("flowerAni" + std::to_string(i + 1)), openGate()}, this);
}

void GamePlaySceneLevel3::releaseFlower() {
    if (flowerHeld[currentFlower]) sendFlowerHome(currentFlower);
}

// --- Cues ---------------------------------------------------------------------------------------

std::vector<Timeline*> GamePlaySceneLevel3::cueTimelines(CueTarget on) {
    switch (on.as<On>()) {
        case On::Scene:
            return {sceneTimeline};
        case On::Panel:
            return {buttonTimeline};
        case On::Player1:
            return {playerTimelines[0]};
        case On::Player2:
            return {playerTimelines[1]};
        case On::Player3:
            return {playerTimelines[2]};
        case On::Characters:
            return {characterTimelines[0], characterTimelines[1]};
        case On::Character1:
            return {characterTimelines[0]};
        case On::Character2:
            return {characterTimelines[1]};
    }
    return {};
}

void GamePlaySceneLevel3::ownCue(const Cue& cue, Node*) {
    switch (cue.on.as<Own>()) {
        case Own::CharactersIdle:
            charAni();
            break;
        case Own::PlayButtonFull:
            progress.bar->setVisible(false);
            progress.fill->setScaleX(0);
            // Cleared together with the fill's reset: with the fill back at 0 and the button still
            // marked held, lifting the finger would count as an early release.
            playHeld[cue.value] = false;
            playArmed[cue.value] = false;
            break;
        // The last flower's end runs as a sequence of its own, started by the drop's.
        case Own::LastFlowerDone:
            playCues(lastFlowerScript(), this);
            break;
    }
}

void GamePlaySceneLevel3::armCue(const Cue& cue) {
    const int index = cue.value;
    switch (cue.on.as<Arm>()) {
        case Arm::PlayButton:
            playArmed[index] = true;
            break;
        case Arm::Pencil:
            pulse(pencils[index]);
            stepArmed[index] = true;
            break;
        case Arm::GardenStep:
            // The value is an index into stepArmed, the array the pencils use too, and not a
            // position in kGardenSteps.
            stepArmed[index] = true;
            break;
        case Arm::FlowerStage:
            startFlowerStage();
            break;
        case Arm::Flower:
            flowerArmed[index] = true;
            break;
    }
}

// Gives the index of the pencil whose touch area has its middle closest to the point, or -1 when
// there is no candidate. On a tie the lower index wins.
int GamePlaySceneLevel3::nearestPencil(const Vec2& point) const {
    int nearest = -1;
    float best = 0.f;
    for (int i = 0; i < 6; ++i) {
        if (!pencils[i]) continue;
        const Rect area = touchTarget(pencils[i]);
        // A pencil with an empty touch area is passed over, so it cannot take the touch from a
        // neighbour.
        if (area.isEmpty()) continue;
        const float d = point.distance({area.midX(), area.midY()});
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

// Tells the step reminder where to put the hint hand. Null, as for an index out of range, leaves
// the hand where it is and the reminder only speaks.
Node* GamePlaySceneLevel3::stepTool(const Cue& arm) {
    const int i = arm.value;
    switch (arm.on.as<Arm>()) {
        case Arm::PlayButton:
            return i >= 0 && i < 4 ? playButtons[i] : nullptr;
        case Arm::Pencil:
            return i >= 0 && i < 6 ? pencils[i] : nullptr;
        case Arm::GardenStep:
            // The cue carries a flag number, so the tool is found by searching the rows for that
            // flag; the first match wins.
            for (std::size_t s = 0; s < kGardenSteps.size(); ++s)
                if (kGardenSteps[s].flag == i) return gardenTools[s];
            return nullptr;
        case Arm::FlowerStage:
            // Starting the flower stage arms flower 0, so its handle is the one to point at.
            return flowerHandles[0];
        case Arm::Flower:
            return i >= 0 && i < 4 ? flowerHandles[i] : nullptr;
    }
    return nullptr;
}

bool GamePlaySceneLevel3::stepWaiting(const Cue& arm) {
    // A step waits while it is armed and not in the child's hand. A drag given up makes it wait
    // again, since only the held flag was cleared. Garden steps need no held test because a tap
    // disarms them at once.
    const int i = arm.value;
    switch (arm.on.as<Arm>()) {
        case Arm::PlayButton:
            return isPlayArmed(i) && !playHeld[i];
        case Arm::Pencil:
            return isStepArmed(i) && !stepHeld[i];
        case Arm::GardenStep:
            return isStepArmed(i);
        case Arm::FlowerStage:
            return isFlowerArmed(0) && !flowerHeld[0];
        case Arm::Flower:
            return isFlowerArmed(i) && !flowerHeld[i];
    }
    return false;
}

void GamePlaySceneLevel3::pulse(Node* node) {
    scaleUpDown(node, 0.3f, 1.1f, 1.f);
}

void GamePlaySceneLevel3::showHintAt(const Vec2& spot) {
    placeHintHand(spot);
    hintHand->setVisible(true);
}

}  // namespace salon
