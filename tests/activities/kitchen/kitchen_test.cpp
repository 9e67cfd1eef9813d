// Scenarios of the kitchen on the headless driver with the real pack: the whole play from the
// selection screen to the last popup, and the ways a child can get a utensil wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "activities/kitchen/game_play_scene_cake.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "menus/level_up.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/kitchen_play.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 30.0;

class KitchenTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    Vec2 middleOf(const std::string& path) {
        Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }

    /// Main menu, play, the selection screen, the kitchen's button; the kitchen settled.
    void enterKitchen() {
        driver.tap(middleOf("mainMenu/playBtn"));
        ASSERT_TRUE(settle("GamePlaySceneSelection", 3.0));
        driver.advance(1.0);
        driver.tap(middleOf("selection/select4"));
        ASSERT_TRUE(settle("GamePlaySceneCake", 1.0));
    }

    /// From the kitchen's entry through the cake's steps until the first cut opens.
    bool reachTheFirstCut() {
        if (!play.waitForIntro()) return false;
        struct Step {
            const char* item;
            const char* target;
            double opensNextAt;
            KitchenStep next;
        };
        const Step cake[] = {{"flour", "bowl", 5.133, KitchenStep::Sugar},
                             {"sugar", "bowl", 7.133, KitchenStep::Egg},
                             {"egg", "bowl", 4.833, KitchenStep::Jug},
                             {"jug", "bowl", 5.833, KitchenStep::Spoon},
                             {"spoon", nullptr, 8.8, KitchenStep::Bowl},
                             {"bowlShape", "oevn", 2.8, KitchenStep::Oven},
                             {"btnOven", nullptr, 10.366, KitchenStep::Cut1}};
        for (const Step& s : cake)
            if (!play.expectOpen(s.target ? play.drag(s.item, s.target) : play.tap(s.item),
                                 s.opensNextAt, s.next))
                return false;
        return true;
    }

    LevelUp* popup() const {
        for (Node* child : mainLayer()->getChildren())
            if (auto* p = dynamic_cast<LevelUp*>(child)) return p;
        return nullptr;
    }

    KitchenPlay play{*this};
};

TEST_F(KitchenTest, FullPlayFromTheSelectionEndsOnTheLevelFourPopupWithoutNext) {
    enterKitchen();
    ASSERT_TRUE(playKitchen(*this));
    LevelUp* shown = popup();
    ASSERT_NE(shown, nullptr);
    driver.advance(2.0);
    ASSERT_TRUE(shown->isReady());
    Node* next = shown->findByPath("levelUpMenu/next");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isVisible());
    // The popup is the kitchen's: its replay brings the kitchen back from its first step.
    Node* replay = shown->findByPath("levelUpMenu/replay");
    ASSERT_NE(replay, nullptr);
    driver.tap(replay->getParent()->convertToWorldSpace(replay->getPosition()));
    ASSERT_TRUE(settle("GamePlaySceneCake", 1.5));
    EXPECT_TRUE(play.waitForIntro());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(play.part("palateCake/item2")->isVisible());
}

TEST_F(KitchenTest, TheChefsTakeTurnsWavingWhileTheOtherBreathes) {
    enterKitchen();
    double entered = driver.virtualTime();
    Node* arms[2] = {play.part("char1/figure/arm"), play.part("char2/figure/arm")};
    ASSERT_TRUE(arms[0] && arms[1]);
    auto waving = [&](int chef) { return std::fabs(arms[chef]->getRotation()) > 30.f; };
    // 1 s in, the first chef's "ani1" and the second's "breathing"; 3.333 s later the other
    // way round; 2.333 s later the round begins again.
    for (double round : {0.0, 6.666}) {
        driver.advance(entered + round + 1.5 - driver.virtualTime());
        EXPECT_TRUE(waving(0)) << round;
        EXPECT_FALSE(waving(1)) << round;
        driver.advance(entered + round + 4.833 - driver.virtualTime());
        EXPECT_FALSE(waving(0)) << round;
        EXPECT_TRUE(waving(1)) << round;
    }
}

TEST_F(KitchenTest, SugarBeforeTheFlourDoesNothing) {
    enterKitchen();
    ASSERT_TRUE(play.waitForIntro());
    Node* sugar = play.part("sugar");
    Vec2 home = sugar->getPosition();
    play.forget();
    driver.touchDown(play.centre("sugar"));
    driver.touchMove(play.centre("bowl"));
    driver.touchUp(play.centre("bowl"));
    driver.advance(4.0);
    EXPECT_EQ(sugar->getPosition(), home);
    EXPECT_FALSE(play.heard("sounds/selection.mp3"));
    EXPECT_FALSE(play.heard("sounds/tool/suger.mp3"));
    EXPECT_TRUE(play.onlyOpen(KitchenStep::Flour));
}

TEST_F(KitchenTest, FlourReleasedOffTheBowlGoesHomeAndItsHintLoopsAgain) {
    enterKitchen();
    ASSERT_TRUE(play.waitForIntro());
    driver.advance(0.3);  // the flour is lifted by its hint now
    Node* flour = play.part("flour");
    const Vec2 home{749.26f, 171};
    ASSERT_GT(std::fabs(flour->getPositionY() - home.y), 0.5f);
    play.forget();
    driver.touchDown(play.centre("flour"));
    // Held: the hint stops on the pick pose at home, the hand points at the bowl.
    EXPECT_NEAR(flour->getPositionX(), home.x, 0.01f);
    EXPECT_NEAR(flour->getPositionY(), home.y, 0.01f);
    driver.advance(0.5);
    EXPECT_NEAR(flour->getPositionY(), home.y, 0.01f);
    EXPECT_TRUE(play.heard("sounds/selection.mp3"));
    Node* hand = node("hintHand");
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->getPositionX(), 504, 0.01f);
    EXPECT_NEAR(hand->getPositionY(), 251 - 2.5f, 2.6f);

    driver.touchMove({620, 420});
    driver.touchMove({640, 470});
    EXPECT_EQ(flour->getPosition(), Vec2(640, 470));
    double released = driver.virtualTime();
    driver.touchUp({640, 470});
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(flag("touchState", true));
    play.expectAt(
        released, 0.4, [&] { return flour->getPosition() == home; }, "the flour home");
    // Home, still: the hint starts 0.2 s later, and with it touches come back.
    play.expectAt(
        released, 0.6, [&] { return flag("touchState"); }, "the gate opening");
    EXPECT_NEAR(flour->getPositionY(), home.y, 0.5f);
    driver.advance(0.2);
    EXPECT_GT(flour->getPositionY(), home.y + 1.f) << "the flour's hint loops again";
    EXPECT_TRUE(play.onlyOpen(KitchenStep::Flour));

    // It can be picked again and poured.
    double poured = play.drag("flour", "bowl");
    EXPECT_TRUE(play.expectSound(poured, 3.633, "sounds/completion.mp3"));
}

TEST_F(KitchenTest, EggDraggedIntoTheTopBandGoesHomeAtOnce) {
    enterKitchen();
    ASSERT_TRUE(play.waitForIntro());
    play.expectOpen(play.drag("flour", "bowl"), 5.133, KitchenStep::Sugar);
    play.expectOpen(play.drag("sugar", "bowl"), 7.133, KitchenStep::Egg);
    Node* egg = play.part("egg");
    const Vec2 home{190.27f, 173};
    driver.touchDown(play.centre("egg"));
    driver.touchMove({300, 500});
    EXPECT_EQ(egg->getPosition(), Vec2(300, 500));
    // Into the band: the egg never goes there and, with the finger still down, heads home.
    driver.touchMove({300, 560});
    EXPECT_LT(egg->getPositionY(), 544.f);
    EXPECT_FALSE(flag("touchState", true));
    driver.touchMove({320, 600});
    driver.advance(0.4);
    EXPECT_EQ(egg->getPosition(), home);
    driver.touchMove({490, 200});  // over the bowl, the finger still down: nothing
    EXPECT_EQ(egg->getPosition(), home);
    driver.touchUp({490, 200});
    driver.advance(0.3);
    EXPECT_TRUE(flag("touchState"));
    EXPECT_TRUE(play.onlyOpen(KitchenStep::Egg));
}

TEST_F(KitchenTest, TheKnifeCutsOnlyWhileACutIsOpen) {
    enterKitchen();
    ASSERT_TRUE(reachTheFirstCut());

    // The first cut; more taps while it runs neither chop again nor hurry the second cut.
    double first = play.tap("knife");
    EXPECT_TRUE(play.heard("sounds/decoPizza/press-button.mp3"));
    for (double later : {0.5, 3.5, 5.0}) {
        driver.advance(first + later - driver.virtualTime());
        play.tap("knife");
        EXPECT_FALSE(play.heard("sounds/decoPizza/press-button.mp3")) << later;
        EXPECT_FALSE(play.heard("sounds/tool/knife.mp3")) << later;
    }
    EXPECT_TRUE(play.expectOpen(first, 6.0, KitchenStep::Cut2));
    double second = play.tap("knife");
    driver.advance(second + 7.0 - driver.virtualTime());
    // The cake's decoration has come; the knife is put away and does nothing.
    EXPECT_TRUE(play.noneOpen());
    play.forget();
    play.tapAt({680, 200});
    driver.advance(1.0);
    EXPECT_FALSE(play.heard("sounds/decoPizza/press-button.mp3"));
    EXPECT_TRUE(play.noneOpen());
}

// The knife's loop plays for the 3 s of a cut and stops; the next cut starts one loop of its
// own, not a second on top of the first.
TEST_F(KitchenTest, TheKnifesLoopStopsAfterEachCutAndTheNextCutPlaysOnlyOne) {
    const std::string knife = "sounds/tool/knife.mp3";
    enterKitchen();
    ASSERT_TRUE(reachTheFirstCut());
    for (KitchenStep next : {KitchenStep::Cut2, KitchenStep::Count}) {
        double cut = play.tap("knife");
        EXPECT_EQ(loops.running(knife), 1) << "the cut starts the knife's loop";
        driver.advance(cut + 2.9 - driver.virtualTime());
        EXPECT_EQ(loops.running(knife), 1) << "the knife chops through the cut";
        driver.advance(cut + 3.0 + kFrame - driver.virtualTime());
        EXPECT_EQ(loops.running(knife), 0) << "the knife's loop goes on after the cut";
        if (next == KitchenStep::Cut2)
            ASSERT_TRUE(play.expectOpen(cut, 6.0, next));
        else
            driver.advance(cut + 7.0 - driver.virtualTime());
    }
    EXPECT_EQ(loops.running(), 0);
}

TEST_F(KitchenTest, ACakeTickNeedsEachOfTheThreeCakeCategories) {
    enterKitchen();
    ASSERT_TRUE(play.waitForIntro());
    ASSERT_TRUE(play.cookTheCake());
    GamePlaySceneCake* kitchen = play.kitchen();
    // Three pictures of the cake's second category: the newest one shows, no tick.
    for (int column : {0, 1, 2}) ASSERT_TRUE(play.decorate(1, 0, column));
    EXPECT_FALSE(play.part("tickBtn1")->isVisible());
    EXPECT_FALSE(kitchen->isTickReady(KitchenDish::Cake));
    EXPECT_EQ(static_cast<Sprite*>(play.part("palateCake/item2"))->getPicturePath(),
              "deco/item_1/3.png");
    // The tick does nothing before it is shown, even where it lies.
    play.tapAt(play.centre("tickBtn1"));
    driver.advance(3.0);
    EXPECT_TRUE(play.noneOpen());
    ASSERT_TRUE(play.decorate(0, 1, 2));
    EXPECT_FALSE(play.part("tickBtn1")->isVisible());
    ASSERT_TRUE(play.decorate(2, 0, 0));
    EXPECT_TRUE(play.part("tickBtn1")->isVisible());
    EXPECT_TRUE(kitchen->isTickReady(KitchenDish::Cake));
    EXPECT_FALSE(kitchen->isTickReady(KitchenDish::Soup));
    EXPECT_TRUE(play.pressTick(1));
}

TEST_F(KitchenTest, APreviewLetGoOffTheDishGoesBackAndDecoratesNothing) {
    enterKitchen();
    ASSERT_TRUE(play.waitForIntro());
    ASSERT_TRUE(play.cookTheCake());
    driver.advance(0.3);
    play.tap("btn3");
    Node* preview = play.part("selecItem");
    Node* topping = play.part("palateCake/item3");
    driver.touchDown(node("kitchen/grid")->convertToWorldSpace({76, 199}));  // the middle slot
    ASSERT_TRUE(preview->isVisible());
    driver.touchMove({150, 450});
    double released = driver.virtualTime();
    driver.touchUp({150, 450});
    EXPECT_FALSE(flag("touchState", true));
    play.expectAt(
        released, 0.25, [&] { return !preview->isVisible(); }, "the preview put away");
    EXPECT_EQ(preview->getPosition(), Vec2(150, 300));
    EXPECT_TRUE(flag("touchState"));
    EXPECT_FALSE(topping->isVisible());
    EXPECT_FALSE(play.part("tickBtn1")->isVisible());
}

TEST_F(KitchenTest, UnderThePopupNeitherTheTopRowNorTheDecorationsAnswer) {
    enterKitchen();
    ASSERT_TRUE(playKitchen(*this));
    driver.advance(2.0);
    for (Vec2 p : {Vec2{910, 40}, Vec2{910, 136}, Vec2{910, 328}}) driver.tap(p);
    driver.advance(1.0);
    EXPECT_EQ(sceneName(), "GamePlaySceneCake");
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "GalleryImageName.png"));
    // The popup lets touches through, but the soup's buttons left the screen with "soupDOne"
    // (the cake's long before): where they stood, nothing opens.
    for (float y : {420.f, 310.f, 200.f}) driver.tap({790, y});
    EXPECT_FALSE(play.part("grid")->isVisible());
    EXPECT_EQ(popup()->getLocalZOrder(), 31);
}

}  // namespace
}  // namespace game::test
