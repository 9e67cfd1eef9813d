#pragma once
// Fixture layers for the decoration grid: the activity frame over the make-up's or the
// kitchen's real scene file, holding one grid wired as the activity would wire it, and
// recording what the grid hands to its hooks and to the touch handler.

#include <memory>
#include <utility>
#include <vector>

#include "activities/decoration/decoration_grid.h"
#include "activities/frame/activity_frame.h"
#include "tests/game/support/game_test.h"

namespace game::test {

struct GridCalls {
    std::vector<int> categories;                   // categoryPressed
    std::vector<std::pair<int, int>> beforePicks;  // folder, pickedIndex
    std::vector<std::pair<int, int>> applied;      // folder, pickedIndex
    std::vector<DecorationGrid::Began> began;      // every touchBegan result
};

/// The make-up scene, its category buttons brought in (their scene animation's last frame).
class MakeUpGridLayer : public ActivityFrame {
  public:
    static engine::Scene* scene() { return plainScene<MakeUpGridLayer>(); }
    static MakeUpGridLayer* create() { return engine::createAutoreleased<MakeUpGridLayer>(); }
    MakeUpGridLayer() : ActivityFrame(Activity::MakeUp) {}
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    std::unique_ptr<DecorationGrid> grid;
    GridCalls calls;
};

/// The kitchen scene with the cake's three category buttons in reach; showSoupButtons()
/// brings the soup's three in their place.
class KitchenGridLayer : public ActivityFrame {
  public:
    static engine::Scene* scene() { return physicsScene<KitchenGridLayer>(); }
    static KitchenGridLayer* create(engine::PhysicsWorld* world) {
        return engine::createAutoreleased<KitchenGridLayer>(world);
    }
    KitchenGridLayer() : ActivityFrame(Activity::Cake) {}
    bool init(engine::PhysicsWorld* world);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void showSoupButtons();

    std::unique_ptr<DecorationGrid> grid;
    GridCalls calls;
};

}  // namespace game::test
