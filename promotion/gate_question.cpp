#include "promotion/gate_question.h"

#include <algorithm>

#include "engine/core/random.h"

namespace {
constexpr int kLowest = 2, kHighest = 9;
constexpr int kSmallestSum = 11;
/// The wrong answers lie this close to the sum, so none stands out by its size.
constexpr int kSpread = 6;
}  // namespace

int GateQuestion::rightChoice() const {
    for (int i = 0; i < kChoices; ++i)
        if (choices[i] == sum()) return i;
    return -1;
}

std::string GateQuestion::text() const { return std::to_string(first) + " + " + std::to_string(second); }

GateQuestion drawGateQuestion() {
    using engine::randomInRange;
    GateQuestion q;
    q.first = randomInRange(kLowest, kHighest);
    q.second = randomInRange(std::max(kLowest, kSmallestSum - q.first), kHighest);
    const int sum = q.sum();
    // The other numbers near the sum, drawn without repeats; the sum takes a random place.
    std::array<int, 2 * kSpread> near{};
    int count = 0;
    for (int n = sum - kSpread; n <= sum + kSpread; ++n)
        if (n != sum) near[count++] = n;
    const int right = randomInRange(0, GateQuestion::kChoices - 1);
    for (int i = 0; i < GateQuestion::kChoices; ++i) {
        if (i == right) {
            q.choices[i] = sum;
            continue;
        }
        const int pick = randomInRange(0, count - 1);
        q.choices[i] = near[pick];
        near[pick] = near[--count];
    }
    return q;
}
