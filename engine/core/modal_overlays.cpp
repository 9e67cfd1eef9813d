/*
 * Maintains an ordered stack of overlay nodes, and a separate list of panels that only count as
 * covering the screen. Pushing or removing an overlay renumbers the draw floors of the whole
 * stack, while queries about the top look for the highest entry whose node is running. Nodes are
 * held as plain pointers, so they must be removed before they die; key listeners are held by
 * reference.
 */
#include "engine/core/modal_overlays.h"

#include <algorithm>

#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {

void ModalOverlays::push(Node* overlay, EventListener* keys) {
    if (!overlay) {
        logError("ModalOverlays: a null overlay cannot be pushed");
        return;
    }
    // Removing first keeps one entry per node and lets a repeated push replace its key listener.
    // It also drops any covering mark.
    remove(overlay);
    entries_.push_back({overlay, RefPtr<EventListener>(keys)});
    restack();
}

void ModalOverlays::remove(Node* overlay) {
    // Done before the stack lookup, so a panel that was only marked as covering is unmarked too.
    uncover(overlay);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [overlay](const Entry& e) { return e.node == overlay; });
    if (it == entries_.end()) return;
    overlay->clearDrawFloor();
    entries_.erase(it);
    restack();
}

void ModalOverlays::clear() {
    for (Entry& e : entries_) e.node->clearDrawFloor();
    entries_.clear();
    covering_.clear();
}

void ModalOverlays::cover(Node* panel) {
    if (panel && std::find(covering_.begin(), covering_.end(), panel) == covering_.end())
        covering_.push_back(panel);
}

void ModalOverlays::uncover(Node* panel) {
    std::erase(covering_, panel);
}

bool ModalOverlays::hostCovered() const {
    if (top()) return true;
    return std::any_of(covering_.begin(), covering_.end(),
                       [](const Node* n) { return n->isRunning() && n->isVisible(); });
}

const ModalOverlays::Entry* ModalOverlays::topEntry() const {
    // Overlays that are not running keep their place but are passed over.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->node->isRunning()) return &*it;
    return nullptr;
}

Node* ModalOverlays::top() const {
    const Entry* e = topEntry();
    return e ? e->node : nullptr;
}

EventListener* ModalOverlays::topKeyListener() const {
    const Entry* e = topEntry();
    return e ? e->keys.get() : nullptr;
}

bool ModalOverlays::isWithin(const Node* node, const Node* overlay) {
    for (; node; node = node->getParent())
        if (node == overlay) return true;
    return false;
}

bool ModalOverlays::contains(const Node* overlay) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [overlay](const Entry& e) { return e.node == overlay; });
}

void ModalOverlays::restack() {
    // Numbered from the bottom without gaps: three overlays get 1000, 1001 and 1002, and removing
    // the middle one moves the last to 1001.
    float level = kDrawLevel;
    for (Entry& e : entries_) e.node->setDrawFloor(level++);
}

}  // namespace engine
