#pragma once
// Actions made of actions: one after another, side by side, repeated.

#include <initializer_list>
#include <vector>

#include "engine/core/action.h"

namespace engine {

/// Runs its steps one after another. Time left over by a finishing step goes to the next
/// one, and instant steps that follow each other run in the same frame.
class Sequence : public ActionInterval {
  public:
    /// Null steps are logged and skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Sequence* clone() const override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<double> starts_;  // start time of each step
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its parts at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Spawn* clone() const override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Repeat* clone() const override;

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
};

/// Runs an action again and again; never done. Each round starts with the time the previous
/// one left over, so the period holds exactly over any number of rounds.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    double getDuration() const override;
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0.0;  // within the current round
};

}  // namespace engine
