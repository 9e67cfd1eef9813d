/*
 * Plays the grooming activity with simulated touches and checks, stage by stage, what each one
 * leaves on the scene. A stage is either a tap, handled by tapStep, or a rub split between
 * pressAndRub and finishRub so that the state halfway can be checked with the finger still down.
 * Both ways measure the virtual time until the next step is armed and compare it with the expected
 * one through inFrameOf. Nothing resets the scene between stages, so they have to run in the order
 * playGrooming calls them.
 */
#include "tests/game/support/plays/grooming_play.h"

#include <functional>
#include <string>

#include "activities/grooming/game_play_scene_cleaning.h"
#include "engine/core/sprite.h"
#include "menus/level_up.h"
#include "tests/game/support/frame_of.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {

using namespace engine;

namespace {
// One frame at 30 frames a second, the spare that justAfter adds to a wait.
constexpr double kFrame = 1.0 / 30.0;
const std::string kBody = "Char2/centreBone/bodyBone/dirtBone/";
const std::string kLips = "Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust";
// Has to stay odd, as finishRub relies on where the finger stops. The number is also compared with
// opacities: the checks expect one unit per rub, so a layer stands at 125 or at 255 - 125 = 130
// halfway.
constexpr int kHalf = 125;              // rubs before the look halfway
constexpr int kToFinish = 251 - kHalf;  // the rest, the last of which finishes the stage
}  // namespace

double justAfter(double seconds) {
    return seconds + kFrame;
}

// Looks once before stepping and then after each frame, so the result is the clock at the end of
// the first frame in which the condition held. -1 cannot be mistaken for a time, as `start` is
// never later than now.
double GroomingPlay::secondsUntil(double start, const std::function<bool()>& happened,
                                  double limit) {
    if (happened()) return t_.driver.virtualTime() - start;
    for (int i = t_.driver.framesFor(limit); i > 0; --i) {
        t_.driver.step();
        if (happened()) return t_.driver.virtualTime() - start;
    }
    return -1.0;
}

// Presses, targets, dragged tools and the time from the finishing rub until the next step.
const GroomingPlay::Rub GroomingPlay::soap{5, "btn2", "dummy", "soap", 0.92};
const GroomingPlay::Rub GroomingPlay::shower{6, "btn3", "dummy", "shower", 1.42};
const GroomingPlay::Rub GroomingPlay::dryer{7, "btn4", "dummy", "dryer", 3.42};
// Steps 8 and 9 are taps made in teethAndTowel, hence the jump from 7 to 10. The brush that is
// pressed and the one that follows the finger are two nodes.
const GroomingPlay::Rub GroomingPlay::toothBrush{10, "toothBrush1", "teethDummy", "toothBrush2",
                                                 5.92};
const GroomingPlay::Rub GroomingPlay::towel{11, "btn6", "screenWater", "towel", 2.92};
// Step 12 is the tap on btn7 in earAndHoof. Here the pressed node is the tool itself.
const GroomingPlay::Rub GroomingPlay::earBud{13, "earBud", "earDummy", "earBud", 4.42};
const GroomingPlay::Rub GroomingPlay::sponge{14, "btn8", "dummy", "sponge", 2.42};

// Looked up afresh on each call, so no pointer to a replaced layer is kept.
GamePlaySceneCleaning* GroomingPlay::scene() const {
    return dynamic_cast<GamePlaySceneCleaning*>(t_.mainLayer());
}

Node* GroomingPlay::node(const std::string& path) const {
    return t_.node("Level2/" + path);
}

// The -1 for a missing node equals none of the expected opacities, so the caller's comparison
// fails as well.
int GroomingPlay::opacity(const std::string& path) const {
    Node* n = node(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? int(n->getOpacity()) : -1;
}

Vec2 GroomingPlay::centre(const std::string& path) const {
    Node* n = node(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return {};
    // The box is in the parent's coordinates, so the parent converts its middle, wherever the
    // node's anchor lies.
    Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

// A missing bar gives -1, which differs from both the empty bar's 0 and a partly filled one.
float GroomingPlay::progress() const {
    Node* fill = node("bar/inner");
    return fill ? fill->getScaleX() : -1.f;
}

// Looks at the layer's direct children, not deeper.
Node* GroomingPlay::popup() const {
    Node* layer = t_.mainLayer();
    if (!layer) return nullptr;
    for (Node* child : layer->getChildren())
        if (dynamic_cast<LevelUp*>(child)) return child;
    return nullptr;
}

// Stops at the first frame in which step 0 is armed; the check after the loop turns running out of
// time into a failure. The ASSERT leaves this method alone, so the caller goes on.
void GroomingPlay::intro() {
    GamePlaySceneCleaning* s = scene();
    ASSERT_NE(s, nullptr);
    for (int i = t_.driver.framesFor(3.5); i > 0 && !s->isStepArmed(0); --i) t_.driver.step();
    EXPECT_TRUE(s->isStepArmed(0)) << "the intro arms the magnifier's button";
}

void GroomingPlay::tapStep(const std::string& path, double seconds, int next) {
    Vec2 at = centre(path);
    if (next < 0) {
        t_.driver.tap(at);
        t_.driver.advance(justAfter(seconds));
        return;
    }
    // A tap's sequence starts with the press: the step is armed in the frame its time falls in.
    GamePlaySceneCleaning* s = scene();
    auto armed = [&] { return s->isStepArmed(next); };
    // Read before the press, so the frames that the touch itself takes count towards the measured
    // time.
    double start = t_.driver.virtualTime();
    t_.driver.touchDown(at);
    // A look between press and lift: a step armed this early gets the time of the press, not that
    // of the lift.
    double seen = armed() ? t_.driver.virtualTime() - start : -1.0;
    t_.driver.touchUp(at);
    // The extra second lets a late step be measured and reported with its real time instead of -1.
    if (seen < 0) seen = secondsUntil(start, armed, seconds + 1.0);
    EXPECT_TRUE(inFrameOf(seen, seconds)) << "step " << next << " armed after " << path;
    t_.loops.checkNoneLeft("when step " + std::to_string(next) + " is armed after " + path);
}

void GroomingPlay::germs() {
    // Each germ exists twice, on the horse and under the magnifier. Finding one swaps which of the
    // pair is visible, so all three start with the horse's own showing.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(node(kBody + "horseJerm" + std::to_string(i))->isVisible()) << i;
        EXPECT_FALSE(node("jerm" + std::to_string(i))->isVisible()) << i;
    }
    // The last argument is the step awaited, not the one played: this tap plays step 0 and waits
    // for step 1.
    tapStep("btn1", 2.5, 1);
    tapStep("magnifier", 2.0, 2);
    EXPECT_TRUE(node("jerm1")->isVisible());
    EXPECT_FALSE(node(kBody + "horseJerm1")->isVisible());
    // Each germ tapped fades away, and the magnifier finds the next.
    tapStep("jerm1", 5.22, 3);
    EXPECT_EQ(opacity("jerm1"), 0);
    EXPECT_TRUE(node("jerm2")->isVisible());
    EXPECT_FALSE(node(kBody + "horseJerm2")->isVisible());
    tapStep("jerm2", 5.22, 4);
    EXPECT_EQ(opacity("jerm2"), 0);
    EXPECT_FALSE(node(kBody + "horseJerm3")->isVisible());
    tapStep("jerm3", 5.22, 5);
    EXPECT_EQ(opacity("jerm3"), 0);
}

void GroomingPlay::pressAndRub(const Rub& stage, int rubs) {
    t_.driver.touchDown(centre(stage.pressed));
    EXPECT_TRUE(scene()->isStepHeld(stage.step)) << stage.pressed;
    EXPECT_TRUE(node(stage.tool)->isVisible()) << stage.tool;
    // With no rubs the tool is just held, for a look at the stage before any progress.
    if (rubs <= 0) return;
    // Each move between these two points, 20 units apart, is one rub.
    Vec2 c = centre(stage.target);
    t_.driver.rub({c.x - 10, c.y}, {c.x + 10, c.y}, rubs);
}

namespace {
/// Rubs on from where `pressAndRub` left off, lifts and waits for the end sequence, which
/// starts with the finishing rub: the next step is armed in the frame its time falls in.
void finishRub(GroomingPlay& p, const GroomingPlay::Rub& stage, int rubs) {
    Vec2 c = p.centre(stage.target);
    const Vec2 a{c.x - 10, c.y}, b{c.x + 10, c.y};
    HeadlessDriver& driver = p.t().driver;
    // pressAndRub's odd count left the finger on `a`: the rub goes on from `b`, as a move to
    // where the finger already is would be none.
    driver.rub(b, a, rubs - 1);
    double start = driver.virtualTime();
    // The finishing move must go to the end where the finger is not. 125 rubs starting with `b`
    // stop on `b`, and 125 % 2 = 1 picks `a`.
    const Vec2 last = (rubs - 1) % 2 == 0 ? b : a;
    driver.touchMove(last);
    // The stage ends on the rub itself, with the finger still down: the step is neither armed nor
    // held, and the bar is emptied and hidden before the lift.
    EXPECT_FALSE(p.scene()->isStepArmed(stage.step)) << stage.pressed << ": the bar is full";
    EXPECT_FALSE(p.scene()->isStepHeld(stage.step));
    EXPECT_EQ(p.progress(), 0.f);
    EXPECT_FALSE(p.node("bar")->isVisible());
    p.t().loops.checkNoneLeft(std::string("when ") + stage.pressed + "'s bar is full");
    auto armed = [&] { return p.scene()->isStepArmed(stage.step + 1); };
    double seen = armed() ? driver.virtualTime() - start : -1.0;
    driver.touchUp(last);
    if (seen < 0) seen = p.secondsUntil(start, armed, stage.endSeconds + 1.0);
    EXPECT_TRUE(inFrameOf(seen, stage.endSeconds))
        << "the step after " << stage.pressed << " armed";
    p.t().loops.checkNoneLeft(std::string("when the step after ") + stage.pressed + " is armed");
}
}  // namespace

// The same two halves that the stages below play with checks in between: 125 + 126 = 251 rubs.
void GroomingPlay::rubStage(const Rub& stage) {
    pressAndRub(stage, kHalf);
    finishRub(*this, stage, kToFinish);
}

void GroomingPlay::bath() {
    EXPECT_EQ(opacity(kBody + "horseDust"), 255);
    EXPECT_EQ(opacity(kBody + "horseSoap"), 0);
    EXPECT_EQ(opacity(kBody + "horseDrops"), 0);

    // The soap raises the foam rub by rub; when the bar is full the dirt is gone.
    pressAndRub(soap, kHalf);
    EXPECT_EQ(opacity(kBody + "horseSoap"), kHalf);
    EXPECT_EQ(opacity(kBody + "horseDust"), 255);
    // Each rub adds 0.004 to the scale, so 125 rubs give 0.5 and 250 a full bar.
    EXPECT_NEAR(progress(), kHalf * 0.004, 1e-4);
    EXPECT_TRUE(node("bar")->isVisible());
    finishRub(*this, soap, kToFinish);
    // The dirt was still at 255 halfway, so it goes with the end of the stage and not rub by rub.
    EXPECT_EQ(opacity(kBody + "horseDust"), 0);
    // One unit for each of 251 rubs would stop at 251; 255 shows that finishing sets the full
    // value.
    EXPECT_EQ(opacity(kBody + "horseSoap"), 255);
    EXPECT_FALSE(node("soap")->isVisible());
    EXPECT_TRUE(node("btn2/item")->isVisible());

    // The shower washes the foam off and wets the horse.
    pressAndRub(shower, kHalf);
    // Under the shower one rub moves two layers in opposite directions, foam down and drops up.
    EXPECT_EQ(opacity(kBody + "horseSoap"), 255 - kHalf);
    EXPECT_EQ(opacity(kBody + "horseDrops"), kHalf);
    finishRub(*this, shower, kToFinish);
    EXPECT_EQ(opacity(kBody + "horseSoap"), 0);
    EXPECT_EQ(opacity(kBody + "horseDrops"), 255);

    // The dryer takes the drops away.
    pressAndRub(dryer, kHalf);
    EXPECT_EQ(opacity(kBody + "horseDrops"), 255 - kHalf);
    finishRub(*this, dryer, kToFinish);
    EXPECT_EQ(opacity(kBody + "horseDrops"), 0);
    // Looks again at the layers the dryer does not work on, so that one coming back would show.
    EXPECT_EQ(opacity(kBody + "horseSoap"), 0);
    EXPECT_EQ(opacity(kBody + "horseDust"), 0);
}

// Plays steps 8 to 11; the dryer's end has armed btn5.
void GroomingPlay::teethAndTowel() {
    tapStep("btn5", 2.0, 9);
    tapStep("paste", 5.72, 10);

    EXPECT_EQ(opacity(kLips), 255);
    pressAndRub(toothBrush, kHalf);
    // The brush lying ready is hidden while the one in the hand is out.
    EXPECT_FALSE(node("toothBrush1")->isVisible());
    EXPECT_EQ(opacity(kLips), 255 - kHalf);
    finishRub(*this, toothBrush, kToFinish);
    EXPECT_EQ(opacity(kLips), 0);
    // The horse spat: water on the screen.
    EXPECT_TRUE(node("screenWater")->isVisible());
    EXPECT_EQ(opacity("screenWater"), 255);

    pressAndRub(towel, kHalf);
    EXPECT_EQ(opacity("screenWater"), 255 - kHalf);
    finishRub(*this, towel, kToFinish);
    EXPECT_FALSE(node("screenWater")->isVisible());
    EXPECT_EQ(opacity("screenWater"), 0);
}

void GroomingPlay::earAndHoof() {
    tapStep("btn7", 4.0, 13);
    EXPECT_EQ(opacity("earZoom/earDust"), 255);
    // The hoof close-up has to stay hidden until the ear is done.
    EXPECT_FALSE(node("working1")->isVisible());
    pressAndRub(earBud, kHalf);
    EXPECT_EQ(opacity("earZoom/earDust"), 255 - kHalf);
    finishRub(*this, earBud, kToFinish);
    EXPECT_EQ(opacity("earZoom/earDust"), 0);
    // The hoof close-up has faded in.
    EXPECT_TRUE(node("working1")->isVisible());
    EXPECT_EQ(opacity("working1"), 255);

    EXPECT_EQ(opacity("working1/footDust"), 255);
    pressAndRub(sponge, kHalf);
    EXPECT_EQ(opacity("working1/footDust"), 255 - kHalf);
    finishRub(*this, sponge, kToFinish);
    EXPECT_EQ(opacity("working1/footDust"), 0);
}

void GroomingPlay::horseshoe() {
    tapStep("btn9", 2.0, 16);
    tapStep("working1/nailRemover", 16.22, 17);
    // The old nails are pulled: their places show as holes.
    for (int i = 1; i <= 9; ++i) {
        // The node stays and its picture is swapped, so a pulled nail is known by its picture
        // path.
        auto* hole = dynamic_cast<Sprite*>(node("working1/oldNail" + std::to_string(i)));
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->getPicturePath().find("oldNail"), std::string::npos)
            << "old nail " << i << " still in";
    }
    tapStep("working1/oldSteel", 5.62, 18);
    EXPECT_EQ(opacity("working1/oldSteel"), 0);
    tapStep("working1/newSteel", 5.62, 19);
    // After the dish of nails a nail is armed and not a numbered step, so tapStep gets -1 and the
    // next line asks for the nail.
    tapStep("btn10", 2.0, -1);
    EXPECT_TRUE(scene()->isNailArmed(0));
}

// `i` counts from 0 but the node names from 1: nail 0 is nail1 and belongs in oldNail1.
void GroomingPlay::nail(int i) {
    GamePlaySceneCleaning* s = scene();
    std::string n = std::to_string(i + 1);
    EXPECT_TRUE(s->isNailArmed(i)) << "nail " << n;
    t_.driver.touchDown(centre("working1/nail" + n));
    EXPECT_TRUE(s->isNailHeld(i)) << "nail " << n;
    // The nail is taken by its hole on the move; the checks come before the lift to show that.
    t_.driver.touchMove(centre("working1/oldNail" + n));
    EXPECT_FALSE(s->isNailArmed(i)) << "nail " << n << " in its hole";
    EXPECT_FALSE(s->isNailHeld(i));
    t_.driver.touchUp(centre("working1/oldNail" + n));
    t_.driver.advance(justAfter(1.5));
    if (i + 1 < 9) {
        EXPECT_TRUE(s->isNailArmed(i + 1)) << "after nail " << n;
    } else {
        // The step after the last nail takes 2 s more than the one from nail to nail.
        t_.driver.advance(2.0);
        EXPECT_TRUE(s->isStepArmed(20)) << "after the ninth nail";
    }
    EXPECT_TRUE(t_.flag("touchState"));
}

bool GroomingPlay::hammer() {
    tapStep("btn11", 2.0, 21);
    // No step follows the hammer, so there is nothing for tapStep to wait for; the popup is the
    // sign of the end.
    t_.driver.tap(centre("working1/hammer"));
    t_.driver.advance(justAfter(16.22));
    for (int i = 1; i <= 9; ++i) {
        auto* nail = dynamic_cast<Sprite*>(node("working1/nail" + std::to_string(i)));
        EXPECT_TRUE(nail && nail->getPicturePath().find("nailHead") != std::string::npos)
            << "nail " << i << " driven in";
    }
    // The hoof close-up has faded out by the time the popup is up.
    EXPECT_EQ(opacity("working1"), 0);
    Node* shown = popup();
    EXPECT_NE(shown, nullptr) << "the level-complete popup";
    if (!shown) return false;
    for (const char* button : {"homeButton", "nextButton", "moreGamesButton", "cameraButton"})
        EXPECT_EQ(t_.node(button)->getScale(), 0.f) << button;
    return true;
}

// The stages report through EXPECT_ and do not stop the play, so the result tells whether the
// popup came, not whether each check passed.
bool playGrooming(GameTest& t) {
    GroomingPlay p(t);
    if (!p.scene()) {
        ADD_FAILURE() << "the grooming activity is not running";
        return false;
    }
    p.intro();
    p.germs();
    p.bath();
    p.teethAndTowel();
    p.earAndHoof();
    p.horseshoe();
    for (int i = 0; i < 9; ++i) p.nail(i);
    return p.hammer();
}

bool goOnFromGrooming(GameTest& t) {
    GroomingPlay p(t);
    auto* popup = dynamic_cast<LevelUp*>(p.popup());
    if (!popup) {
        ADD_FAILURE() << "no level-complete popup to go on from";
        return false;
    }
    // Waits until the popup answers, at most 3 s, as a tap made before that would be lost.
    for (int i = t.driver.framesFor(3.0); i > 0 && !popup->isReady(); --i) t.driver.step();
    Node* next = popup->findByPath("levelUpMenu/next");
    if (!popup->isReady() || !next) {
        ADD_FAILURE() << "the popup's next button does not answer";
        return false;
    }
    // A position is relative to the parent, so the parent converts it to the point to tap.
    t.driver.tap(next->getParent()->convertToWorldSpace(next->getPosition()));
    return t.settle("GamePlaySceneLevel3", 2.0);
}

}  // namespace game::test
