// The touch layout of every screen, as a child meets it: at every stage of the four scripted
// plays and on every menu screen, the things a child must touch next and the buttons that
// answer beside them each answer within at least 72 by 72 design units, every two of their areas
// keep at least 24 units between them, every one lies wholly on the screen, and in the
// activities none reaches into the banner strip (y of 544 and above) or comes within 24 units
// of it.
//
// The stages are the moments the plays put a finger down (the driver's touch-down watcher);
// each screen's row of the table below names what answers there.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "activities/garden/game_play_scene_level3.h"
#include "activities/garden/garden_steps.h"
#include "activities/grooming/game_play_scene_cleaning.h"
#include "activities/grooming/grooming_steps.h"
#include "activities/kitchen/game_play_scene_cake.h"
#include "activities/kitchen/kitchen_utensils.h"
#include "activities/makeup/game_play_scene_make_up.h"
#include "activities/makeup/hair_stages.h"
#include "activities/makeup/makeup_categories.h"
#include "engine/core/menu.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/core/touch_area.h"
#include "menus/game_play_scene_selection.h"
#include "menus/level_up.h"
#include "menus/main_menu.h"
#include "menus/zintaro_policy.h"
#include "promotion/exit_menu.h"
#include "promotion/game_play.h"
#include "shared/touch_target.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/plays.h"
#include "tests/game/support/rounds/whole_game.h"

namespace game::test {
namespace {

using namespace engine;

constexpr Rect kScreen{0, 0, 960, 640};
/// The least distance between two live touch areas, and between an activity's and the banner.
constexpr float kLeastGap = 24.f;
/// The lower edge of the banner strip over the activities.
constexpr float kBannerY = 544.f;

/// The distance between two areas: the wider of their horizontal and vertical gaps (negative
/// when they overlap).
float gapBetween(const Rect& a, const Rect& b) {
    const float dx = std::max(a.minX() - b.maxX(), b.minX() - a.maxX());
    const float dy = std::max(a.minY() - b.maxY(), b.minY() - a.maxY());
    return std::max(dx, dy);
}

/// One thing that answers a touch on the screen being looked at.
struct Answerer {
    std::string name;
    const Node* node;
};
using Answerers = std::vector<Answerer>;

// --- Finding nodes ------------------------------------------------------------------------

Node* findNamed(Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

/// A child of `root` by name, else the first node so named below it.
Node* part(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (Node* child = root->getChildByName(name)) return child;
    return findNamed(root, name);
}

template <class T>
T* childOfType(Node* parent) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

/// True when the node and all its parents are visible.
bool shown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

void add(Answerers& out, const std::string& name, const Node* node) {
    if (node) out.push_back({name, node});
}

/// The sound button of a screen: the one menu item under the layer, when shown.
void addSoundButton(Answerers& out, Node* root) {
    std::function<void(Node*)> walk = [&](Node* n) {
        for (Node* child : n->getChildren()) {
            if (dynamic_cast<MenuItemImage*>(child) && shown(child))
                add(out, "sound button", child);
            walk(child);
        }
    };
    if (root) walk(root);
}

/// The frame's column of buttons: each answers while its box has an area (a shrunk button
/// answers nowhere); more games answers while hidden, as it always is.
void addFrameButtons(Answerers& out, GameTest& t, bool hasNext, bool cameraServed) {
    add(out, "more games", t.node("moreGamesButton"));
    add(out, "home", t.node("homeButton"));
    if (hasNext) add(out, "next", t.node("nextButton"));
    if (cameraServed) add(out, "camera", t.node("cameraButton"));
    addSoundButton(out, t.mainLayer());
}

/// The decoration grid's category buttons, and while its panel is open its arrows and its
/// shown thumbnails.
void addGrid(Answerers& out, Node* sceneRoot, int categories) {
    for (int i = 1; i <= categories; ++i) {
        Node* button = findNamed(sceneRoot, "btn" + std::to_string(i));
        if (shown(button)) add(out, "category " + std::to_string(i), button);
    }
    Node* grid = sceneRoot ? sceneRoot->getChildByName("grid") : nullptr;
    if (!shown(grid)) return;
    int thumb = 0;
    for (Node* child : grid->getChildren()) {
        if (!child->isVisible() || child->getName() == "panel") continue;
        add(out,
            child->getName().empty() ? "thumbnail " + std::to_string(++thumb) : child->getName(),
            child);
    }
}

// --- The screens --------------------------------------------------------------------------

/// One screen: whether it is the one a touch meets now, and what answers on it.
struct Screen {
    const char* name;
    bool underBanner;  ///< an activity, under the banner strip
    std::function<bool(GameTest&)> showing;
    std::function<void(GameTest&, Answerers&)> answerers;
};

exitMenu* exitDialog(GameTest& t) {
    Node* layer = t.mainLayer();
    if (!layer) return nullptr;
    for (Node* child : layer->getChildren())
        if (auto* dialog = dynamic_cast<exitMenu*>(child); dialog && dialog->isShown())
            return dialog;
    return nullptr;
}

/// The main menu's rate-us dialog: the layer's child that holds a "yes" and a "no".
Node* rateDialog(GameTest& t) {
    Node* layer = t.mainLayer();
    if (!layer) return nullptr;
    for (Node* child : layer->getChildren())
        if (child->getChildByName("yes") && child->getChildByName("no")) return child;
    return nullptr;
}

/// The privacy panel's close cross while the panel shows.
Node* privacyCross(GameTest& t) {
    auto* panel = childOfType<zintaroPolicy>(t.mainLayer());
    if (!panel) return nullptr;
    for (Node* child : panel->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child);
            s && s->getPicturePath() == "privecypolicy/cross.png" && shown(s))
            return s;
    return nullptr;
}

LevelUp* popup(GameTest& t) {
    auto* p = childOfType<LevelUp>(t.mainLayer());
    return p && p->isReady() ? p : nullptr;
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> table = {
        {"exit dialog", false, [](GameTest& t) { return exitDialog(t) != nullptr; },
         [](GameTest& t, Answerers& out) {
             Node* dialog = exitDialog(t);
             add(out, "yes", findNamed(dialog, "yes"));
             add(out, "no", findNamed(dialog, "no"));
         }},
        {"more-apps screen", false,
         [](GameTest& t) { return childOfType<GamePlay>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             Node* screen = childOfType<GamePlay>(t.mainLayer());
             for (const char* name : {"crossbtn", "nextbtn", "backbtn"})
                 if (Node* n = findNamed(screen, name); shown(n)) add(out, name, n);
             for (int i = 0; i < GamePlay::kTileCount; ++i)
                 if (Node* n = findNamed(screen, "exitAd_" + std::to_string(i)); shown(n))
                     add(out, "tile " + std::to_string(i), n);
         }},
        {"level-complete popup", false, [](GameTest& t) { return popup(t) != nullptr; },
         [](GameTest& t, Answerers& out) {
             Node* p = popup(t);
             for (const char* name : {"home", "replay", "moreGames"})
                 add(out, name, findNamed(p, name));
             if (Node* next = findNamed(p, "next"); shown(next)) add(out, "next", next);
         }},
        {"privacy panel", false, [](GameTest& t) { return privacyCross(t) != nullptr; },
         [](GameTest& t, Answerers& out) { add(out, "cross", privacyCross(t)); }},
        {"main menu", false,
         [](GameTest& t) { return dynamic_cast<MainMenu*>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             auto* menu = dynamic_cast<MainMenu*>(t.mainLayer());
             Node* root = t.node("mainMenu");
             if (menu->isRateYesArmed() || menu->isRateNoArmed()) {
                 add(out, "rate yes", rateDialog(t)->getChildByName("yes"));
                 add(out, "rate no", rateDialog(t)->getChildByName("no"));
                 return;
             }
             if (menu->isTitleReady()) add(out, "title", part(root, "title"));
             if (menu->isPlayArmed()) add(out, "play", part(root, "playBtn"));
             if (menu->isMoreGamesArmed()) add(out, "more games", part(root, "moreGames"));
             if (menu->isPrivacyArmed()) add(out, "privacy", part(root, "privacybtn"));
             add(out, "rate us", part(root, "rateUs"));
             addSoundButton(out, t.mainLayer());
         }},
        {"selection", false,
         [](GameTest& t) {
             return dynamic_cast<GamePlaySceneSelection*>(t.mainLayer()) != nullptr;
         },
         [](GameTest& t, Answerers& out) {
             auto* selection = dynamic_cast<GamePlaySceneSelection*>(t.mainLayer());
             Node* root = t.node("selection");
             for (int n = 1; n <= GamePlaySceneSelection::kButtons; ++n)
                 if (selection->isArmed(n))
                     add(out, "activity " + std::to_string(n),
                         part(root, "select" + std::to_string(n)));
             if (Node* promo = part(root, "apppromotionbtn"); shown(promo))
                 add(out, "app promotion", promo);
             add(out, "home", t.node("homeButton"));
             addSoundButton(out, t.mainLayer());
         }},
        {"make-up", true,
         [](GameTest& t) { return dynamic_cast<GamePlaySceneMakeUp*>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             auto* s = dynamic_cast<GamePlaySceneMakeUp*>(t.mainLayer());
             Node* root = t.node("makeUp");
             const auto& stages = hairStages();
             for (std::size_t i = 0; i < stages.size(); ++i)
                 if (s->*stages[i].armed) add(out, stages[i].name, part(root, stages[i].tool));
             if (s->bookArmed) add(out, "book", part(root, "bookBtn"));
             if (s->pageArmed) {
                 add(out, "page 1", part(root, "page1"));
                 add(out, "page 2", part(root, "page2"));
             }
             for (const MakeUpCategory& c : makeUpCategories())
                 if (c.tool && s->*c.armed) add(out, c.tool, part(root, c.tool));
             addGrid(out, root, 4);
             addFrameButtons(out, t, true, false);
         }},
        {"grooming", true,
         [](GameTest& t) { return dynamic_cast<GamePlaySceneCleaning*>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             auto* s = dynamic_cast<GamePlaySceneCleaning*>(t.mainLayer());
             for (const grooming::GroomingStep& step : grooming::groomingSteps())
                 if (s->isStepArmed(step.number) && !s->isStepHeld(step.number))
                     add(out, step.pressed, t.node(std::string("Level2/") + step.pressed));
             for (int i = 0; i < grooming::kNails; ++i)
                 if (s->isNailArmed(i) && !s->isNailHeld(i))
                     add(out, "nail " + std::to_string(i + 1),
                         t.node("Level2/working1/nail" + std::to_string(i + 1)));
             addFrameButtons(out, t, true, false);
         }},
        {"activity 3", true,
         [](GameTest& t) { return dynamic_cast<GamePlaySceneLevel3*>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             auto* s = dynamic_cast<GamePlaySceneLevel3*>(t.mainLayer());
             Node* root = t.node("scene");
             for (int k = 0; k < 4; ++k)
                 if (s->isPlayArmed(k))
                     add(out, garden::kPlayButtons[k].button,
                         part(findNamed(t.mainLayer(), "btns"), garden::kPlayButtons[k].button));
             for (int i = 0; i < 6; ++i)
                 if (s->isStepArmed(i))
                     add(out, garden::kPencils[i].pencil, part(root, garden::kPencils[i].pencil));
             for (const garden::GardenStep& g : garden::kGardenSteps)
                 if (s->isStepArmed(g.flag)) add(out, g.tool, part(root, g.tool));
             for (int i = 0; i < 4; ++i)
                 if (s->isFlowerArmed(i))
                     add(out, "flower " + std::to_string(i + 1),
                         part(root, "dummyFlr" + std::to_string(i + 1)));
             addFrameButtons(out, t, true, false);
         }},
        {"kitchen", true,
         [](GameTest& t) { return dynamic_cast<GamePlaySceneCake*>(t.mainLayer()) != nullptr; },
         [](GameTest& t, Answerers& out) {
             auto* s = dynamic_cast<GamePlaySceneCake*>(t.mainLayer());
             Node* root = t.node("kitchen");
             for (const DraggableUtensil& u : draggableUtensils())
                 if (s->isReady(u.step)) add(out, u.name, part(root, u.name));
             for (const TapUtensil& u : tapUtensils())
                 if (s->isReady(u.step)) add(out, u.name, part(root, u.name));
             if (s->isTickReady(KitchenDish::Cake)) add(out, "cake tick", part(root, "tickBtn1"));
             if (s->isTickReady(KitchenDish::Soup)) add(out, "soup tick", part(root, "tickBtn2"));
             addGrid(out, root, 6);
             addFrameButtons(out, t, false, true);
         }},
    };
    return table;
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.minX() << ", " << r.minY() << " to " << r.maxX() << ", " << r.maxY() << "]";
    return s.str();
}

// --- The check ----------------------------------------------------------------------------

class LayoutTest : public GameTest {
  protected:
    /// Looks at the screen the game shows now; `touch`, when given, is where a finger is
    /// going down: it must land on something that answers.
    void look(const Vec2* touch = nullptr) {
        const Screen* screen = nullptr;
        for (const Screen& s : screens())
            if (s.showing(*this)) {
                screen = &s;
                break;
            }
        if (!screen) return;  // the loading scene: nothing answers a child there
        Answerers answerers;
        screen->answerers(*this, answerers);
        seen.insert(screen->name);
        std::string where = std::string(screen->name);

        std::vector<Rect> areas;
        for (const Answerer& a : answerers) {
            Rect area = touchTarget(a.node);
            // Shrunk to nothing (growing in, or put away) or still outside the screen (sliding
            // in): no finger can reach it now.
            if (!area.intersectsRect(kScreen)) area = Rect();
            areas.push_back(area);
            if (area.isEmpty()) continue;
            if (area.size.width < kMinTouchSide || area.size.height < kMinTouchSide)
                fault(where + ": " + a.name + " answers only within " + describe(area));
            if (area.minX() < kScreen.minX() || area.minY() < kScreen.minY() ||
                area.maxX() > kScreen.maxX() || area.maxY() > kScreen.maxY())
                fault(where + ": " + a.name + " runs off the screen, " + describe(area));
            if (screen->underBanner && area.maxY() > kBannerY - kLeastGap)
                fault(where + ": " + a.name + " comes within 24 units of the banner strip, " +
                      describe(area));
        }
        for (std::size_t i = 0; i < answerers.size(); ++i)
            for (std::size_t j = i + 1; j < answerers.size(); ++j)
                if (!areas[i].isEmpty() && !areas[j].isEmpty() &&
                    gapBetween(areas[i], areas[j]) < kLeastGap)
                    fault(where + ": " + answerers[i].name + " " + describe(areas[i]) +
                          " is less than 24 units from " + answerers[j].name + " " +
                          describe(areas[j]));
        if (touch) {
            bool landed = false;
            for (const Rect& area : areas) landed = landed || area.containsPoint(*touch);
            if (!landed) {
                std::ostringstream s;
                s << where << ": the play touches (" << touch->x << ", " << touch->y
                  << "), where nothing listed answers:";
                for (std::size_t i = 0; i < answerers.size(); ++i)
                    s << " " << answerers[i].name << " " << describe(areas[i]);
                fault(s.str());
            }
        }
    }

    void fault(const std::string& what) {
        if (faults.insert(what).second) ADD_FAILURE() << what;
    }

    void watchTouches() {
        driver.setTouchDownWatcher([this](const Vec2& p) { look(&p); });
    }

    void TearDown() override {
        driver.setTouchDownWatcher(nullptr);
        GameTest::TearDown();
    }

    void tapAt(const std::string& path) {
        Vec2 p;
        ASSERT_TRUE(nodeCentre(*this, path, p)) << path;
        driver.tap(p);
    }

    std::set<std::string> faults;
    std::set<std::string> seen;
};

TEST_F(LayoutTest, EveryStageOfTheWholeGameKeepsItsTargetsLargeApartAndOnScreen) {
    launchToMainMenu();
    watchTouches();
    ASSERT_TRUE(playWholeGame(*this));
    for (const char* screen : {"main menu", "selection", "make-up", "grooming", "activity 3",
                               "kitchen", "level-complete popup"})
        EXPECT_TRUE(seen.count(screen)) << "no stage of the round was looked at on the " << screen;
}

TEST_F(LayoutTest, EveryMenuScreenAndDialogKeepsItsButtonsLargeApartAndOnScreen) {
    launchToMainMenu();
    look();
    // The exit dialog over the main menu.
    driver.key(KeyCode::Back);
    driver.advance(1.0);
    look();
    ASSERT_TRUE(seen.count("exit dialog"));
    driver.key(KeyCode::Back);
    driver.advance(3.0);  // the dialog has gone and the menu answers again
    // The rate-us dialog.
    tapAt("mainMenu/rateUs");
    driver.advance(1.0);
    look();
    auto* menu = dynamic_cast<MainMenu*>(mainLayer());
    ASSERT_TRUE(menu && menu->isRateNoArmed()) << "rate us opens its dialog";
    {
        Node* no = rateDialog(*this)->getChildByName("no");
        ASSERT_NE(no, nullptr);
        driver.tap(no->getParent()->convertToWorldSpace(no->getPosition()));
        driver.advance(1.0);
    }
    // The privacy panel.
    tapAt("mainMenu/privacybtn");
    driver.advance(1.5);
    look();
    ASSERT_TRUE(seen.count("privacy panel"));
    Node* cross = privacyCross(*this);
    driver.tap(cross->getParent()->convertToWorldSpace(cross->getPosition()));
    driver.advance(1.0);
    ASSERT_EQ(privacyCross(*this), nullptr) << "the cross closes the privacy panel";
    // The more-apps screen.
    for (int i = 0; i < 3 && !seen.count("more-apps screen"); ++i) {
        driver.advance(1.0);
        tapAt("mainMenu/moreGames");
        driver.advance(1.5);
        look();
    }
    EXPECT_TRUE(seen.count("more-apps screen"));
}

}  // namespace
}  // namespace game::test
