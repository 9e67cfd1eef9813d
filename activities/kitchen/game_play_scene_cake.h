#pragma once
// Activity 4, the kitchen: two little chefs bake a cake (flour, sugar, egg and milk into the
// bowl, stirring, the oven), cut fruit, decorate the cake, cook a soup (water, three salts, the
// stove) and decorate the soup; the level-complete popup of level 4 follows.
//
// Every utensil works by one mechanism over the tables of kitchen_utensils.h: an item reacts
// only while the ready flag of its step is set; a draggable item follows the finger and takes
// effect when its box touches its target's, or goes back to its shelf when released elsewhere
// or dragged into the top band; a tap item starts its step at once. What follows each step is
// a script of cues (kitchen_steps.h) played by the frame as one action sequence on the layer,
// whose last cue arms the next step.
//
// Twice the cooking stops for a decoration over the decoration grid (kitchen_decorations.h):
// the cake after the second cut, the soup after the stove. When each of a dish's three
// categories has had a picture its tick shows; the cake's tick opens the third cut, the
// soup's ends the activity with the level-complete popup.

#include <array>
#include <memory>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/kitchen/kitchen_decorations.h"
#include "activities/kitchen/kitchen_steps.h"

namespace salon {

class DecorationGrid;
struct DraggableUtensil;
struct TapUtensil;

class GamePlaySceneCake : public ActivityFrame {
  public:
    /// A scene with a physics world holding one GamePlaySceneCake built with that world.
    static engine::Scene* scene() { return physicsScene<GamePlaySceneCake>(); }
    /// The layer, built in a scene with `world`; autoreleased, null when the build fails.
    static GamePlaySceneCake* create(engine::PhysicsWorld* world) {
        return engine::createAutoreleased<GamePlaySceneCake>(world);
    }

    GamePlaySceneCake();
    ~GamePlaySceneCake() override;

    using ActivityFrame::init;
    /// The frame, then the kitchen's scene content in its start states.
    bool init(engine::PhysicsWorld* world);
    /// The frame's, then the chefs' idle loop and the intro.
    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// True while `step` is the open one (its item reacts).
    bool isReady(KitchenStep step) const { return readyFlags[std::size_t(step)]; }
    /// True while the tick of `dish` is shown and may be pressed.
    bool isTickReady(KitchenDish dish) const {
        return dish == KitchenDish::Cake ? cakeTickReady : soupTickReady;
    }

  private:
    void buildKitchen();
    void startIdleLoop();
    /// The kitchen's timeline or a chef's (KitchenTimeline).
    std::vector<engine::Timeline*> cueTimelines(CueTarget on) override;
    /// Step `cue.on` becomes ready (its voice line is the next cue of the script).
    void armCue(const Cue& cue) override;
    /// The reminder's questions about the step `arm` armed (activity_frame.h).
    engine::Node* stepTool(const Cue& arm) override;
    bool stepWaiting(const Cue& arm) override;

    bool pickUtensil(std::size_t row, const engine::Vec2& point);
    void dragUtensil(std::size_t row, const engine::Vec2& point);
    void returnToShelf(std::size_t row);
    bool tapUtensil(const TapUtensil& item, const engine::Vec2& point);

    /// An item of `folder` reaches its dish: its category is done, and a dish whose three
    /// categories are done shows its tick.
    void applyDecoration(int folder);
    bool pressTick(KitchenDish dish, const engine::Vec2& world);

    engine::Node* characters[2] = {nullptr, nullptr};  // children of sceneRoot
    engine::Timeline* characterTimelines[2] = {nullptr, nullptr};
    std::vector<engine::Node*> draggableNodes;  // by row of draggableUtensils()
    std::vector<engine::Node*> draggableTargets;
    std::vector<engine::Node*> tapNodes;  // by row of tapUtensils()
    std::array<bool, kKitchenStepCount> readyFlags{};
    std::vector<bool> draggingFlags;  // by row of draggableUtensils()

    std::unique_ptr<DecorationGrid> grid;
    DecorationProgress decorations;  // categoryPending
    bool cakeTickReady = false;
    bool soupTickReady = false;
    engine::Node* tickButtons[2] = {nullptr, nullptr};  // "tickBtn1" (cake), "tickBtn2" (soup)
};

}  // namespace salon
