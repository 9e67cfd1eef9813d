// The exit dialog over every overlay a child can have open when the back key comes: it is
// drawn over it, seen where its buttons are, and while it shows only its own buttons answer.
// One table of overlays, each tried with the back key and then a tap on the spot of "yes", of
// "no" and of a button of the overlay or the screen beneath: the app ends only on a "yes" that
// is seen, and "no" never presses anything beneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "activities/frame/activity_frame.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/services/services.h"
#include "menus/game_play_scene_selection.h"
#include "menus/main_menu.h"
#include "promotion/exit_menu.h"
#include "promotion/parental_gate.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/makeup_play.h"
#include "tests/game/support/seen_at.h"

namespace game::test {
namespace {

using namespace engine;

class OverlaysTest : public GameTest {
  public:
    /// Launches to the main menu and waits until its intro has armed every button.
    void toArmedMainMenu() {
        launchToMainMenu();
        driver.advance(3.5);
    }
    /// Enters `make`'s scene (as the game's screens leave theirs) and waits for its fade.
    void enter(Scene* (*make)()) {
        leaveFor(make);
        driver.step();
        for (int i = driver.framesFor(0.6); i > 0 && director.isInTransition(); --i) driver.step();
        ASSERT_FALSE(director.isInTransition());
    }
    /// The running scene's exit dialog.
    exitMenu* dialog() const {
        for (Node* n : mainLayer()->getChildren())
            if (auto* d = dynamic_cast<exitMenu*>(n)) return d;
        return nullptr;
    }
    /// The middle of one of the dialog's buttons in design space.
    Vec2 dialogButton(const char* name) const {
        Node* b = dialog()->findDescendant("text")->getChildByName(name);
        return b->convertToWorldSpace(b->getAnchorPointInPoints());
    }
    /// True when anything beneath the dialog answered since the last call: the click that
    /// the screens' buttons play, a link opened or asked for (the parental gate came), or a
    /// scene change began.
    bool somethingReacted(const std::string& scene) {
        const std::vector<std::string> sounds = soundsStarted();
        bool sound =
            std::find(sounds.begin(), sounds.end(), "sounds/selection.mp3") != sounds.end();
        bool link = !services->links().takeOpened().empty() || ParentalGate::current() != nullptr;
        return sound || link || sceneName() != scene || director.isInTransition();
    }
    /// The make-up's decoration grid (null in another scene).
    DecorationGrid* makeUpGrid() const {
        auto* makeUp = dynamic_cast<GamePlaySceneMakeUp*>(mainLayer());
        return makeUp ? makeUp->grid() : nullptr;
    }
    bool interstitialShown() {
        for (const HostCall& c : services->host().takeCalls())
            if (c.name == "showAd" && c.arguments == std::vector<HostValue>{2}) return true;
        return false;
    }
};

struct OverlayRow {
    const char* name;
    /// Reaches the screen with the overlay open; returns the scene name it runs in.
    std::function<std::string(OverlaysTest&)> open;
    /// Time from the back key to the taps (the dialog's buttons have come in by then).
    double afterBack;
    /// Where a button of the overlay (or of the screen beneath) lies that a tap would press.
    std::function<Vec2(OverlaysTest&)> beneath;
    /// Whether that button has been pressed.
    std::function<bool(OverlaysTest&)> pressed;
};

void PrintTo(const OverlayRow& row, std::ostream* out) {
    *out << row.name;
}

/// A button that stays where it is.
std::function<Vec2(OverlaysTest&)> spot(Vec2 at) {
    return [at](OverlaysTest&) { return at; };
}

/// The middle of the first thumbnail of the row the make-up's grid shows.
Vec2 shownThumbnail(OverlaysTest& t) {
    DecorationGrid* grid = t.makeUpGrid();
    return makeup::centreOfNode(grid->thumbnail(grid->currentFolder, grid->currentRow, 0));
}

/// Play leaves the menu busy until the scene changes.
bool playPressed(OverlaysTest& t) {
    auto* menu = dynamic_cast<MainMenu*>(t.mainLayer());
    return !menu || menu->isBusy() || t.director.isInTransition();
}

/// Spots of the dialog's buttons and of the popup's and the menus' buttons, in design space.
constexpr Vec2 kMoreGamesSpot{588, 64};   // the main menu's hidden more-games button
constexpr Vec2 kMoreAppsClose{878, 520};  // the more-apps screen's cross
constexpr Vec2 kMoreAppsTopLeftTile{290, 388};
constexpr Vec2 kPrivacyClose{890.f, 552.f};

std::vector<OverlayRow> overlayRows() {
    return {
        {"nothing open (main menu)",
         [](OverlaysTest& t) {
             t.toArmedMainMenu();
             return std::string("MainMenu");
         },
         1.0, spot({480, 218}),  // play
         &playPressed},
        {"more-apps screen",
         [](OverlaysTest& t) {
             t.toArmedMainMenu();
             t.driver.tap(kMoreGamesSpot);
             t.driver.advance(1.0);
             return std::string("MainMenu");
         },
         1.0, spot(kMoreAppsClose), [](OverlaysTest& t) { return t.flag("MoreAppClick"); }},
        {"more-apps screen with its games in",
         [](OverlaysTest& t) {
             t.toArmedMainMenu();
             // The pictures are in, so every tile opens its game's store page.
             Services::settings().setBool("downloadmoreapps", true);
             Services::settings().setString("moregamelinkget0", "market://details?id=game.0");
             t.driver.tap(kMoreGamesSpot);
             t.driver.advance(1.0);
             return std::string("MainMenu");
         },
         // A pressed tile asks the parental gate for its link.
         1.0, spot(kMoreAppsTopLeftTile),
         [](OverlaysTest& t) {
             return !t.services->links().opened().empty() || ParentalGate::current() != nullptr;
         }},
        {"more-apps screen closed beneath the dialog",
         [](OverlaysTest& t) {
             t.toArmedMainMenu();
             t.driver.tap(kMoreGamesSpot);
             t.driver.advance(1.0);
             t.driver.tap(kMoreAppsClose);  // the menu re-arms at its next poll, under the dialog
             return std::string("MainMenu");
         },
         2.5, spot({480, 218}),  // play
         &playPressed},
        {"privacy panel",
         [](OverlaysTest& t) {
             t.toArmedMainMenu();
             Node* button = t.node("mainMenu/privacybtn");
             t.driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
             t.driver.advance(0.5);
             return std::string("MainMenu");
         },
         1.0, spot(kPrivacyClose), [](OverlaysTest& t) { return t.flag("privacyload"); }},
        {"level-complete popup",
         [](OverlaysTest& t) {
             t.launchToMainMenu();
             t.enter(&GamePlaySceneCake::scene);
             dynamic_cast<ActivityFrame*>(t.mainLayer())->levelComplete();
             t.driver.advance(1.8);  // the celebration is over: its buttons answer
             return std::string("GamePlaySceneCake");
         },
         1.0,
         spot({382, 88}),  // home, centred with replay (its lower left, clear of where "yes" comes)
         [](OverlaysTest& t) {
             return t.sceneName() != "GamePlaySceneCake" || t.flag("showInterAd");
         }},
        {"ad-loading overlay",
         [](OverlaysTest& t) {
             t.launchToMainMenu();
             Services::settings().setBool("showInterAd", true);
             t.enter(&GamePlaySceneSelection::scene);
             t.driver.advance(0.2);
             return std::string("GamePlaySceneSelection");
         },
         0.7, spot({330, 400}),  // the first activity's button
         [](OverlaysTest& t) {
             return t.sceneName() != "GamePlaySceneSelection" || t.director.isInTransition();
         }},
        {"decoration grid",
         [](OverlaysTest& t) {
             t.launchToMainMenu();
             t.enter(&GamePlaySceneMakeUp::scene);
             EXPECT_TRUE(makeup::playHair(t, 0));
             t.driver.tap(makeup::centreOf(t, "btn1"));  // blush: the panel opens on its row
             t.driver.advance(0.6);
             EXPECT_TRUE(t.makeUpGrid()->gridPanel->isVisible());
             return std::string("GamePlaySceneMakeUp");
         },
         1.0, &shownThumbnail,
         [](OverlaysTest& t) {
             return !t.makeUpGrid()->gridPanel->isVisible();
         }},  // a pick closes it
    };
}

/// Where the shown dialog's buttons are.
struct DialogSpots {
    Vec2 yes, no;
};

/// Opens the row's overlay, presses back and checks that the dialog is shown over it.
void openWithDialog(OverlaysTest& t, const OverlayRow& row, std::string& scene,
                    DialogSpots& spots) {
    scene = row.open(t);
    ASSERT_EQ(t.sceneName(), scene);
    exitMenu* dialog = t.dialog();
    ASSERT_NE(dialog, nullptr);
    t.driver.key(KeyCode::Back);
    t.driver.advance(row.afterBack);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(t.director.eventDispatcher().modals().top(), dialog) << "the dialog has the input";
    EXPECT_GE(dialog->getDrawFloor(), ModalOverlays::kDrawLevel)
        << "the dialog draws over everything";
    spots = {t.dialogButton("yes"), t.dialogButton("no")};
    Seen yes = seenAt(t.director, spots.yes), no = seenAt(t.director, spots.no);
    EXPECT_TRUE(yes.isPicture("dialogs/yes.png"))
        << "seen where \"yes\" answers: " << yes.describe();
    EXPECT_TRUE(no.isPicture("dialogs/no.png")) << "seen where \"no\" answers: " << no.describe();
    t.somethingReacted(scene);  // forget what the opening did
}

class ExitDialogOverOverlay : public OverlaysTest,
                              public ::testing::WithParamInterface<OverlayRow> {};

TEST_P(ExitDialogOverOverlay, YesEndsTheApp) {
    std::string scene;
    DialogSpots spots;
    openWithDialog(*this, GetParam(), scene, spots);
    driver.tap(spots.yes);
    EXPECT_TRUE(director.hasEnded());
}

TEST_P(ExitDialogOverOverlay, NoHidesTheDialogAndPressesNothingBeneath) {
    const OverlayRow& row = GetParam();
    std::string scene;
    DialogSpots spots;
    openWithDialog(*this, row, scene, spots);
    driver.tap(spots.no);
    EXPECT_FALSE(dialog()->isShown());
    driver.advance(0.3);  // the frame it closes and the ones after
    EXPECT_FALSE(somethingReacted(scene));
    EXPECT_FALSE(row.pressed(*this));
    EXPECT_FALSE(director.hasEnded());

    // Once the dialog is gone (and the ad overlay with it) the button beneath answers again.
    driver.advance(2.5);
    ASSERT_FALSE(row.pressed(*this));
    driver.tap(row.beneath(*this));
    driver.advance(0.1);
    EXPECT_TRUE(row.pressed(*this)) << "the button beneath works once the dialog is gone";
}

TEST_P(ExitDialogOverOverlay, ATapBeneathReachesNothingWhileTheDialogShows) {
    const OverlayRow& row = GetParam();
    std::string scene;
    DialogSpots spots;
    openWithDialog(*this, row, scene, spots);
    driver.tap(row.beneath(*this));
    driver.advance(0.3);
    ASSERT_FALSE(director.hasEnded());
    ASSERT_EQ(sceneName(), scene);
    EXPECT_TRUE(dialog()->isShown());
    EXPECT_FALSE(somethingReacted(scene));
    EXPECT_FALSE(row.pressed(*this));

    // The back key hides the dialog; its "yes" no longer answers (what lies beneath may).
    driver.key(KeyCode::Back);
    driver.tap(spots.yes);
    EXPECT_FALSE(director.hasEnded()) << "a dialog on its way out ends nothing";
    driver.advance(1.0);
    driver.tap(spots.yes);
    EXPECT_FALSE(director.hasEnded());
}

INSTANTIATE_TEST_SUITE_P(Overlays, ExitDialogOverOverlay, ::testing::ValuesIn(overlayRows()),
                         [](const ::testing::TestParamInfo<OverlayRow>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

TEST_F(OverlaysTest, TheAdOverlayTakesEveryTouchAndTheInterstitialIsStillShown) {
    toArmedMainMenu();
    // The popup's home leads to the selection with the interstitial asked for.
    enter(&GamePlaySceneCake::scene);
    dynamic_cast<ActivityFrame*>(mainLayer())->levelComplete();
    driver.advance(1.8);
    driver.tap({410, 116});  // the popup's home, centred with replay (the kitchen has no next)
    for (int i = driver.framesFor(1.0);
         i > 0 && (director.isInTransition() || sceneName() != "GamePlaySceneSelection"); --i)
        driver.step();
    ASSERT_EQ(sceneName(), "GamePlaySceneSelection");
    interstitialShown();
    driver.advance(1.2);  // 1.7 s after the overlay came
    driver.tap({330, 400});
    driver.advance(0.6);
    EXPECT_EQ(sceneName(), "GamePlaySceneSelection");
    EXPECT_FALSE(director.isInTransition()) << "no activity starts behind the overlay";
    EXPECT_TRUE(interstitialShown());
    EXPECT_EQ(director.eventDispatcher().modals().top(), nullptr) << "the overlay is gone";
}

}  // namespace
}  // namespace game::test
