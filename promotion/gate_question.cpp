/*
 * Draws the gate's sum from a bounded range and formats it as text for the log and the state
 * report.
 */
#include "promotion/gate_question.h"

#include <algorithm>

#include "engine/core/random.h"

namespace salon {

namespace {
constexpr int kLowest = 2, kHighest = 9;
constexpr int kSmallestSum = 10;
}  // namespace

std::string GateQuestion::text() const {
    return std::to_string(first) + " + " + std::to_string(second);
}

GateQuestion drawGateQuestion() {
    using engine::randomInRange;
    GateQuestion q;
    q.first = randomInRange(kLowest, kHighest);
    // A first number of 3 leaves 7 to 9 here.
    q.second = randomInRange(std::max(kLowest, kSmallestSum - q.first), kHighest);
    return q;
}

}  // namespace salon
