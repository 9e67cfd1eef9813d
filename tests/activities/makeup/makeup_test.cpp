// Scenarios of the hair and make-up activity, entered from the activity selection: the scene
// as built, the intro, the seven hair stages (with either page of the colour book), the
// make-up tools and the way on to grooming.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "menus/game_play_scene_selection.h"
#include "shared/touch_target.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/makeup_play.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {
namespace {

using namespace engine;
using namespace makeup;

// Where the comb's own position has to be once it has returned, compared through near. Three tests
// use it to tell a comb that is back from one still on its way.
constexpr Vec2 kCombRest{208.39f, 54.86f};

// Compares the axes separately and inclusively, so the tolerance is a square, not a circle. The
// default suits nodes that have come to rest; a node already in motion needs a wider slack, such
// as the 0.5 used for the bobbing hint hand.
bool near(Vec2 a, Vec2 b, float slack = 0.01f) {
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack;
}

// Shared base of the fixtures below. It holds the way into the activity and short readers for its
// state. Nodes are looked up by path in two trees, sceneNode for the scene and faceNode for the
// face, and the same name can exist in both: "blushOn" is the tool in the first and the tinted
// cheek layer in the second.
class MakeUpTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
    }

    /// Enters the activity from the selection screen and waits for its entry fade to end.
    GamePlaySceneMakeUp* enter() {
        leaveFor([] { return GamePlaySceneSelection::scene(); });
        // The checks in this helper are EXPECTs because gtest's ASSERT macros return without a
        // value and so cannot be used in a function that returns a pointer. A failure here is
        // recorded and the test carries on.
        EXPECT_TRUE(settle("GamePlaySceneSelection", 1.0));
        driver.advance(1.1);  // the selection's buttons are armed after 1 s
        Node* b = node("selection/select1");
        Rect box = b->getBoundingBox();
        // A bounding box is expressed in the parent's coordinates, so the parent, not the button,
        // converts its centre to the world point that the tap needs.
        driver.tap(b->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
        EXPECT_TRUE(settle("GamePlaySceneMakeUp", 1.5));
        // Reading the list of sounds also empties it. Calling it and dropping the result discards
        // what has played so far, so that the next check sees just the sounds of its own step.
        soundsStarted();
        // The cast gives null when the main layer is of another type, which the first test asserts
        // against.
        return dynamic_cast<GamePlaySceneMakeUp*>(mainLayer());
    }
    /// Enters and waits until the intro has armed the comb.
    GamePlaySceneMakeUp* enterArmed() {
        GamePlaySceneMakeUp* s = enter();
        // The intro arms the comb one second after entry; the extra tenth puts the wait past that
        // moment.
        driver.advance(1.1);
        soundsStarted();
        return s;
    }
    ParticleSystem* particle(const std::string& path) {
        // Gives null for a node that is not a particle system, so a wrong type shows up as a
        // failed null check in the build test.
        return dynamic_cast<ParticleSystem*>(sceneNode(*this, path));
    }
    // The gate is the stored flag touchState. While it is false a touch picks up no tool and
    // presses no category button; the activity closes it while a tool flies back or a picked
    // picture is put on.
    bool gateOpen() const { return flag("touchState", true); }
    // Matches whole paths, so a sound named with its folder and the same name without it count as
    // different sounds.
    static bool has(const std::vector<std::string>& sounds, const std::string& path) {
        return std::find(sounds.begin(), sounds.end(), path) != sounds.end();
    }
    int opacity(const std::string& facePath) { return faceNode(*this, facePath)->getOpacity(); }
    Node* bar() { return sceneNode(*this, "bar"); }
    // The progress bar grows by its horizontal scale: 0 is empty, 1 is full, and one counted move
    // adds 0.004.
    float fill() { return sceneNode(*this, "bar/bar1")->getScaleX(); }
};

TEST_F(MakeUpTest, BuildsEveryPartInItsStartingState) {
    GamePlaySceneMakeUp* s = enter();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(number("handOnScene"), 2);
    for (const char* p : {"hairFall", "starParticle", "shineStar", "shower/showerParticle"}) {
        ASSERT_NE(particle(p), nullptr) << p;
        EXPECT_FALSE(particle(p)->isActive()) << p << " runs before its stage";
    }
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(fill(), 0.f);
    // The uncombed and uncut layers start fully opaque. Combing fades hairComb1 away move by move,
    // while the scissor hides hairCut1 and then hairCut2 outright.
    for (const char* layer :
         {"hairBone3/hairComb1", "hairBone1/hairComb2", "hairBackBone/hairComb3",
          "hairBone2/hairCut1", "hairBone3/hairCut2"}) {
        EXPECT_EQ(opacity(layer), 255) << layer;
        EXPECT_TRUE(faceNode(*this, layer)->isVisible()) << layer;
    }
    // Opacity and visibility are checked separately because they change separately: by the end of
    // the hair stages all four layers are opaque, yet the chosen page decides which are shown.
    for (const char* layer : {"hairColorBone1/hairColor1", "hairColorBone1/hairColor2",
                              "hairColorBone2/hairColor3", "hairColorBone2/hairColor4"}) {
        EXPECT_EQ(opacity(layer), 0) << layer;
        EXPECT_FALSE(faceNode(*this, layer)->isVisible()) << layer;
    }
    // These three start transparent because they are rubbed in. The lens below is visible from the
    // start, since a pick swaps its picture instead of fading it in.
    for (const char* target : {"blushOn", "eyeShade", "lipsBone/lipStick"})
        EXPECT_EQ(opacity(target), 0) << target;
    EXPECT_TRUE(faceNode(*this, "lensBone/lens")->isVisible());
    for (const char* hidden : {"blushOn", "eyeMakeUp", "lipStick", "rect", "rect2", "rect3",
                               "rect4", "handP0", "handP1", "handP2", "handP3", "grid"})
        EXPECT_FALSE(sceneNode(*this, hidden)->isVisible()) << hidden;
    const std::string hand = "char1/centreBone/rightArmBone/rightArmBone1/rightHandBone/";
    // She holds tool1 during the hair stages; after them tool2 is shown in its place, as the full
    // play checks.
    EXPECT_TRUE(sceneNode(*this, hand + "tool1")->isVisible());
    EXPECT_FALSE(sceneNode(*this, hand + "tool2")->isVisible());
    Node* hint = node("hintHand");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getLocalZOrder(), 7);
}

TEST_F(MakeUpTest, IntroSpeaksThenArmsTheCombAfterOneSecond) {
    GamePlaySceneMakeUp* s = enter();
    Vec2 comb = centreOf(*this, "comb");
    // The two waits stand on either side of the one-second mark: 0.85 s plus the tap falls short
    // of it, and 0.1 s more passes it.
    driver.advance(0.85);
    driver.tap(comb);  // ends before the intro's first second is over
    // The finger trail answers a tap even though the comb is not armed yet; the checks below show
    // that the tap set off nothing else.
    EXPECT_EQ(node("trailParticle")->getPosition(), comb);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"sounds/makeUp/speaking/start.mp3"});
    EXPECT_FALSE(s->combArmed);
    EXPECT_FALSE(s->timeline()->isPlaying());
    EXPECT_FALSE(node("hintHand")->isVisible());

    driver.advance(0.1);
    EXPECT_TRUE(s->combArmed);
    EXPECT_EQ(animation(*this), "combAni");
    EXPECT_TRUE(has(soundsStarted(), "sounds/makeUp/speaking/comb.mp3"));
    driver.touchDown(centreOf(*this, "comb"));
    EXPECT_TRUE(s->combHeld);
    // Picking a tool up stops its looping hint animation and parks the timeline on a fixed frame,
    // 20 for the comb and 120 for the scissor.
    EXPECT_EQ(s->timeline()->getCurrentFrame(), 20);
    EXPECT_FALSE(s->timeline()->isPlaying());
    EXPECT_TRUE(node("hintHand")->isVisible());
    // The wide slack allows for the bobbing, which may already have begun when the hand is first
    // read.
    EXPECT_TRUE(near(node("hintHand")->getPosition(), {469, 448}, 0.5f));
    driver.advance(0.45);  // it bobs over the head, 5 units down and back
    Vec2 bob = node("hintHand")->getPosition();
    // The bob is purely vertical, so x must match exactly, while y has to lie between 443, the
    // lowest point of 448 - 5, and 447.
    EXPECT_EQ(bob.x, 469.f);
    EXPECT_LT(bob.y, 447.f);
    EXPECT_GE(bob.y, 443.f);
    EXPECT_TRUE(has(soundsStarted(), "sounds/selection.mp3"));
    // The four pointing hands shake sideways from the intro on.
    float x = sceneNode(*this, "handP0")->getPositionX();
    driver.advance(0.2);
    EXPECT_NE(sceneNode(*this, "handP0")->getPositionX(), x);
}

TEST_F(MakeUpTest, CombingFinishesOnTheTwoHundredFiftyFirstCountedMove) {
    GamePlaySceneMakeUp* s = enterArmed();
    driver.touchDown(centreOf(*this, "comb"));
    // A counted move takes 1 off the layer's opacity of 255. The 250 moves made here leave 5, one
    // move short of the end.
    driver.rub(kHeadA, kHeadB, kMovesToFinish - 1);
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 5);
    // 250 steps of 0.004 fill the bar, but a full bar does not end the stage: the comb is still
    // armed and hair still falls until one more move is counted.
    EXPECT_GE(fill(), 1.0f);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(particle("hairFall")->isActive());
    EXPECT_TRUE(s->combArmed);
    std::vector<std::string> sounds = soundsStarted();
    // The combing sound is started once for the whole stroke, not again on each of the 250 moves.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/makeUp/combing.mp3"), 1);

    // The 251st move ends the stage. The opacity drops from 5 straight to 0 instead of to 4, and
    // the bar is emptied and hidden so that the next stage starts from zero.
    driver.touchMove(kHeadA);
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 0);
    EXPECT_EQ(fill(), 0.f);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(particle("hairFall")->isActive());
    EXPECT_TRUE(particle("shineStar")->isActive());
    EXPECT_TRUE(has(soundsStarted(), "sounds/completion.mp3"));
    EXPECT_FALSE(s->combArmed || s->combHeld);
    driver.touchUp(kHeadA);
    // Lifting the finger after the stage is done leaves the gate open, because the comb is no
    // longer held. A lift in the middle of the stage closes it.
    EXPECT_TRUE(gateOpen());

    // The next tool is armed between 1.3 and 1.4 s after the finish, which is why other tests wait
    // 1.4 s between two stages.
    driver.advance(1.3);
    EXPECT_FALSE(s->showerArmed);
    driver.advance(0.1);
    EXPECT_TRUE(s->showerArmed);
    EXPECT_EQ(animation(*this), "showerAni");
    sounds = soundsStarted();
    EXPECT_TRUE(has(sounds, "sounds/makeUp/speaking/shower.mp3"));
    // Which expression clip plays is left open; what counts is that exactly one does. Searching
    // backwards from position 0 can match at the start of the path alone, so this is a prefix
    // test.
    EXPECT_EQ(
        std::count_if(sounds.begin(), sounds.end(),
                      [](const std::string& p) { return p.rfind("sounds/expressions/", 0) == 0; }),
        1);
    EXPECT_TRUE(near(sceneNode(*this, "comb")->getPosition(), kCombRest));
}

TEST_F(MakeUpTest, LiftingTheFingerKeepsTheProgressAndTheCombComesBack) {
    GamePlaySceneMakeUp* s = enterArmed();
    driver.touchDown(centreOf(*this, "comb"));
    driver.rub(kHeadA, kHeadB, 100);
    driver.touchUp(kHeadB);
    EXPECT_FALSE(s->combHeld);
    // A release in mid-stage closes the gate while the comb travels. The comb is at rest after 0.2
    // s, but the gate stays closed until 0.4 s, so the two moments are checked apart.
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(node("hintHand")->isVisible());
    EXPECT_FALSE(particle("hairFall")->isActive());
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 155);
    EXPECT_TRUE(bar()->isVisible());
    float kept = fill();
    // 100 moves at 0.004 each give 0.4, matching the opacity of 255 - 100 = 155.
    EXPECT_NEAR(kept, 0.4f, 1e-4);

    driver.advance(0.2);
    EXPECT_TRUE(near(sceneNode(*this, "comb")->getPosition(), kCombRest));
    EXPECT_FALSE(gateOpen());
    driver.advance(0.2);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(animation(*this), "combAni");
    EXPECT_TRUE(s->timeline()->isLooping());

    // Picked up again, the comb goes on from where it was.
    driver.touchDown(centreOf(*this, "comb"));
    // 100 moves are already counted, so 251 - 100 - 1 = 150 more bring the total to 250 and the
    // opacity to 5 again. The single move after that finishes the stage, which proves that the
    // earlier progress was kept.
    driver.rub(kHeadA, kHeadB, kMovesToFinish - 100 - 1);
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 5);
    driver.touchMove(kHeadA);
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 0);
    EXPECT_FALSE(s->combArmed);
}

TEST_F(MakeUpTest, TheTopBandSendsAHairToolBackWithTheGateClosedForFourTenths) {
    GamePlaySceneMakeUp* s = enterArmed();
    driver.touchDown(centreOf(*this, "comb"));
    driver.touchMove(kHeadA);      // one counted move
    // The band is tested against where the tool already is, so it takes two moves: the first
    // brings the comb to y 560 with the gate still open, the second sends it back.
    driver.touchMove({470, 560});  // the comb follows into the band ...
    EXPECT_EQ(sceneNode(*this, "comb")->getPositionY(), 560.f);
    EXPECT_TRUE(gateOpen());
    driver.touchMove({470, 570});  // ... and is taken back on the next move
    EXPECT_FALSE(s->combHeld);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(node("hintHand")->isVisible());
    driver.advance(0.2);
    EXPECT_TRUE(near(sceneNode(*this, "comb")->getPosition(), kCombRest));
    driver.advance(0.1);
    // 0.3 s after the return began the comb is home but the gate is still closed.
    EXPECT_FALSE(gateOpen());
    driver.advance(0.1);  // 0.4 s after the comb was taken back
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(animation(*this), "combAni");
    driver.touchMove(kHeadA);  // no longer dragged
    EXPECT_NE(sceneNode(*this, "comb")->getPosition(), kHeadA);
    driver.touchUp(kHeadA);
    // 255 - 1: just the first move over the head was counted. Neither the moves in the band nor
    // the one made after the comb was taken back wore the layer down.
    EXPECT_EQ(opacity("hairBone3/hairComb1"), 254);
    EXPECT_TRUE(s->combArmed);
}

// Brings the play to the scissor armed.
class MakeUpCutTest : public MakeUpTest {
  protected:
    // Finishes the comb and the shower stages, waiting 1.4 s after each so that the next tool is
    // armed. The sounds of both stages are dropped at the end, which leaves the tests with those
    // of the cut alone.
    GamePlaySceneMakeUp* enterAtScissor() {
        GamePlaySceneMakeUp* s = enterArmed();
        rubHead(*this, "comb", kMovesToFinish);
        driver.advance(1.4);
        rubHead(*this, "shower", kMovesToFinish);
        driver.advance(1.4);
        soundsStarted();
        return s;
    }
};

TEST_F(MakeUpTest, TheShowerSpraysWhereverItIsDraggedButCountsOnlyOnTheHead) {
    GamePlaySceneMakeUp* s = enterArmed();
    rubHead(*this, "comb", kMovesToFinish);
    driver.advance(1.4);
    ASSERT_TRUE(s->showerArmed);
    soundsStarted();
    driver.touchDown(centreOf(*this, "shower"));
    // These moves are away from the head. The water runs because the shower is held, but the bar
    // stays hidden and the spray sound waits for the first move over the head.
    driver.rub({250, 250}, {260, 240}, 10);
    EXPECT_TRUE(particle("shower/showerParticle")->isActive());
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(has(soundsStarted(), "sounds/makeUp/spray.mp3"));
    driver.rub(kHeadA, kHeadB, 10);
    EXPECT_TRUE(has(soundsStarted(), "sounds/makeUp/spray.mp3"));
    // Ten counted moves at 0.004. The value shows both that the ten moves off the head added
    // nothing and that the bar was emptied after combing.
    EXPECT_NEAR(fill(), 0.04f, 1e-4);
    driver.touchUp(kHeadB);
    EXPECT_FALSE(particle("shower/showerParticle")->isActive());
}

TEST_F(MakeUpCutTest, TheScissorCutsAtTheFirstTouchOfTheHead) {
    GamePlaySceneMakeUp* s = enterAtScissor();
    ASSERT_TRUE(s->scissorArmed);
    driver.touchDown(centreOf(*this, "scissor"));
    EXPECT_EQ(s->timeline()->getCurrentFrame(), 120);
    // Unlike the comb and the shower, the scissor needs no rubbing. One move over the head disarms
    // it and starts the scissorMove animation, which then runs on by itself.
    driver.touchMove(kHeadA);
    EXPECT_FALSE(s->scissorArmed || s->scissorHeld);
    EXPECT_EQ(animation(*this), "scissorMove");
    EXPECT_TRUE(has(soundsStarted(), "sounds/makeUp/scissor.mp3"));
    driver.touchMove({200, 200});  // moving away interrupts nothing
    driver.touchUp({200, 200});
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(animation(*this), "scissorMove");

    // Measured from the release, hairCut1 disappears between 2.2 and 2.4 s, hairCut2 is gone by
    // 3.8 s, the completion sound has played by 4.4 s and the book is armed by 5.4 s. Changing the
    // animation's length or its frame events moves these points.
    driver.advance(2.2);
    EXPECT_TRUE(faceNode(*this, "hairBone2/hairCut1")->isVisible());
    driver.advance(0.2);
    EXPECT_FALSE(faceNode(*this, "hairBone2/hairCut1")->isVisible());
    EXPECT_TRUE(faceNode(*this, "hairBone3/hairCut2")->isVisible());
    driver.advance(1.4);
    EXPECT_FALSE(faceNode(*this, "hairBone3/hairCut2")->isVisible());
    driver.advance(0.6);
    EXPECT_TRUE(has(soundsStarted(), "sounds/completion.mp3"));
    EXPECT_FALSE(s->bookArmed);
    driver.advance(1.0);
    EXPECT_TRUE(s->bookArmed);
    EXPECT_EQ(animation(*this), "bookAni");
    EXPECT_TRUE(has(soundsStarted(), "sounds/makeUp/speaking/book.mp3"));
    EXPECT_TRUE(sceneNode(*this, "bookBtn")->isVisible());
}

// The whole play from the selection, once with each page of the colour book: the seven hair
// stages, the four categories picked and rubbed in, then next to grooming.
class MakeUpPageTest : public MakeUpTest, public ::testing::WithParamInterface<int> {};

TEST_P(MakeUpPageTest, FullPlayColoursTheHairOfTheChosenPageMakesHerUpAndGoesOnToGrooming) {
    GamePlaySceneMakeUp* s = enter();
    // The test parameter is the zero-based page of the colour book.
    ASSERT_TRUE(playHair(*this, GetParam()));
    const std::string hand = "char1/centreBone/rightArmBone/rightArmBone1/rightHandBone/";
    EXPECT_TRUE(sceneNode(*this, hand + "tool2")->isVisible());
    EXPECT_FALSE(sceneNode(*this, hand + "tool1")->isVisible());
    // The list copies the seven flags at this point, after the hair is done, so none of the hair
    // tools may still be armed.
    for (bool armed : {s->combArmed, s->showerArmed, s->scissorArmed, s->bookArmed, s->pageArmed,
                       s->colourCombArmed, s->brushArmed})
        EXPECT_FALSE(armed);
    // Both pages' layers were coloured in; only the chosen page's show.
    for (const char* layer : {"hairColorBone1/hairColor1", "hairColorBone1/hairColor2",
                              "hairColorBone2/hairColor3", "hairColorBone2/hairColor4"})
        EXPECT_EQ(opacity(layer), 255) << layer;
    // The category buttons come in when the hair is finished; x 60 is where they have to stop.
    for (int i = 1; i <= 4; ++i) {
        Node* button = sceneNode(*this, "btn" + std::to_string(i));
        EXPECT_EQ(button->getPositionX(), 60.f) << "btn" << i;
    }

    // Each category from another row and column: the row is shared, so each is paged to.
    const int picks[4][2] = {{1, 2}, {3, 0}, {0, 1}, {2, 2}};
    // The pairs are row and column, counted from zero, in the order blush, eye shadow, lipstick,
    // lens.
    for (int category = 0; category < 4; ++category)
        ASSERT_TRUE(playCategory(*this, category, picks[category][0], picks[category][1]))
            << category;
    // The lipstick pick was row 0, column 1, and pictures are numbered from 1, so the tool must
    // show picture 2. Picking a lens afterwards must not change it.
    EXPECT_EQ(dynamic_cast<Sprite*>(sceneNode(*this, "lipStick"))->getPicturePath(),
              "makeUp/lipstick/2.png");

    ASSERT_TRUE(goOnFromMakeUp(*this));
    EXPECT_EQ(sceneName(), "GamePlaySceneCleaning");
}

// Names the two runs Page1 and Page2, from the parameters 0 and 1.
INSTANTIATE_TEST_SUITE_P(Pages, MakeUpPageTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "Page" + std::to_string(info.param + 1); });

// The hair done and the category buttons in.
class MakeUpFaceTest : public MakeUpTest {
  protected:
    GamePlaySceneMakeUp* enterAtMakeUp() {
        GamePlaySceneMakeUp* s = enter();
        EXPECT_TRUE(playHair(*this, 0));
        soundsStarted();
        return s;
    }
    // Categories count from 0 but the button nodes from 1, so category 0 is btn1 and the lens,
    // category 3, is btn4.
    void press(int category) { driver.tap(centreOf(*this, "btn" + std::to_string(category + 1))); }
};

// The three rubbed-in categories: button, tool, face target, face area and pointing hand.
struct RubCase {
    int category;
    // A path for sceneNode, whereas target is a path for faceNode. For the blush both read
    // "blushOn" but name different nodes.
    const char* tool;
    const char* target;
    const char* area;
    // Shown when the tool is picked up and hidden again once rubbing has begun.
    const char* hand;
};
// gtest finds this overload by argument lookup and prints the tool's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const RubCase& c, std::ostream* os) {
    *os << c.tool;
}

class MakeUpRubTest : public MakeUpFaceTest, public ::testing::WithParamInterface<RubCase> {
  protected:
    // The array holds pointers to members, indexed by category. It covers 0 to 2; the lens has no
    // armed flag here, so 3 must not be passed.
    bool armed(GamePlaySceneMakeUp* s, int category) {
        bool GamePlaySceneMakeUp::*flags[] = {&GamePlaySceneMakeUp::blushArmed,
                                              &GamePlaySceneMakeUp::eyeArmed,
                                              &GamePlaySceneMakeUp::lipArmed};
        return s->*flags[category];
    }
};

TEST_P(MakeUpRubTest,
       ACategoryPressArmsTheHiddenToolWhichRubsItsTargetInOnTheTwoHundredTwentyFirstMove) {
    const RubCase& c = GetParam();
    GamePlaySceneMakeUp* s = enterAtMakeUp();
    press(c.category);
    EXPECT_TRUE(has(soundsStarted(), "sounds/selection.mp3"));
    // Pressing a category arms its own tool and leaves the other two unarmed.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(armed(s, i), i == c.category) << i;
    Node* tool = sceneNode(*this, c.tool);
    EXPECT_FALSE(tool->isVisible());
    driver.advance(0.5);
    EXPECT_TRUE(near(tool->getPosition(), {210, 300}));

    // Nothing shows the tool, yet it is picked up where it waits.
    driver.touchDown({210, 300});
    EXPECT_TRUE(has(soundsStarted(), "sounds/selection.mp3"));
    EXPECT_TRUE(sceneNode(*this, c.hand)->isVisible());
    Vec2 area = centreOf(*this, c.area);
    // The two ends lie a couple of units apart around the centre, so the moves stay within the
    // area. One counted move adds 1 to the target's opacity, which makes 220 after 220 moves.
    driver.rub(area, area + Vec2(2, 1), 220);
    EXPECT_EQ(opacity(c.target), 220);
    EXPECT_FALSE(sceneNode(*this, c.hand)->isVisible());
    std::vector<std::string> sounds = soundsStarted();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/makeUp/rubbing-sound.mp3"), 1);
    EXPECT_TRUE(armed(s, c.category));

    // The 221st move finishes: the opacity jumps from 220 to 255 and the tool is disarmed at once,
    // while the finger is still down.
    driver.touchMove(area);
    EXPECT_EQ(opacity(c.target), 255);
    EXPECT_FALSE(armed(s, c.category));
    EXPECT_TRUE(particle("shineStar")->isActive());
    EXPECT_TRUE(particle("shineStar")->isVisible());
    sounds = soundsStarted();
    EXPECT_EQ(
        std::count_if(sounds.begin(), sounds.end(),
                      [](const std::string& p) { return p.rfind("sounds/expressions/", 0) == 0; }),
        1);
    driver.touchMove(area + Vec2(2, 1));  // done: the tool no longer follows
    EXPECT_EQ(opacity(c.target), 255);
    driver.touchUp(area);
    EXPECT_TRUE(gateOpen());
    driver.advance(0.3);
    EXPECT_TRUE(near(tool->getPosition(), {210, 300}));
    EXPECT_FALSE(tool->isVisible());
}

TEST_P(MakeUpRubTest, ReleasingOrTheTopBandSendsTheToolBackPulsingAndKeepsTheColour) {
    const RubCase& c = GetParam();
    GamePlaySceneMakeUp* s = enterAtMakeUp();
    press(c.category);
    driver.advance(0.5);
    Node* tool = sceneNode(*this, c.tool);
    Vec2 area = centreOf(*this, c.area);

    driver.touchDown({210, 300});
    driver.rub(area, area + Vec2(2, 1), 30);
    driver.touchUp(area);
    EXPECT_EQ(opacity(c.target), 30);
    // A hair tool keeps the gate closed for 0.4 s after a release; a make-up tool does not.
    EXPECT_TRUE(gateOpen());  // closed and opened again at once
    EXPECT_FALSE(sceneNode(*this, c.hand)->isVisible());
    EXPECT_TRUE(armed(s, c.category));
    driver.advance(0.25);
    EXPECT_TRUE(near(tool->getPosition(), {210, 300}));
    // The scale is read once the tool is back at rest, then compared a second later, so a
    // difference can come from the pulse and not from the way back.
    float scale = tool->getScale();
    driver.advance(1.0);
    EXPECT_NE(tool->getScale(), scale) << "the tool pulses again";

    driver.touchDown({210, 300});
    // The band works as for the hair tools: one move to get in, a second to be sent back. Were the
    // tool still held, the third move, over the face area, would raise the opacity from 30 to 31.
    driver.touchMove({300, 560});
    driver.touchMove({300, 580});  // taken back from the band
    driver.touchMove(area);        // no longer held
    EXPECT_EQ(opacity(c.target), 30);
    driver.touchUp(area);
    driver.advance(0.25);
    EXPECT_TRUE(near(tool->getPosition(), {210, 300}));
    EXPECT_TRUE(gateOpen());
}

// The tool names serve as test name suffixes too, so they have to be unique and made of characters
// that gtest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Tools, MakeUpRubTest,
                         ::testing::Values(RubCase{0, "blushOn", "blushOn", "rect", "handP0"},
                                           RubCase{1, "eyeMakeUp", "eyeShade", "rect2", "handP1"},
                                           RubCase{2, "lipStick", "lipsBone/lipStick", "rect3",
                                                   "handP2"}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(MakeUpFaceTest, TheLensButtonLeavesTheToolsArmedAsTheyWere) {
    GamePlaySceneMakeUp* s = enterAtMakeUp();
    // The eye shadow is armed first so that there is a state for the lens button to leave alone.
    press(1);
    press(3);
    EXPECT_FALSE(s->blushArmed);
    EXPECT_TRUE(s->eyeArmed);
    EXPECT_FALSE(s->lipArmed);
    for (const char* hand : {"handP0", "handP1", "handP2", "handP3"})
        EXPECT_FALSE(sceneNode(*this, hand)->isVisible());
}

TEST_F(MakeUpFaceTest, TheFingerTrailStopsWithATapThatNobodyHolds) {
    enterAtMakeUp();
    auto* trail = dynamic_cast<ParticleSystem*>(node("trailParticle"));
    ASSERT_NE(trail, nullptr);
    // A touch the activity holds keeps the trail on until the finger lifts.
    driver.touchDown({480, 300});
    EXPECT_TRUE(trail->isActive());
    driver.touchUp({480, 300});
    EXPECT_FALSE(trail->isActive());
    // Category buttons and the arrows end the handler without holding the touch.
    press(0);
    for (const char* spot : {"grid/up", "grid/down", "btn2", "btn4", "grid/up", "btn3"}) {
        driver.tap(centreOf(*this, spot));
        EXPECT_FALSE(trail->isActive()) << spot;
    }
    // The last tap was on btn3, which leaves the lipstick's thumbnails open.
    EXPECT_TRUE(sceneNode(*this, "grid")->isVisible());
}

TEST_F(MakeUpFaceTest, PagingWrapsBothWaysAndTheRowStaysAcrossCategories) {
    enterAtMakeUp();
    press(0);
    EXPECT_TRUE(sceneNode(*this, "grid")->isVisible());
    EXPECT_EQ(shownRow(*this, 0), 0);
    soundsStarted();
    driver.tap(centreOf(*this, "grid/down"));
    // There are four rows and the paging wraps: down from row 0 gives 3, up from 3 gives 0, and up
    // again gives 1.
    EXPECT_EQ(shownRow(*this, 0), 3);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"sounds/selection.mp3"});
    driver.tap(centreOf(*this, "grid/up"));
    EXPECT_EQ(shownRow(*this, 0), 0);
    driver.tap(centreOf(*this, "grid/up"));
    EXPECT_EQ(shownRow(*this, 0), 1);
    press(2);
    // The row belongs to the grid, not to a category, so the lipstick opens on row 1 where the
    // blush was left. A category that is not shown reports -1.
    EXPECT_EQ(shownRow(*this, 2), 1);
    EXPECT_EQ(shownRow(*this, 0), -1);
}

TEST_F(MakeUpFaceTest, APickOfBlushSwapsAtOnceAndTheGateStaysClosedHalfASecond) {
    GamePlaySceneMakeUp* s = enterAtMakeUp();
    press(0);
    driver.tap(centreOfNode(thumbnail(*this, 0, 0, 1)));
    auto* target = dynamic_cast<Sprite*>(faceNode(*this, "blushOn"));
    EXPECT_EQ(target->getPicturePath(), "makeUp/item_0/2.png");
    // A pick changes just the picture; the colour stays transparent until it is rubbed in.
    EXPECT_EQ(target->getOpacity(), 0);
    EXPECT_EQ(node("flySprite"), nullptr);
    EXPECT_FALSE(sceneNode(*this, "grid")->isVisible());
    EXPECT_TRUE(sceneNode(*this, "blushOn")->isVisible());
    std::vector<std::string> sounds = soundsStarted();
    // This chime's path has no folder, unlike the "sounds/star-particles-2.mp3" of the finished
    // look, so the two cannot be mistaken for each other.
    EXPECT_TRUE(has(sounds, "star-particles-2.mp3"));
    EXPECT_EQ(std::count_if(
                  sounds.begin(), sounds.end(),
                  [](const std::string& p) { return p.rfind("sounds/dressUp/speaking/", 0) == 0; }),
              1);
    EXPECT_FALSE(gateOpen());
    driver.touchDown(kMakeUpToolRest);  // ignored while the picture is put on
    EXPECT_FALSE(s->blushHeld);
    // The ignored touch has to end first, so that the touch after the gate opens is a new one.
    driver.touchUp(kMakeUpToolRest);
    driver.advance(0.45);
    EXPECT_TRUE(gateOpen());
    driver.touchDown(kMakeUpToolRest);
    EXPECT_TRUE(s->blushHeld);
    driver.touchUp(kMakeUpToolRest);
}

TEST_F(MakeUpFaceTest, ALensFliesInFromItsThumbnailWithTheGateClosedAllTheWay) {
    enterAtMakeUp();
    press(3);
    Sprite* thumb = thumbnail(*this, 3, 0, 2);
    Vec2 from = centreOfNode(thumb);
    driver.tap(from);
    Node* fly = node("flySprite");
    ASSERT_NE(fly, nullptr);
    // The flight starts small, at about 0.3. The tolerance covers the growth that may already have
    // taken place during the tap.
    EXPECT_NEAR(fly->getScale(), 0.3f, 0.02f);
    auto* lens = dynamic_cast<Sprite*>(faceNode(*this, "lensBone/lens"));
    // The old lens stays in place until the flying picture lands.
    EXPECT_NE(lens->getPicturePath(), "makeUp/item_3/3.png");
    EXPECT_FALSE(gateOpen());
    driver.tap(centreOf(*this, "btn1"));  // ignored during the flight
    EXPECT_FALSE(sceneNode(*this, "grid")->isVisible());
    // By 0.7 s the lens has landed, is swapped in and is fully opaque without rubbing, but the
    // gate stays closed for up to another 0.5 s.
    driver.advance(0.7);
    EXPECT_EQ(node("flySprite"), nullptr);
    EXPECT_EQ(lens->getPicturePath(), "makeUp/item_3/3.png");
    EXPECT_EQ(lens->getOpacity(), 255);
    EXPECT_TRUE(particle("shineStar")->isActive());
    EXPECT_FALSE(gateOpen());
    driver.advance(0.5);
    EXPECT_TRUE(gateOpen());
}

TEST_F(MakeUpFaceTest, AfterAnotherCategoryPressTheHiddenToolStillRubsInThePreviousPick) {
    GamePlaySceneMakeUp* s = enterAtMakeUp();
    press(2);
    driver.tap(centreOfNode(thumbnail(*this, 2, 0, 0)));
    driver.advance(0.55);
    EXPECT_EQ(dynamic_cast<Sprite*>(sceneNode(*this, "lipStick"))->getPicturePath(),
              "makeUp/lipstick/1.png");
    Vec2 lips = centreOf(*this, "rect3");
    driver.touchDown(kMakeUpToolRest);
    driver.rub(lips, lips + Vec2(1, 1), 40);
    driver.touchUp(lips);
    driver.advance(0.3);
    EXPECT_EQ(opacity("lipsBone/lipStick"), 40);

    // Opening the grid again without picking anything must not reset the opacity or the picture:
    // 40 moves before and 20 after add up to 60 on picture 1.
    press(2);  // the grid opens again; the tool is put away unseen but still armed
    EXPECT_FALSE(sceneNode(*this, "lipStick")->isVisible());
    EXPECT_TRUE(s->lipArmed);
    driver.advance(0.5);
    driver.touchDown(kMakeUpToolRest);
    EXPECT_TRUE(s->lipHeld);
    driver.rub(lips, lips + Vec2(1, 1), 20);
    driver.touchUp(lips);
    EXPECT_EQ(opacity("lipsBone/lipStick"), 60);
    EXPECT_EQ(dynamic_cast<Sprite*>(faceNode(*this, "lipsBone/lipStick"))->getPicturePath(),
              "makeUp/item_2/1.png");
}

// The way on does not depend on progress: no hair stage has been played here.
TEST_F(MakeUpTest, NextLeadsToGroomingFromTheStart) {
    enter();
    driver.advance(1.0);  // a way out answers 1 s after the scene was shown
    ASSERT_TRUE(goOnFromMakeUp(*this));
    EXPECT_EQ(sceneName(), "GamePlaySceneCleaning");
}

// The finish moment: once the blush, the eye shadow and the lipstick are rubbed in and a lens
// is on, the look is celebrated (the star chime, sparkles over the face, "She looks great!") and
// then the hint hand shows the next arrow. Three categories are not the end.
TEST_F(MakeUpTest, TheFinishedLookIsCelebratedBeforeTheNextArrowIsShown) {
    GamePlaySceneMakeUp* s = enterArmed();
    ASSERT_TRUE(playHair(*this, 0));
    for (int category = 0; category < 3; ++category)
        ASSERT_TRUE(playCategory(*this, category, 0, 0));
    // Twice the wait that brings the celebration later in this test, so its absence here means
    // that three categories do not start it, not that it is merely late.
    driver.advance(4.0);
    EXPECT_FALSE(s->isLookFinished());
    EXPECT_EQ(mainLayer()->getChildByName("finishSparkles"), nullptr)
        << "sparkles before the look is done";
    soundsStarted();

    ASSERT_TRUE(playCategory(*this, 3, 0, 0));  // the lens: the last category
    // The look counts as finished as soon as the lens is on, but the celebration follows later, so
    // the state and the sound are checked separately.
    EXPECT_TRUE(s->isLookFinished());
    std::vector<std::string> sounds = soundsStarted();
    EXPECT_FALSE(has(sounds, "sounds/star-particles-2.mp3"))
        << "the finish waits for the lens's own cheer";
    driver.advance(2.0);
    sounds = soundsStarted();
    EXPECT_TRUE(has(sounds, "sounds/star-particles-2.mp3"));
    EXPECT_TRUE(has(sounds, "sounds/dressUp/speaking/7.mp3")) << "no cheer for the finished look";
    auto* sparkles = dynamic_cast<ParticleSystem*>(mainLayer()->getChildByName("finishSparkles"));
    ASSERT_NE(sparkles, nullptr);
    const Vec2 face = GamePlaySceneMakeUp::kFinishSparklesAt;
    EXPECT_LT(sparkles->getPosition().distance(face), 1.f) << "the sparkles are not over the look";

    // Then the hand shows the next arrow, which still leads on.
    // The hand's picture points down: its fingertip is 44 units below where it stands.
    Node* hand = node("hintHand");
    const Rect next = touchTarget(node("nextButton"));
    // The hand may be hidden or be somewhere else at this point; what must not happen yet is a
    // visible hand whose fingertip lies on the arrow. The same fingertip point is tested again
    // after 1.6 s, when both have to be true.
    EXPECT_FALSE(hand->isVisible() && next.containsPoint(hand->getPosition() - Vec2(0, 44)))
        << "the hand came with the chime";
    driver.advance(1.6);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(next.containsPoint(hand->getPosition() - Vec2(0, 44)))
        << "the hand does not point at the next arrow";
    driver.tap({910, 328});
    EXPECT_TRUE(settle("GamePlaySceneCleaning", 1.5));
}

}  // namespace
}  // namespace game::test
