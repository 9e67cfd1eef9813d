/*
 * Plays a seeded stream of random taps against the parental gate and sorts out what each one led
 * to. run() brings a gate up, works out its card afresh each round, sends one finger or several at
 * it and lets game time pass until the stretch is over. A tap's outcome is judged from outside, by
 * comparing the gate's state before it with whether a gate and a new link are there after it.
 * Links are therefore collected before the outcome is judged.
 */
#include "tests/game/monkey/support/gate_tapper.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/random.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "promotion/parental_gate.h"
#include "promotion/promotion.h"
#include "tests/game/monkey/support/splitmix.h"
#include "tests/game/support/ways_out.h"

namespace game::test {

using namespace engine;

namespace {
double overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    // Both sides must be positive: for boxes apart in x and in y, two negative sides would
    // multiply to a positive area.
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? double(w) * double(h) : 0.0;
}

/// The gate's card: its panel and the cancel button over the panel's corner.
Rect cardOf(const ParentalGate& gate) {
    const Node* panel = gate.getChildByName("panel");
    Rect card = panel ? panel->getBoundingBox() : Rect(0, 0, 960, 640);
    const Rect cancel = gate.state().cancel;
    const float x0 = std::min(card.minX(), cancel.minX()),
                y0 = std::min(card.minY(), cancel.minY());
    const float x1 = std::max(card.maxX(), cancel.maxX()),
                y1 = std::max(card.maxY(), cancel.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

GateTapper::GateTapper(GameTest& game, GateTapperOptions options)
    : game_(game), options_(options), state_(options.seed * 0x9e3779b97f4a7c15ull + 7) {}

std::uint64_t GateTapper::next() {
    return splitmix64(state_);
}

int GateTapper::below(int n) {
    // A range of one or less gives 0 without drawing a number, so it leaves the stream where it
    // was.
    return n <= 1 ? 0 : int(next() % std::uint64_t(n));
}

Vec2 GateTapper::pointIn(const Rect& box) {
    // Whole steps from the lower edges: a box 100 wide gives offsets 0 to 99, never its far edge.
    return {box.minX() + float(below(int(box.size.width))),
            box.minY() + float(below(int(box.size.height)))};
}

void GateTapper::countLinks() {
    result_.linksOpened += int(game_.services->links().takeOpened().size());
}

bool GateTapper::openGate() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        waysOut()[options_.way].take(game_);
        countLinks();
        if (ParentalGate* gate = ParentalGate::current()) {
            // The conditional picks which counter to raise, so an opening counts as a padlock or
            // as a question, not both.
            ++(gate->state().locked ? result_.locked : result_.asked);
            return true;
        }
        game_.driver.advance(0.6);  // the rate-us dialog is on its way out; it comes again
    }
    return false;
}

void GateTapper::measure(const Rect& card) {
    // The areas are taken once, from the first gate that has keys to measure. The first key stands
    // for all of them.
    if (result_.cardArea > 0) return;
    const LinkGateState s = ParentalGate::current()->state();
    if (s.choices.empty()) return;
    result_.cardArea = double(card.size.width) * double(card.size.height);
    result_.keyArea = overlap(card, s.choices[0].box);
    result_.cancelArea = overlap(card, s.cancel);
}

void GateTapper::tapAtRandom(const Rect& card) {
    // Read before the tap, because the gate and its state may be gone after it.
    const LinkGateState before = ParentalGate::current()->state();
    const int opened = result_.linksOpened;
    const Vec2 p = pointIn(card);
    game_.driver.tap(p);
    ++result_.taps;
    countLinks();
    if (ParentalGate::current()) return;
    // The gate closed under this tap: the right answer (a link left), its cancel, or the
    // second digit of a wrong answer.
    if (result_.linksOpened > opened)
        ++result_.rightAnswers;
    else if (before.cancel.containsPoint(p))
        ++result_.cancels;
    else if (!before.locked)
        ++result_.wrongAnswers;
}

void GateTapper::pressHand(const Rect& card) {
    EventDispatcher& d = game_.director.eventDispatcher();
    // Two to five fingers, each with an id of its own; all are down before the first one lifts.
    const int fingers = 2 + below(4);
    std::vector<std::pair<int, Vec2>> down;
    for (int i = 0; i < fingers; ++i) {
        down.push_back({nextFinger_++, pointIn(card)});
        d.dispatchTouch(TouchPhase::Began, down.back().first, down.back().second);
    }
    game_.driver.step(1 + below(4));
    for (const auto& [id, at] : down) d.dispatchTouch(TouchPhase::Ended, id, at);
    game_.driver.step();
    ++result_.handPresses;
}

GateTapperResult GateTapper::run() {
    result_ = GateTapperResult{};
    delete Promotion::s_instance;
    Promotion::s_instance = nullptr;
    prepareWaysOut(game_);
    waysOut()[options_.way].reach(game_);
    // Seeded after the way out is reached, so random numbers drawn on the walk there don't shift
    // the questions.
    seedRandom(unsigned(options_.seed));
    countLinks();
    HeadlessDriver& drive = game_.driver;
    const double end = drive.virtualTime() + options_.seconds;
    bool lockedBefore = false;
    while (drive.virtualTime() < end) {
        if (!ParentalGate::current()) {
            drive.advance(0.1 + 0.1 * below(5));
            // Game time has already moved on here, so a way out that brings no gate can't keep the
            // loop going for ever.
            if (!openGate()) continue;
            lockedBefore = false;
        }
        ParentalGate* gate = ParentalGate::current();
        if (lockedBefore && !gate->state().locked)
            ++result_.asked;  // the lock ran out while it showed
        const Rect card = cardOf(*gate);
        measure(card);
        if (below(100) < 80)
            tapAtRandom(card);
        else
            pressHand(card);
        countLinks();
        // Sampled before the pause, so a lock that runs out during it shows up as a new question
        // in the next round.
        lockedBefore = ParentalGate::current() && ParentalGate::current()->state().locked;
        // A small child's pace: two to eight taps a second.
        drive.advance((4 + below(12)) / 30.0);
    }
    countLinks();
    return result_;
}

}  // namespace game::test
