#pragma once
// The parental gate's question: the sum of two numbers a grown-up adds at once and a child
// who cannot yet read numbers cannot, with six answers to choose from. Drawn from the game's
// random numbers (engine/core/random.h), so a seeded run asks the same questions.
//
//   GateQuestion q = drawGateQuestion();   // e.g. 7 + 5, answers {9, 12, 14, 10, 16, 11}
//   bool right = q.choices[tapped] == q.sum();

#include <array>
#include <string>

struct GateQuestion {
    static constexpr int kChoices = 6;
    /// The numbers added: both from 2 to 9, the sum 11 or more (two digits).
    int first = 0;
    int second = 0;
    /// The answers in the order shown; exactly one is the sum, all differ, all from 5 to 24.
    std::array<int, kChoices> choices{};

    int sum() const { return first + second; }
    /// Where the right answer is among the choices.
    int rightChoice() const;
    /// "7 + 5", as a grown-up reads it.
    std::string text() const;
};

/// A new question from the game's random numbers.
GateQuestion drawGateQuestion();
