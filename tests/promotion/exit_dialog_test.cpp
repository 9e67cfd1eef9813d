#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "promotion/exit_menu.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;

class ExitDialogTest : public GameTest {
  protected:
    /// Launches and waits until the main menu, which carries a dialog, is fully shown.
    void toMainMenu() {
        launch();
        driver.advance(4.2);
        ASSERT_EQ(sceneName(), "MainMenu");
        dialog = nullptr;
        for (Node* n : mainLayer()->getChildren())
            if (auto* d = dynamic_cast<exitMenu*>(n)) dialog = d;
        ASSERT_NE(dialog, nullptr);
    }
    /// The middle of one of the dialog's buttons in design space.
    Vec2 button(const char* name) {
        Node* b = dialog->findDescendant("text")->getChildByName(name);
        return b->convertToWorldSpace(b->getAnchorPointInPoints());
    }
    exitMenu* dialog = nullptr;
};

TEST_F(ExitDialogTest, BackShowsBackHidesAndTheGateReopensAfterOneAndAHalfSeconds) {
    toMainMenu();
    EXPECT_TRUE(flag("touchState"));
    driver.key(KeyCode::Back);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_FALSE(flag("touchState", true));
    EXPECT_TRUE(flag("exitVisible"));
    driver.advance(1.0);
    driver.key(KeyCode::Backspace);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(flag("exitVisible", true));
    driver.step(driver.framesFor(1.5) - 2);
    EXPECT_FALSE(flag("touchState", true));
    driver.step();
    EXPECT_TRUE(flag("touchState"));
}

// Back keys faster than the hide's late writes: a dialog shown again before them stays marked
// as shown ("exitVisible" true, the touch gate closed) until it is really hidden. Before, the
// hide's write 0.1 s later cleared "exitVisible" under the dialog on screen, and the host's
// banner came back over it.
TEST_F(ExitDialogTest, QuickBackKeysLeaveExitVisibleTrueExactlyWhileTheDialogIsShown) {
    toMainMenu();
    EventDispatcher& events = director.eventDispatcher();
    // Three back keys within one frame: shown, hidden, shown.
    for (int i = 0; i < 3; ++i) {
        events.dispatchKey(KeyCode::Back, true);
        events.dispatchKey(KeyCode::Back, false);
    }
    EXPECT_TRUE(dialog->isShown());
    for (int frame = 0; frame < driver.framesFor(2.0); ++frame) {
        driver.step();
        ASSERT_TRUE(flag("exitVisible")) << "frame " << frame;
        ASSERT_FALSE(flag("touchState", true)) << "frame " << frame;
    }
    // One frame (about 33 ms) apart: back, back, back, then back to hide it for good.
    driver.key(KeyCode::Back);
    driver.key(KeyCode::Back);
    EXPECT_TRUE(dialog->isShown());
    driver.advance(2.0);
    EXPECT_TRUE(flag("exitVisible"));
    EXPECT_FALSE(flag("touchState", true));
    driver.key(KeyCode::Back);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(flag("exitVisible", true));
    driver.advance(1.6);
    EXPECT_TRUE(flag("touchState"));
    EXPECT_FALSE(flag("exitVisible", true));
}

TEST_F(ExitDialogTest, NoHidesLikeTheBackKeyAndClearsExitVisibleAfterATenth) {
    toMainMenu();
    driver.key(KeyCode::Back);
    driver.advance(1.0);  // "exitIn" has brought the buttons on screen
    driver.touchDown(button("no"));
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(flag("exitVisible")) << "only the back key clears it at once";
    driver.touchUp(button("no"));
    driver.advance(0.1);
    EXPECT_FALSE(flag("exitVisible", true));
    driver.advance(1.5);
    EXPECT_TRUE(flag("touchState"));
    EXPECT_FALSE(director.hasEnded());
}

TEST_F(ExitDialogTest, YesEndsTheAppWithExitVisibleFalse) {
    toMainMenu();
    driver.key(KeyCode::Back);
    driver.advance(1.0);
    ASSERT_TRUE(flag("exitVisible"));
    driver.tap(button("yes"));
    EXPECT_TRUE(director.hasEnded());
    EXPECT_FALSE(flag("exitVisible", true));
    EXPECT_EQ(director.getRunningScene(), nullptr) << "the scenes are torn down";
}

TEST_F(ExitDialogTest, TheBackKeyListenerGoesWithItsDialog) {
    toMainMenu();
    std::size_t before = director.eventDispatcher().listenerCount(EventListener::Kind::Keyboard);
    {
        RefPtr<exitMenu> extra(exitMenu::createExitMenu(nullptr, mainLayer()));
        EXPECT_EQ(director.eventDispatcher().listenerCount(EventListener::Kind::Keyboard),
                  before + 1);
    }
    driver.step();  // the autoreleased dialog dies here
    EXPECT_EQ(director.eventDispatcher().listenerCount(EventListener::Kind::Keyboard), before);
    // A scene replaced without clearing the listeners first leaves no back-key handler behind.
    director.replaceScene(Scene::create());
    driver.advance(1.0);
    EXPECT_EQ(director.eventDispatcher().listenerCount(EventListener::Kind::Keyboard), 0u);
    driver.key(KeyCode::Back);  // reaches nothing, and nothing dangles (the sanitizer build checks)
}

TEST_F(ExitDialogTest, OtherKeysDoNothingAndEveryHostOpensTheGate) {
    toMainMenu();
    for (KeyCode k : {KeyCode::Enter, KeyCode::Space, KeyCode::Other}) driver.key(k);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(flag("exitVisible", true));
    Services::settings().setBool("touchState", false);
    exitMenu* another = exitMenu::createExitMenu(nullptr, mainLayer());
    ASSERT_NE(another, nullptr);
    EXPECT_TRUE(flag("touchState"));
}

}  // namespace
}  // namespace game::test
