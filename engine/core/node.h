#pragma once
// The scene-graph node: a transform (position, anchor, size, scale, rotation), opacity and
// visibility that apply to its subtree, z-orders, a name and tag, and owned children.
//
//   Node* box = Node::create();
//   box->setPosition({480, 320});
//   layer->addChild(box, 2, "box");        // the layer now owns it
//   box->runAction(FadeOut::create(0.5));  // runs once the layer is in the running scene

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class PhysicsBody;
class RenderQueue;
class Scene;

class Node : public Ref {
  public:
    /// A plain node; autoreleased.
    static Node* create();
    /// Build step. Returns false when the node cannot be built.
    virtual bool init() { return true; }

    // --- Hierarchy -------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    /// Children in draw order (local z-order, then order of addition).
    const std::vector<Node*>& getChildren();
    std::size_t getChildrenCount() const { return children_.size(); }
    /// The direct child named `name`, or null.
    Node* getChildByName(std::string_view name) const;
    /// The direct child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// The descendant reached by the names of `path` separated by '/' ("text/yes"), or null.
    Node* findByPath(std::string_view path) const;
    /// The first descendant (depth first, draw order) named `name`, or null.
    Node* findDescendant(std::string_view name) const;
    /// Removes this node from its parent; with cleanup its actions, timers and listeners stop.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// The scene this node belongs to, or null when it is not under one.
    Scene* getScene() const;

    // --- Transform -------------------------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    /// Anchor in fractions of the content size: (0, 0) bottom left, (0.5, 0.5) centre.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// Uniform scale (the x scale).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    /// When true the position places the bottom-left corner instead of the anchor (layers
    /// and scenes); the anchor stays the centre of scaling and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    /// Transform from this node's space into its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (scale 0 gives an empty box).
    Rect getBoundingBox() const;

    // --- Appearance ------------------------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Own opacity 0..255; the drawn opacity is multiplied down the tree.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    /// Opacity as drawn: own opacity times every ancestor's.
    uint8_t getDisplayedOpacity() const;
    void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // --- Ordering and identity -------------------------------------------------------------
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Draw order across the whole scene: higher draws later, whatever the tree says.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    /// Draws this node and its whole subtree at global z-order `z` or higher, whatever their
    /// own (a modal overlay over everything); clearDrawFloor() ends it.
    void setDrawFloor(float z) {
        drawFloor_ = z;
        hasDrawFloor_ = true;
    }
    void clearDrawFloor() { hasDrawFloor_ = false; }
    bool hasDrawFloor() const { return hasDrawFloor_; }
    float getDrawFloor() const { return drawFloor_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    /// Unqualified class name of the dynamic type ("Sprite", "MainMenu").
    std::string className() const;
    /// Short kind of the node for reports: "node", "sprite", "layer", "scene", ...
    virtual const char* typeName() const { return "node"; }

    // --- Lifecycle -------------------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter();
    /// Called when the scene's entry transition has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when the scene's exit transition starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene.
    virtual void onExit();
    /// Stops actions, timers and event listeners of this node and its subtree.
    virtual void cleanup();
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }

    // --- Actions ---------------------------------------------------------------------------
    /// Runs `action` on this node (it starts advancing once the node is running). Returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Timers ----------------------------------------------------------------------------
    /// Calls `fn` once after `delay` seconds (while the node runs). `key` names the timer.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    /// Calls `fn` every `interval` seconds (0 = every frame).
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void unschedule(const std::string& key);
    /// Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- Physics ---------------------------------------------------------------------------
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // --- Drawing ---------------------------------------------------------------------------
    /// Walks the subtree in draw order and queues what it draws.
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    /// Queues this node's own drawing (nothing for a plain node).
    virtual void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {}

    /// Number of Node objects alive (debug aid for leak tests).
    static long liveNodeCount();

  public:
    Node();

  protected:
    ~Node() override;
    void sortChildren();

  private:
    void insertChild(Node* child, int localZ);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* parent_ = nullptr;       // not owned
    std::vector<Node*> children_;  // owned: one reference each
    bool childrenDirty_ = false;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    float globalZ_ = 0.f;
    float drawFloor_ = 0.f;
    bool hasDrawFloor_ = false;
    std::string name_;
    int tag_ = -1;

    bool running_ = false;
    bool enterFinished_ = false;
    PhysicsBody* physicsBody_ = nullptr;  // retained
};

}  // namespace engine
