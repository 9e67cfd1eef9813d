#pragma once
// The parental gate's question: the sum of two numbers, drawn in pictures, whose answer (10 to
// 18) a grown-up types on the gate's ten-key pad as two digits. A child who cannot read numbers
// cannot, and a tapper's two random keys are right 1 time in 100. Drawn from the game's random
// numbers (engine/core/random.h), so a seeded run asks the same questions.
//
//   GateQuestion q = drawGateQuestion();   // e.g. 7 + 5
//   bool right = typed == q.answerDigits(); // "12"

#include <string>

namespace salon {

struct GateQuestion {
    /// The digits typed for an answer.
    static constexpr int kAnswerDigits = 2;
    /// The numbers added: both from 2 to 9, the sum 10 or more (two digits).
    int first = 0;
    int second = 0;

    int sum() const { return first + second; }
    /// The sum as it is typed: "12".
    std::string answerDigits() const { return std::to_string(sum()); }
    /// "7 + 5", as a grown-up reads it.
    std::string text() const;
};

/// A new question from the game's random numbers.
GateQuestion drawGateQuestion();

}  // namespace salon
