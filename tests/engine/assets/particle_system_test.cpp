/*
 * Runs particle systems inside a small scene and checks what they emit, draw and log, from
 * configurations set in code or property lists held in memory. Text goes into the in-memory files,
 * a system is created from it and added to the layer, and the driver's simulated time makes it
 * emit and age particles. Nothing is emitted until that time advances. The last test reads
 * property lists directly, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/particle_system.h"
#include "engine/assets/property_list.h"
#include "engine/core/random.h"
#include "engine/core/render_queue.h"
#include "tests/support/engine_test.h"
#include "tests/support/memory_resources.h"

namespace engine::test {
namespace {

// Puts the body inside the top-level dict without escaping or checking it, so a test can pass
// broken markup and get a broken file.
std::string plist(const std::string& body) {
    // The raw string opens directly on the XML declaration, since XML allows nothing before it,
    // not even a line break.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
           body + "</dict></plist>";
}

// 30 particles with a life of 1 s mean 30 emissions a second, the rate the counts below rest on.
// The nested dict holds a key of its own, which the parser has to step over for the file to load.
const std::string kSparkle = plist(R"(
  <key>emitterType</key><real>0</real>
  <key>maxParticles</key><real>30</real>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>1.0</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>20</real>
  <key>speed</key><real>100</real>
  <key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
  <key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>sourcePositionVariancex</key><real>5</real>
  <key>textureFileName</key><string>star.png</string>
  <key>nested</key><dict><key>ignored</key><real>3</real></dict>
)");

class ParticleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the angle and position variances repeat from run to run.
        seedRandom(7);
        layer = runSceneWithLayer();
    }
    MemoryResources files;
    Layer* layer = nullptr;
};

TEST_F(ParticleTest, PropertyListKeysBecomeTheConfiguration) {
    ParticleConfig c;
    std::string error;
    ASSERT_TRUE(ParticleSystem::parseConfig(kSparkle, c, error)) << error;
    EXPECT_EQ(c.maxParticles, 30);
    EXPECT_DOUBLE_EQ(c.angleVar, 20);
    EXPECT_FLOAT_EQ(c.gravity.y, -50.f);
    EXPECT_DOUBLE_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.endColor[3], 0.f);
    EXPECT_EQ(c.textureFile, "star.png");
}

TEST_F(ParticleTest, EmitsUpToItsLimitThenStopLetsTheLiveOnesFinish) {
    files.put("particles/sparkle.plist", kSparkle);
    ParticleSystem* p = ParticleSystem::create("particles/sparkle.plist");
    ASSERT_TRUE(p->isLoaded());
    p->setPosition(480, 320);
    layer->addChild(p);
    driver.advance(0.5);
    EXPECT_NEAR(double(p->getParticleCount()), 15.0, 2.0);  // 30 per 1 s life
    driver.advance(1.0);
    // After 1.5 s the first particles have died and been replaced, so the count hovers near 30 x 1
    // s = 30; the lower bound leaves room for slots waiting to be refilled.
    EXPECT_LE(p->getParticleCount(), 30u);
    EXPECT_GE(p->getParticleCount(), 25u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // One frame after the stop, particles must still be there: stopping ends emission but does not
    // clear what is alive.
    driver.step();
    EXPECT_GT(p->getParticleCount(), 0u);
    // Longer than the 1 s lifespan, so even a particle born just before the stop is gone.
    driver.advance(1.1);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    driver.advance(0.2);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    ParticleConfig c;
    c.maxParticles = 10;
    // Far longer than the 0.5 s that runs, so no particle dies before the queue is filled.
    c.life = 2.0;
    c.startSize = 4;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(100, 100);
    layer->addChild(p);
    driver.advance(0.5);
    // No frame runs between this move and the visit, so the quads belong to particles born at
    // (100, 100). Corner 0 lies half the size of 4 away, at 98; particles that followed the
    // emitter would show it near 798, 498.
    p->setPosition(800, 500);
    RenderQueue q;
    layer->visit(q, AffineTransform::identity(), 255);
    // An empty queue would let the loop below pass without checking anything.
    ASSERT_FALSE(q.commands().empty());
    for (const auto& cmd : q.commands()) {
        EXPECT_NEAR(cmd.quad.corners[0].x, 98.f, 1.f);
        EXPECT_NEAR(cmd.quad.corners[0].y, 98.f, 1.f);
    }
}

TEST_F(ParticleTest, ParticleCountOutsideTheLimitIsClampedWithALine) {
    struct Case {
        const char* asked;
        int used;
        bool said;
    };
    // The limits themselves are tested from both sides: 5000 is kept in silence, 5001 becomes 5000
    // with a warning, and -3 becomes 0. Parsing succeeds in each case, since a count out of range
    // is corrected, not refused.
    for (const Case& c : {Case{"2e9", 5000, true}, Case{"-3", 0, true}, Case{"5001", 5000, true},
                          Case{"5000", 5000, false}, Case{"30", 30, false}}) {
        SCOPED_TRACE(c.asked);
        ParticleConfig config;
        std::string error, warning;
        ASSERT_TRUE(ParticleSystem::parseConfig(
            plist(std::string("<key>maxParticles</key><real>") + c.asked + "</real>"), config,
            error, &warning))
            << error;
        EXPECT_EQ(config.maxParticles, c.used);
        EXPECT_EQ(!warning.empty(), c.said) << warning;
    }
    // Through a file, the same correction must reach the log with the file's name, and the system
    // still counts as loaded.
    files.put("greedy.plist", plist("<key>maxParticles</key><real>2e9</real>"));
    ParticleSystem* p = ParticleSystem::create("greedy.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isLoaded());
    EXPECT_TRUE(log.contains(
        "particle file 'greedy.plist': maxParticles 2e+09 is not from 0 to 5000; 5000 are used",
        LogLevel::Warning));
}

// A lifespan of 1e-66 s asks for 5000 / 1e-66 emissions a second, and every particle is born
// without life: each update must still end, having tried no more than the room it has.
TEST_F(ParticleTest, ALifespanTooShortToSeeEmitsNothingAndTheUpdateEnds) {
    ParticleConfig c;
    c.maxParticles = 5000;
    c.life = 1e-66;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    layer->addChild(p);
    driver.advance(0.1);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
}

// Emission ends at 0.3 s, so the system is inactive at 0.4 s. The last particle, born by 0.3 s,
// lives 0.2 s and is gone by 0.5 s, well before the count is read at 0.7 s.
TEST_F(ParticleTest, FiniteDurationEndsEmission) {
    ParticleConfig c;
    c.maxParticles = 20;
    c.duration = 0.3;
    c.life = 0.2;
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    layer->addChild(p);
    driver.advance(0.4);
    EXPECT_FALSE(p->isActive());
    driver.advance(0.3);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, DamagedOrMissingFilesGiveAStoppedEmptySystem) {
    // The emitter types have to be judged as real numbers: 0.5 cut to an int would become 0, the
    // type that loads, and the two huge values do not fit an int at all.
    const std::pair<const char*, std::string> cases[] = {
        {"no dict", "<plist></plist>"},
        {"unclosed", plist("<key>maxParticles</key><real>30")},
        {"not a number", plist("<key>maxParticles</key><real>lots</real>")},
        {"radius emitter", plist("<key>emitterType</key><real>1</real>")},
        {"emitter type beyond an int", plist("<key>emitterType</key><real>888888888888</real>")},
        {"emitter type far below an int", plist("<key>emitterType</key><real>-1e300</real>")},
        {"emitter type just above zero", plist("<key>emitterType</key><real>0.5</real>")},
        {"truncated", kSparkle.substr(0, kSparkle.size() / 2)},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        files.put("bad.plist", text);
        ParticleSystem* p = ParticleSystem::create("bad.plist");
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isLoaded());
        layer->addChild(p);
        driver.advance(0.5);
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->getParticleCount(), 0u);
        // A reset restarts a loaded system, but must not wake one that has no valid configuration.
        p->resetSystem();
        EXPECT_FALSE(p->isActive());
    }
    EXPECT_TRUE(log.contains("particle file 'bad.plist'", LogLevel::Error));
    ParticleSystem* missing = ParticleSystem::create("nope.plist");
    EXPECT_FALSE(missing->isLoaded());
    // A missing file is logged as a warning, a damaged one as an error.
    EXPECT_TRUE(log.contains("nope.plist", LogLevel::Warning));
}

TEST(PropertyList, EntitiesBooleansAndBounds) {
    PropertyList p;
    std::string error;
    ASSERT_TRUE(p.parse(plist("<key>a&amp;b</key><string>x &lt; y</string><key>on</key><true/>"
                              "<key>n</key><integer>12</integer>"),
                        error))
        << error;
    // Entities are decoded in keys as well as in values: the key written a&amp;b is found as a&b.
    EXPECT_EQ(p.string("a&b"), "x < y");
    EXPECT_DOUBLE_EQ(p.number("on", 0), 1.0);
    EXPECT_DOUBLE_EQ(p.number("n", 0), 12.0);
    EXPECT_DOUBLE_EQ(p.number("missing", 5), 5.0);
    EXPECT_FALSE(p.parse("<dict><key>x</key>", error));
    // 1e999 is beyond the range of a double, so it has to be refused as text that is no number
    // instead of being read as infinity.
    EXPECT_FALSE(p.parse("<dict><key>x</key><real>1e999</real></dict>", error));
    EXPECT_NE(error.find("not a number"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
