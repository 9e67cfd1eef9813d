#pragma once
// Modal overlays: the stack of nodes shown over a scene that, while one of them is on top,
// decide who hears the input and what is drawn above everything else. The event dispatcher
// owns the one stack (EventDispatcher::modals()).
//
// The top overlay is the last one pushed whose node is in the running scene.
// - Touches: a touch that goes down while an overlay is on top reaches, in every one of its
//   phases, only the listeners tied to the overlay's node or to nodes below it; the scene
//   beneath and the fixed-priority listeners never hear of it, even if the overlay goes away
//   while the finger is still down. A touch that was already down when the overlay came keeps
//   going to the listeners that claimed it.
// - Keys: an overlay pushed with a key listener of its own gets every key alone while it is on
//   top (a gate whose back key closes it); one pushed without lets keys reach their listeners
//   as usual, so the back key can still open the exit dialog over it.
// - Drawing: each overlay and everything below it draws at global z-order kDrawLevel plus its
//   place on the stack or higher, so the last one pushed lies over the other overlays and the
//   scene.
// An overlay leaves the stack when it is removed, or when its node is cleaned up or dies.
// Beside the stack, a panel that lets touches through to the scene (a popup, a panel) can be
// marked as covering the screen (cover()): input and drawing go on as before, but the host's
// own drawing (its ads) stays off the screen and answers nothing while it shows
// (hostCovered()), as for the overlays on the stack.
//
//   auto& modals = Director::instance().eventDispatcher().modals();
//   modals.push(dialog, backKeyListener);  // shown: it alone answers
//   modals.remove(dialog);                 // hidden: the scene answers again

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class EventListener;
class Node;

class ModalOverlays {
  public:
    /// Global z-order of the lowest overlay's drawing; each one above adds 1.
    static constexpr float kDrawLevel = 1000.f;

    /// Puts `overlay` on top (moving it there if it was already on the stack). `keys`, when
    /// given, is the listener that alone gets the keys while the overlay is on top.
    void push(Node* overlay, EventListener* keys = nullptr);
    /// Takes `overlay` off the stack; nothing happens when it is not on it.
    void remove(Node* overlay);
    /// Takes every overlay off the stack.
    void clear();
    /// The top overlay: the last pushed whose node is running; null when there is none.
    Node* top() const;
    /// The key listener of the top overlay, or null (keys go to their listeners as usual).
    EventListener* topKeyListener() const;
    /// True when `node` is `overlay` or lies below it in the tree.
    static bool isWithin(const Node* node, const Node* overlay);
    bool contains(const Node* overlay) const;
    std::size_t size() const { return entries_.size(); }

    /// Marks `panel` as covering the screen for the host while it runs and is visible.
    void cover(Node* panel);
    /// Takes the mark away (remove() and the node's clean-up do too).
    void uncover(Node* panel);
    /// True while an overlay is on top or a covering panel runs and is visible.
    bool hostCovered() const;

  private:
    struct Entry {
        Node* node;  // not owned: a node takes itself off the stack when cleaned up or dying
        RefPtr<EventListener> keys;
    };
    const Entry* topEntry() const;
    /// Gives each overlay its drawing level from its place on the stack.
    void restack();

    std::vector<Entry> entries_;   // bottom first
    std::vector<Node*> covering_;  // not owned, as the entries' nodes
};

}  // namespace engine
