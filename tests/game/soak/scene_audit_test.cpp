// The soak's scene audit finds what outlives a scene: a retained node with its picture, an
// action running on it, a listener tied to it.

#include <gtest/gtest.h>

#include "engine/assets/texture_cache.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "tests/game/support/audit/scene_audit.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class SceneAuditTest : public GameTest {
  protected:
    /// A scene built as the game's are: the cache lets go of the pictures before, then the
    /// scene's own (`picture`, if any) load.
    Scene* sceneWith(const char* picture, Sprite** sprite = nullptr) {
        TextureCache::instance().removeAllTextures();
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        if (picture) {
            Sprite* s = Sprite::create(picture);
            layer->addChild(s);
            if (sprite) *sprite = s;
        }
        return scene;
    }
};

TEST_F(SceneAuditTest, CleanChangeHasNoFaultsAndAKeptSpriteIsFound) {
    SceneAudit audit(director);
    director.runWithScene(sceneWith("misc/home.png"));
    driver.step(2);
    director.replaceScene(sceneWith("misc/next.png"), 0.5);
    driver.advance(1.0);
    EXPECT_EQ(audit.audited(), 2);
    EXPECT_EQ(audit.faults(), std::vector<std::string>{});

    // A sprite of the scene kept alive past the change.
    Sprite* sprite = nullptr;
    director.replaceScene(sceneWith("misc/camera.png", &sprite), 0.5);
    driver.advance(1.0);
    RefPtr<Sprite> kept(sprite);
    director.replaceScene(sceneWith(nullptr), 0.5);
    driver.advance(1.0);
    ASSERT_EQ(audit.audited(), 4);
    EXPECT_EQ(
        audit.faults(),
        (std::vector<std::string>{
            "Layer (after Layer): 1 node(s) alive outside the scene",
            "Layer (after Layer): 1 texture(s) alive that neither the cache nor the scene holds"}));

    // Outside any scene it is given an action and a listener, which the next change finds.
    kept->runAction(MoveBy::create(10.0, {5, 5}));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return false; };
    director.eventDispatcher().addEventListenerWithSceneGraphPriority(listener, kept.get());
    director.replaceScene(sceneWith(nullptr), 0.5);
    driver.advance(1.0);
    ASSERT_EQ(audit.audited(), 5);
    std::vector<std::string> last(audit.faults().begin() + 2, audit.faults().end());
    EXPECT_EQ(
        last,
        (std::vector<std::string>{
            "Layer (after Layer): 1 listener(s) tied to nodes outside the scene",
            "Layer (after Layer): 1 action(s) on nodes outside the scene",
            "Layer (after Layer): 1 node(s) alive outside the scene",
            "Layer (after Layer): 1 texture(s) alive that neither the cache nor the scene holds"}));
}

}  // namespace
}  // namespace game::test
