// The frame's rub stage: pick-up, drag, top band, counted rub, finish and give-up, played from
// a RubStageRow for every activity that rubs a tool on a target.

#include <algorithm>
#include <cstdint>

#include "activities/frame/activity_frame.h"
#include "activities/frame/rub_stage.h"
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

void ActivityFrame::rubPickUp(RubStage& stage) {
    const RubStageRow& row = *stage.row;
    playEffect(kSelectionSound, false);
    if (row.pickUpStopsTool && stage.tool) stage.tool->stopAllActions();
    if (row.pickUpFrame >= 0) sceneTimeline->gotoFrameAndPause(row.pickUpFrame);
    *stage.held = true;
    performCues(row.onPickUp, stage.tool);
    perform(cue::hintAt(row.hintSpot), stage.tool);
}

void ActivityFrame::rubDrag(RubStage& stage, const Vec2& point) {
    const RubStageRow& row = *stage.row;
    Node* tool = stage.tool;
    if (!tool) return;
    // The tool follows the finger until it has been taken into the top band; the next move
    // then gives the drag up.
    if (isInTopBand(tool->getPosition())) {
        rubGiveUp(stage, true);
        trailParticle->stopSystem();
        return;
    }
    tool->setPosition(point);
    trailParticle->stopSystem();
    ParticleSystem* particle = stage.particle;
    if (particle && row.particleStart == RubParticle::WhileDragged && !particle->isActive())
        particle->resetSystem();
    if (stage.onMoved) stage.onMoved();
    if (overlaps(tool, stage.target)) countRub(stage);
}

void ActivityFrame::countRub(RubStage& stage) {
    const RubStageRow& row = *stage.row;
    if (hintHand) hintHand->setVisible(false);
    // The loop sound starts with the first rub of a press and plays until the drag ends, on
    // the target or off it.
    if (!rubbingSoundOn && row.loopSound) {
        rubbingSoundOn = true;
        playEffect(row.loopSound, true);
    }
    ParticleSystem* particle = stage.particle;
    if (particle && row.particleStart == RubParticle::OnContact && !particle->isActive()) {
        particle->resetSystem();
        if (row.particleOnTarget && stage.target)
            particle->setPosition(stage.target->getPosition());
    }
    if (stage.onContact) {
        stage.onContact();
        return;
    }
    if (!progressFill) return;
    if (progressFill->getScaleX() < 1.0f) {
        for (const RubFade& fade : row.perRub)
            if (Node* layer = nodeAt(fade.layer))
                layer->setOpacity(
                    uint8_t(std::clamp(int(layer->getOpacity()) + fade.delta, 0, 255)));
        progressFill->setScaleX(float(double(progressFill->getScaleX()) + kRubProgressStep));
        if (progressBar) progressBar->setVisible(true);
        return;
    }
    finishRub(stage);
}

void ActivityFrame::finishRub(RubStage& stage) {
    const RubStageRow& row = *stage.row;
    stopAllEffect();
    progressFill->setScaleX(0);
    if (progressBar) progressBar->setVisible(false);
    rubbingSoundOn = false;
    performCues(row.finalChange, stage.tool);
    if (stage.stoppedParticle) stage.stoppedParticle->stopSystem();
    completionBurst();
    *stage.held = false;
    *stage.armed = false;
    if (row.extraSound) playEffect(row.extraSound, false);
    playCues(row.end, stage.tool);
}

void ActivityFrame::rubGiveUp(RubStage& stage, bool inBand) {
    const RubStageRow& row = *stage.row;
    disableSceneTouch();
    *stage.held = false;
    rubbingSoundOn = false;
    stopAllEffect();
    if (hintHand) hintHand->setVisible(false);
    if (stage.stoppedParticle && !(inBand && row.bandKeepsParticle))
        stage.stoppedParticle->stopSystem();
    if (!stage.tool) {
        enableSceneTouch();
        return;
    }
    // The stage stays armed: pressing its tool again picks it up where it went.
    playCues(row.givenUp, stage.tool);
}

}  // namespace salon
