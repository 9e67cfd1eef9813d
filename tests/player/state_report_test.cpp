/*
 * Builds a small node tree and checks the JSON report made from it, then checks the parts that
 * callbacks in ReportSources supply. One test passes a scene without sources and the other sources
 * without a scene, so each half of the report is also seen with its input absent.
 */
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "player/state_report.h"
#include "tests/support/engine_test.h"

namespace salon {
namespace {

// The layer is given no name below, so the "TitleScreen" expected in the report has to come from
// its type.
class TitleScreen : public engine::Layer {};

using StateReportTest = engine::test::EngineTest;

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
    engine::RefPtr<engine::Scene> keep(scene);

    nlohmann::json report = makeReport(3.5, scene, {});
    EXPECT_EQ(report["scene"], "TitleScreen");
    EXPECT_EQ(report["t"], 3.5);
    EXPECT_TRUE(report["settings"].is_object());
    EXPECT_TRUE(report["audio"].is_array());
    const auto& nodes = report["nodes"];
    // The scene itself gets no entry: the three are the layer, the button and the button's child,
    // parents first. An unnamed node appears in a path as its index in brackets.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]["path"], "[0]");
    EXPECT_EQ(nodes[0]["type"], "layer");
    EXPECT_EQ(nodes[1]["path"], "[0]/play");
    EXPECT_EQ(nodes[1]["picture"], "play.png");
    // The box is x, y, width, height after scaling: 100 by 50 at scale 2 is 200 by 100, and
    // centring that on (480, 100) puts its corner at (380, 50).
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
    nlohmann::json report = makeReport(0, nullptr, sources);
    EXPECT_EQ(report["scene"], "");
    EXPECT_EQ(report["settings"]["soundState"], true);
    EXPECT_EQ(report["urls"][0], "market://details?id=x");
    EXPECT_TRUE(report["nodes"].empty());
}

}  // namespace
}  // namespace salon
