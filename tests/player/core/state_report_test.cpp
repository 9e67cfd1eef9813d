/*
 * Checks the JSON that describes a running game. makeReport combines a time, a scene and a set of
 * optional source functions into one object, and linkGateToJson turns a link gate's state into
 * another. The first test walks a small node tree built by hand, the second passes no scene and
 * fills the service parts through lambdas, and the third follows the gate from asking to locked.
 */
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/headless/services_report.h"
#include "player/core/state_report.h"
#include "tests/support/engine_test.h"

namespace salon {
namespace {

class TitleScreen : public engine::Layer {};

using StateReportTest = engine::test::EngineTest;

// The scene itself is not in the list: the three entries are the layer, the button and the
// button's child, each parent before its child.
TEST_F(StateReportTest, ReportNamesTheMainLayerAndListsEveryNode) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new TitleScreen();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    engine::Sprite* button = engine::Sprite::create("play.png");
    button->setName("play");
    button->setContentSize({100, 50});
    button->setPosition(480, 100);
    button->setScale(2.f);
    layer->addChild(button);
    engine::Node* unnamed = engine::Node::create();
    button->addChild(unnamed);
    // Holds the scene by reference, so the tree lives until the test ends.
    engine::RefPtr<engine::Scene> keep(scene);

    nlohmann::json report = makeReport(3.5, scene, {});
    EXPECT_EQ(report["scene"], "TitleScreen");
    EXPECT_EQ(report["t"], 3.5);
    EXPECT_TRUE(report["settings"].is_object());
    EXPECT_TRUE(report["audio"].is_array());
    const auto& nodes = report["nodes"];
    ASSERT_EQ(nodes.size(), 3u);
    // A node without a name is listed by its index among its siblings, in brackets; a named one by
    // its name. Parent and child are joined with a slash.
    EXPECT_EQ(nodes[0]["path"], "[0]");
    EXPECT_EQ(nodes[0]["type"], "layer");
    EXPECT_EQ(nodes[1]["path"], "[0]/play");
    EXPECT_EQ(nodes[1]["picture"], "play.png");
    // The box is x, y, width and height after scaling, with the position at its centre: 100x50 at
    // scale 2 is 200x100, so the corner is 480 - 100 = 380 and 100 - 50 = 50.
    EXPECT_EQ(nodes[1]["box"], nlohmann::json({380, 50, 200, 100}));
    EXPECT_EQ(nodes[2]["path"], "[0]/play/[0]");
    // One line of JSON that parses back.
    std::string line = report.dump();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(line), report);
}

TEST_F(StateReportTest, ServicePartsComeFromTheirSources) {
    ReportSources sources;
    sources.settings = [] { return nlohmann::json{{"soundState", true}}; };
    sources.urls = [] { return nlohmann::json::array({"market://details?id=x"}); };
    // A null scene is valid input: it gives an empty scene name and no nodes, while the sources
    // are still asked.
    nlohmann::json report = makeReport(0, nullptr, sources);
    EXPECT_EQ(report["scene"], "");
    EXPECT_EQ(report["settings"]["soundState"], true);
    EXPECT_EQ(report["urls"][0], "market://details?id=x");
    EXPECT_TRUE(report["nodes"].empty());
    EXPECT_EQ(report["gate"], (nlohmann::json{{"shown", false}}))
        << "no gate source: nothing shown";
}

TEST_F(StateReportTest, TheGateReportsItsQuestionWhatIsTypedAndWhereToTapEachKey) {
    engine::LinkGateState gate;
    gate.shown = true;
    gate.question = "7 + 5";
    gate.answer = 12;
    gate.link = "market://details?id=x";
    gate.cancel = engine::Rect(706, 436, 84, 84);
    gate.typed = "1";
    gate.choices = {{1, engine::Rect(274, 244, 112, 112)}, {2, engine::Rect(424, 244, 112, 112)}};
    nlohmann::json j = engine::linkGateToJson(gate);
    EXPECT_EQ(j["shown"], true);
    EXPECT_EQ(j["locked"], false);
    EXPECT_EQ(j["question"], "7 + 5");
    EXPECT_EQ(j["answer"], 12);
    EXPECT_EQ(j["typed"], "1");
    EXPECT_EQ(j["link"], "market://details?id=x");
    EXPECT_EQ(j["cancel"], nlohmann::json::array({706, 436, 84, 84}));
    ASSERT_EQ(j["choices"].size(), 2u);
    EXPECT_EQ(j["choices"][1]["value"], 2);
    // A key is reported by the middle of its rectangle, the point to tap: 424 + 112 / 2 = 480 and
    // 244 + 112 / 2 = 300.
    EXPECT_EQ(j["choices"][1]["x"], 480);
    EXPECT_EQ(j["choices"][1]["y"], 300);

    // The question and choices stay set in the state, so their absence below comes from the lock
    // and not from empty fields.
    gate.locked = true;
    gate.lockedFor = 12.25;
    j = engine::linkGateToJson(gate);
    EXPECT_EQ(j["lockedFor"], 12.25);
    EXPECT_FALSE(j.contains("question")) << "a locked gate asks nothing";
    EXPECT_FALSE(j.contains("choices"));

    ReportSources sources;
    sources.gate = [] { return nlohmann::json{{"shown", true}}; };
    EXPECT_EQ(makeReport(0, nullptr, sources)["gate"]["shown"], true);
}

}  // namespace
}  // namespace salon
