/*
 * Drives the running make-up scene with scripted touches and checks the nodes and the timeline
 * after each stage. Node paths are turned into world points for the test driver, simulated time is
 * advanced by fixed amounts, and the scene is then expected to have reached a known state. The
 * hair chain has to run first and in its fixed order, since each stage waits for the looping hint
 * that the one before it brings up; the four categories follow. A missed hint or picture ends the
 * play with false, while the other expectations record a failure and let it go on.
 */
#include "tests/game/support/plays/makeup_play.h"

#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace makeup {

using namespace engine;

namespace {
constexpr const char* kFace = "char2/centreBone/bodyBone/neckBone/faceBone/";

// Null when the main layer is of another type, so callers can use this as a test that the make-up
// scene is running.
GamePlaySceneMakeUp* scene(GameTest& t) {
    return dynamic_cast<GamePlaySceneMakeUp*>(t.mainLayer());
}

/// Waits `seconds`, then checks that `hint` loops on the scene's timeline.
bool armedAfter(GameTest& t, double seconds, const char* hint) {
    t.driver.advance(seconds);
    // Looked up after the wait, because the frames just run may have changed the main layer.
    GamePlaySceneMakeUp* s = scene(t);
    bool armed =
        s && s->timeline()->getCurrentAnimationName() == hint && s->timeline()->isLooping();
    EXPECT_TRUE(armed) << hint << " is not looping; the timeline plays " << animation(t);
    t.loops.checkNoneLeft(std::string("when ") + hint + " is armed");
    return armed;
}
}  // namespace

Node* sceneNode(GameTest& t, const std::string& path) {
    return t.node("makeUp/" + path);
}

Node* faceNode(GameTest& t, const std::string& path) {
    return sceneNode(t, kFace + path);
}

Vec2 centreOf(GameTest& t, const std::string& path) {
    Node* n = sceneNode(t, path);
    EXPECT_NE(n, nullptr) << path;
    // The failure is already recorded; a default point is returned so that the missing node is not
    // dereferenced.
    if (!n) return {};
    Rect box = n->getBoundingBox();
    // The bounding box is in the parent's coordinates, so it is the parent that converts its
    // middle to world space.
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

std::string animation(GameTest& t) {
    GamePlaySceneMakeUp* s = scene(t);
    return s ? s->timeline()->getCurrentAnimationName() : "";
}

void rubHead(GameTest& t, const std::string& tool, int moves) {
    t.driver.touchDown(centreOf(t, tool));
    t.driver.rub(kHeadA, kHeadB, moves);
    t.driver.touchUp(kHeadB);
}

bool playHair(GameTest& t, int page) {
    const char* colours[2][2] = {{"hairColorBone1/hairColor1", "hairColorBone1/hairColor2"},
                                 {"hairColorBone2/hairColor3", "hairColorBone2/hairColor4"}};
    if (!armedAfter(t, 1.1, "combAni")) return false;

    rubHead(t, "comb", kMovesToFinish);
    EXPECT_EQ(faceNode(t, "hairBone3/hairComb1")->getOpacity(), 0);
    if (!armedAfter(t, 1.4, "showerAni")) return false;

    rubHead(t, "shower", kMovesToFinish);
    if (!armedAfter(t, 1.4, "scissorAni")) return false;

    // The scissor needs no rubbing: one move onto the head is followed by a longer wait, 5.3 s,
    // for the next hint.
    t.driver.touchDown(centreOf(t, "scissor"));
    t.driver.touchMove(kHeadA);
    t.driver.touchUp(kHeadA);
    if (!armedAfter(t, 5.3, "bookAni")) return false;
    EXPECT_FALSE(faceNode(t, "hairBone2/hairCut1")->isVisible());
    EXPECT_FALSE(faceNode(t, "hairBone3/hairCut2")->isVisible());

    t.driver.tap(centreOf(t, "bookBtn"));
    if (!armedAfter(t, 0.3, "hanPointing")) return false;
    t.driver.tap(centreOf(t, page == 0 ? "book/page1" : "book/page2"));
    EXPECT_TRUE(sceneNode(t, page == 0 ? "book/tick1" : "book/tick2")->isVisible());
    EXPECT_FALSE(sceneNode(t, page == 0 ? "book/tick2" : "book/tick1")->isVisible());
    // The second page is given 0.4 s more than the first before its hint is due.
    if (!armedAfter(t, page == 0 ? 1.1 : 1.5, "combAni1")) return false;

    rubHead(t, "comb", kMovesToFinish);
    EXPECT_FALSE(faceNode(t, "hairBone1/hairComb2")->isVisible());
    EXPECT_FALSE(faceNode(t, "hairBackBone/hairComb3")->isVisible());
    EXPECT_EQ(faceNode(t, colours[page][0])->getOpacity(), 255);
    if (!armedAfter(t, 2.4, "bruhsAni")) return false;

    t.driver.touchDown(centreOf(t, "brush"));
    // Stops one move short (250 of 251) with the finger still down, so that the sparkles can be
    // seen running; the single move below completes the stage and must stop them.
    t.driver.rub(kHeadA, kHeadB, kMovesToFinish - 1);
    auto* sparkles = dynamic_cast<ParticleSystem*>(sceneNode(t, "starParticle"));
    EXPECT_TRUE(sparkles && sparkles->isActive()) << "no sparkles while the colour is brushed in";
    t.driver.touchMove(kHeadA);
    t.driver.touchUp(kHeadA);
    EXPECT_FALSE(sparkles && sparkles->isActive());
    EXPECT_EQ(faceNode(t, colours[page][1])->getOpacity(), 255);
    // Both pages' layers are checked, so a colour left over from the page that was not chosen
    // fails too.
    for (int p = 0; p < 2; ++p)
        for (const char* layer : colours[p])
            EXPECT_EQ(faceNode(t, layer)->isVisible(), p == page) << layer;
    return armedAfter(t, 2.4, "blink");
}

// Finds the sprite by its picture path, not by its position. Pictures are numbered from 1, three
// to a row: category 1, row 2, column 1 gives 2 * 3 + 1 + 1 = 8, so "makeUp/item_1/small/8.png".
Sprite* thumbnail(GameTest& t, int category, int row, int column) {
    Node* grid = sceneNode(t, "grid");
    if (!grid) return nullptr;
    const std::string picture = "makeUp/item_" + std::to_string(category) + "/small/" +
                                std::to_string(row * 3 + column + 1) + ".png";
    for (Node* child : grid->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child);
            sprite && sprite->getPicturePath() == picture)
            return sprite;
    return nullptr;
}

// One visible thumbnail is enough for its row to count as shown; a second visible one in a
// different row gives -2.
int shownRow(GameTest& t, int category) {
    int shown = -1;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            Sprite* thumb = thumbnail(t, category, row, column);
            if (thumb && thumb->isVisible()) {
                if (shown != -1 && shown != row) return -2;  // two rows at once
                shown = row;
            }
        }
    return shown;
}

Vec2 centreOfNode(Node* n) {
    Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

bool playCategory(GameTest& t, int category, int row, int column) {
    static const char* const kTools[] = {"blushOn", "eyeMakeUp", "lipStick"};
    static const char* const kAreas[] = {"rect", "rect2", "rect3"};
    static const char* const kTargets[] = {"blushOn", "eyeShade", "lipsBone/lipStick",
                                           "lensBone/lens"};

    t.driver.tap(centreOf(t, "btn" + std::to_string(category + 1)));
    // The row is checked before each tap, so a grid already on the right row is not paged; four
    // taps are the limit, which keeps a stuck grid from looping for ever.
    for (int pages = 0; pages < 4 && shownRow(t, category) != row; ++pages)
        t.driver.tap(centreOf(t, "grid/up"));
    if (shownRow(t, category) != row) {
        ADD_FAILURE() << "the grid of category " << category << " does not show row " << row;
        return false;
    }
    Sprite* thumb = thumbnail(t, category, row, column);
    t.driver.tap(centreOfNode(thumb));
    EXPECT_FALSE(sceneNode(t, "grid")->isVisible());

    auto* target = dynamic_cast<Sprite*>(faceNode(t, kTargets[category]));
    const std::string picture = "makeUp/item_" + std::to_string(category) + "/" +
                                std::to_string(row * 3 + column + 1) + ".png";
    // Category 3 has no tool and no rubbing area: those two tables hold three entries, so this
    // branch also keeps the index within them.
    if (category == 3) {
        t.driver.advance(1.25);  // the flight, then the gate opens half a second after
    } else {
        t.driver.advance(0.55);
        // The target must still be transparent here, which ties the full opacity checked at the
        // end to the rubbing.
        EXPECT_EQ(target->getOpacity(), 0) << picture;
        t.driver.touchDown(kMakeUpToolRest);
        Vec2 area = centreOf(t, kAreas[category]);
        // Rubs between two points just (2, 1) apart, so the finger stays close to the middle of
        // the area.
        t.driver.rub(area, area + Vec2(2, 1), kRubbedInOpacity + 1);
        t.driver.touchUp(area);
        t.driver.advance(0.3);
        EXPECT_FALSE(sceneNode(t, kTools[category])->isVisible());
        t.loops.checkNoneLeft(std::string("when ") + kTools[category] + " is put away");
    }
    bool on =
        target->getPicturePath() == picture && target->getOpacity() == 255 && target->isVisible();
    EXPECT_TRUE(on) << kTargets[category] << " shows " << target->getPicturePath() << " at opacity "
                    << int(target->getOpacity()) << ", not " << picture;
    // Does not affect the result: a failure here is recorded, but the return value depends on the
    // picture alone.
    EXPECT_TRUE(t.flag("touchState", true));
    return on;
}

}  // namespace makeup

bool playMakeUp(GameTest& t) {
    if (!makeup::playHair(t, 0)) return false;
    // Varies row and column with the category: (0, 0), (1, 1), (2, 2) and (3, 0), which are
    // pictures 1, 5, 9 and 10. Every row of the grid is thus paged to once.
    for (int category = 0; category < 4; ++category)
        if (!makeup::playCategory(t, category, category, category % 3)) return false;
    engine::Node* next = t.node("nextButton");
    return next && next->isVisible() && next->getScale() == 1.0f;
}

bool goOnFromMakeUp(GameTest& t) {
    // A fixed point, not looked up from the node, so it has to match where the next button stands.
    t.driver.tap({910, 328});
    return t.settle("GamePlaySceneCleaning", 1.5);
}

}  // namespace game::test
