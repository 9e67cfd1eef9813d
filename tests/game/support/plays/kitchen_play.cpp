/*
 * Cooks the cake and the soup with simulated touches and checks when each sound and each next step
 * comes. The cooking is driven by two tables whose entries cookOne plays one by one, while
 * decorate and pressTick cover what lies between. Sounds reach the checks through heard_, which
 * listen fills and stamps with the virtual time; each drag, tap or pick clears it first, so a
 * look-up finds what came since the last action. The checks can only run the clock forward, so
 * those of one action have to follow in order of time.
 */
#include "tests/game/support/plays/kitchen_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "tests/game/support/frame_of.h"
#include "tests/game/support/plays/plays.h"

namespace game::test {

using namespace engine;

namespace {
// Turns frame numbers into seconds of virtual time in runToFrame.
constexpr double kFrame = 1.0 / 30.0;

// Indexed by the step's number, so the names must keep the order of KitchenStep. Count, which
// stands for no step, gives "none".
const char* stepName(KitchenStep step) {
    static const char* const names[] = {"flour", "sugar",  "egg",    "jug",    "spoon", "cake tin",
                                        "oven",  "cut 1",  "cut 2",  "cut 3",  "cut 4", "cut 5",
                                        "water", "salt 1", "salt 2", "salt 3", "stove"};
    return step < KitchenStep::Count ? names[int(step)] : "none";
}
}  // namespace

GamePlaySceneCake* KitchenPlay::kitchen() const {
    return dynamic_cast<GamePlaySceneCake*>(t.mainLayer());
}

Node* KitchenPlay::part(const std::string& path) const {
    return t.node("kitchen/" + path);
}

Vec2 KitchenPlay::centre(const std::string& path) const {
    Node* n = part(path);
    if (!n) {
        ADD_FAILURE() << "the kitchen has no " << path;
        return {};
    }
    // The box is in the parent's coordinates, so the parent does the conversion.
    Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

// The stamp is the time of the look, not of the start: after several frames without a look, all
// the sounds of those frames get the time of the last. Callers that need the exact frame have to
// listen after each step.
void KitchenPlay::listen() {
    for (std::string& s : t.soundsStarted())
        heard_.push_back({std::move(s), t.driver.virtualTime()});
}

void KitchenPlay::forget() {
    // Takes in the sounds already waiting before clearing; otherwise the next look would count
    // them as belonging to the action that follows.
    listen();
    heard_.clear();
}

std::vector<std::string> KitchenPlay::heard() {
    listen();
    std::vector<std::string> out;
    for (const Heard& h : heard_) out.push_back(h.path);
    return out;
}

bool KitchenPlay::heard(const std::string& path) {
    return heardAt(path) >= 0;
}

// Gives the first time the path was heard since the last forget; a repeat does not change it. As
// it listens first, calling it after each frame is enough to follow a sound.
double KitchenPlay::heardAt(const std::string& path) {
    listen();
    for (const Heard& h : heard_)
        if (h.path == path) return h.at;
    return -1;
}

void KitchenPlay::runToFrame(double from, int frame) {
    // Rounds to the nearest frame so that a tiny error in the summed time cannot cost one. With
    // `from` 10, frame 109 and the clock at 10.1, (10 + 3.6333 - 10.1) * 30 gives 106 frames. A
    // frame already passed gives zero or less, and nothing runs.
    int frames = int(std::lround((from + frame * kFrame - t.driver.virtualTime()) / kFrame));
    if (frames > 0) t.driver.step(frames);
}

// Checks both ways: the given step is open and the others are closed. Without a kitchen the answer
// is false.
bool KitchenPlay::onlyOpen(KitchenStep step) const {
    GamePlaySceneCake* k = kitchen();
    if (!k) return false;
    for (std::size_t s = 0; s < kKitchenStepCount; ++s)
        if (k->isReady(KitchenStep(s)) != (KitchenStep(s) == step)) return false;
    return true;
}

bool KitchenPlay::noneOpen() const {
    // Count equals none of the steps looped over, so each of them has to be closed.
    return onlyOpen(KitchenStep::Count);
}

bool KitchenPlay::expectAt(double from, double seconds, const std::function<bool()>& happened,
                           const std::string& what) {
    const int frame = frameOf(seconds);
    // Stops one frame short, where the event must not have come yet; this is what tells early from
    // on time.
    runToFrame(from, frame - 1);
    if (happened()) {
        ADD_FAILURE() << what << " came early: by " << t.driver.virtualTime() - from << " s; "
                      << seconds << " s falls in frame " << frame;
        return false;
    }
    // One frame more must bring it; a later one is reported as late.
    for (int i = 0; i < 3; ++i) {
        t.driver.step();
        if (happened()) {
            ::testing::AssertionResult inTime = inFrameOf(t.driver.virtualTime() - from, seconds);
            EXPECT_TRUE(inTime) << what;
            return bool(inTime);
        }
    }
    ADD_FAILURE() << what << " did not come by " << t.driver.virtualTime() - from << " s (expected "
                  << seconds << " s)";
    return false;
}

bool KitchenPlay::expectSound(double from, double seconds, const std::string& path) {
    // Sounds are stamped at the end of the frame they were first seen in: a look after every
    // frame from the one before theirs on, so a sound one frame early or late shows as such
    // (one started while the finger was still being lifted is stamped with that frame).
    const int frame = frameOf(seconds);
    runToFrame(from, frame - 1);
    // Whatever started during the frames just skipped is stamped with the frame before the
    // expected one, which is enough to show it as early.
    listen();
    // heardAt listens in each round, so the stamp is exact to the frame from here on.
    for (int i = 0; i < 3 && heardAt(path) < 0; ++i) t.driver.step();
    double stamp = heardAt(path);
    if (stamp < 0) {
        ADD_FAILURE() << path << " did not come by " << t.driver.virtualTime() - from
                      << " s (expected " << seconds << " s)";
        return false;
    }
    ::testing::AssertionResult inTime = inFrameOf(stamp - from, seconds);
    EXPECT_TRUE(inTime) << path;
    return bool(inTime);
}

bool KitchenPlay::expectOpen(double from, double seconds, KitchenStep step) {
    // The kitchen is fetched anew in each look, and a missing one counts as not open.
    return expectAt(
        from, seconds, [&] { return kitchen() && kitchen()->isReady(step); },
        std::string("the ") + stepName(step) + " step opening");
}

bool KitchenPlay::waitForIntro() {
    for (int i = t.driver.framesFor(3.0); i > 0 && !onlyOpen(KitchenStep::Flour); --i)
        t.driver.step();
    // Asked once more after the loop, so the step opening in the very last frame still counts.
    return onlyOpen(KitchenStep::Flour);
}

double KitchenPlay::drag(const std::string& item, const std::string& target,
                         const std::function<void()>& held) {
    // Both points are read before the touch, as picking up the item may move it.
    Vec2 from = centre(item), to = centre(target);
    forget();
    t.driver.touchDown(from);
    if (held) held();
    // Time zero of a drag is the move onto the target, not the press: the Cooking times count from
    // the drop.
    double at = t.driver.virtualTime();
    t.driver.touchMove(to);
    // A look before the lift, so a sound set off by the drop is stamped with the move's frame and
    // not with the lift's.
    listen();
    t.driver.touchUp(to);
    listen();
    return at;
}

double KitchenPlay::tapAt(Vec2 point) {
    forget();
    // Time zero of a tap is before the press, as the step starts with the press and not with the
    // lift.
    double at = t.driver.virtualTime();
    t.driver.touchDown(point);
    listen();
    t.driver.touchUp(point);
    listen();
    return at;
}

double KitchenPlay::tap(const std::string& path) {
    return tapAt(centre(path));
}

namespace {

/// One cooking step of the play: what the child does, and when (after it) the chime of its
/// completion, other sounds and the next step come.
struct Cooking {
    KitchenStep step;
    const char* item;
    const char* target;  // null: a tap
    // Seconds from the drop or the tap, as are the other times of this struct.
    double completionAt;
    KitchenStep next;   // Count: a decoration follows
    double nextAt;      // when the next step opens, or the end of the sequence
    const char* voice;  // the next step's voice line, or null
    // They may stand in any order, as cookOne sorts them together with the chime.
    std::vector<std::pair<double, const char*>> sounds = {};  // further sounds, by time
};

const char* const kChime = "sounds/completion.mp3";
// Folder that goes before a Cooking's `voice`.
const char* const kSpeaking = "sounds/level4/speaking/";

// The times the cooking takes, from the drop or the tap: a pour leads 0.3 s and runs 3.333 s
// before its chime; the steps in between as the kitchen's design gives them.
const std::vector<Cooking>& cakeCooking() {
    // Each entry's `next` has to be the step of the entry after it, because cookOne refuses a step
    // that is not the only one open. With the flour, for example, the pouring sound comes at 0.3
    // s, the chime at 0.3 + 3.333 = 3.633 s and the sugar opens 1.5 s later, at 5.133 s. The last
    // entry ends in Count, as the cake is decorated before the third cut.
    static const std::vector<Cooking> steps = {
        {KitchenStep::Flour,
         "flour",
         "bowl",
         3.633,
         KitchenStep::Sugar,
         5.133,
         "suger added.mp3",
         {{0.3, "sounds/tool/flour-pour.mp3"}}},
        {KitchenStep::Sugar,
         "sugar",
         "bowl",
         3.633,
         KitchenStep::Egg,
         7.133,
         nullptr,
         {{0.3, "sounds/tool/suger.mp3"}}},
        {KitchenStep::Egg,
         "egg",
         "bowl",
         3.333,
         KitchenStep::Jug,
         4.833,
         nullptr,
         {{0.0, "sounds/tool/egg-crack.mp3"}}},
        {KitchenStep::Jug,
         "jug",
         "bowl",
         3.633,
         KitchenStep::Spoon,
         5.833,
         "mixing.mp3",
         {{0.3, "sounds/tool/pouring-liquid.mp3"}}},
        {KitchenStep::Spoon,
         "spoon",
         nullptr,
         5.3,
         KitchenStep::Bowl,
         8.8,
         nullptr,
         {{0.3, "sounds/tool/mix.mp3"}}},
        {KitchenStep::Bowl,
         "bowlShape",
         "oevn",
         1.3,
         KitchenStep::Oven,
         2.8,
         "oven.mp3",
         {{0.3, "sounds/tool/drag.mp3"}}},
        {KitchenStep::Oven,
         "btnOven",
         nullptr,
         6.966,
         KitchenStep::Cut1,
         10.366,
         "cut vegetables.mp3",
         {{0.3, "sounds/tool/clock_timer.mp3"}, {5.966, "sounds/tool/clock_end.mp3"}}},
        {KitchenStep::Cut1,
         "knife",
         nullptr,
         4.0,
         KitchenStep::Cut2,
         6.0,
         nullptr,
         {{0.0, "sounds/tool/knife.mp3"}}},
        {KitchenStep::Cut2,
         "knife",
         nullptr,
         4.0,
         KitchenStep::Count,
         7.0,
         nullptr,
         {{0.0, "sounds/tool/knife.mp3"}}},
    };
    return steps;
}

const std::vector<Cooking>& soupCooking() {
    // Starts with the third cut, which the cake's tick opens, and ends in Count at the stove,
    // after which the soup is decorated. The gap between chime and next step varies: 1 s after a
    // salt, 2 s after the third and fourth cuts, 3 s after the fifth.
    static const std::vector<Cooking> steps = {
        {KitchenStep::Cut3,
         "knife",
         nullptr,
         4.0,
         KitchenStep::Cut4,
         6.0,
         nullptr,
         {{0.0, "sounds/tool/knife.mp3"}}},
        {KitchenStep::Cut4,
         "knife",
         nullptr,
         4.0,
         KitchenStep::Cut5,
         6.0,
         nullptr,
         {{0.0, "sounds/tool/knife.mp3"}}},
        {KitchenStep::Cut5,
         "knife",
         nullptr,
         4.0,
         KitchenStep::Water,
         7.0,
         "soup make.mp3",
         {{0.0, "sounds/tool/knife.mp3"}}},
        {KitchenStep::Water,
         "jug2",
         "fryPan",
         3.633,
         KitchenStep::Salt1,
         5.833,
         nullptr,
         {{0.3, "sounds/tool/pouring-liquid.mp3"}}},
        {KitchenStep::Salt1,
         "salt1",
         "fryPan",
         3.633,
         KitchenStep::Salt2,
         4.633,
         nullptr,
         {{0.3, "sounds/tool/suger.mp3"}}},
        {KitchenStep::Salt2,
         "salt2",
         "fryPan",
         3.633,
         KitchenStep::Salt3,
         4.633,
         nullptr,
         {{0.3, "sounds/tool/suger.mp3"}}},
        {KitchenStep::Salt3,
         "salt3",
         "fryPan",
         3.633,
         KitchenStep::Stove,
         4.633,
         "stove on.mp3",
         {{0.3, "sounds/tool/suger.mp3"}}},
        {KitchenStep::Stove,
         "btnStove",
         nullptr,
         6.966,
         KitchenStep::Count,
         10.466,
         nullptr,
         {{0.3, "sounds/tool/stove.mp3"}}},
    };
    return steps;
}

/// Plays one cooking step and checks its timings; false when it went wrong.
bool cookOne(KitchenPlay& play, GameTest& t, const Cooking& c) {
    // Checked before any touch, so a play that is out of step fails here by name and not later as
    // a missing sound.
    if (!play.onlyOpen(c.step)) {
        ADD_FAILURE() << "the " << stepName(c.step) << " step is not the only one open";
        return false;
    }
    // While a bowl ingredient is held the hint hand shows over the bowl; other items hide it.
    auto held = [&] {
        Node* hand = t.node("hintHand");
        // The hand's visibility has to equal this, so a hand that shows for the wrong item fails
        // just like one that is absent over the bowl.
        bool overBowl = c.target && std::string(c.target) == "bowl";
        EXPECT_TRUE(hand && hand->isVisible() == overBowl) << c.item << " held";
        // drag clears the sounds right before the press, so this one can only come from picking up
        // the item.
        EXPECT_TRUE(play.heard("sounds/selection.mp3")) << c.item << " picked";
    };
    // `held` goes with drags alone; for a tap neither the hand nor the picking sound is looked at.
    double at = c.target ? play.drag(c.item, c.target, held) : play.tap(c.item);
    bool ok = true;
    std::vector<std::pair<double, std::string>> checks;
    for (const auto& [time, path] : c.sounds) checks.emplace_back(time, path);
    checks.emplace_back(c.completionAt, kChime);
    // The clock cannot go back, so the sounds are checked by time. For the oven that is the timer
    // at 0.3, its end at 5.966 and the chime at 6.966.
    std::sort(checks.begin(), checks.end());
    // The check stands before `&& ok` so that it still runs, and moves the clock on, after an
    // earlier one has failed.
    for (const auto& [time, path] : checks) ok = play.expectSound(at, time, path) && ok;
    // With the chime, a happy voice: the tools' own set, or an exclamation after a cut.
    bool cut = std::string(c.item) == "knife";
    std::string voices = cut ? "sounds/expressions/" : "sounds/tool/speaking/";
    std::vector<std::string> all = play.heard();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](const std::string& p) { return p.rfind(voices, 0) == 0; }))
        << "no voice from " << voices << " after " << c.item;
    // The chime comes before the next step opens, so at this point no step may react.
    if (!play.noneOpen()) {
        ADD_FAILURE() << "a step is open while " << c.item << " is at work";
        ok = false;
    }
    if (c.next == KitchenStep::Count) {  // a decoration follows
        // Runs only what is left of the sequence: the second cut lasts 7 s and its chime came at
        // 4, so about 3 s remain.
        t.driver.advance(at + c.nextAt - t.driver.virtualTime());
        t.loops.checkNoneLeft(std::string("when ") + c.item + "'s step is over");
        return ok && play.noneOpen();
    }
    ok = play.expectOpen(at, c.nextAt, c.next) && ok;
    t.loops.checkNoneLeft(std::string("when the step after ") + c.item + " opens");
    if (c.voice) {
        EXPECT_TRUE(play.heard(std::string(kSpeaking) + c.voice)) << c.voice << " with the opening";
    }
    // The oven and stove buttons are pointed at when they open (the hand bobs 5 units down).
    Node* hand = t.node("hintHand");
    // The hand has to be hidden when other steps open, so the comparison below covers both cases.
    bool pointed = c.next == KitchenStep::Oven || c.next == KitchenStep::Stove;
    EXPECT_EQ(hand && hand->isVisible(), pointed)
        << "hint hand when the " << stepName(c.next) << " step opens";
    if (pointed && hand) {
        Vec2 expected = c.next == KitchenStep::Oven ? Vec2{360, 160} : Vec2{531, 325};
        EXPECT_NEAR(hand->getPositionX(), expected.x, 0.01f);
        // The middle of the bobbing with a little to spare: for 160 it accepts 157.5 - 2.6 to
        // 157.5 + 2.6, which covers the whole way from 155 to 160.
        EXPECT_NEAR(hand->getPositionY(), expected.y - 2.5f, 2.6f);
    }
    return ok && play.onlyOpen(c.next);
}

}  // namespace

bool KitchenPlay::cookTheCake() {
    // Stops at the first step that went wrong, since the ones after it depend on it being done.
    for (const Cooking& c : cakeCooking())
        if (!cookOne(*this, t, c)) return false;
    return true;
}

bool KitchenPlay::cookTheSoup() {
    for (const Cooking& c : soupCooking())
        if (!cookOne(*this, t, c)) return false;
    return true;
}

namespace {
// Indexed by folder: 0 to 2 decorate the cake, 3 to 5 the soup. Folder 3 changes the soup itself
// and not an item on it.
const char* const kDecorationTargets[6] = {
    "palateCake/item1", "palateCake/item2", "palateCake/item3", "soup", "soup/item2", "soup/item3"};
}

// A thumbnail's tag is row * 3 + column, and its picture is numbered one higher. Folder 4, row 1,
// column 0 gives tag 3 and the picture deco/item_4/4.png.
bool KitchenPlay::decorate(int folder, int row, int column) {
    Node* panel = part("grid");
    if (!panel) return false;
    t.driver.advance(0.3);
    tap("btn" + std::to_string(folder + 1));
    if (!panel->isVisible()) {
        ADD_FAILURE() << "btn" << folder + 1 << " did not open the grid";
        return false;
    }
    // The panel opens on the row last shown; "up" goes to the next row.
    auto shownIndex = [&]() -> int {
        for (Node* c : panel->getChildren())
            if (c->isVisible() && c->getTag() % 3 == column && dynamic_cast<Sprite*>(c) &&
                static_cast<Sprite*>(c)->getPicturePath().find(
                    "deco/item_" + std::to_string(folder) + "/small/") == 0)
                return c->getTag();
        return -1;
    };
    // Goes up two rows at most and stops as soon as the wanted one shows, so a grid that does not
    // turn fails below instead of looping for ever.
    for (int tries = 0; shownIndex() != row * 3 + column && tries < 2; ++tries) tap("grid/up");
    int index = shownIndex();
    if (index != row * 3 + column) {
        ADD_FAILURE() << "row " << row << " of folder " << folder << " is not shown";
        return false;
    }
    Node* thumb = nullptr;
    // The arrows are children of the panel too, and they are left out by pointer because a tag
    // alone could match theirs.
    for (Node* c : panel->getChildren())
        if (c->isVisible() && c->getTag() == index && c != part("grid/up") &&
            c != part("grid/down"))
            thumb = c;
    Rect box = thumb->getBoundingBox();
    // The thumbnail's box is in the panel's coordinates, so the panel converts it.
    Vec2 from = panel->convertToWorldSpace({box.midX(), box.midY()});
    Vec2 to = centre("rect");
    forget();
    t.driver.touchDown(from);
    Node* preview = part("selecItem");
    std::string number = std::to_string(index + 1) + ".png";
    std::string folderPath = "deco/item_" + std::to_string(folder) + "/";
    // The preview shows the small picture, while the dish gets the full one of the same number
    // after the drop.
    EXPECT_TRUE(preview && preview->isVisible() &&
                static_cast<Sprite*>(preview)->getPicturePath() == folderPath + "small/" + number)
        << "the preview of " << folderPath << number;
    EXPECT_FALSE(panel->isVisible()) << "the grid closes on a pick";
    // Read after the pick and right before the move, so the 0.9 s to the chime count from the
    // drop.
    double dropped = t.driver.virtualTime();
    t.driver.touchMove(to);
    listen();
    t.driver.touchUp(to);
    listen();
    bool ok = expectSound(dropped, 0.9, kChime);
    // Looked up after the wait for the chime, by which time the dish must have its new picture.
    auto* target = dynamic_cast<Sprite*>(part(kDecorationTargets[folder]));
    EXPECT_TRUE(target && target->isVisible() && target->getPicturePath() == folderPath + number)
        << kDecorationTargets[folder] << " does not show " << folderPath << number;
    // Repeats the picture check as a result, because EXPECT_ records a failure without stopping
    // the caller.
    return ok && target && target->getPicturePath() == folderPath + number;
}

bool KitchenPlay::pressTick(int dish) {
    std::string name = "tickBtn" + std::to_string(dish);
    Node* tick = part(name);
    if (!tick || !tick->isVisible()) {
        ADD_FAILURE() << name << " is not shown";
        return false;
    }
    double at = tap(name);
    // The button has to vanish within the tap itself, so there is no wait before these checks.
    EXPECT_FALSE(tick->isVisible());
    EXPECT_EQ(tick->getScaleX(), 0.f);
    bool ok = expectSound(at, 0.5, kChime);
    // The cake's tick leads on to the soup's cooking, which opens 2.5 s after the tap with its
    // voice line. The soup's tick opens no step and is followed by the star sound.
    if (dish == 1) {
        ok = expectOpen(at, 2.5, KitchenStep::Cut3) && ok;
        EXPECT_TRUE(heard(std::string(kSpeaking) + "cut vegetables.mp3"));
        return ok && onlyOpen(KitchenStep::Cut3);
    }
    // The sound is checked first so that a failed chime does not skip it.
    return expectSound(at, 1.5, "sounds/star-particles-2.mp3") && ok;
}

bool playKitchen(GameTest& t) {
    KitchenPlay play(t);
    if (!play.kitchen() || !play.waitForIntro()) {
        ADD_FAILURE() << "the kitchen's intro did not open the flour step";
        return false;
    }
    // Each stage needs the one before it, so the play ends at the first that fails.
    if (!play.cookTheCake()) return false;
    // One item in each of the cake's categories; the tick comes with the third.
    for (int folder : {0, 1, 2}) {
        // Picks tags 0, 4 and 2: the row changes with folder % 2 and the column with the folder,
        // so both rows and all three columns get used.
        if (!play.decorate(folder, folder % 2, folder)) return false;
        EXPECT_EQ(play.part("tickBtn1")->isVisible(), folder == 2)
            << "cake tick after folder " << folder;
    }
    if (!play.pressTick(1) || !play.cookTheSoup()) return false;
    // The soup from its second category on; the first thumbnail of the second row of folder 4.
    for (int folder : {4, 3, 5}) {
        // Folder 4 takes row 1, column 0, which is tag 3; folders 3 and 5 take row 0, column 2,
        // which is tag 2. The tick may show only after folder 5, the last of the three.
        if (!play.decorate(folder, folder == 4 ? 1 : 0, folder == 4 ? 0 : 2)) return false;
        EXPECT_EQ(play.part("tickBtn2")->isVisible(), folder == 5)
            << "soup tick after folder " << folder;
    }
    return play.pressTick(2);
}

}  // namespace game::test
