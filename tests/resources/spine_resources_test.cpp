// Contract tests of the pack's screens around the activities: the loading scene, the title
// screen and its dialogs, the exit dialog, the more-games screen, the ad-loading overlay, the
// privacy panel and the sample promotion feeds. Beyond the names the game looks up, they check
// what the game relies on without naming it: which pieces are on screen at the frames it pauses
// on, that what it hit-tests does not overlap, that animations fit the time the game gives them
// and move something, that loops close on themselves, and that the sample feeds read as the
// game reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/png_decoder.h"
#include "engine/assets/resource_contract.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "tests/resources/support/pack_checks.h"
#include "tests/resources/support/pack_fixture.h"
#include "tests/resources/support/scene_probe.h"

namespace engine::test {
namespace {

using namespace probe;

using SpineResources = PackTest;

const Rect kScreen(0, 0, 960, 640);

// --- Helpers -------------------------------------------------------------------------------------

/// The game builds the dialogs and the more-games screen at (480, 320), anchored in the middle.
Opened openCentred(const std::string& file) {
    Opened o = open(file);
    o.root->setPosition({480, 320});
    o.root->setAnchorPoint({0.5f, 0.5f});
    return o;
}

/// Names of the nodes among `boxes` whose boxes overlap, "a/b" per pair.
std::vector<std::string> overlappingPairs(const std::vector<std::pair<std::string, Rect>>& boxes) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (overlaps(boxes[i].second, boxes[j].second))
                out.push_back(boxes[i].first + "/" + boxes[j].first);
    return out;
}

// --- Names the game looks up -----------------------------------------------------------------

std::vector<std::string> tileNames() {
    std::vector<std::string> out;
    for (int i = 0; i <= 10; ++i) out.push_back("exitAd_" + std::to_string(i));
    return out;
}

std::vector<SceneContract> contracts() {
    std::vector<SceneContract> all;
    auto add = [&all](std::string file, std::vector<std::string> nodes,
                      std::vector<std::string> animations, std::vector<int> frames,
                      std::vector<std::pair<std::string, std::string>> types = {}) {
        SceneContract c;
        c.file = std::move(file);
        c.nodes = std::move(nodes);
        c.animations = std::move(animations);
        c.frames = std::move(frames);
        c.types = std::move(types);
        all.push_back(std::move(c));
    };
    add("promotion/loadingSc.csb", {}, {"loadingAni", "Empty"}, {});
    add("exitMenu.csb", {"text", "text/yes", "text/no"}, {"exitIn", "exitOut"}, {0});
    add("Armatures/black.csb", {}, {}, {});
    add("mainMenu.csb",
        {"playBtn", "playBtn/play", "playBtn/play/playexp", "moreGames", "title", "rateUs",
         "privacybtn", "char1", "char2"},
        {"ani"}, {0}, {{"playBtn/play/playexp", "particle"}});
    add("MainplayBtn.csb", {"play", "play/playexp"}, {"inComing", "ani", "outGoing"}, {0},
        {{"play/playexp", "particle"}});
    add("MainmoreFun.csb", {}, {"inComing", "ani"}, {0});
    add("Maintitle.csb", {}, {"inComing", "ani", "touchani"}, {0});
    add("Mainrateus.csb", {}, {"inComing", "ani"}, {0});
    add("mainChar1.csb", {}, {"ani1", "ani2"}, {0});
    add("mainChar2.csb", {}, {"ani1", "ani2"}, {0});
    add("rateusland.csb", {"yes", "no"}, {"rateusShow", "rateusout"}, {0});
    std::vector<std::string> screen = {"crossbtn", "nextbtn", "backbtn"};
    std::vector<std::pair<std::string, std::string>> tiles;
    for (const std::string& t : tileNames()) {
        screen.push_back(t);
        tiles.push_back({t, "sprite"});  // the downloaded picture is set on each tile
    }
    add("promotion/moreappPromotionland.csb", screen, {"showScreen", "nextScreen", "Empty"}, {0},
        tiles);
    return all;
}

TEST_F(SpineResources, EveryNodeAnimationAndFrameTheScreensNameIsThere) {
    expectContractsHold(contracts());
}

TEST_F(SpineResources, EveryPictureSoundAndParticleFileTheScreensNameResolves) {
    ResourceCheck check = checkResourcesResolve(
        files,
        {"promotion/Adloading/bg.png", "promotion/Adloading/strip.png",
         "promotion/Adloading/bar.png", "privecypolicy/backPenal.png", "privecypolicy/white.png",
         "privecypolicy/cross.png", "particles/moveParticle.plist", "sounds/welcome.mp3",
         "welcome.mp3", "sounds/selection.mp3", "bg.mp3", "black.png", "Armatures/black.csb",
         "promo-sample/mobileGameAd.xml", "promo-sample/mobileGameAd2.xml",
         "promo-sample/privacy-mobile.html"});
    EXPECT_TRUE(check.ok()) << check.message();
}

// --- Timing ----------------------------------------------------------------------------------

// The game loops "loadingAni" for 3.0 s and shows "Empty" for 0.5 s; plays every "inComing" 2.0 s
// before "ani"; guards the title for 2.0 s after "touchani"; switches 1.5 s after "outGoing";
// leaves 4.0 s between "ani1" and "ani2"; keeps the menu busy 0.5 s after the rate-us dialog
// moves; opens touches 1.5 s after "exitOut" and 0.5 s after the more-games "Empty".
const Timing kTimings[] = {
    {"promotion/loadingSc.csb", "loadingAni", 1.0, 3.0},
    {"promotion/loadingSc.csb", "Empty", 0.2, 0.5},
    {"MainplayBtn.csb", "inComing", 0.3, 2.0},
    {"MainplayBtn.csb", "ani", 1.0, 8.0},
    {"MainplayBtn.csb", "outGoing", 0.2, 1.5},
    {"MainmoreFun.csb", "inComing", 0.3, 2.0},
    {"MainmoreFun.csb", "ani", 1.0, 8.0},
    {"Mainrateus.csb", "inComing", 0.3, 2.0},
    {"Mainrateus.csb", "ani", 1.0, 8.0},
    {"Maintitle.csb", "inComing", 0.3, 2.0},
    {"Maintitle.csb", "ani", 1.0, 8.0},
    {"Maintitle.csb", "touchani", 0.3, 2.0},
    {"mainChar1.csb", "ani1", 1.0, 4.0},
    {"mainChar1.csb", "ani2", 1.0, 4.0},
    {"mainChar2.csb", "ani1", 1.0, 4.0},
    {"mainChar2.csb", "ani2", 1.0, 4.0},
    {"mainMenu.csb", "ani", 1.0, 8.0},
    {"rateusland.csb", "rateusShow", 0.2, 0.5},
    {"rateusland.csb", "rateusout", 0.2, 0.5},
    {"exitMenu.csb", "exitIn", 0.2, 1.0},
    {"exitMenu.csb", "exitOut", 0.2, 1.5},
    {"promotion/moreappPromotionland.csb", "showScreen", 0.2, 1.0},
    {"promotion/moreappPromotionland.csb", "nextScreen", 0.2, 1.0},
    {"promotion/moreappPromotionland.csb", "Empty", 0.2, 0.5},
};

TEST_F(SpineResources, AnimationsLastAsLongAsTheGameGivesThem) {
    for (const Timing& t : kTimings) expectLasts(t);
}

TEST_F(SpineResources, EveryAnimationVisiblyMovesSomething) {
    for (const Timing& t : kTimings) {
        Opened o = open(t.file);
        ASSERT_NE(o.info(t.animation), nullptr) << t.file << " " << t.animation;
        EXPECT_GT(distinctLooks(o, t.animation), 2)
            << t.file << " " << t.animation << " barely changes what is seen";
    }
}

// Loops the game plays over and over close on themselves; an animation the game plays right
// after another starts where the other ended, so nothing jumps.
const Joint kJoints[] = {
    {"MainplayBtn.csb", "ani", "ani"},
    {"MainmoreFun.csb", "ani", "ani"},
    {"Mainrateus.csb", "ani", "ani"},
    {"Maintitle.csb", "ani", "ani"},
    {"mainMenu.csb", "ani", "ani"},
    {"MainplayBtn.csb", "inComing", "ani"},
    {"MainmoreFun.csb", "inComing", "ani"},
    {"Mainrateus.csb", "inComing", "ani"},
    {"Maintitle.csb", "inComing", "ani"},
    {"mainChar1.csb", "ani1", "ani2"},
    {"mainChar1.csb", "ani2", "ani1"},
    {"mainChar2.csb", "ani1", "ani2"},
    {"mainChar2.csb", "ani2", "ani1"},
    {"promotion/loadingSc.csb", "loadingAni", "Empty"},
    {"promotion/moreappPromotionland.csb", "showScreen", "nextScreen"},
};

TEST_F(SpineResources, LoopsCloseAndFollowingAnimationsJoinWithoutAJump) {
    for (const Joint& j : kJoints) expectJoins(j);
}

// --- The title screen --------------------------------------------------------------------------

/// The menu as its build leaves it: every timeline paused on frame 0, the more-games button
/// hidden and transparent, the privacy button scaled to nothing and hidden.
struct Menu {
    Opened menu = open("mainMenu.csb");
    std::map<std::string, Timeline*> parts;
    Menu() {
        menu.at(0);
        for (const auto& [path, file] :
             std::vector<std::pair<std::string, std::string>>{{"playBtn", "MainplayBtn.csb"},
                                                              {"moreGames", "MainmoreFun.csb"},
                                                              {"title", "Maintitle.csb"},
                                                              {"rateUs", "Mainrateus.csb"},
                                                              {"char1", "mainChar1.csb"},
                                                              {"char2", "mainChar2.csb"}}) {
            parts[path] = runOn(menu, path, file);
            if (parts[path]) parts[path]->gotoFrameAndPause(0);
        }
        if (Node* privacy = menu.node("privacybtn")) {
            privacy->setScale(0);
            privacy->setVisible(false);
            privacy->setOpacity(0);
        }
        if (Node* more = menu.node("moreGames")) {
            more->setVisible(false);
            more->setOpacity(0);
        }
    }
    /// The intro: "inComing" on the buttons and the title, then "ani" everywhere.
    void afterIntro() {
        for (const char* p : {"moreGames", "rateUs", "title", "playBtn"}) {
            const AnimationInfo* info = parts[p] ? parts[p]->getAnimationInfo("inComing") : nullptr;
            if (info) parts[p]->gotoFrameAndPause(info->endFrame);
        }
        menu.atStart("ani");
    }
};

TEST_F(SpineResources, TheMenuBringsBackTheButtonsItsBuildHides) {
    Menu m;
    ASSERT_NE(m.menu.node("privacybtn"), nullptr);
    ASSERT_NE(m.menu.node("moreGames"), nullptr);
    EXPECT_FALSE(shown(m.menu.node("privacybtn")));
    m.afterIntro();
    for (const char* path : {"privacybtn", "moreGames", "rateUs", "title", "playBtn",
                             "playBtn/play", "char1", "char2"}) {
        Node* n = m.menu.node(path);
        ASSERT_NE(n, nullptr) << path;
        EXPECT_TRUE(shown(n)) << path << " is not in view after the intro";
        EXPECT_TRUE(inside(worldBox(n), kScreen))
            << path << " " << describe(worldBox(n)) << " leaves the screen";
    }
}

TEST_F(SpineResources, TheMenuButtonsCanBeTappedOneAtATime) {
    // The menu tests a touch against every button in turn and acts on each that holds it, and
    // play, more games and privacy are armed before the intro: their boxes must be there from
    // the build on (for privacy, once the loop gives it its size) and never overlap, nor the
    // sound button the menu puts at (250, 35).
    Menu m;
    std::vector<std::pair<std::string, Rect>> boxes = {{"sound", Rect(250 - 45, 35 - 45, 90, 90)}};
    for (const char* path : {"playBtn", "moreGames", "title", "rateUs"}) {
        Node* n = m.menu.node(path);
        ASSERT_NE(n, nullptr) << path;
        EXPECT_FALSE(worldBox(n).isEmpty()) << path << " cannot be hit at frame 0";
    }
    for (int round = 0; round < 2; ++round) {
        if (round == 1) m.afterIntro();
        std::vector<std::pair<std::string, Rect>> all = boxes;
        for (const char* path : {"playBtn", "moreGames", "title", "rateUs", "privacybtn"}) {
            if (round == 0 && std::string(path) == "privacybtn") continue;
            all.push_back({path, worldBox(m.menu.node(path))});
        }
        EXPECT_EQ(overlappingPairs(all), std::vector<std::string>{})
            << (round ? "after the intro" : "at frame 0");
    }
}

TEST_F(SpineResources, TheTrailFollowsForeverAndThePlayBurstStopsByItself) {
    // The menu moves the trail and restarts it on every touch and stops it only when the
    // finger lifts; it restarts the play burst once, so that one must end on its own.
    struct Emitter {
        std::string file;
        bool forever;
    };
    Opened playButton = open("MainplayBtn.csb");
    auto* burst = dynamic_cast<ParticleSystem*>(playButton.node("play/playexp"));
    ASSERT_NE(burst, nullptr);
    for (const Emitter& e :
         {Emitter{"particles/moveParticle.plist", true}, Emitter{burst->getFilePath(), false}}) {
        RefPtr<ParticleSystem> system(ParticleSystem::create(e.file));
        expectEmitter(system.get(), e.file, e.forever, files);
    }
}

// --- Dialogs ---------------------------------------------------------------------------------

struct DialogPose {
    const char* file;
    const char* root;  // node the buttons hang from ("" for the file's root)
    int frame;         // -1: the last frame of `animation`
    const char* animation;
    bool answerable;  // the buttons are shown, on screen and apart
};

// The exit dialog hit-tests "yes" and "no" whether it is shown or not, so when hidden they
// must be off the screen; the rate-us dialog's answers are armed only while it is shown but
// must not be seen before.
const DialogPose kDialogPoses[] = {
    {"exitMenu.csb", "text", 0, nullptr, false},    {"exitMenu.csb", "text", -1, "exitIn", true},
    {"exitMenu.csb", "text", -1, "exitOut", false}, {"rateusland.csb", "", 0, nullptr, false},
    {"rateusland.csb", "", -1, "rateusShow", true}, {"rateusland.csb", "", -1, "rateusout", false},
};

TEST_F(SpineResources, DialogButtonsAreThereOnlyWhileTheDialogIsShown) {
    for (const DialogPose& p : kDialogPoses) {
        Opened o = openCentred(p.file);
        if (p.animation)
            o.atEnd(p.animation);
        else
            o.at(p.frame);
        std::string pose = std::string(p.file) +
                           (p.animation ? std::string(" after ") + p.animation : " at frame 0");
        std::string base = *p.root ? std::string(p.root) + "/" : "";
        Rect yes = worldBox(o.node(base + "yes")), no = worldBox(o.node(base + "no"));
        if (p.answerable) {
            for (const char* b : {"yes", "no"})
                EXPECT_TRUE(shown(o.node(base + b))) << pose << ": " << b;
            EXPECT_TRUE(inside(yes, kScreen)) << pose << ": yes " << describe(yes);
            EXPECT_TRUE(inside(no, kScreen)) << pose << ": no " << describe(no);
            EXPECT_FALSE(overlaps(yes, no))
                << pose << ": a tap on one answer would also hit the other";
        } else if (std::string(p.file) == "exitMenu.csb") {
            EXPECT_FALSE(overlaps(yes, kScreen))
                << pose << ": yes " << describe(yes) << " can be hit";
            EXPECT_FALSE(overlaps(no, kScreen)) << pose << ": no " << describe(no) << " can be hit";
        } else {
            for (const char* b : {"yes", "no"})
                EXPECT_FALSE(shown(o.node(base + b))) << pose << ": " << b;
        }
    }
}

TEST_F(SpineResources, TheRateUsDialogSpansTheDesignArea) {
    // The menu hit-tests the answers in its own space against boxes in the dialog's space.
    Opened o = open("rateusland.csb");
    EXPECT_EQ(o.root->getContentSize(), Size(960, 640));
    o.root->setPosition({480, 320});
    o.root->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(worldBox(o.root.get()), kScreen);
}

TEST_F(SpineResources, TheDimmingBackdropCoversTheScreen) {
    Opened o = openCentred("Armatures/black.csb");
    bool covered = false;
    std::function<void(Node*)> visit = [&](Node* n) {
        if (dynamic_cast<Sprite*>(n) && shown(n) && inside(kScreen, worldBox(n))) covered = true;
        for (Node* c : n->getChildren()) visit(c);
    };
    visit(o.root.get());
    EXPECT_TRUE(covered);
}

// --- More-games screen -----------------------------------------------------------------------

struct Page {
    const char* animation;
    std::vector<int> tiles;  // shown tiles
    bool next, back, close;  // shown buttons
};

TEST_F(SpineResources, EachMoreGamesPageShowsItsOwnTilesApartAndOnScreen) {
    const Page pages[] = {
        {"showScreen", {0, 1, 2, 3, 4, 5}, true, false, true},
        {"nextScreen", {6, 7, 8, 9, 10}, false, true, true},
        {"Empty", {}, false, false, false},
    };
    std::set<int> everShown;
    for (const Page& page : pages) {
        Opened o = openCentred("promotion/moreappPromotionland.csb");
        o.at(0);
        o.atEnd(page.animation);
        std::vector<int> tiles;
        std::vector<std::pair<std::string, Rect>> boxes;
        for (int i = 0; i <= 10; ++i) {
            Node* tile = o.node("exitAd_" + std::to_string(i));
            ASSERT_NE(tile, nullptr);
            if (!shown(tile)) continue;
            tiles.push_back(i);
            everShown.insert(i);
            boxes.push_back({tile->getName(), worldBox(tile)});
            EXPECT_TRUE(inside(worldBox(tile), kScreen))
                << page.animation << ": " << tile->getName();
        }
        EXPECT_EQ(tiles, page.tiles) << page.animation;
        const std::pair<const char*, bool> buttons[] = {
            {"nextbtn", page.next}, {"backbtn", page.back}, {"crossbtn", page.close}};
        for (const auto& [name, wanted] : buttons) {
            Node* b = o.node(name);
            EXPECT_EQ(shown(b), wanted) << page.animation << ": " << name;
            if (wanted) {
                EXPECT_TRUE(inside(worldBox(b), kScreen)) << page.animation << ": " << name;
                boxes.push_back({name, worldBox(b)});
            }
        }
        EXPECT_EQ(overlappingPairs(boxes), std::vector<std::string>{}) << page.animation;
    }
    EXPECT_EQ(everShown.size(), 11u) << "every promoted game gets a page";
}

TEST_F(SpineResources, TileFramesFitTheTilePicture) {
    // Each tile shows a square picture (the gift box until the promoted game's picture comes)
    // with a frame centred on it: the frame holds for a downloaded picture of the same size.
    Opened o = openCentred("promotion/moreappPromotionland.csb");
    for (const std::string& name : tileNames()) {
        Node* tile = o.node(name);
        ASSERT_NE(tile, nullptr) << name;
        const Size& s = tile->getContentSize();
        EXPECT_EQ(s.width, s.height) << name;
        for (Node* child : tile->getChildren()) {
            EXPECT_FLOAT_EQ(child->getPositionX(), s.width / 2) << name << "/" << child->getName();
            EXPECT_FLOAT_EQ(child->getPositionY(), s.height / 2) << name << "/" << child->getName();
        }
    }
}

// --- Overlay pictures ----------------------------------------------------------------------

TEST_F(SpineResources, TheAdOverlayFillsTheScreenAndItsBarLiesOnItsStrip) {
    Picture bg = decodePicture(files, "promotion/Adloading/bg.png");
    Picture strip = decodePicture(files, "promotion/Adloading/strip.png");
    Picture bar = decodePicture(files, "promotion/Adloading/bar.png");
    for (const Picture* p : {&bg, &strip, &bar}) ASSERT_TRUE(p->ok) << p->error;
    EXPECT_EQ(bg.image.width, 960);
    EXPECT_EQ(bg.image.height, 640);
    // The bar grows over the strip from its left edge at the same place: the same size.
    EXPECT_EQ(bar.image.width, strip.image.width);
    EXPECT_EQ(bar.image.height, strip.image.height);
    EXPECT_GT(bar.image.width, 4 * bar.image.height);
    Rect placed(480 - strip.image.width / 2.f, 102.4f - strip.image.height / 2.f,
                float(strip.image.width), float(strip.image.height));
    EXPECT_TRUE(inside(placed, kScreen)) << describe(placed);
}

TEST_F(SpineResources, ThePrivacyPanelFramesTheWebViewAndItsCrossIsOnScreen) {
    // The panel lies at (480, 320) over the web view (800 x 400 centred at (475.26, 304.47));
    // the white page under both; the cross at (890, 552) on the panel's top-right corner, scaled to
    // 0.72.
    Picture panel = decodePicture(files, "privecypolicy/backPenal.png");
    Picture white = decodePicture(files, "privecypolicy/white.png");
    Picture cross = decodePicture(files, "privecypolicy/cross.png");
    for (const Picture* p : {&panel, &white, &cross}) ASSERT_TRUE(p->ok) << p->error;
    const Rect web(475.26f - 400, 304.47f - 200, 800, 400);
    auto inPanel = [&](float x, float y) {
        return panel.alphaAt(x - (480 - panel.image.width / 2.f),
                             y - (320 - panel.image.height / 2.f));
    };
    auto inWhite = [&](float x, float y) {
        return white.alphaAt(x - (480 - white.image.width / 2.f),
                             y - (320 - white.image.height / 2.f));
    };
    Rect whiteBox(480 - white.image.width / 2.f, 320 - white.image.height / 2.f,
                  float(white.image.width), float(white.image.height));
    EXPECT_TRUE(inside(web, whiteBox)) << "white page " << describe(whiteBox);
    for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f}) {
        for (float fy : {0.03f, 0.5f, 0.97f}) {
            float x = web.minX() + web.size.width * fx, y = web.minY() + web.size.height * fy;
            EXPECT_EQ(inPanel(x, y), 0)
                << "the panel covers the page at (" << x << ", " << y << ")";
            EXPECT_EQ(inWhite(x, y), 255) << "no white page at (" << x << ", " << y << ")";
        }
    }
    // The frame around the window is there.
    EXPECT_EQ(inPanel(web.minX() - 12, web.midY()), 255);
    EXPECT_EQ(inPanel(web.maxX() + 12, web.midY()), 255);
    Rect crossBox(890.f - cross.image.width * 0.36f, 552.f - cross.image.height * 0.36f,
                  cross.image.width * 0.72f, cross.image.height * 0.72f);
    EXPECT_TRUE(inside(crossBox, kScreen)) << "cross " << describe(crossBox);
    EXPECT_FALSE(overlaps(crossBox, web)) << "the cross lies over the page";
}

// --- Sample promotion feeds ------------------------------------------------------------------

/// The contents of every element named `tag`, as the game's feed client extracts them: the
/// opening tag is found by its prefix "<tag" alone, the content starts after the next ">", and
/// ends at the next "</tag"; contents are kept verbatim.
std::vector<std::string> elements(const std::string& text, const std::string& tag) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        std::size_t open = text.find("<" + tag, from);
        if (open == std::string::npos) return out;
        std::size_t start = text.find('>', open);
        if (start == std::string::npos) return out;
        ++start;
        std::size_t close = text.find("</" + tag, start);
        if (close == std::string::npos) return out;
        out.push_back(text.substr(start, close - start));
        from = close;
    }
}

/// The sample server serves the folder promo-sample/ and writes its own address for "@BASE@".
std::string servedFile(const std::string& address) {
    const std::string base = "@BASE@/";
    return address.rfind(base, 0) == 0 ? "promo-sample/" + address.substr(base.size()) : "";
}

std::string readText(const FileLookup& files, const std::string& name) {
    ResourceBytes bytes = files.readFile(name, 1u << 20);
    EXPECT_TRUE(bytes.ok) << name << ": " << bytes.error;
    return bytes.bytes;
}

TEST_F(SpineResources, TheBigBannerSampleFeedReadsAsTheClientReadsIt) {
    std::string feed = readText(files, "promo-sample/mobileGameAd.xml");
    std::vector<std::string> names = elements(feed, "name"), portraits = elements(feed, "portrait"),
                             landscapes = elements(feed, "landscape"),
                             links = elements(feed, "link");
    // The client stores the first two names and the first link, and downloads the first
    // portrait and the first landscape.
    EXPECT_EQ(names, (std::vector<std::string>{"Pony Spa", "Cake Bakery"}));
    EXPECT_EQ(portraits, (std::vector<std::string>{"@BASE@/pics/bannerPortrait.png"}));
    EXPECT_EQ(landscapes, (std::vector<std::string>{"@BASE@/pics/bannerLandscape.png"}));
    EXPECT_EQ(links, (std::vector<std::string>{"market://details?id=net.zorbeta.ponyspa",
                                               "market://details?id=net.zorbeta.cakebakery"}));
    for (const std::vector<std::string>* list : {&portraits, &landscapes}) {
        ASSERT_FALSE(list->empty());
        Picture p = decodePicture(files, servedFile(list->front()));
        EXPECT_TRUE(p.ok) << p.error;
    }
}

TEST_F(SpineResources, TheMoreAppsSampleFeedFillsEveryTileWithAPictureOfTheTileSize) {
    std::string feed = readText(files, "promo-sample/mobileGameAd2.xml");
    std::vector<std::string> names = elements(feed, "name"), images = elements(feed, "image"),
                             links = elements(feed, "link");
    ASSERT_GE(images.size(), 11u) << "the screen has 11 tiles";
    EXPECT_EQ(names.size(), images.size());
    EXPECT_EQ(links.size(), images.size());
    Picture waiting = decodePicture(files, "promotion/moreapps/tile.png");
    ASSERT_TRUE(waiting.ok) << waiting.error;
    std::set<std::string> distinctImages, distinctLinks;
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        EXPECT_FALSE(names[i].find_first_of("<>\n") != std::string::npos) << i << ": " << names[i];
        EXPECT_EQ(links[i].rfind("market://details?id=", 0), 0u) << i << ": " << links[i];
        distinctLinks.insert(links[i]);
        if (i > 10) continue;  // only the first 11 pictures are downloaded
        distinctImages.insert(images[i]);
        Picture p = decodePicture(files, servedFile(images[i]));
        ASSERT_TRUE(p.ok) << i << ": " << images[i] << ": " << p.error;
        EXPECT_EQ(p.image.width, waiting.image.width) << images[i];
        EXPECT_EQ(p.image.height, waiting.image.height) << images[i];
    }
    EXPECT_EQ(distinctImages.size(), 11u) << "every tile shows a game of its own";
    EXPECT_EQ(distinctLinks.size(), links.size()) << "every game has its own store link";
}

TEST_F(SpineResources, ThePrivacyPageIsAPlainPageOfItsOwn) {
    std::string page = readText(files, "promo-sample/privacy-mobile.html");
    EXPECT_NE(page.find("<html"), std::string::npos);
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos)
        << "the page must fit a phone's web view";
    for (const char* outside : {"<script", "<iframe", "http://", "https://"})
        EXPECT_EQ(page.find(outside), std::string::npos)
            << "the page loads nothing else: " << outside;
}

}  // namespace
}  // namespace engine::test
