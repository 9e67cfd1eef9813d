#pragma once
// The reminder of a waiting step: while a step armed by a cue waits for the child and nothing
// has happened for kFirstReminderSeconds, the step's instruction (the voice line its script
// says in the same instant as it arms it, just before or just after) is said again with the
// hint hand at the step's tool; then again every kReminderIntervalSeconds, at most
// kMaxReminders times for the step. A touch starts the quiet time again; a reminder that falls
// due while a voice line speaks waits for it to end. The frame tells it what its cues say and
// when something happens, and ticks it once a frame; the activity answers which tool a step
// has and whether it still waits (ActivityFrame::stepTool, stepWaiting).
//
//   reminder.heard(cue.name);   // a voice cue performed
//   reminder.armed(cue);        // an arm cue performed
//   reminder.noteActivity();    // a touch
//   reminder.tick();            // every frame

#include <cstdint>
#include <string>

#include "activities/frame/activity_script.h"
#include "engine/core/geometry.h"

namespace salon {

class ActivityFrame;

class StepReminder {
  public:
    static constexpr double kFirstReminderSeconds = 10.0;
    static constexpr double kReminderIntervalSeconds = 20.0;
    static constexpr int kMaxReminders = 3;

    explicit StepReminder(ActivityFrame& frame) : frame_(frame) {}

    /// Voice line `line` was said now.
    void heard(const std::string& line);
    /// `arm` (an arm cue) armed its step now: that step is the one waiting.
    void armed(const Cue& arm);
    /// Something happened: the quiet time before the next reminder starts again.
    void noteActivity();
    /// Says the waiting step's reminder when it is due.
    void tick();
    /// Reminders said for the step waiting now (0 when none waits).
    int said() const { return waiting_ ? said_ : 0; }

  private:
    ActivityFrame& frame_;
    bool waiting_ = false;     // a step armed by a cue may be waiting for the child
    Cue waitingArm_;           // the cue that armed it
    std::string instruction_;  // the voice line said as it was armed ("" when none)
    uint64_t armFrame_ = 0;    // the frame it was armed in
    std::string lastVoice_;    // the last voice cue, and the frame it was said in
    uint64_t lastVoiceFrame_ = UINT64_MAX;
    double quietSince_ = 0.0;  // game time of the last thing that happened
    int said_ = 0;
    bool handShown_ = false;  // the hint hand stands where the last reminder put it
    engine::Vec2 handSpot_;
};

}  // namespace salon
