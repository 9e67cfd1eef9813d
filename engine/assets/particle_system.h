#pragma once
// A particle system node read from a property list in the Particle Designer key set. The
// subset understood (see docs/scene-format.md): gravity emitter, maxParticles, duration,
// particleLifespan(+Variance), angle(+Variance), speed(+Variance), gravityx/y,
// radialAcceleration/tangentialAcceleration(+Variance), start/finishParticleSize(+Variance),
// start/finishColor{Red,Green,Blue,Alpha}(+Variance), sourcePositionVariancex/y,
// rotationStart/End(+Variance), textureFileName. Particles live in world space: moving the
// emitter leaves the emitted particles where they are (a finger trail).
//
//   ParticleSystem* trail = ParticleSystem::create("particles/moveParticle.plist");
//   trail->stopSystem();            // emission stops; live particles finish
//   trail->resetSystem();           // starts emitting again from the beginning

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace engine {

struct ParticleConfig {
    int maxParticles = 0;
    double duration = -1.0;  // seconds of emission; -1 = forever
    double life = 1.0, lifeVar = 0.0;
    double angle = 90.0, angleVar = 0.0;  // degrees, counter-clockwise from +x
    double speed = 0.0, speedVar = 0.0;
    Vec2 gravity;
    double radialAccel = 0.0, radialAccelVar = 0.0;
    double tangentialAccel = 0.0, tangentialAccelVar = 0.0;
    double startSize = 10.0, startSizeVar = 0.0, endSize = -1.0,
           endSizeVar = 0.0;  // -1: same as start
    double startSpin = 0.0, startSpinVar = 0.0, endSpin = 0.0, endSpinVar = 0.0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    Vec2 positionVar;
    std::string textureFile;  // as written in the file (resolved through the search path)
};

class ParticleSystem : public Node {
  public:
    /// A system from the property list at `path`. A missing or damaged file gives a stopped,
    /// empty system (logged with the file's name).
    static ParticleSystem* create(const std::string& path);
    /// A system from a ready configuration (used by tests and tools).
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init(const std::string& path);
    bool initWithConfig(const ParticleConfig& config);
    using Node::init;

    /// Parses a property list into a configuration. False with `error` on failure. A value
    /// outside what a system holds is clamped, and `warning` (when given) says so.
    static bool parseConfig(const std::string& text, ParticleConfig& config, std::string& error,
                            std::string* warning = nullptr);

    /// Stops emitting; particles alive keep going until their life ends.
    void stopSystem();
    /// Clears the particles and emits from the start again.
    void resetSystem();
    /// True while the system emits.
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    const ParticleConfig& getConfig() const { return config_; }
    /// Whether the file loaded (false for a damaged or missing one).
    bool isLoaded() const { return loaded_; }
    const std::string& getFilePath() const { return path_; }
    /// The particles' picture, or null when the file names none that loads.
    Texture* getTexture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;
    const char* typeName() const override { return "particle"; }

  private:
    struct Particle {
        Vec2 position;  // world space
        Vec2 origin;    // world space emission point (for radial acceleration)
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        float size = 0, sizeDelta = 0;
        float spin = 0, spinDelta = 0;
        float color[4] = {1, 1, 1, 1}, colorDelta[4] = {0, 0, 0, 0};
        float life = 0;
    };
    void emit();

    ParticleConfig config_;
    std::string path_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    bool loaded_ = false;
    bool active_ = false;
    double elapsed_ = 0.0;
    double emitCarry_ = 0.0;
};

}  // namespace engine
