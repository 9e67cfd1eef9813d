/*
 * Turns cue lists into engine actions: timed cues become intervals, the rest calls back into the
 * performer once the sequence reaches them.
 */
#include "activities/frame/activity_script.h"

#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"

namespace salon {

using namespace engine;

std::vector<FiniteTimeAction*> cueActions(const Cues& cues, CuePerformer& performer, Node* runner) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(cues.size());
    for (const Cue& c : cues) {
        // The callback copies the cue because it runs later, when `cues` may be gone; `performer`
        // and `runner` are not copied and must outlive the actions.
        if (c.kind == CueKind::Wait)
            out.push_back(DelayTime::create(c.seconds));
        else if (c.kind == CueKind::MoveTo)
            out.push_back(MoveTo::create(c.seconds, c.at));  // moves the node running the sequence
        else if (c.kind == CueKind::ScaleTo)
            out.push_back(ScaleTo::create(c.seconds, c.at.x, c.at.y));
        else
            out.push_back(
                CallFunc::create([&performer, c, runner] { performer.perform(c, runner); }));
    }
    return out;
}

FiniteTimeAction* cueSequence(const Cues& cues, CuePerformer& performer, Node* runner) {
    // `runner` only reaches the callbacks; moves act on whichever node runs the sequence.
    return Sequence::create(cueActions(cues, performer, runner));
}

Cues movesAsWaits(Cues cues) {
    // Timing is kept: moveTo(67, 340, 0.2) becomes wait(0.2), so later cues start no earlier.
    for (Cue& c : cues)
        if (c.kind == CueKind::MoveTo || c.kind == CueKind::ScaleTo) c = cue::wait(c.seconds);
    return cues;
}

Cues joinCues(std::initializer_list<Cues> parts) {
    Cues out;
    // Empty parts add nothing.
    for (const Cues& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace salon
