/*
 * Drives the one current application through install, launch, background and foreground. A
 * TestApplication writes its launches and its destruction into a Counters object that the fixture
 * owns, so the counts can still be read once the application is gone. The current application and
 * the view's context attributes outlast a single test, so the fixture resets both after each one.
 */
#include "engine/services/application.h"

#include <gtest/gtest.h>

#include "engine/headless/headless_services.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

struct Counters {
    int launched = 0;
    int destroyed = 0;
};

// Holds its counters by reference and writes to them even in its destructor, so the Counters must
// live longer than the application. Passing false as launchResult plays a game that fails to
// start.
class TestApplication : public Application {
  public:
    TestApplication(Counters& counters, bool launchResult = true)
        : counters_(counters), launchResult_(launchResult) {}
    ~TestApplication() override { ++counters_.destroyed; }
    bool applicationDidFinishLaunching() override {
        ++counters_.launched;
        return launchResult_;
    }
    GLContextAttrs glContextAttributes() const override {
        GLContextAttrs attrs;
        attrs.depthBits = 16;
        attrs.multisamplingCount = 4;
        return attrs;
    }

  private:
    Counters& counters_;
    bool launchResult_;
};

class ApplicationTest : public test::EngineTest {
  protected:
    // The application goes first, while the counters, the services and the base fixture are still
    // there for its destructor.
    void TearDown() override {
        Application::install(nullptr);
        View::setGLContextAttrs({});
        test::EngineTest::TearDown();
    }
    HeadlessServices services;
    Counters first, second;  // outlive the applications, which TearDown destroys
};

TEST_F(ApplicationTest, SecondInstallReplacesAndDestroysTheFirst) {
    Application::install(std::make_unique<TestApplication>(first));
    // This pointer is only compared, since the next install destroys what it points to. The
    // replacement is built before that happens, so the two addresses must differ.
    Application* a = Application::current();
    Application::install(std::make_unique<TestApplication>(second));
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 0);
    EXPECT_NE(Application::current(), a);
    ASSERT_TRUE(Application::launch());
    EXPECT_EQ(first.launched, 0);
    EXPECT_EQ(second.launched, 1);
}

TEST_F(ApplicationTest, LaunchHandsTheContextAttributesToTheViewFirst) {
    Application::install(std::make_unique<TestApplication>(first));
    ASSERT_TRUE(Application::launch());
    EXPECT_EQ(View::getGLContextAttrs().depthBits, 16);
    EXPECT_EQ(View::getGLContextAttrs().multisamplingCount, 4);
    // TestApplication leaves stencilBits unset, so the 8 is the default passing through beside the
    // two values it does set.
    EXPECT_EQ(View::getGLContextAttrs().stencilBits, 8);
}

TEST_F(ApplicationTest, FailedOrMissingApplicationReportsFailure) {
    EXPECT_FALSE(Application::launch());
    EXPECT_TRUE(log.contains("without an application", LogLevel::Error));
    Application::install(std::make_unique<TestApplication>(first, false));
    EXPECT_FALSE(Application::launch());
}

TEST_F(ApplicationTest, BackgroundStopsTheFrameLoopAndSavesSettingsForegroundRestarts) {
    Application::install(std::make_unique<TestApplication>(first));
    // Leaves an unsaved change behind, so that isDirty() turning false shows that going to the
    // background saved it.
    Services::settings().setBool("dDone", true);
    driver.step();
    const auto frames = director.getFrameCount();

    Application::enterBackground();
    EXPECT_FALSE(Services::settings().isDirty());
    EXPECT_FALSE(director.isAnimating());
    driver.step(5);
    EXPECT_EQ(director.getFrameCount(), frames);

    Application::enterForeground();
    EXPECT_TRUE(director.isAnimating());
    driver.step(2);
    // The five steps taken in the background are not made up for: only the two after the return
    // count.
    EXPECT_EQ(director.getFrameCount(), frames + 2);
}

}  // namespace
}  // namespace engine
