// The parental gate in front of every way out of the game, on the real pack: one table of the
// ways out (a more-games tile, the rate-us "yes", a link on the privacy page) tried with each
// answer a grown-up or a child may give (right, wrong, cancel, the back key, three wrong in a
// row). The link opens exactly on the right answer, and nothing beneath the gate answers the
// taps that answer it. Then the lock-out, the option off, and the same question on a replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/services/web_view.h"
#include "menus/main_menu.h"
#include "promotion/exit_menu.h"
#include "promotion/gate_question.h"
#include "promotion/parental_gate.h"
#include "promotion/promotion.h"
#include "tests/game/support/game_test.h"

namespace game::test {
namespace {

using namespace engine;
using Strings = std::vector<std::string>;

constexpr const char* kPrivacyPage = "https://example.org/privacy-mobile.html";
constexpr const char* kPrivacyLink = "https://example.org/terms.html";
constexpr const char* kTileLink = "market://details?id=game.0";
constexpr const char* kRateLink = "market://details?id=net.zorbeta.tavilomerix";

class ParentalGateTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        setLaunchOptions({"", kPrivacyPage});
        services->answers().respond(kPrivacyPage, 200,
                                    "<html><body><h1>Privacy</h1><p>Read <a href=\"terms.html\">our terms</a>.</p></body></html>");
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }

    /// The main menu with every button armed.
    void toMenu() {
        launchToMainMenu();
        driver.advance(3.5);
        soundsStarted();
    }
    Vec2 centre(const std::string& path) const {
        Node* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        if (!n) return {};
        Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    MainMenu* menu() const { return dynamic_cast<MainMenu*>(mainLayer()); }
    /// The menu's overlays of one class.
    template <class T>
    T* overlay() const {
        for (Node* n : mainLayer()->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    /// Where the privacy page's link is drawn, in design space (none: the origin).
    WebView* webView() {
        for (Node* n : mainLayer()->getChildren())
            for (Node* c : n->getChildren())
                if (auto* w = dynamic_cast<WebView*>(c)) return w;
        return nullptr;
    }
    Vec2 privacyLink() {
        if (WebView* view = webView()) view->waitForPage();
        RenderQueue queue;
        director.visitScene(queue);
        for (const DrawCommand& c : queue.commands())
            if (c.kind == DrawCommand::Kind::Text && c.text == "our terms") return (c.quad.corners[0] + c.quad.corners[2]) * 0.5f;
        ADD_FAILURE() << "the privacy page shows no link";
        return {};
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

struct WayOut {
    const char* name;
    /// Reaches the screen the way out is on.
    std::function<void(ParentalGateTest&)> reach;
    /// Takes the way out once (the gate comes, or the link opens when it is off).
    std::function<void(ParentalGateTest&)> take;
    const char* link;
    /// What of the screen beneath would change if a tap on the gate reached it.
    std::function<std::string(ParentalGateTest&)> beneath;
};

const WayOut kWaysOut[] = {
    {"MoreGamesTile",
     [](ParentalGateTest& t) {
         t.toMenu();
         SettingsStore& s = Services::settings();
         s.setBool("downloadmoreapps", true);
         s.setString("moregamelinkget0", kTileLink);
         t.driver.tap(t.centre("mainMenu/moreGames"));
         t.driver.advance(2.0);  // the screen's first page has come in
     },
     [](ParentalGateTest& t) { t.driver.tap({290, 388}); },  // the first tile
     kTileLink,
     [](ParentalGateTest& t) {
         // The answers lie over the tiles and the first page's buttons.
         Node* tile6 = t.mainLayer()->findDescendant("exitAd_6");
         return std::to_string(t.flag("MoreAppClick")) + std::to_string(tile6 && tile6->isVisible());
     }},
    {"RateUsYes",
     [](ParentalGateTest& t) { t.toMenu(); },
     [](ParentalGateTest& t) {
         t.driver.tap(t.centre("mainMenu/rateUs"));
         t.driver.advance(1.0);
         t.driver.tap(t.centre("rateus/yes"));
     },
     kRateLink,
     [](ParentalGateTest& t) {
         // An answer lies over the play button: a tap through it would leave the menu.
         return t.sceneName() + std::to_string(t.director.isInTransition()) + std::to_string(t.menu()->isPlayArmed());
     }},
    {"PrivacyPageLink",
     [](ParentalGateTest& t) {
         t.toMenu();
         t.driver.tap(t.centre("mainMenu/privacybtn"));
         t.driver.advance(0.5);
     },
     [](ParentalGateTest& t) { t.driver.tap(t.privacyLink()); },
     kPrivacyLink,
     [](ParentalGateTest& t) {
         // The page lies under the whole gate, its cross beside it.
         WebView* view = t.webView();
         return std::to_string(t.flag("privacyload")) + std::to_string(view ? view->scrollOffset() : -1.f);
     }},
};

enum class Answer { Right, Wrong, Cancel, BackKey, ThreeWrong };

struct GateCase {
    const WayOut* way;
    Answer answer;
};

std::string answerName(Answer a) {
    switch (a) {
        case Answer::Right: return "Right";
        case Answer::Wrong: return "Wrong";
        case Answer::Cancel: return "Cancel";
        case Answer::BackKey: return "BackKey";
        case Answer::ThreeWrong: return "ThreeWrong";
    }
    return "";
}

std::vector<GateCase> allCases() {
    std::vector<GateCase> cases;
    for (const WayOut& w : kWaysOut)
        for (Answer a : {Answer::Right, Answer::Wrong, Answer::Cancel, Answer::BackKey, Answer::ThreeWrong})
            cases.push_back({&w, a});
    return cases;
}

class GateTable : public ParentalGateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, TheLinkOpensOnlyOnTheRightAnswerAndNothingBeneathAnswers) {
    const WayOut& way = *GetParam().way;
    const Answer answer = GetParam().answer;
    way.reach(*this);
    ASSERT_FALSE(HasFailure());
    opened();
    soundsStarted();
    const std::string before = way.beneath(*this);
    const std::string scene = sceneName();

    const int rounds = answer == Answer::ThreeWrong ? ParentalGate::kWrongAnswersToLock : 1;
    for (int round = 0; round < rounds; ++round) {
        way.take(*this);
        const LinkGateState asked = gateState();
        ASSERT_TRUE(asked.shown) << "round " << round;
        EXPECT_EQ(asked.link, way.link);
        EXPECT_FALSE(asked.locked);
        ASSERT_EQ(asked.choices.size(), std::size_t(GateQuestion::kChoices));
        EXPECT_EQ(opened(), Strings{}) << "nothing opens before the answer";
        soundsStarted();
        switch (answer) {
            case Answer::Right: ASSERT_TRUE(answerGate(true)); break;
            case Answer::Wrong:
            case Answer::ThreeWrong: ASSERT_TRUE(answerGate(false)); break;
            case Answer::Cancel: driver.tap({asked.cancel.midX(), asked.cancel.midY()}); break;
            case Answer::BackKey: driver.key(KeyCode::Back); break;
        }
        EXPECT_EQ(ParentalGate::current(), nullptr) << "every answer closes the gate";
        EXPECT_EQ(opened(), answer == Answer::Right ? Strings{way.link} : Strings{});
        // Nothing beneath heard the answer: no button's click, no scene change, no second
        // question, the screen as it was, and no exit dialog for the back key.
        EXPECT_FALSE(selectionPlayed());
        EXPECT_EQ(sceneName(), scene);
        EXPECT_FALSE(director.isInTransition());
        EXPECT_EQ(way.beneath(*this), before);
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
        EXPECT_GT(locked.lockedFor, ParentalGate::kLockSeconds - 2.0);
        for (float x : {330.f, 480.f, 630.f})
            for (float y : {300.f, 170.f}) driver.tap({x, y});
        EXPECT_EQ(opened(), Strings{});
        EXPECT_NE(ParentalGate::current(), nullptr) << "taps on a locked gate mean nothing";
        driver.tap({locked.cancel.midX(), locked.cancel.midY()});
        EXPECT_EQ(ParentalGate::current(), nullptr);
        EXPECT_EQ(way.beneath(*this), before);
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, GateTable, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.way->name) + "_" + answerName(info.param.answer);
});

TEST_F(ParentalGateTest, ShowsTheQuestionInPicturesOverEverythingAndSaysAskAGrownUp) {
    kWaysOut[1].reach(*this);
    kWaysOut[1].take(*this);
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
    for (int i = 0; i < GateQuestion::kChoices; ++i) {
        Node* button = gate->getChildByName("answer" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        Node* number = button->getChildByName(std::to_string(q.choices[i]));
        ASSERT_NE(number, nullptr) << i;
        EXPECT_EQ(number->getChildren().size(), std::to_string(q.choices[i]).size());
        auto* digit = dynamic_cast<Sprite*>(number->getChildren().front());
        ASSERT_TRUE(digit && digit->getTexture()) << "digits are pictures of the pack";
    }
    // Everything of the gate stays out of the banner's strip.
    for (Node* n : gate->getChildren())
        if (n->getName() != "dim") {
            EXPECT_LE(n->getBoundingBox().maxY(), 544.f) << n->getName();
        }
}

TEST_F(ParentalGateTest, TheLockLastsThirtySecondsThenTheQuestionComesBack) {
    kWaysOut[1].reach(*this);
    for (int i = 0; i < ParentalGate::kWrongAnswersToLock; ++i) {
        kWaysOut[1].take(*this);
        ASSERT_TRUE(answerGate(false));
        driver.advance(0.6);
    }
    kWaysOut[1].take(*this);
    ASSERT_TRUE(gateState().locked);
    driver.advance(ParentalGate::kLockSeconds - 2.0);
    EXPECT_TRUE(gateState().locked);
    EXPECT_FALSE(answerGate(true));
    driver.advance(2.5);
    // The time ran out while it showed: the question the grown-up came for is asked.
    const LinkGateState open = gateState();
    ASSERT_TRUE(open.shown);
    EXPECT_FALSE(open.locked);
    ASSERT_TRUE(answerGate(true));
    EXPECT_EQ(opened(), Strings{kRateLink});

    // A right answer forgets the wrong ones: two more wrong do not lock it.
    for (int i = 0; i < ParentalGate::kWrongAnswersToLock - 1; ++i) {
        driver.advance(0.6);
        kWaysOut[1].take(*this);
        ASSERT_TRUE(answerGate(false));
    }
    driver.advance(0.6);
    kWaysOut[1].take(*this);
    EXPECT_FALSE(gateState().locked);
}

TEST_F(ParentalGateTest, AWrongAnswerBetweenTwoCancelsStillCountsTowardsTheLock) {
    kWaysOut[0].reach(*this);
    for (Answer a : {Answer::Wrong, Answer::Cancel, Answer::Wrong, Answer::BackKey, Answer::Wrong}) {
        kWaysOut[0].take(*this);
        ASSERT_FALSE(gateState().locked) << answerName(a);
        if (a == Answer::Wrong) ASSERT_TRUE(answerGate(false));
        else if (a == Answer::Cancel) driver.tap({gateState().cancel.midX(), gateState().cancel.midY()});
        else driver.key(KeyCode::Back);
    }
    kWaysOut[0].take(*this);
    EXPECT_TRUE(gateState().locked);
}

struct OffCase {
    const char* name;
    bool launchOption;
    bool setting;
};

class GateOff : public ParentalGateTest, public ::testing::WithParamInterface<std::tuple<int, OffCase>> {};

TEST_P(GateOff, EveryWayOutOpensAtOnce) {
    const WayOut& way = kWaysOut[std::get<0>(GetParam())];
    const OffCase off = std::get<1>(GetParam());
    LaunchOptions options{"", kPrivacyPage};
    options.parentalGate = off.launchOption;
    setLaunchOptions(options);
    way.reach(*this);
    Services::settings().setBool(ParentalGate::kSettingKey, off.setting);
    opened();
    way.take(*this);
    EXPECT_EQ(ParentalGate::current(), nullptr);
    EXPECT_EQ(opened(), Strings{way.link});
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, GateOff,
    ::testing::Combine(::testing::Range(0, 3), ::testing::Values(OffCase{"LaunchOption", false, true},
                                                                 OffCase{"Setting", true, false})),
    [](const auto& info) {
        return std::string(kWaysOut[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param).name;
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
    kWaysOut[1].reach(*this);
    auto askOnce = [this] {
        kWaysOut[1].take(*this);
        LinkGateState s = gateState();
        driver.tap({s.cancel.midX(), s.cancel.midY()});
        driver.advance(0.6);
        std::string seen = s.question;
        for (const auto& c : s.choices) seen += " " + std::to_string(c.value);
        return seen;
    };
    seedRandom(2024);
    const std::string first = askOnce(), second = askOnce();
    seedRandom(2024);
    EXPECT_EQ(askOnce(), first);
    EXPECT_EQ(askOnce(), second);
    EXPECT_NE(first, "");
}

TEST(GateQuestion, OneRightAnswerAmongSixDifferentNearbyNumbers) {
    std::set<std::string> questions;
    std::set<int> rightPlaces;
    seedRandom(7);
    for (int i = 0; i < 500; ++i) {
        GateQuestion q = drawGateQuestion();
        questions.insert(q.text());
        EXPECT_GE(q.first, 2);
        EXPECT_LE(q.first, 9);
        EXPECT_GE(q.second, 2);
        EXPECT_LE(q.second, 9);
        EXPECT_GE(q.sum(), 11) << "two digits: no sum a child counts on fingers";
        std::set<int> distinct(q.choices.begin(), q.choices.end());
        EXPECT_EQ(distinct.size(), std::size_t(GateQuestion::kChoices)) << q.text();
        EXPECT_EQ(std::count(q.choices.begin(), q.choices.end(), q.sum()), 1) << q.text();
        for (int c : q.choices) EXPECT_LE(std::abs(c - q.sum()), 6) << q.text();
        rightPlaces.insert(q.rightChoice());
    }
    EXPECT_GT(questions.size(), 20u);
    EXPECT_EQ(rightPlaces.size(), std::size_t(GateQuestion::kChoices)) << "the right answer is found anywhere";
}

}  // namespace
}  // namespace game::test
