// The parental gate in front of every way out of the game, on the real pack: one table of the
// ways out (a more-games tile, the rate-us "yes", a link on the privacy page) tried with each
// answer a grown-up or a child may give (right, wrong, three wrong, cancel, the back key,
// several fingers at once). The link opens exactly on the right answer, and nothing beneath
// the gate answers the taps that answer it. Then the growing lock-out in literal times, over a
// restart and a new day, the option off, the door out of the game, and the question's log line.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/services/application.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/services/wall_clock.h"
#include "engine/services/web_view.h"
#include "menus/main_menu.h"
#include "promotion/exit_menu.h"
#include "promotion/gate_lock.h"
#include "promotion/gate_question.h"
#include "promotion/parental_gate.h"
#include "promotion/promotion.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/ways_out.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kTileLink = "market://details?id=game.0";
constexpr const char* kRateLink = "market://details?id=net.zorbeta.tavilomerix";

class ParentalGateTest : public GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        prepareWaysOut(*this);
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }

    /// The calendar the gate sees: `calendar` plus the game time since the launch.
    void fixCalendar(double start) {
        calendar = start;
        setWallClock([this] { return calendar + director.getTotalTime(); });
    }
    /// The game ends; the next launch (a way out's `reach`) finds the same data folder, the
    /// settings saved and read back, `later` seconds of the calendar after the moment it ended.
    void restart(double later) {
        calendar += director.getTotalTime() + later;
        director.reset();
        setLinkGate(nullptr);
        Application::install(nullptr);
        services.reset();
        services =
            std::make_unique<HeadlessServices>(dataDir(), FileLookup::instance().pathResolver());
        director.addFrameHook(FramePhase::Start, [] { Services::pump(); });
        director.addFrameHook(FramePhase::End, [] { Services::frameEnded(); });
        prepareWaysOut(*this);
    }
    /// Fingers down together on these points, then all lifted.
    void press(const std::vector<Vec2>& points) {
        EventDispatcher& d = director.eventDispatcher();
        for (std::size_t i = 0; i < points.size(); ++i)
            d.dispatchTouch(TouchPhase::Began, 900 + int(i), points[i]);
        driver.step();
        for (std::size_t i = 0; i < points.size(); ++i)
            d.dispatchTouch(TouchPhase::Ended, 900 + int(i), points[i]);
        driver.step();
    }
    /// Where the key of `digit` is.
    Vec2 key(int digit) const {
        for (const auto& c : gateState().choices)
            if (c.value == digit) return {c.box.midX(), c.box.midY()};
        ADD_FAILURE() << "no key " << digit;
        return {};
    }
    /// Three wrong answers on the way out `way`.
    void threeWrong(const WayOut& way);
    /// Closes the gate showing, gives three wrong answers and takes the way out once more:
    /// the seconds its lock lasts (0 and a failure when it is not locked).
    double closeAndLock(const WayOut& way) {
        driver.key(KeyCode::Back);
        driver.advance(0.6);
        threeWrong(way);
        way.take(*this);
        EXPECT_TRUE(lockedNow());
        return lockedNow() ? gateState().lockedFor : 0.0;
    }
    /// Runs the game on to `seconds` after the moment `since` of the driver's clock.
    void runTo(double since, double seconds) {
        driver.advance(since + seconds - driver.virtualTime());
    }
    bool lockedNow() const { return gateState().shown && gateState().locked; }
    bool askingNow() const { return gateState().shown && !gateState().locked; }

    double calendar = 0;

    /// The main menu with every button armed.
    void toMenu() {
        launchToMainMenu();
        driver.advance(3.5);
        soundsStarted();
    }
    Vec2 centre(const std::string& path) const { return nodeCentre(*this, path); }
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(mainLayer()); }
    /// The menu's overlays of one class.
    template <class T>
    T* overlay() const {
        for (Node* n : mainLayer()->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    LinkGateState gateState() const {
        ParentalGate* gate = ParentalGate::current();
        return gate ? gate->state() : LinkGateState{};
    }
    Strings opened() { return services->links().takeOpened(); }
    bool selectionPlayed() {
        const Strings sounds = soundsStarted();
        return std::find(sounds.begin(), sounds.end(), "sounds/selection.mp3") != sounds.end();
    }
};

/// What of the screen beneath each way out would change if a tap on the gate reached it.
using Beneath = std::function<std::string(ParentalGateTest&)>;
const Beneath kBeneath[] = {
    [](ParentalGateTest& t) {
        // The answers lie over the tiles and the first page's buttons.
        Node* tile6 = t.mainLayer()->findDescendant("exitAd_6");
        return std::to_string(t.flag("MoreAppClick")) + std::to_string(tile6 && tile6->isVisible());
    },
    [](ParentalGateTest& t) {
        // A key lies over the play button: a tap through it would leave the menu.
        return t.sceneName() + std::to_string(t.director.isInTransition()) +
               std::to_string(t.menu()->isPlayArmed());
    },
    [](ParentalGateTest& t) {
        // The page lies under the whole gate, its cross beside it.
        WebView* view = nullptr;
        for (Node* n : t.mainLayer()->getChildren())
            for (Node* c : n->getChildren())
                if (auto* w = dynamic_cast<WebView*>(c)) view = w;
        return std::to_string(t.flag("privacyload")) +
               std::to_string(view ? view->scrollOffset() : -1.f);
    },
};

enum class Answer { Right, Wrong, ThreeWrong, Cancel, BackKey, SeveralFingers };

struct GateCase {
    int way;  // in waysOut()
    Answer answer;
};

std::string answerName(Answer a) {
    switch (a) {
        case Answer::Right:
            return "Right";
        case Answer::Wrong:
            return "Wrong";
        case Answer::ThreeWrong:
            return "ThreeWrong";
        case Answer::Cancel:
            return "Cancel";
        case Answer::BackKey:
            return "BackKey";
        case Answer::SeveralFingers:
            return "SeveralFingers";
    }
    return "";
}

std::vector<GateCase> allCases() {
    std::vector<GateCase> cases;
    for (int w = 0; w < int(waysOut().size()); ++w)
        for (Answer a : {Answer::Right, Answer::Wrong, Answer::ThreeWrong, Answer::Cancel,
                         Answer::BackKey, Answer::SeveralFingers})
            cases.push_back({w, a});
    return cases;
}

void ParentalGateTest::threeWrong(const WayOut& way) {
    for (int i = 0; i < 3; ++i) {
        way.take(*this);
        ASSERT_TRUE(askingNow()) << "wrong answer " << i + 1;
        ASSERT_TRUE(answerGate(false));
        driver.advance(0.6);
    }
}

class GateTable : public ParentalGateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, TheLinkOpensOnlyOnTheRightAnswerAndNothingBeneathAnswers) {
    const WayOut& way = waysOut()[GetParam().way];
    const Beneath& beneath = kBeneath[GetParam().way];
    const Answer answer = GetParam().answer;
    way.reach(*this);
    ASSERT_FALSE(HasFailure());
    opened();
    soundsStarted();
    const std::string before = beneath(*this);
    const std::string scene = sceneName();

    const int rounds = answer == Answer::ThreeWrong ? 3 : 1;
    for (int round = 0; round < rounds; ++round) {
        way.take(*this);
        const LinkGateState asked = gateState();
        ASSERT_TRUE(asked.shown) << "round " << round;
        EXPECT_EQ(asked.link, way.link);
        EXPECT_FALSE(asked.locked);
        ASSERT_EQ(asked.choices.size(), 10u) << "a key for every digit";
        EXPECT_EQ(opened(), Strings{}) << "nothing opens before the answer";
        soundsStarted();
        const std::string digits = std::to_string(asked.answer);
        switch (answer) {
            case Answer::Right:
                ASSERT_TRUE(answerGate(true));
                break;
            case Answer::Wrong:
            case Answer::ThreeWrong:
                ASSERT_TRUE(answerGate(false));
                break;
            case Answer::Cancel:
                driver.tap({asked.cancel.midX(), asked.cancel.midY()});
                break;
            case Answer::BackKey:
                driver.key(KeyCode::Back);
                break;
            case Answer::SeveralFingers:
                // The right digits with two fingers at once, then a whole hand over the pad and
                // the cancel button: none of it is an answer.
                press({key(digits[0] - '0'), key(digits[1] - '0')});
                press({key(1), key(3), key(5), key(8), {asked.cancel.midX(), asked.cancel.midY()}});
                break;
        }
        if (answer == Answer::SeveralFingers) {
            const LinkGateState still = gateState();
            EXPECT_TRUE(still.shown && !still.locked) << "the gate still asks";
            EXPECT_EQ(still.question, asked.question) << "the same question";
            EXPECT_EQ(still.typed, "") << "nothing typed";
            EXPECT_EQ(GateLock::wrongAnswers(), 0) << "nothing counted";
            driver.key(KeyCode::Back);
        }
        EXPECT_EQ(ParentalGate::current(), nullptr) << "the answer closed the gate";
        EXPECT_EQ(opened(), answer == Answer::Right ? Strings{way.link} : Strings{});
        const int wrong = answer == Answer::Wrong || answer == Answer::ThreeWrong ? round + 1 : 0;
        EXPECT_EQ(GateLock::wrongAnswers(), wrong);
        // Nothing beneath heard the answer: no button's click, no scene change, no second
        // question, the screen as it was, and no exit dialog for the back key.
        EXPECT_FALSE(selectionPlayed());
        EXPECT_EQ(sceneName(), scene);
        EXPECT_FALSE(director.isInTransition());
        EXPECT_EQ(beneath(*this), before);
        EXPECT_FALSE(flag("exitVisible"));
        if (exitMenu* dialog = overlay<exitMenu>()) {
            EXPECT_FALSE(dialog->isShown());
        }
        driver.advance(0.6);  // the rate-us dialog has gone and may be shown again
        EXPECT_EQ(opened(), Strings{});
    }

    if (answer == Answer::ThreeWrong) {
        // Locked: the way out shows the padlock, and no spot of the gate opens anything.
        way.take(*this);
        const LinkGateState locked = gateState();
        ASSERT_TRUE(locked.shown);
        EXPECT_TRUE(locked.locked);
        EXPECT_TRUE(locked.choices.empty());
        EXPECT_GT(locked.lockedFor, 28.0);
        EXPECT_LE(locked.lockedFor, 30.0);
        for (float x : {276.f, 378.f, 480.f, 582.f, 684.f})
            for (float y : {312.f, 204.f}) driver.tap({x, y});
        EXPECT_EQ(opened(), Strings{});
        EXPECT_NE(ParentalGate::current(), nullptr) << "taps on a locked gate mean nothing";
        driver.tap({locked.cancel.midX(), locked.cancel.midY()});
        EXPECT_EQ(ParentalGate::current(), nullptr);
        EXPECT_EQ(beneath(*this), before);
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GateTable, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(waysOut()[info.param.way].name) + "_" + answerName(info.param.answer);
});

TEST_F(ParentalGateTest, ShowsTheQuestionAndThePadInPicturesOverEverythingAndSaysAskAGrownUp) {
    waysOut()[1].reach(*this);
    waysOut()[1].take(*this);
    ParentalGate* gate = ParentalGate::current();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(director.eventDispatcher().modals().top(), gate);
    Strings sounds = soundsStarted();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), ParentalGate::kVoiceLine), sounds.end());
    const GateQuestion& q = gate->question();
    Node* row = gate->getChildByName("question");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->getChildByName(std::to_string(q.first)), nullptr);
    EXPECT_NE(row->getChildByName(std::to_string(q.second)), nullptr);
    for (const char* sign : {"plus", "equals", "slot0", "slot1"})
        EXPECT_NE(row->getChildByName(sign), nullptr) << sign;
    Node* pad = gate->getChildByName("pad");
    ASSERT_NE(pad, nullptr);
    for (char d : std::string("0123456789")) {
        Node* key = pad->getChildByName(std::string("key") + d);
        ASSERT_NE(key, nullptr) << d;
        auto* digit = dynamic_cast<Sprite*>(key->getChildByName(std::string(1, d)));
        ASSERT_TRUE(digit && digit->getTexture()) << "digits are pictures of the pack";
        // Big enough for a grown-up's finger alone.
        const Rect box = key->getBoundingBox();
        EXPECT_GE(box.size.width, 72.f);
        EXPECT_GE(box.size.height, 72.f);
    }
    // The typed digit shows in its slot.
    driver.tap(key(1));
    EXPECT_EQ(gate->typed(), "1");
    EXPECT_NE(row->getChildByName("slot0")->getChildByName("1"), nullptr);
    // Everything of the gate stays out of the banner's strip.
    for (Node* n : gate->getChildren())
        if (n->getName() != "dim") {
            EXPECT_LE(n->getBoundingBox().maxY(), 544.f) << n->getName();
        }
}

// "Ask a grown-up" is a voice line: the music makes room for it, and a line still speaking
// stops for it (one voice at a time).
TEST_F(ParentalGateTest, TheGatesLineIsSpokenInTheGamesOneVoice) {
    toMenu();
    menu()->playVoice("sounds/welcome.mp3");
    const EffectId welcome = services->audio().activeEffects().back();
    services->audio().takeEvents();
    openLinkOutOfGame(kRateLink);
    driver.step();
    ASSERT_NE(ParentalGate::current(), nullptr);
    bool welcomeStopped = false, lineSpoken = false;
    for (const AudioEvent& e : services->audio().takeEvents()) {
        if (e.kind == AudioEvent::Kind::EffectStop && e.id == welcome) welcomeStopped = !lineSpoken;
        if (e.kind == AudioEvent::Kind::EffectPlay && e.path == ParentalGate::kVoiceLine)
            lineSpoken = e.found;
    }
    EXPECT_TRUE(welcomeStopped) << "the welcome stops before the gate speaks";
    EXPECT_TRUE(lineSpoken);
    EXPECT_TRUE(services->audio().isMusicDucked());
}

TEST_F(ParentalGateTest, TheLogNamesEveryQuestionAsItShows) {
    waysOut()[0].reach(*this);
    for (int i = 0; i < 2; ++i) {
        log.lines.clear();
        waysOut()[0].take(*this);
        const LinkGateState s = gateState();
        EXPECT_TRUE(log.contains("gate: asking " + s.question)) << s.question;
        driver.key(KeyCode::Back);
        driver.advance(0.6);
    }
}

// The lock-out in the times a parent is told: 30 s after three wrong answers, 2 min after the
// next three, 10 min after every three from then on.
TEST_F(ParentalGateTest, TheLockGrowsFromThirtySecondsToTwoAndTenMinutes) {
    const WayOut& way = waysOut()[0];  // a tile: one tap shows the gate again
    way.reach(*this);
    for (double lock : {30.0, 120.0, 600.0, 600.0}) {
        SCOPED_TRACE(lock);
        threeWrong(way);
        ASSERT_FALSE(HasFailure());
        const double lockedAt = driver.virtualTime() - 0.6;
        way.take(*this);
        EXPECT_TRUE(lockedNow());
        runTo(lockedAt, lock - 0.5);
        EXPECT_TRUE(lockedNow()) << "still locked half a second before the end";
        EXPECT_FALSE(answerGate(true)) << "nothing to answer";
        runTo(lockedAt, lock + 0.5);
        // The time ran out while it showed: the question the grown-up came for is asked.
        ASSERT_TRUE(askingNow()) << "asking again half a second after the end";
        driver.key(KeyCode::Back);
        driver.advance(0.6);
    }
    // A right answer forgets the wrong ones: two more wrong do not lock it.
    way.take(*this);
    ASSERT_TRUE(answerGate(true));
    EXPECT_EQ(opened(), Strings{kTileLink});
    EXPECT_EQ(GateLock::wrongAnswers(), 0);
    for (int i = 0; i < 2; ++i) {
        driver.advance(0.6);
        way.take(*this);
        ASSERT_TRUE(answerGate(false));
    }
    driver.advance(0.6);
    way.take(*this);
    EXPECT_TRUE(askingNow());
}

TEST_F(ParentalGateTest, ARestartKeepsTheLockAndTheCountAndANewDayForgetsThem) {
    fixCalendar(kRunnerCalendarStart);
    const WayOut& way = waysOut()[0];
    way.reach(*this);
    threeWrong(way);
    ASSERT_FALSE(HasFailure());
    runTo(driver.virtualTime() - 0.6, 10.0);  // 10 s of the 30 s lock gone
    restart(5.0);                             // 5 s more while the game was away
    way.reach(*this);
    way.take(*this);
    ASSERT_TRUE(lockedNow()) << "the lock outlives the restart";
    const double restartedAt = driver.virtualTime() - director.getTotalTime();
    runTo(restartedAt, 14.5);
    EXPECT_TRUE(lockedNow()) << "15 s were left";
    runTo(restartedAt, 15.5);
    ASSERT_TRUE(askingNow());
    EXPECT_EQ(GateLock::wrongAnswers(), 3) << "the count outlives the restart";
    // Three more wrong answers after the restart: the second lock, 2 min.
    EXPECT_GT(closeAndLock(way), 118.0);

    // The next morning: nothing is remembered, the gate asks, and only three new wrong answers
    // lock it again, for 30 s.
    driver.key(KeyCode::Back);
    restart(24 * 3600.0);
    way.reach(*this);
    way.take(*this);
    EXPECT_TRUE(askingNow()) << "a new day";
    EXPECT_EQ(GateLock::wrongAnswers(), 0);
    EXPECT_LE(closeAndLock(way), 30.0);
}

TEST_F(ParentalGateTest, AStoredLockReachingFurtherThanItsLengthLastsItsLength) {
    // The machine's clock was set back a day after the lock: the lock lasts 30 s, not a day.
    fixCalendar(kRunnerCalendarStart);
    waysOut()[0].reach(*this);
    Services::settings().setInt("parentalGateWrong", 3);
    Services::settings().setString("parentalGateDay", calendarDay(GateLock::now()));
    Services::settings().setString("parentalGateLockedUntil",
                                   std::to_string(GateLock::now() + 86400.0));
    waysOut()[0].take(*this);
    EXPECT_TRUE(lockedNow());
    EXPECT_LE(gateState().lockedFor, 30.0);
    // A stored end that is no time is forgotten, with a word in the log.
    driver.key(KeyCode::Back);
    driver.advance(0.6);
    Services::settings().setString("parentalGateLockedUntil", "soon");
    waysOut()[0].take(*this);
    EXPECT_TRUE(askingNow());
    EXPECT_TRUE(log.contains("not a time", LogLevel::Warning));
}

TEST_F(ParentalGateTest, AWrongAnswerBetweenTwoCancelsStillCountsTowardsTheLock) {
    waysOut()[0].reach(*this);
    for (Answer a : {Answer::Wrong, Answer::Cancel, Answer::Wrong, Answer::BackKey,
                     Answer::SeveralFingers, Answer::Wrong}) {
        waysOut()[0].take(*this);
        ASSERT_TRUE(askingNow()) << answerName(a);
        if (a == Answer::Wrong)
            ASSERT_TRUE(answerGate(false));
        else if (a == Answer::Cancel)
            driver.tap({gateState().cancel.midX(), gateState().cancel.midY()});
        else if (a == Answer::SeveralFingers) {
            press({key(1), key(2)});
            driver.key(KeyCode::Back);
        } else
            driver.key(KeyCode::Back);
    }
    waysOut()[0].take(*this);
    EXPECT_TRUE(lockedNow());
}

struct OffCase {
    const char* name;
    bool launchOption;
    bool setting;
};

class GateOff : public ParentalGateTest,
                public ::testing::WithParamInterface<std::tuple<int, OffCase>> {};

TEST_P(GateOff, EveryWayOutOpensAtOnce) {
    const WayOut& way = waysOut()[std::get<0>(GetParam())];
    const OffCase off = std::get<1>(GetParam());
    LaunchOptions options{"", kWayOutPrivacyPage};
    options.parentalGate = off.launchOption;
    setLaunchOptions(options);
    way.reach(*this);
    Services::settings().setBool("parentalGate", off.setting);
    opened();
    way.take(*this);
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_EQ(opened(), Strings{way.link});
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GateOff,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(OffCase{"LaunchOption", false, true},
                                                              OffCase{"Setting", true, false})),
                         [](const auto& info) {
                             return std::string(waysOut()[std::get<0>(info.param)].name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(ParentalGateTest, ALinkTheOpenerRefusesAsksNothing) {
    toMenu();
    Services::settings().setBool("downloadmoreapps", true);
    Services::settings().setString("moregamelinkget0", "javascript:alert(1)");
    driver.tap(centre("mainMenu/moreGames"));
    driver.advance(2.0);
    driver.tap({290, 388});
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_EQ(opened(), Strings{});
    ASSERT_EQ(services->links().refusedLinks().size(), 1u);
    EXPECT_EQ(services->links().refusedLinks()[0].first, "javascript:alert(1)");
}

TEST_F(ParentalGateTest, ASeededReplayAsksTheSameQuestion) {
    waysOut()[1].reach(*this);
    auto askOnce = [this] {
        waysOut()[1].take(*this);
        LinkGateState s = gateState();
        driver.tap({s.cancel.midX(), s.cancel.midY()});
        driver.advance(0.6);
        return s.question;
    };
    seedRandom(2024);
    const std::string first = askOnce(), second = askOnce();
    seedRandom(2024);
    EXPECT_EQ(askOnce(), first);
    EXPECT_EQ(askOnce(), second);
    EXPECT_NE(first, "");
}

TEST(GateQuestion, TwoNumbersWhoseSumIsTypedAsTwoDigits) {
    std::set<std::string> questions;
    std::set<int> sums;
    seedRandom(7);
    for (int i = 0; i < 500; ++i) {
        GateQuestion q = drawGateQuestion();
        questions.insert(q.text());
        sums.insert(q.sum());
        EXPECT_GE(q.first, 2);
        EXPECT_LE(q.first, 9);
        EXPECT_GE(q.second, 2);
        EXPECT_LE(q.second, 9);
        EXPECT_GE(q.sum(), 10) << "two digits: no sum a child counts on fingers";
        EXPECT_LE(q.sum(), 19);
        EXPECT_EQ(q.answerDigits().size(), 2u);
    }
    EXPECT_GT(questions.size(), 20u);
    EXPECT_EQ(sums.size(), 9u) << "every sum from 10 to 18 comes";
}

}  // namespace
}  // namespace game::test
