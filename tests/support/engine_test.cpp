/*
 * Captures log lines for a test to search, and brackets each test with a director reset and a
 * live-node count, so a test that leaves nodes behind fails.
 */
#include "tests/support/engine_test.h"

#include "engine/core/node.h"

namespace engine::test {

LogRecorder::LogRecorder() {
    // The observer captures `this`, so the recorder must not move; nested recorders must end in
    // reverse order, as each restores its predecessor.
    previous_ = setLogObserver([this](LogLevel level, const std::string& line) {
        lines.push_back(line);
        levels.push_back(level);
    });
}

LogRecorder::~LogRecorder() {
    setLogObserver(previous_);
}

bool LogRecorder::contains(const std::string& text, LogLevel atLeast) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (int(levels[i]) >= int(atLeast) && lines[i].find(text) != std::string::npos) return true;
    return false;
}

void EngineTest::SetUp() {
    setLogToStderr(false);
    director.reset();
    // Counted after the reset, as in TearDown(), so both counts compare like states.
    liveNodesAtStart = Node::liveNodeCount();
}

void EngineTest::TearDown() {
    director.reset();
    setLogToStderr(true);
    EXPECT_EQ(Node::liveNodeCount(), liveNodesAtStart) << "nodes leaked by the test";
}

Layer* EngineTest::runSceneWithLayer() {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    driver.step();
    return layer;
}

}  // namespace engine::test
