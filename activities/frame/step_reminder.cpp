#include "activities/frame/step_reminder.h"

#include "activities/frame/activity_frame.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"

namespace salon {

using namespace engine;

namespace {
uint64_t frameNow() {
    return Director::instance().getFrameCount();
}
}  // namespace

void StepReminder::heard(const std::string& line) {
    // The voice line said in the same instant as a step is armed (just before or just after
    // it) is that step's instruction.
    const uint64_t frame = frameNow();
    if (waiting_ && frame == armFrame_ && instruction_.empty()) instruction_ = line;
    lastVoice_ = line;
    lastVoiceFrame_ = frame;
}

void StepReminder::armed(const Cue& arm) {
    const uint64_t frame = frameNow();
    waiting_ = true;
    waitingArm_ = arm;
    instruction_ = lastVoiceFrame_ == frame ? lastVoice_ : std::string();
    armFrame_ = frame;
    said_ = 0;
    handShown_ = false;
    noteActivity();
}

void StepReminder::noteActivity() {
    quietSince_ = Director::instance().getTotalTime();
}

void StepReminder::tick() {
    if (!waiting_) return;
    ActivityFrame& frame = frame_;
    Sprite* hand = frame.hintHand;
    const bool handStillOurs =
        handShown_ && hand && hand->isVisible() && hand->getPosition() == handSpot_;
    if (!frame.stepWaiting(waitingArm_)) {
        // Taken up or done: a hand the reminder put up goes with it.
        if (handStillOurs) hand->setVisible(false);
        handShown_ = false;
        noteActivity();
        return;
    }
    // A closed gate (a tool on its way back, a dialog) or the more-apps screen: not the
    // child's turn.
    if (!frame.isSceneTouchEnable() || frame.moreGamesPending) {
        noteActivity();
        return;
    }
    if (said_ >= kMaxReminders) return;
    const double due = said_ == 0 ? kFirstReminderSeconds : kReminderIntervalSeconds;
    const double now = Director::instance().getTotalTime();
    if (now - quietSince_ < due - 1e-6 || frame.isVoiceSpeaking()) return;
    ++said_;
    quietSince_ = now;
    if (Node* tool = frame.stepTool(waitingArm_); tool && tool->getParent() && hand) {
        const Rect box = tool->getBoundingBox();
        // The fingertip on the tool's middle.
        handSpot_ = frame.convertToNodeSpace(
                        tool->getParent()->convertToWorldSpace({box.midX(), box.midY()})) -
                    ActivityFrame::kHintFingertip;
        frame.placeHintHand(handSpot_);
        hand->setVisible(true);
        handShown_ = true;
    }
    if (!instruction_.empty()) frame.playVoice(instruction_.c_str());
}

}  // namespace salon
