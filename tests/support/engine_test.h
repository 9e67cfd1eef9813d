#pragma once
// Shared fixture of the engine tests: a fresh director for each test, a log recorder, and
// helpers to build a running scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/headless/headless_driver.h"

namespace engine::test {

/// Collects the log lines written while it lives.
class LogRecorder {
  public:
    LogRecorder();
    ~LogRecorder();
    bool contains(const std::string& text, LogLevel atLeast = LogLevel::Debug) const;
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;

  private:
    LogObserver previous_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Makes a scene with one layer, runs it and steps one frame so both are running.
    Layer* runSceneWithLayer();

    Director& director = Director::instance();
    HeadlessDriver driver{Director::instance()};
    LogRecorder log;
    long liveNodesAtStart = 0;
};

}  // namespace engine::test
