// The host shell's ads: the house banner from the big-banner feed in the top-left strip (or
// nothing), out of the way of the exit dialog; the interstitial with a promoted game and a big
// close button, which takes every press and the back key; store links through the link opener.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/ref.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_services.h"
#include "engine/services/frame_image.h"
#include "engine/services/host_method_table.h"
#include "engine/services/png_writer.h"
#include "player/host_shell/host_shell.h"
#include "tests/player/support/shell_services.h"
#include "tests/support/engine_test.h"

namespace salon::test {
namespace {

using engine::DrawCommand;
using engine::Rect;
using engine::Vec2;
using Strings = std::vector<std::string>;

/// The middle of a rectangle.
Vec2 middle(const Rect& r) {
    return {r.midX(), r.midY()};
}

// Fixture that stands in for the game. The tests call the shell by method name through its bridge,
// feed it through the settings store, and read back what it queues for drawing, which links were
// opened and what was logged. Its members are public because the captureless `write` functions of
// RefusedPicture use `picture` and `dir` from outside the class.
class HostShellTest : public ::testing::Test {
  public:
    void SetUp() override {
        shell = std::make_unique<HostShell>();
        bridge = shell->makeBridge();
    }
    void TearDown() override {
        // The bridge was made by the shell, so it is dropped first. Both go here, while the
        // services in `base` are still up.
        bridge.reset();
        shell.reset();
    }

    /// Writes a PNG of `width` by `height` pixels to `name` in the writable directory.
    std::string picture(const std::string& name, int width = 120, int height = 80) {
        engine::FrameImage image;
        image.width = width;
        image.height = height;
        // Four bytes a pixel: the default 120 by 80 gives 38400 bytes. The factors are widened
        // before they are multiplied, so the product is not made in int.
        image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 200);
        std::string path = dir + name, error;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void
        // and this one returns the path.
        EXPECT_TRUE(engine::writePngFile(path, image, error)) << error;
        return path;
    }
    /// What the promotion client leaves for the big-banner feed's game.
    void bannerFeed(const std::string& name = "Pony Spa",
                    const std::string& link = "market://details?id=pony") {
        // The keys are fixed strings the shell looks up. The picture's key ends in .png although
        // the file's name ends in .jpg, and the file holds PNG bytes either way; the value is the
        // full path.
        settings().setString("gameName0", name);
        settings().setString("BiggBannerlinkget0", link);
        settings().setString("ImagePathgameName0.png", picture("gameName0.jpg", 240, 360));
    }
    /// The same for more-apps game `i`.
    void moreAppsGame(int i, const std::string& name) {
        const std::string n = std::to_string(i);
        settings().setString("moregameName" + n, name);
        settings().setString("moregamelinkget" + n, "market://details?id=game." + n);
        settings().setString("ImagePathmoregameName" + n + ".jpg",
                             picture("moregameName" + n + ".jpg"));
    }
    void call(const char* method, int placement) {
        // Placement 1 is the banner and 2 the interstitial throughout these tests. A false return
        // fails the test with the method's name.
        EXPECT_TRUE(bridge->callVoidInt(method, placement)) << method;
    }
    engine::SettingsStore& settings() { return services->settings(); }
    // Reading the list also empties it: a test that presses several links in turn sees just the
    // newest one each time.
    Strings opened() { return services->links().takeOpened(); }

    /// The commands the shell queues now.
    std::vector<DrawCommand> drawn() const {
        // A new queue for each call, so commands of an earlier look do not add up with those of
        // this one.
        engine::RenderQueue queue;
        shell->draw(queue);
        return queue.commands();
    }
    /// The texts and the pictures' paths drawn.
    Strings texts() const {
        Strings out;
        for (const DrawCommand& c : drawn())
            if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
        return out;
    }
    Strings picturePaths() const {
        Strings out;
        // A quad may come without a texture, so the pointer is tested before its path is read. The
        // paths are copied out because the vector from `drawn` ends with the loop.
        for (const DrawCommand& c : drawn())
            if (c.kind == DrawCommand::Kind::TexturedQuad && c.texture)
                out.push_back(c.texture->path());
        return out;
    }
    bool drawsPicture(const std::string& path) const {
        Strings p = picturePaths();
        return std::find(p.begin(), p.end(), path) != p.end();
    }

    // The two references below bind to members of `base`, so `base` has to be declared, and
    // therefore constructed, before them.
    ShellServices base;
    const std::string& dir = base.dir;
    std::unique_ptr<engine::HeadlessServices>& services = base.services;
    std::unique_ptr<HostShell> shell;
    std::unique_ptr<engine::HostMethodTable> bridge;
    engine::test::LogRecorder log;
};

TEST_F(HostShellTest, TheIdIsTheGamesDefaultAndNothingIsKeptForIt) {
    EXPECT_EQ(bridge->callString("getUniqueID"), std::optional<std::string>("1234567890"));
    // The temporary shell lives to the end of the full expression, so its bridge is called while
    // the shell still exists.
    EXPECT_EQ(HostShell().makeBridge()->callString("getUniqueID"),
              std::optional<std::string>("1234567890"))
        << "the same on every launch and computer";
    EXPECT_TRUE(std::filesystem::is_empty(base.scratch.path()))
        << "the shell keeps nothing in the data folder";
}

TEST_F(HostShellTest, ABannerWithoutAFeedDrawsNothingAndLeavesTheStripToTheGame) {
    call("loadAd", 1);
    call("showAd", 1);
    // Shown and visible are two states: the first says the game asked for the banner, the second
    // that there is something to draw. With no feed in the settings the request is remembered but
    // nothing comes up.
    EXPECT_TRUE(shell->bannerShown());
    EXPECT_FALSE(shell->bannerVisible());
    EXPECT_TRUE(drawn().empty()) << "no empty box, no caption";
    EXPECT_FALSE(shell->takePress(middle(HostShell::kBannerCard)));
    EXPECT_TRUE(log.contains("the banner has nothing to show yet"));
}

TEST_F(HostShellTest, TheBannerShowsTheFeedsGameWithItsPictureAndNameAndOpensItsLink) {
    bannerFeed();
    call("showAd", 1);
    ASSERT_TRUE(shell->bannerVisible());
    EXPECT_EQ(shell->bannerGame().name, "Pony Spa");
    EXPECT_EQ(texts(), Strings{"Pony Spa"});
    EXPECT_TRUE(drawsPicture(dir + "gameName0.jpg"));
    EXPECT_TRUE(drawsPicture("host/bannerCard.png"));
    // Checks the corners of every queued command, the name's text as well as the card and the
    // picture.
    for (const DrawCommand& c : drawn())
        for (const Vec2& corner : c.quad.corners)
            EXPECT_TRUE(HostShell::kBannerStrip.containsPoint(corner))
                << "the banner stays in its strip";

    EXPECT_FALSE(shell->takePress({700, 300})) << "the game's own presses reach it";
    // Still empty before the card is pressed, so the link read after the next press can only come
    // from that press.
    EXPECT_EQ(opened(), Strings{});
    EXPECT_TRUE(shell->takePress(middle(HostShell::kBannerCard)));
    EXPECT_EQ(opened(), Strings{"market://details?id=pony"});

    call("hideAd", 1);
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(shell->takePress(middle(HostShell::kBannerCard)));
}

TEST_F(HostShellTest, ALongNameIsWrittenSmallerWithinItsPlaceOnTheCard) {
    float sizes[2] = {};
    int k = 0;
    // The banner is not hidden between the two names, so the second `showAd` has to take up the
    // changed settings for the text check to pass.
    for (const char* name : {"Pony Spa", "Princess Dress Up Salon Deluxe"}) {
        bannerFeed(name);
        call("showAd", 1);
        ASSERT_TRUE(shell->bannerVisible());
        for (const DrawCommand& c : drawn()) {
            if (c.kind != DrawCommand::Kind::Text) continue;
            // The whole name must be in the command. Together with the corner check and the size
            // comparison at the end this means that a long name is fitted by a smaller font and
            // not by cutting it.
            EXPECT_EQ(c.text, name);
            for (const Vec2& corner : c.quad.corners)
                EXPECT_TRUE(HostShell::kBannerName.containsPoint(corner))
                    << name << " stays in its place";
            sizes[k] = c.style.fontSize;
        }
        ++k;
    }
    EXPECT_LT(sizes[1], sizes[0]);
}

TEST_F(HostShellTest, AFeedThatArrivesWhileTheBannerIsShownComesOnAtTheNextLook) {
    call("showAd", 1);
    ASSERT_FALSE(shell->bannerVisible());
    bannerFeed("Cake Bakery");
    // Two half steps add up to one full interval. The first must not be enough and the second must
    // complete it, which shows that the time is summed over updates.
    shell->update(HostShell::kFeedLookSeconds / 2);
    EXPECT_FALSE(shell->bannerVisible()) << "looked at twice a second, not every frame";
    shell->update(HostShell::kFeedLookSeconds / 2);
    ASSERT_TRUE(shell->bannerVisible());
    EXPECT_EQ(texts(), Strings{"Cake Bakery"});
}

TEST_F(HostShellTest, NoInterstitialComesOverTheExitDialog) {
    moreAppsGame(0, "Cupcake Bakery");
    call("loadAd", 2);
    // The dialog is known to the shell through this setting alone; no bridge method announces it.
    settings().setBool("exitVisible", true);
    call("showAd", 2);
    EXPECT_FALSE(shell->interstitialShown());
    EXPECT_FALSE(shell->takePress({480, 320})) << "the press is the dialog's";
    EXPECT_TRUE(log.contains("the game's exit dialog is up"));
    settings().setBool("exitVisible", false);
    // There is no second `loadAd` before this call, so it succeeds only if the refused show left
    // the loaded ad in place.
    call("showAd", 2);
    EXPECT_TRUE(shell->interstitialShown()) << "the ad loaded waits for the next show";
}

TEST_F(HostShellTest, TheBannerStepsAsideWhileTheExitDialogIsUp) {
    bannerFeed();
    call("showAd", 1);
    // Neither an update nor a new `showAd` follows the change of the setting, so the shell has to
    // consult it whenever it is asked about the banner, and the banner must return by itself once
    // the setting is false.
    settings().setBool("exitVisible", true);
    EXPECT_FALSE(shell->bannerVisible());
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(shell->takePress(middle(HostShell::kBannerCard))) << "the press is the dialog's";
    EXPECT_EQ(opened(), Strings{});
    settings().setBool("exitVisible", false);
    EXPECT_TRUE(shell->bannerVisible());
}

// The game's other overlays and popups: the host's ads keep off a panel that covers the game
// (the level-complete popup, the privacy panel: they let touches through to the scene) and off
// any modal overlay on top (the parental gate, the ad-loading overlay), while they show.
TEST_F(HostShellTest, TheAdsKeepOffEveryOverlayAndPopupOfTheGame) {
    bannerFeed();
    moreAppsGame(0, "Cupcake Bakery");
    call("showAd", 1);
    ASSERT_TRUE(shell->bannerVisible());
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    engine::Node* popup = engine::Node::create();
    engine::Node* overlay = engine::Node::create();
    scene->addChild(popup);
    scene->addChild(overlay);
    // The scene is entered by hand because the director is not running it here. A panel counts as
    // covering only while it is on screen, as the end of the test shows.
    scene->onEnter();
    engine::ModalOverlays& modals = engine::Director::instance().eventDispatcher().modals();
    // One round for each way a panel can be registered: `cover` for a popup and `push` for a modal
    // overlay. Each round takes its own panel off again, so the second starts with the banner
    // visible.
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "a modal overlay" : "a covering popup");
        if (modal)
            modals.push(overlay);
        else
            modals.cover(popup);
        EXPECT_FALSE(shell->bannerVisible());
        EXPECT_TRUE(drawn().empty()) << "nothing of the host over it";
        EXPECT_FALSE(shell->takePress(middle(HostShell::kBannerCard))) << "the press is the game's";
        // A promoted game with a picture is at hand and is loaded first, so it is the panel that
        // keeps the interstitial away and not a lack of something to show.
        call("loadAd", 2);
        call("showAd", 2);
        EXPECT_FALSE(shell->interstitialShown());
        if (modal)
            modals.remove(overlay);
        else
            modals.uncover(popup);
        EXPECT_TRUE(shell->bannerVisible());
    }
    EXPECT_TRUE(log.contains("a game's popup or panel is up; the interstitial is not shown"));
    // The popup stays registered from here to the end. Hiding it or leaving the scene must be
    // enough to bring the banner back, so the shell has to go by the state of the node and not by
    // its registration alone.
    modals.cover(popup);
    popup->setVisible(false);
    EXPECT_TRUE(shell->bannerVisible()) << "a hidden panel covers nothing";
    popup->setVisible(true);
    EXPECT_FALSE(shell->bannerVisible());
    scene->onExit();
    EXPECT_TRUE(shell->bannerVisible()) << "a panel that left the screen covers nothing";
    // The popup was never uncovered after the last `cover`. The list is reached through the
    // director and is not part of the scene, so it is emptied before the scene is released.
    modals.clear();
    EXPECT_EQ(opened(), Strings{});
}

/// A banner picture the shell does not show, and what the log says.
struct RefusedPicture {
    const char* name;
    // Puts the file in place, or leaves it out. It is a plain function pointer, so the rows can
    // use only lambdas without captures; what they need comes in through the fixture and the path.
    void (*write)(HostShellTest& t, const std::string& path);
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedPicture. Without it a failing row would be printed as raw bytes.
void PrintTo(const RefusedPicture& row, std::ostream* out) {
    *out << row.name;
}

class HostShellRefusedPicture : public HostShellTest,
                                public ::testing::WithParamInterface<RefusedPicture> {};

TEST_P(HostShellRefusedPicture, LeavesTheStripEmptyAndSaysWhy) {
    const std::string path = dir + "gameName0.jpg";
    settings().setString("gameName0", "Pony Spa");
    // The feed names the path whether or not a file is there, which is what the "missing" row
    // relies on. The file is written before `showAd`, so the shell's first look already meets it.
    settings().setString("ImagePathgameName0.png", path);
    GetParam().write(*this, path);
    call("showAd", 1);
    EXPECT_FALSE(shell->bannerVisible());
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(log.contains(GetParam().logged)) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostShellRefusedPicture,
    ::testing::Values(
        RefusedPicture{"missing", [](HostShellTest&, const std::string&) {}, "is not there"},
        RefusedPicture{"not a picture",
                       [](HostShellTest&, const std::string& p) { std::ofstream(p) << "<html>"; },
                       "cannot be read"},
        RefusedPicture{"cut off",
                       [](HostShellTest& t, const std::string& p) {
                           // A whole picture is written under another name and copied without its
                           // last 20 bytes. A PNG ends with a 12-byte IEND chunk, so that chunk
                           // and the 8 bytes before it are lost while the header stays intact: the
                           // size can be read but the picture is incomplete.
                           t.picture("whole.png", 60, 60);
                           std::ifstream in(t.dir + "whole.png", std::ios::binary);
                           std::string bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
                           // The stream is a temporary, so the file is flushed and closed at the
                           // end of this statement, before the shell reads it.
                           std::ofstream(p, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
                       },
                       "is damaged"},
        RefusedPicture{
            "too large",
            [](HostShellTest& t, const std::string&) { t.picture("gameName0.jpg", 600, 40); },
            "larger than a promoted picture is kept"}),
    [](const ::testing::TestParamInfo<RefusedPicture>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter's name, so "not a
        // picture" becomes "not_a_picture".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(HostShellTest, WithNoPromotedPictureNoInterstitialComesUp) {
    call("loadAd", 2);
    EXPECT_FALSE(shell->interstitialLoaded());
    // Showing without a loaded ad must do nothing: no empty interstitial that would swallow the
    // game's presses.
    call("showAd", 2);
    EXPECT_FALSE(shell->interstitialShown());
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(shell->takePress({480, 320}));
}

TEST_F(HostShellTest, TheInterstitialShowsAPromotedGameTakesEveryPressAndClosesWithItsBigButton) {
    moreAppsGame(0, "Cupcake Bakery");
    call("loadAd", 2);
    call("showAd", 2);
    ASSERT_TRUE(shell->interstitialShown());
    EXPECT_EQ(texts(), Strings{"Cupcake Bakery"}) << "the game's name, never a caption";
    EXPECT_TRUE(drawsPicture(dir + "moregameName0.jpg"));
    EXPECT_TRUE(drawsPicture("promotion/moreapps/close.png"));

    // The close button is big and wholly on screen.
    EXPECT_GE(HostShell::kCloseButton.size.width, 96.f);
    EXPECT_GE(HostShell::kCloseButton.size.height, 96.f);
    const Rect close = HostShell::kCloseButton;
    EXPECT_TRUE(close.minX() >= 0 && close.minY() >= 0 && close.maxX() <= 960 &&
                close.maxY() <= 640);

    // A corner, a point low in the middle and the place of the banner's card. None of them may
    // close the ad or open a link, yet each press counts as taken.
    for (Vec2 p : {Vec2{20, 20}, Vec2{480, 600}, middle(HostShell::kBannerCard)}) {
        EXPECT_TRUE(shell->takePress(p)) << "nothing reaches the game beneath";
        EXPECT_TRUE(shell->interstitialShown());
    }
    EXPECT_EQ(opened(), Strings{});
    EXPECT_TRUE(shell->takePress(middle(HostShell::kCloseButton)));
    EXPECT_FALSE(shell->interstitialShown());
    EXPECT_EQ(opened(), Strings{}) << "closing opens nothing";
    EXPECT_FALSE(shell->takePress({480, 320}));
}

TEST_F(HostShellTest, ThePictureAndPlayOpenTheGamesLinkAndTheGamesComeInTurn) {
    moreAppsGame(0, "Cupcake Bakery");
    // Games 1 and 2 are left out, so the turn has to skip the gap from 0 to 3, and the third round
    // has to wrap round to 0.
    moreAppsGame(3, "Car Wash");
    for (auto [press, name, link] :
         {std::tuple{middle(HostShell::kInterstitialPicture), "Cupcake Bakery", "game.0"},
          std::tuple{middle(HostShell::kPlayButton), "Car Wash", "game.3"},
          std::tuple{middle(HostShell::kPlayButton), "Cupcake Bakery", "game.0"}}) {
        // A press that opens the link also closes the ad, so each round loads and shows a new one.
        call("loadAd", 2);
        call("showAd", 2);
        ASSERT_TRUE(shell->interstitialShown());
        EXPECT_EQ(shell->interstitialGame().name, name);
        EXPECT_TRUE(shell->takePress(press));
        EXPECT_EQ(opened(), Strings{std::string("market://details?id=") + link});
        EXPECT_FALSE(shell->interstitialShown());
    }
}

TEST_F(HostShellTest, TheBackKeyClosesTheInterstitialAndTimeDoesToo) {
    bannerFeed();  // the banner's game stands in when no more-apps game has a picture
    call("showAd", 1);
    call("loadAd", 2);
    call("showAd", 2);
    ASSERT_TRUE(shell->interstitialShown());
    EXPECT_EQ(shell->interstitialGame().name, "Pony Spa");
    EXPECT_FALSE(shell->bannerVisible()) << "the interstitial covers the banner";
    EXPECT_TRUE(shell->takeBackKey());
    EXPECT_FALSE(shell->interstitialShown());
    EXPECT_FALSE(shell->takeBackKey()) << "with none up the back key is the game's";
    EXPECT_TRUE(shell->bannerVisible());

    call("loadAd", 2);
    call("showAd", 2);
    // The second interstitial's time starts with its own show. The step just short of the limit
    // must leave it up, and the remaining 0.1 s must close it without a press.
    shell->update(HostShell::kInterstitialSeconds - 0.1);
    EXPECT_TRUE(shell->interstitialShown());
    shell->update(0.1);
    EXPECT_FALSE(shell->interstitialShown());
}

TEST_F(HostShellTest, ALinkTheOpenerRefusesIsNotOpened) {
    bannerFeed("Pony Spa", "javascript:alert(1)");
    call("showAd", 1);
    ASSERT_TRUE(shell->bannerVisible());
    // The press is taken although nothing opens: it landed on the card, so it must not fall
    // through to the game.
    EXPECT_TRUE(shell->takePress(middle(HostShell::kBannerCard)));
    EXPECT_EQ(opened(), Strings{});
    // Fatal on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(services->links().refusedLinks().size(), 1u);
    EXPECT_EQ(services->links().refusedLinks()[0].first, "javascript:alert(1)");
}

}  // namespace
}  // namespace salon::test
