/*
 * Turns a property list into a bounded configuration and runs the particles it describes as a
 * scene node. Loading goes from init through parseConfig to initWithConfig, which also finds the
 * picture; a ready configuration enters at initWithConfig directly. Each update first emits
 * through emit, then ages and moves the live particles, and draw queues one quad per visible
 * particle. Emission depends on active_, elapsed_ and emitCarry_, which stopSystem and resetSystem
 * change together, while live particles move on whether or not the system still emits.
 */
#include "engine/assets/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/property_list.h"
#include "engine/assets/resource_reader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/render_queue.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr int kParticleLimit = 5000;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

/// A number in [-1, 1] from the C library generator.
double minusOneToOne() {
    // Both operands become double before the division, since an integer division would give 0 for
    // nearly every draw. 0 maps to -1 and RAND_MAX to 1.
    return double(randomNumber()) / double(RAND_MAX) * 2.0 - 1.0;
}

// The finite test must come first because std::clamp passes NaN through. An infinite value also
// takes the fallback, not the nearer limit.
double clampFinite(double v, double lo, double hi, double fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

bool ParticleSystem::parseConfig(const std::string& text, ParticleConfig& c, std::string& error,
                                 std::string* warning) {
    PropertyList plist;
    if (!plist.parse(text, error)) return false;
    // Only gravity emitters (type 0) are drawn. The value stays a double: a huge or broken
    // number must be refused, not squeezed into an int.
    const double emitter = plist.number("emitterType", 0);
    if (emitter != 0) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "emitterType %g is not supported; only gravity emitters (0) are", emitter);
        error = text;
        return false;
    }
    // Starts from defaults so that nothing from an earlier use of the caller's object survives. A
    // refused emitter type returns before this and leaves the object untouched, but the texture
    // check at the end fails after c is filled, so c counts only when true is returned.
    c = ParticleConfig();
    const double asked = plist.number("maxParticles", 0);
    c.maxParticles = int(clampFinite(asked, 0, kParticleLimit, 0));
    // Written as a negated range test so that NaN warns too. 6000 is cut to 5000 and -3 to 0; NaN
    // and infinity give 0.
    if (warning && !(asked >= 0 && asked <= kParticleLimit)) {
        char text[160];
        std::snprintf(text, sizeof text, "maxParticles %g is not from 0 to %d; %d are used", asked,
                      kParticleLimit, c.maxParticles);
        *warning = text;
    }
    // Any negative duration means endless emission, because update compares elapsed time only when
    // it is 0 or more.
    c.duration = plist.number("duration", -1);
    if (!std::isfinite(c.duration)) c.duration = -1;
    c.life = clampFinite(plist.number("particleLifespan", 1), 0, 1000, 1);
    c.lifeVar = clampFinite(plist.number("particleLifespanVariance", 0), 0, 1000, 0);
    c.angle = clampFinite(plist.number("angle", 90), -1e6, 1e6, 90);
    c.angleVar = clampFinite(plist.number("angleVariance", 0), -1e6, 1e6, 0);
    c.speed = clampFinite(plist.number("speed", 0), -1e5, 1e5, 0);
    c.speedVar = clampFinite(plist.number("speedVariance", 0), -1e5, 1e5, 0);
    c.gravity = {float(clampFinite(plist.number("gravityx", 0), -1e5, 1e5, 0)),
                 float(clampFinite(plist.number("gravityy", 0), -1e5, 1e5, 0))};
    c.radialAccel = clampFinite(plist.number("radialAcceleration", 0), -1e5, 1e5, 0);
    c.radialAccelVar = clampFinite(plist.number("radialAccelVariance", 0), -1e5, 1e5, 0);
    c.tangentialAccel = clampFinite(plist.number("tangentialAcceleration", 0), -1e5, 1e5, 0);
    c.tangentialAccelVar = clampFinite(plist.number("tangentialAccelVariance", 0), -1e5, 1e5, 0);
    c.startSize = clampFinite(plist.number("startParticleSize", 10), 0, 4096, 10);
    c.startSizeVar = clampFinite(plist.number("startParticleSizeVariance", 0), 0, 4096, 0);
    // The lower bound is -1, not 0, to keep the "same as start" marker; -5 becomes -1 and means
    // the same.
    c.endSize = clampFinite(plist.number("finishParticleSize", -1), -1, 4096, -1);
    c.endSizeVar = clampFinite(plist.number("finishParticleSizeVariance", 0), 0, 4096, 0);
    c.startSpin = clampFinite(plist.number("rotationStart", 0), -1e6, 1e6, 0);
    c.startSpinVar = clampFinite(plist.number("rotationStartVariance", 0), -1e6, 1e6, 0);
    c.endSpin = clampFinite(plist.number("rotationEnd", 0), -1e6, 1e6, 0);
    c.endSpinVar = clampFinite(plist.number("rotationEndVariance", 0), -1e6, 1e6, 0);
    static const char* kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        std::string ch = kChannels[i];
        c.startColor[i] = float(clampFinite(plist.number("startColor" + ch, 1), 0, 1, 1));
        c.startColorVar[i] =
            float(clampFinite(plist.number("startColorVariance" + ch, 0), 0, 1, 0));
        // Without a finish alpha key the particles fade out, as channel 3 defaults to 0 while the
        // colours default to 1.
        c.endColor[i] =
            float(clampFinite(plist.number("finishColor" + ch, i == 3 ? 0 : 1), 0, 1, 1));
        c.endColorVar[i] = float(clampFinite(plist.number("finishColorVariance" + ch, 0), 0, 1, 0));
    }
    c.positionVar = {float(clampFinite(plist.number("sourcePositionVariancex", 0), 0, 1e4, 0)),
                     float(clampFinite(plist.number("sourcePositionVariancey", 0), 0, 1e4, 0))};
    c.textureFile = plist.string("textureFileName");
    // Embedded data is an error only when no file name is given; with both present the named file
    // is used and the data ignored.
    if (plist.has("textureImageData") && c.textureFile.empty()) {
        error = "embedded texture data is not supported; name a textureFileName";
        return false;
    }
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& path) {
    return createAutoreleased<ParticleSystem>(path);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    p->initWithConfig(config);
    p->autorelease();
    return p;
}

bool ParticleSystem::init(const std::string& path) {
    // Stored before initWithConfig runs, which takes the picture's folder from it.
    path_ = path;
    setAnchorPoint({0.5f, 0.5f});
    ResourceBytes file = readResource(path, kMaxFileBytes);
    ParticleConfig config;
    std::string error, warning;
    if (!file.ok) {
        logWarningOnce("particle:" + path, "particle file '%s': %s", path.c_str(),
                       file.error.c_str());
    } else if (!parseConfig(file.bytes, config, error, &warning)) {
        logError("particle file '%s': %s; the system stays empty", path.c_str(), error.c_str());
    } else {
        if (!warning.empty())
            logWarningOnce("particle-clamp:" + path, "particle file '%s': %s", path.c_str(),
                           warning.c_str());
        initWithConfig(config);
        return true;
    }
    loaded_ = false;
    active_ = false;
    return true;  // an empty, stopped system: the scene goes on without it
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    setAnchorPoint({0.5f, 0.5f});
    config_ = config;
    // A configuration passed in directly has not been through parseConfig, so the count is limited
    // here as well; the other fields are taken as given.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kParticleLimit);
    loaded_ = true;
    active_ = config_.maxParticles > 0;
    if (!config_.textureFile.empty()) {
        TextureProvider* provider = TextureProvider::current();
        // The picture sits beside the property list unless its name resolves on its own.
        Texture* t = nullptr;
        // Without a provider the texture stays null and draw falls back to plain coloured squares.
        if (provider) {
            std::string beside;
            std::size_t slash = path_.rfind('/');
            // Only a bare picture name is looked for beside the list: "particles/a.plist" with
            // "dot.png" tries "particles/dot.png". A name with folders, or a system without a
            // path, goes straight to the lookup by name.
            if (slash != std::string::npos && config_.textureFile.find('/') == std::string::npos)
                beside = path_.substr(0, slash + 1) + config_.textureFile;
            // Ask for the picture beside the file only when it is there, so that a picture found
            // by its own name is not first reported missing.
            bool useBeside = !beside.empty() && provider->hasPicture(beside);
            t = provider->textureForPath(useBeside ? beside : config_.textureFile);
        }
        texture_ = t;
    }
    // update never emits beyond maxParticles, so this one allocation is enough for the frame loop.
    particles_.reserve(std::size_t(config_.maxParticles));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCarry_ = 0.0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0.0;
    emitCarry_ = 0.0;
    // A system whose file failed to load stays stopped even after a reset.
    active_ = loaded_ && config_.maxParticles > 0;
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // The emission point is fixed in world space at birth. Only this point goes through the node's
    // transform: the scatter below and the launch angle use world axes, so rotating the emitter
    // does not turn them.
    p.origin = convertToWorldSpace(getAnchorPointInPoints());
    p.position = p.origin + Vec2(float(c.positionVar.x * minusOneToOne()),
                                 float(c.positionVar.y * minusOneToOne()));
    p.life = float(std::max(0.0, c.life + c.lifeVar * minusOneToOne()));
    // Leaves before the divisions by life below; nothing is stored, but update still counts the
    // attempt.
    if (p.life <= 0.f) return;
    double angle = (c.angle + c.angleVar * minusOneToOne()) * kDegToRad;
    double speed = c.speed + c.speedVar * minusOneToOne();
    p.velocity = {float(std::cos(angle) * speed), float(std::sin(angle) * speed)};
    p.radialAccel = float(c.radialAccel + c.radialAccelVar * minusOneToOne());
    p.tangentialAccel = float(c.tangentialAccel + c.tangentialAccelVar * minusOneToOne());
    double startSize = std::max(0.0, c.startSize + c.startSizeVar * minusOneToOne());
    double endSize =
        c.endSize < 0 ? startSize : std::max(0.0, c.endSize + c.endSizeVar * minusOneToOne());
    p.size = float(startSize);
    // Change per second: from size 10 to 30 over a life of 2 seconds gives 10. Spin and colour use
    // the same scheme.
    p.sizeDelta = float((endSize - startSize) / p.life);
    double startSpin = c.startSpin + c.startSpinVar * minusOneToOne();
    double endSpin = c.endSpin + c.endSpinVar * minusOneToOne();
    p.spin = float(startSpin);
    p.spinDelta = float((endSpin - startSpin) / p.life);
    for (int i = 0; i < 4; ++i) {
        // Both ends are clamped before the difference is taken, so the fade runs between reachable
        // colours over the whole life.
        float s =
            std::clamp(float(c.startColor[i] + c.startColorVar[i] * minusOneToOne()), 0.f, 1.f);
        float e = std::clamp(float(c.endColor[i] + c.endColorVar[i] * minusOneToOne()), 0.f, 1.f);
        p.color[i] = s;
        p.colorDelta[i] = (e - s) / p.life;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dtf) {
    double dt = dtf;
    // The negated test turns away NaN along with zero and negative steps.
    if (!(dt > 0.0)) return;
    if (active_) {
        // This rate keeps about maxParticles alive: 50 particles with a life of 2 seconds give 25
        // per second. At 60 updates a second emitCarry_ grows by about 0.417 each time, so the
        // third update emits one and carries 0.25 on.
        double rate = config_.life > 0 ? config_.maxParticles / config_.life : 0.0;
        emitCarry_ += dt * rate;
        // A particle born without life still spends its emission, so one update tries no more
        // emissions than there is room for: a lifespan near zero asks for countless of them.
        const int room = config_.maxParticles - int(particles_.size());
        for (int tried = 0; emitCarry_ >= 1.0 && tried < room; ++tried) {
            emit();
            emitCarry_ -= 1.0;
        }
        // The one emission kept lets a full system refill on the first update that finds a free
        // place.
        if (emitCarry_ > 1.0) emitCarry_ = 1.0;  // full: do not bank emissions
        elapsed_ += dt;
        // Checked after emitting, so a duration of 0 still emits during one update.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) active_ = false;
    }
    float fdt = float(dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= fdt;
        if (p.life <= 0.f) {
            // The last particle fills the gap, which avoids shifting the rest but changes the
            // drawing order. The index stays put so that the moved particle is updated in this
            // pass too.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 offset = p.position - p.origin;
        float len = offset.length();
        // A particle still exactly on its origin has no direction, so it gets no radial or
        // tangential pull instead of a division by zero.
        Vec2 radial = len > 0.f ? offset * (1.f / len) : Vec2();
        // The radial direction turned a quarter counter-clockwise: an offset of (3, 4) gives
        // radial (0.6, 0.8) and tangential (-0.8, 0.6).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity += accel * fdt;
        p.position += p.velocity * fdt;
        p.size = std::max(0.f, p.size + p.sizeDelta * fdt);
        p.spin += p.spinDelta * fdt;
        for (int c = 0; c < 4; ++c)
            p.color[c] = std::clamp(p.color[c] + p.colorDelta[c] * fdt, 0.f, 1.f);
        ++i;
    }
}

// The node's transform goes unused because positions are already in world space; applying it would
// move old particles along with the emitter.
void ParticleSystem::draw(RenderQueue& queue, const AffineTransform&, uint8_t opacity) {
    if (particles_.empty()) return;
    Size texSize = texture_ ? texture_->contentSize() : Size(1, 1);
    for (const Particle& p : particles_) {
        if (p.size <= 0.f) continue;
        // The sign is flipped, so a positive spin turns the picture against the direction in which
        // launch angles grow.
        float rad = float(-p.spin * kDegToRad);
        float c = std::cos(rad), s = std::sin(rad);
        // Each axis is scaled separately, so any picture is stretched to a square of side p.size.
        // The floor of 1 prevents a division by zero for an empty texture.
        float sx = p.size / std::max(1.f, texSize.width),
              sy = p.size / std::max(1.f, texSize.height);
        AffineTransform t;  // centre the picture on the particle, turned by its spin
        t.a = c * sx;
        t.b = s * sx;
        t.c = -s * sy;
        t.d = c * sy;
        // Moves the turned picture's middle onto the particle. A 64x64 picture at size 16 without
        // spin has scale 0.25, so at (100, 50) its corner goes to (92, 42).
        t.tx = p.position.x - (t.a * texSize.width + t.c * texSize.height) * 0.5f;
        t.ty = p.position.y - (t.b * texSize.width + t.d * texSize.height) * 0.5f;
        // Node opacity scales alpha alone: 0.5 with opacity 200 gives 100.
        Color4B color{uint8_t(p.color[0] * 255), uint8_t(p.color[1] * 255),
                      uint8_t(p.color[2] * 255), uint8_t(p.color[3] * float(opacity))};
        if (texture_) {
            queue.addTexture(texture_.get(), Rect(0, 0, texSize.width, texSize.height), texSize, t,
                             color);
        } else {
            queue.addColorRect(Rect(0, 0, 1, 1), t, color);
        }
    }
}

}  // namespace engine
