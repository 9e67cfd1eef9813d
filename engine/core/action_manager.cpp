/*
 * Keeps a list of actions per node and steps them by a time delta, with an index from node to list
 * position for quick lookup. Removal marks an entry and stops its action; compact() later erases
 * marked entries, drops nodes left without actions and rebuilds the index. During update() that
 * erasing waits until stepping ends, so positions stay valid while actions add or remove others.
 * Lookups and counts skip marked entries.
 */
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::TargetEntry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &targets_[it->second];
}

const ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &targets_[it->second];
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        logError("ActionManager::addAction: null %s ignored", action ? "target" : "action");
        return;
    }
    TargetEntry* entry = find(target);
    if (!entry) {
        // The size before the push is the position the new entry gets: with two targets held, the
        // third is indexed as 2.
        index_[target] = targets_.size();
        targets_.push_back(TargetEntry{target, {}});
        entry = &targets_.back();
    }
    // update() raises the counter before stepping, so it is at least 1 there and a stamp of 0
    // never matches. An action added during update 7 is stamped 7, skipped for the rest of that
    // update and first stepped in update 8.
    entry->actions.push_back(Entry{RefPtr<Action>(action), updating_ ? updateCounter_ : 0, false});
    action->startWithTarget(target);
}

// Searches every target, since the caller names none, and ends at the first live entry holding
// this action. An unknown or already removed action changes nothing.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (TargetEntry& t : targets_) {
        for (Entry& e : t.actions) {
            if (e.action.get() == action && !e.removed) {
                e.removed = true;
                action->stop();
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetEntry* t = find(target);
    if (!t) return;
    for (Entry& e : t->actions) {
        if (!e.removed && e.action->getTag() == tag) {
            e.removed = true;
            e.action->stop();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetEntry* t = find(target);
    if (!t) return;
    // Collect first: stopping an action can run code that adds or removes actions.
    std::vector<RefPtr<Action>> stopped;
    for (Entry& e : t->actions) {
        if (!e.removed) {
            e.removed = true;
            // The extra reference keeps the action alive until its stop() returns, even if a
            // nested removal compacts the list first.
            stopped.push_back(e.action);
        }
    }
    for (auto& a : stopped) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> stopped;
    for (TargetEntry& t : targets_)
        for (Entry& e : t.actions)
            if (!e.removed) {
                e.removed = true;
                stopped.push_back(e.action);
            }
    for (auto& a : stopped) a->stop();
    if (!updating_) compact();
}

// Returns the earliest added live match, or null. The pointer carries no reference, so a caller
// that keeps it must hold its own.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* t = find(target);
    if (!t) return nullptr;
    for (const Entry& e : t->actions)
        if (!e.removed && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfActions(const Node* target) const {
    const TargetEntry* t = find(target);
    if (!t) return 0;
    return std::size_t(std::count_if(t->actions.begin(), t->actions.end(),
                                     [](const Entry& e) { return !e.removed; }));
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (const TargetEntry& t : targets_)
        for (const Entry& e : t.actions) n += e.removed ? 0 : 1;
    return n;
}

void ActionManager::update(double dt) {
    ++updateCounter_;
    updating_ = true;
    // Targets and actions added while stepping are not stepped in this update; index-based
    // loops keep working when the vectors grow.
    std::size_t targetCount = targets_.size();
    for (std::size_t ti = 0; ti < targetCount; ++ti) {
        Node* target = targets_[ti].target;
        if (!target || !target->isRunning()) continue;
        RefPtr<Node> keepTarget(target);  // an action may remove the target from its parent
        for (std::size_t ai = 0; ai < targets_[ti].actions.size(); ++ai) {
            Entry& e = targets_[ti].actions[ai];
            if (e.removed || e.addedInUpdate == updateCounter_) continue;
            // Holds the action through its step and stop, whatever happens to the entry.
            RefPtr<Action> action = e.action;
            ++steps_;
            action->step(dt);
            // `e` may dangle now: stepping can add actions and grow the vector.
            Entry& after = targets_[ti].actions[ai];
            // An action removed during its own step was already stopped by that removal; checking
            // the mark avoids a second stop().
            if (!after.removed && action->isDone()) {
                after.removed = true;
                action->stop();
            }
            // A step may take the node out of the running scene; its remaining actions then wait
            // until it runs again.
            if (!target->isRunning()) break;
        }
    }
    updating_ = false;
    compact();
}

// `visit` must not add or remove actions, as either can invalidate the iterators in use here.
void ActionManager::forEachRunningAction(const std::function<void(const Action&)>& visit) const {
    for (const TargetEntry& t : targets_) {
        if (!t.target || !t.target->isRunning()) continue;
        for (const Entry& e : t.actions)
            if (!e.removed) visit(*e.action);
    }
}

void ActionManager::compact() {
    bool changed = false;
    for (TargetEntry& t : targets_) {
        auto end = std::remove_if(t.actions.begin(), t.actions.end(),
                                  [](const Entry& e) { return e.removed; });
        if (end != t.actions.end()) {
            t.actions.erase(end, t.actions.end());
            changed = true;
        }
    }
    // With nothing erased and no empty target, the positions in the index still hold, so the
    // rebuild is skipped.
    if (!changed && std::none_of(targets_.begin(), targets_.end(),
                                 [](const TargetEntry& t) { return t.actions.empty(); }))
        return;
    // Drop targets with no actions left and rebuild the index.
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const TargetEntry& t) { return t.actions.empty(); }),
                   targets_.end());
    // Dropping a target shifts those behind it: without B, the list A, B, C has C at 1 instead of
    // 2.
    index_.clear();
    for (std::size_t i = 0; i < targets_.size(); ++i) index_[targets_[i].target] = i;
}

}  // namespace engine
