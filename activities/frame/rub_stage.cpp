// A rub stage's pick-up, drag, top band, counted rub, finish and give-up, played from a
// RubStageRow on the activity's frame.

#include "activities/frame/rub_stage.h"

#include <algorithm>
#include <cstdint>

#include "activities/frame/activity_frame.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/sprite.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";

bool overlaps(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
}  // namespace

void RubStage::pickUp() {
    ActivityFrame& frame = *frame_;
    frame.playEffect(kSelectionSound, false);
    if (row->pickUpStopsTool && tool) tool->stopAllActions();
    if (row->pickUpFrame >= 0) frame.sceneTimeline->gotoFrameAndPause(row->pickUpFrame);
    *held = true;
    frame.performCues(row->onPickUp, tool);
    frame.perform(cue::hintAt(row->hintSpot), tool);
}

void RubStage::drag(const Vec2& point) {
    if (!tool) return;
    // The tool follows the finger until it has been taken into the top band; the next move
    // then gives the drag up.
    if (ActivityFrame::isInTopBand(tool->getPosition())) {
        giveUp(true);
        frame_->stopFingerTrail();
        return;
    }
    tool->setPosition(point);
    frame_->stopFingerTrail();
    if (particle && row->particleStart == RubParticle::WhileDragged && !particle->isActive())
        particle->resetSystem();
    if (onMoved) onMoved();
    if (overlaps(tool, target)) countRub();
}

void RubStage::countRub() {
    ActivityFrame& frame = *frame_;
    RubProgress& progress = frame.progress;
    if (frame.hintHand) frame.hintHand->setVisible(false);
    // The loop sound starts with the first rub of a press and plays until the drag ends, on
    // the target or off it.
    if (!progress.loopSoundOn && row->loopSound) {
        progress.loopSoundOn = true;
        frame.playEffect(row->loopSound, true);
    }
    if (particle && row->particleStart == RubParticle::OnContact && !particle->isActive()) {
        particle->resetSystem();
        if (row->particleOnTarget && target) particle->setPosition(target->getPosition());
    }
    if (onContact) {
        onContact();
        return;
    }
    Node* fill = progress.fill;
    if (!fill) return;
    if (fill->getScaleX() < 1.0f) {
        for (const RubFade& fade : row->perRub)
            if (Node* layer = frame.nodeAt(fade.layer))
                layer->setOpacity(
                    uint8_t(std::clamp(int(layer->getOpacity()) + fade.delta, 0, 255)));
        fill->setScaleX(float(double(fill->getScaleX()) + kRubProgressStep));
        if (progress.bar) progress.bar->setVisible(true);
        return;
    }
    finish();
}

void RubStage::finish() {
    ActivityFrame& frame = *frame_;
    RubProgress& progress = frame.progress;
    frame.stopAllEffect();
    progress.fill->setScaleX(0);
    if (progress.bar) progress.bar->setVisible(false);
    progress.loopSoundOn = false;
    frame.performCues(row->finalChange, tool);
    if (stoppedParticle) stoppedParticle->stopSystem();
    frame.completionBurst();
    *held = false;
    *armed = false;
    if (row->extraSound) frame.playEffect(row->extraSound, false);
    frame.playCues(row->end, tool);
}

void RubStage::giveUp(bool inBand) {
    ActivityFrame& frame = *frame_;
    frame.disableSceneTouch();
    *held = false;
    frame.progress.loopSoundOn = false;
    frame.stopAllEffect();
    if (frame.hintHand) frame.hintHand->setVisible(false);
    if (stoppedParticle && !(inBand && row->bandKeepsParticle)) stoppedParticle->stopSystem();
    if (!tool) {
        frame.enableSceneTouch();
        return;
    }
    // The stage stays armed: pressing its tool again picks it up where it went.
    frame.playCues(row->givenUp, tool);
}

}  // namespace salon
