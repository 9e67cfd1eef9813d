/*
 * Keeps the tree of nodes that makes up a scene: parents hold one reference to each child, while
 * lifecycle calls, transforms and opacity pass from a node down to its subtree. addChild links a
 * child and, under a running parent, enters it at once; detachChild exits it and unlinks it.
 * Insertions and z-order changes only mark the child list dirty, and it is sorted when
 * getChildren, onEnter or visit needs the order. Transforms are worked out from the fields on each
 * request, so no setter has a cache to refresh. Actions, timers and listeners live in the
 * Director's managers under the node's pointer.
 */
#include "engine/core/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {
std::atomic<long> g_liveNodes{0};
// Grows with each insertion under any parent and is stamped on the child, giving siblings of equal
// z-order a fixed order. It is a plain integer, so children must be added from one thread.
uint64_t g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

bool finite(float v) {
    return std::isfinite(v);
}
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() {
    ++g_liveNodes;
}

Node::~Node() {
    // Children hold a raw pointer to us; detach them first.
    for (Node* child : children_) {
        // cleanup() is not called on the children here: a child that something else still retains
        // keeps its actions and timers, and one that dies with this release clears its own in its
        // destructor.
        if (child->running_) child->onExit();
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director& director = Director::instance();
    // cleanup() makes the same three removals, but a node can die without it, for example after
    // removal with cleanup false. The update timer captures a raw pointer to the node, so an entry
    // left behind would call into a destroyed object.
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.eventDispatcher().removeEventListenersForNode(this, false);
    if (physicsBody_) {
        physicsBody_->setNode(nullptr);
        physicsBody_->release();
    }
    --g_liveNodes;
}

long Node::liveNodeCount() {
    return g_liveNodes.load();
}

// --- Hierarchy ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child passes 0 here and is reported by the overload this calls.
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logError("Node::addChild: null child (parent '%s')", name_.c_str());
        return;
    }
    // Set before the child is linked, so onEnter already sees the tag. It also stays on a child
    // that the next call refuses.
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        logError("Node::addChild: null child '%s' (parent '%s')", name.c_str(), name_.c_str());
        return;
    }
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logError("Node::addChild: null child (parent '%s')", name_.c_str());
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: '%s' already has a parent; not added to '%s'",
                 child->name_.c_str(), name_.c_str());
        return;
    }
    // The walk starts at this node, so adding a node to itself is caught too. Children with a
    // parent were refused above, so a match can only be the root of this node's own tree.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logError("Node::addChild: adding '%s' under itself would make a cycle",
                     child->name_.c_str());
            return;
        }
    }
    insertChild(child, localZOrder);
    // A child joining a running parent has to catch up with it. The finish call is sent only if
    // the parent has had its own; during a transition the parent's onEnterTransitionDidFinish
    // passes it on later.
    if (running_) {
        child->onEnter();
        if (enterFinished_) child->onEnterTransitionDidFinish();
    }
}

// Links the child without any checks or lifecycle calls; addChild must already have ruled out
// null, an existing parent and a cycle.
void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
}

// Not const because it may sort first. The reference is to the live list, so adding or removing
// children while looping over it invalidates the loop's iterators.
const std::vector<Node*>& Node::getChildren() {
    sortChildren();
    return children_;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    // Arrival numbers differ between siblings, so the order is fully determined. Children added
    // with z 1, 0, 0 come out as second, third, first.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

Node* Node::getChildByName(std::string_view name) const {
    // Nodes are unnamed by default, so an empty name would otherwise match the first unnamed
    // child.
    if (name.empty()) return nullptr;
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Tags start at -1, so asking for -1 finds the first child that was never tagged.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Follows one direct child per name. Empty parts are skipped, so "/text//yes/" finds the same node
// as "text/yes".
Node* Node::findByPath(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            current = current->getChildByName(part);
            if (!current) return nullptr;
        }
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would drop nothing and the
        // last name would be looked up again under the node just found.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // A path without any names, such as "" or "/", never leaves this node and gives null.
    return current == this ? nullptr : const_cast<Node*>(current);
}

// Tests a child, then its whole subtree, before the next sibling, so a deep match under an early
// child wins over a later direct child. Unlike getChildByName, it does not reject an empty name.
Node* Node::findDescendant(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // A node that is not a direct child is ignored, even if it lies deeper in this subtree.
    if (it == children_.end()) return;
    detachChild(child, std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    RefPtr<Node> keep(child);  // onExit handlers may drop other references
    // The exit calls run while parent_ is still set, so handlers can still reach the scene through
    // getScene().
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // With cleanup false the actions, timers and listeners stay registered under the node, for a
    // caller that means to add it again.
    if (cleanup) child->cleanup();
    // The handlers above may have changed the child list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    (void)index;
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// Climbs to the root and checks its type, so a subtree that hangs under no Scene gives null.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- Transform ---------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // A NaN or infinity stored here would spread through the transforms of the whole subtree, so
    // the old value is kept.
    if (!finite(position.x) || !finite(position.y)) {
        logError("Node '%s': position is not a finite number; kept", name_.c_str());
        return;
    }
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (!finite(anchor.x) || !finite(anchor.y)) {
        logError("Node '%s': anchor is not a finite number; kept", name_.c_str());
        return;
    }
    anchor_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    // The finite checks are needed beside the sign checks because NaN < 0 is false. Zero is a
    // valid size.
    if (!finite(size.width) || !finite(size.height) || size.width < 0 || size.height < 0) {
        logError("Node '%s': content size %gx%g refused", name_.c_str(), size.width, size.height);
        return;
    }
    contentSize_ = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    // Both factors are stored or neither is. Zero and negative values pass; a negative one mirrors
    // the node about its anchor.
    if (!finite(scaleX) || !finite(scaleY)) {
        logError("Node '%s': scale is not a finite number; kept", name_.c_str());
        return;
    }
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}
void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    if (!finite(degrees)) {
        logError("Node '%s': rotation is not a finite number; kept", name_.c_str());
        return;
    }
    rotation_ = degrees;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // The matrix below turns counter-clockwise for positive angles, hence the minus. At rotation_
    // 90, c is 0 and s is -1, so the node's x axis points down its parent's y axis.
    float radians = -rotation_ * kDegToRad;  // clockwise positive
    float c = std::cos(radians), s = std::sin(radians);
    // p' = position (+ anchor when ignoring it) + R * S * (p - anchor)
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands exactly on origin. With size 100x50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2, the anchor is (50, 25) and tx, ty are 100, 50. Ignoring the
    // anchor moves origin to (250, 125) and gives 150, 75.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through this node's transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    Rect local(0, 0, contentSize_.width, contentSize_.height);
    return getNodeToParentTransform().applyToRect(local);
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // Integer division rounds down at every level: 128 under 128 gives 16384 / 255 = 64. visit()
    // multiplies from the top down instead, so on deep trees the two can differ slightly.
    for (const Node* p = parent_; p; p = p->parent_) value = value * p->opacity_ / 255;
    return uint8_t(value);
}

void Node::setLocalZOrder(int z) {
    if (localZ_ == z) return;
    localZ_ = z;
    // arrival_ is left alone, so among siblings of the new z-order the node is placed by when it
    // was added, not by when its z changed.
    if (parent_) parent_->childrenDirty_ = true;
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails the mangled name is used. Otherwise "engine::Node" is cut after its last
    // "::" to "Node".
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their handlers is entered by
    // addChild itself. An override must call this version, or the node never counts as running.
    running_ = true;
    enterFinished_ = false;
    sortChildren();
    // Handlers may add or remove siblings, so the loop runs over a retained copy. The checks skip
    // children that have left this node or have already entered.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
    if (physicsBody_) {
        if (Scene* scene = getScene()) scene->attachPhysicsBody(physicsBody_);
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the loop: a child added by a handler is not in the copy and gets its finish call
    // from addChild instead.
    enterFinished_ = true;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child that a handler adds during the exit is linked but not entered.
    running_ = false;
    enterFinished_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    // The body leaves the world but stays retained by the node, so a later onEnter can attach it
    // again.
    if (physicsBody_ && physicsBody_->world()) physicsBody_->world()->removeBody(physicsBody_);
}

void Node::cleanup() {
    Director& director = Director::instance();
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
    director.eventDispatcher().removeEventListenersForNode(this, false);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) child->cleanup();
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("Node '%s': runAction with a null action ignored", name_.c_str());
        return nullptr;
    }
    Director::instance().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    // Only the action is passed; nothing here checks that it runs on this node.
    Director::instance().actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return Director::instance().actionManager().numberOfActions(this);
}

// --- Timers ------------------------------------------------------------------------------------

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Interval 0 and repeat count 0 leave the delay as the only timing, where schedule() passes
    // kRepeatForever and no delay.
    Director::instance().scheduler().schedule(std::move(fn), this, 0.f, 0, delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::instance().scheduler().schedule(std::move(fn), this, interval,
                                              Scheduler::kRepeatForever, 0.f, key);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(key, this);
}

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so an override is reached. It holds the node by raw
    // pointer, which is why the timer must be gone before the node is.
    Director::instance().scheduler().scheduleUpdate(this, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

// --- Physics -----------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body) {
    // Without this return, setting the same body again would release it before retaining it, and
    // could destroy it if the node held the last reference.
    if (physicsBody_ == body) return;
    if (physicsBody_) {
        if (physicsBody_->world()) physicsBody_->world()->removeBody(physicsBody_);
        physicsBody_->setNode(nullptr);
        physicsBody_->release();
    }
    physicsBody_ = body;
    if (body) {
        body->retain();
        body->setNode(this);
        // On a node that is not running the body is only stored; onEnter attaches it later.
        if (running_) {
            if (Scene* scene = getScene()) scene->attachPhysicsBody(body);
        }
    }
}

// --- Drawing -----------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Hides the whole subtree, and returns before the queue's draw floor is touched.
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    uint8_t opacity = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    sortChildren();
    const float outerFloor = queue.drawFloor();
    // A nested floor can raise the outer one but not lower it: under an outer floor of 10, an own
    // floor of 5 leaves 10 and one of 20 gives 20.
    if (hasDrawFloor_) queue.setDrawFloor(std::max(outerFloor, drawFloor_));
    std::size_t i = 0;
    // Children with negative z are visited before this node draws, so they lie behind it. This
    // relies on the sort above, and the second loop goes on from the same index.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(queue, toWorld, opacity);
    // Each node draws at its own global z-order (children do not inherit it), raised to the
    // floor of a subtree drawn over everything.
    queue.setCurrentGlobalZ(std::max(globalZ_, queue.drawFloor()));
    draw(queue, toWorld, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, toWorld, opacity);
    // Puts the floor back so that siblings visited next are not raised by this subtree.
    queue.setDrawFloor(outerFloor);
}

}  // namespace engine
