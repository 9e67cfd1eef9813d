#pragma once
// Holds the running actions of every node and steps them once per frame. A node's actions
// advance only while the node is part of the running scene; actions added during a frame start
// advancing in the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    /// Starts `action` on `target` (both non-null; a null one is logged and ignored).
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfActions(const Node* target) const;
    /// Actions held for all targets.
    std::size_t totalActions() const;

    /// Advances every action of every running target by `dt` seconds.
    void update(double dt);
    /// Steps of actions taken since the start (a measure for benchmarks).
    uint64_t stepsTaken() const { return steps_; }
    /// Calls `visit` with each action the next update steps (its target is running), in
    /// stepping order; for reports and benchmarks.
    void forEachRunningAction(const std::function<void(const Action&)>& visit) const;

  private:
    struct Entry {
        RefPtr<Action> action;
        uint64_t addedInUpdate = 0;  // the update during which it was added (0: outside)
        bool removed = false;
    };
    struct TargetEntry {
        Node* target = nullptr;  // not owned; a node removes its actions when it dies
        std::vector<Entry> actions;
    };
    TargetEntry* find(const Node* target);
    const TargetEntry* find(const Node* target) const;
    void compact();

    std::vector<TargetEntry> targets_;  // in order of first action
    std::unordered_map<const Node*, std::size_t> index_;
    uint64_t updateCounter_ = 0;
    bool updating_ = false;
    uint64_t steps_ = 0;
};

}  // namespace engine
