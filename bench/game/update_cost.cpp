/*
 * Compares the cost of the engine's frame update with the same work done in plain loops over
 * arrays. Five whole-game rounds are timed between the director's start and end frame hooks, then
 * one more round records what each steady frame did: its particle systems, playing timelines,
 * tweens and callbacks. Those recorded frames are replayed five times by hand-written steppers,
 * and each side reports its median per frame. The frames keep raw pointers to timeline data that
 * the replay reads, so the recording session has to stay alive until the replay is over.
 */
#include "bench/game/update_cost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/game/bench_session.h"
#include "engine/assets/particle_system.h"
#include "engine/assets/timeline.h"
#include "engine/core/director.h"
#include "engine/core/easing.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/headless/recording_file_operations.h"
#include "tests/game/support/rounds/whole_game.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// --- What one frame of the round did ------------------------------------------------------

struct ParticleStep {
    int system;              // index into the systems seen in the round
    float originX, originY;  // the emitter in world space that frame
    bool active;             // emitting (the game stops and restarts systems: the finger trail)
    int particles;           // the engine's live particles before the step
};

// The data pointer is not owned and is followed only after the round has ended, so the timeline
// data has to outlive the recording.
struct TrackFrame {
    const engine::TimelineData* data;
    double frame;  // the timeline's frame before the step (the same work at any frame)
};

// Filled by the start hook from the state before the update, completed by the end hook, and kept
// only if the frame was steady.
struct Frame {
    std::vector<ParticleStep> particles;
    std::vector<TrackFrame> timelines;
    int tweens = 0;     // running actions other than timelines
    int callbacks = 0;  // timer callbacks and per-frame updates, particle updates aside
};

// Walks the tree depth first and appends to `into` without clearing it, so two scenes can be
// gathered into one list. A null root adds nothing, which lets the caller pass scene pointers
// unchecked.
void findSystems(engine::Node* node, std::vector<engine::ParticleSystem*>& into) {
    if (!node) return;
    // A system that is not running is left out, but its children are still searched.
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(node); system && system->isRunning())
        into.push_back(system);
    for (engine::Node* child : node->getChildren()) findSystems(child, into);
}

// --- The same frame written plainly ---------------------------------------------------------

struct Particle {
    // The deltas are rates per second, worked out once at emission so that a step needs only a
    // multiply and an add. The origin is the emitter's place at emission and stays fixed, since
    // the radial direction is measured from it; life is the seconds left.
    float originX, originY, x, y, vx, vy;
    float radialAccel, tangentialAccel;
    float size, sizeDelta, spin, spinDelta, life;
    float color[4], colorDelta[4];
};

// emitCarry holds the part of a particle still owed from earlier frames, and elapsed the seconds
// of emission since the last restart, which are held against config.duration.
struct System {
    engine::ParticleConfig config;
    std::vector<Particle> particles;
    double emitCarry = 0.0, elapsed = 0.0;
    bool active = true;
};

// Maps 0 to -1 and RAND_MAX to 1, the range by which emit scales each variance.
double minusOneToOne() {
    return double(engine::randomNumber()) / double(RAND_MAX) * 2.0 - 1.0;
}

// Each property is its configured value plus its variance times a new random factor: a life of 2
// with a variance of 0.5 gives 1.5 to 2.5 seconds. The order of the draws decides which random
// number goes to which property, so moving a line changes the particles that a seed produces.
void emit(System& s, float originX, float originY) {
    const engine::ParticleConfig& c = s.config;
    Particle p;
    p.originX = originX;
    p.originY = originY;
    p.x = originX + float(c.positionVar.x * minusOneToOne());
    p.y = originY + float(c.positionVar.y * minusOneToOne());
    p.life = float(std::max(0.0, c.life + c.lifeVar * minusOneToOne()));
    // A particle without life is not stored, and leaving here keeps the divisions by life below
    // from dividing by zero.
    if (p.life <= 0.f) return;
    double angle = (c.angle + c.angleVar * minusOneToOne()) * (M_PI / 180.0);
    double speed = c.speed + c.speedVar * minusOneToOne();
    p.vx = float(std::cos(angle) * speed);
    p.vy = float(std::sin(angle) * speed);
    p.radialAccel = float(c.radialAccel + c.radialAccelVar * minusOneToOne());
    p.tangentialAccel = float(c.tangentialAccel + c.tangentialAccelVar * minusOneToOne());
    // A negative configured end size means that the size stays as it starts, so sizeDelta becomes
    // 0. Otherwise a start of 30 and an end of 10 over 2 seconds give -10 per second.
    double startSize = std::max(0.0, c.startSize + c.startSizeVar * minusOneToOne());
    double endSize =
        c.endSize < 0 ? startSize : std::max(0.0, c.endSize + c.endSizeVar * minusOneToOne());
    p.size = float(startSize);
    p.sizeDelta = float((endSize - startSize) / p.life);
    double startSpin = c.startSpin + c.startSpinVar * minusOneToOne();
    double endSpin = c.endSpin + c.endSpinVar * minusOneToOne();
    p.spin = float(startSpin);
    p.spinDelta = float((endSpin - startSpin) / p.life);
    for (int i = 0; i < 4; ++i) {
        // Both ends are clamped before the difference is taken, so the colour moves at an even
        // rate and reaches `to` as the life runs out: 1 to 0 over 2 seconds is -0.5 per second.
        float from =
            std::clamp(float(c.startColor[i] + c.startColorVar[i] * minusOneToOne()), 0.f, 1.f);
        float to = std::clamp(float(c.endColor[i] + c.endColorVar[i] * minusOneToOne()), 0.f, 1.f);
        p.color[i] = from;
        p.colorDelta[i] = (to - from) / p.life;
    }
    s.particles.push_back(p);
}

// Returns the particles integrated and adds the emissions to `emitted`.
std::size_t stepSystem(System& s, const ParticleStep& step, float dt, std::size_t& emitted) {
    // Emission comes before integration, so a particle made in this frame is already aged and
    // moved by dt in it.
    const engine::ParticleConfig& c = s.config;
    if (step.active && !s.active) {  // restarted, as resetSystem does
        s.particles.clear();
        s.emitCarry = s.elapsed = 0.0;
    }
    s.active = step.active;
    if (s.active) {
        // This is the rate that keeps maxParticles alive: 100 particles of 2 seconds need 50 per
        // second. At a dt of 1/60 the carry then grows by about 0.83 a frame, so the first frame
        // emits none and the second one.
        double rate = c.life > 0 ? c.maxParticles / c.life : 0.0;
        s.emitCarry += dt * rate;
        const int room = c.maxParticles - int(s.particles.size());
        // `tried` counts attempts, including those emit drops for want of life, so at most `room`
        // are made and the system never exceeds maxParticles.
        for (int tried = 0; s.emitCarry >= 1.0 && tried < room; ++tried) {
            emit(s, step.originX, step.originY);
            s.emitCarry -= 1.0;
            ++emitted;
        }
        // While the system is full the carry would go on growing and be paid out in a burst once
        // particles died; the cap leaves at most one waiting.
        if (s.emitCarry > 1.0) s.emitCarry = 1.0;
        s.elapsed += dt;
        // A negative duration emits without end. When the time is up only emission stops, and the
        // particles alive are still integrated below.
        if (c.duration >= 0 && s.elapsed >= c.duration) s.active = false;
    }
    std::size_t integrated = 0;
    for (std::size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.life -= dt;
        if (p.life <= 0.f) {
            // The last particle takes the place of the dead one and has to be examined at the same
            // index, so i does not advance here. Removal is cheap this way, but the particles do
            // not keep their order.
            s.particles[i] = s.particles.back();
            s.particles.pop_back();
            continue;
        }
        float ox = p.x - p.originX, oy = p.y - p.originY;
        float len = std::sqrt(ox * ox + oy * oy);
        // A particle exactly at its origin has no radial direction; zero avoids the division and
        // leaves it to gravity alone.
        float rx = len > 0.f ? ox / len : 0.f, ry = len > 0.f ? oy / len : 0.f;
        // The tangential direction is the radial one turned by 90 degrees, (-ry, rx). With rx = 1
        // and ry = 0, a tangentialAccel of 10 pushes along +y.
        float ax = float(c.gravity.x) + rx * p.radialAccel - ry * p.tangentialAccel;
        float ay = float(c.gravity.y) + ry * p.radialAccel + rx * p.tangentialAccel;
        // The velocity is updated first, so the position moves with this step's new velocity.
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.size = std::max(0.f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        for (int k = 0; k < 4; ++k)
            p.color[k] = std::clamp(p.color[k] + p.colorDelta[k] * dt, 0.f, 1.f);
        ++integrated;
        ++i;
    }
    return integrated;
}

// One track of a timeline at `frame`, written into `out` (the node's property, as a record).
struct TrackRecord {
    // The picture points at the keyframe's own string and copies nothing; it stays null until a
    // string key is applied.
    float x = 0, y = 0;
    bool visible = true;
    const std::string* picture = nullptr;
};

// The type of the key's value picks the fields written. Points and floats are interpolated towards
// the next key, while flags and strings hold until it is reached. A track without keys leaves the
// record as it was.
void applyTrack(const engine::Track& track, double frame, TrackRecord& out) {
    if (track.keys.empty()) return;
    // The keys must be sorted by frame for this binary search. The small addition lets a frame
    // that rounding left just below a key count as being on it.
    auto it =
        std::upper_bound(track.keys.begin(), track.keys.end(), frame + 1e-6,
                         [](double f, const engine::Keyframe& k) { return f < double(k.frame); });
    // The search gives the first key after the frame, so the one before it applies: with keys at
    // 0, 60 and 120, frame 90 finds 120 and steps back to 60. A frame ahead of the first key uses
    // the first key.
    std::size_t k = it == track.keys.begin() ? 0 : std::size_t(it - track.keys.begin()) - 1;
    const engine::Keyframe& a = track.keys[k];
    const engine::Keyframe* b = k + 1 < track.keys.size() ? &track.keys[k + 1] : nullptr;
    double t = 0.0;
    // Without a next key, or at or before the current one, t stays 0 and the current value holds.
    // The last test also keeps the divisor above zero. Frame 90 between 60 and 120 gives 0.5
    // before easing.
    if (b && frame > a.frame && b->frame > a.frame)
        t = engine::ease(a.easing, (frame - a.frame) / double(b->frame - a.frame));
    if (const auto* va = std::get_if<engine::Vec2>(&a.value)) {
        // If the next key holds another type there is nothing to interpolate towards, and the
        // current value is used.
        const auto* vb = b ? std::get_if<engine::Vec2>(&b->value) : nullptr;
        out.x = vb ? float(va->x + (vb->x - va->x) * t) : va->x;
        out.y = vb ? float(va->y + (vb->y - va->y) * t) : va->y;
    } else if (const auto* fa = std::get_if<float>(&a.value)) {
        const auto* fb = b ? std::get_if<float>(&b->value) : nullptr;
        out.x = fb ? float(*fa + (*fb - *fa) * t) : *fa;
    } else if (const auto* v = std::get_if<bool>(&a.value)) {
        out.visible = *v;
    } else if (const auto* p = std::get_if<std::string>(&a.value)) {
        // Compares the text and not the addresses, so two keys naming the same picture do not
        // count as a change.
        if (!out.picture || *out.picture != *p) out.picture = p;
    }
}

// Stepping divides by duration, which therefore has to be above zero.
struct Tween {
    float from, to, duration, elapsed, value;
    engine::Easing easing;
};

// Whether a frame counts: one that neither switches scenes nor touches the settings file
// (building a scene and writing a file are not updating it).
class SteadyFrame {
  public:
    SteadyFrame(const engine::Director& director, const engine::RecordingFileOperations& files)
        : director_(director), files_(files) {}
    // Call this before the frame's work and steady() after it; the answer compares the two
    // moments.
    void begin() {
        running_ = director_.getRunningScene();
        fileCalls_ = files_.callCount();
    }
    bool steady() const {
        return director_.getRunningScene() == running_ && files_.callCount() == fileCalls_;
    }

  private:
    const engine::Director& director_;
    const engine::RecordingFileOperations& files_;
    // Compared by address only and never followed, so it does no harm if the scene is gone by
    // then.
    const engine::Scene* running_ = nullptr;
    std::size_t fileCalls_ = 0;
};

// The engine's steady frames of a whole round, timed with nothing but the clock around them
// (the recording round walks the scenes and the actions before each frame, which would leave
// the engine's data out of the caches while the hand-written side runs warm).
struct TimedRound {
    double seconds = 0;
    int frames = 0;
};

TimedRound timeRound() {
    engine::RecordingFileOperations files;
    GameSession game(&files);
    game.launchToMainMenu();
    engine::Director& director = game.director;
    SteadyFrame frame(director, files);
    TimedRound round;
    Clock::time_point t0;
    int start = director.addFrameHook(engine::FramePhase::Start, [&] {
        frame.begin();
        // The clock is read last here and first in the end hook, which keeps the steadiness checks
        // out of the measured time.
        t0 = Clock::now();
    });
    int end = director.addFrameHook(engine::FramePhase::End, [&] {
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!frame.steady()) return;
        round.seconds += seconds;
        ++round.frames;
    });
    game::test::playWholeGame(game);
    // The hooks refer to locals of this function, so they must be gone before it returns.
    director.removeFrameHook(start);
    director.removeFrameHook(end);
    return round;
}

}  // namespace

// The order matters: the recording round's frame count decides which timed rounds are comparable,
// and its frames set the array sizes for the replay. If no steady frame was recorded, the result
// stays all zero.
UpdateCost measureUpdateCost() {
    std::vector<TimedRound> timedRounds;
    for (int pass = 0; pass < 5; ++pass) timedRounds.push_back(timeRound());

    // The recording round: what each steady frame did, for the hand-written side.
    engine::RecordingFileOperations files;
    GameSession game(&files);
    game.launchToMainMenu();
    engine::Director& director = game.director;

    std::vector<Frame> frames;
    std::vector<engine::ParticleConfig> configs;           // a system seen in the round
    std::unordered_map<const engine::Node*, int> systems;  // the live ones, by node
    Frame current;
    SteadyFrame frame(director, files);
    uint64_t callsBefore = 0;
    int start = director.addFrameHook(engine::FramePhase::Start, [&] {
        current = Frame{};
        std::vector<engine::ParticleSystem*> found;
        findSystems(director.getRunningScene(), found);
        findSystems(director.getOutgoingScene(), found);
        std::unordered_map<const engine::Node*, int> live;
        for (engine::ParticleSystem* s : found) {
            // A system known from the previous frame keeps its id. A new one gets the next index
            // into configs, which later also indexes the replay's systems.
            auto it = systems.find(s);
            int id = it != systems.end() ? it->second : -1;
            if (id < 0) {
                id = int(configs.size());
                configs.push_back(s->getConfig());
            }
            live[s] = id;
            engine::Vec2 origin = s->convertToWorldSpace(s->getAnchorPointInPoints());
            current.particles.push_back(
                {id, origin.x, origin.y, s->isActive(), int(s->getParticleCount())});
        }
        systems = std::move(live);  // a node seen again later is a new system
        director.actionManager().forEachRunningAction([&](const engine::Action& action) {
            // A paused timeline, or one without data, is counted neither as a timeline nor as a
            // tween.
            if (auto* timeline = dynamic_cast<const engine::Timeline*>(&action)) {
                if (timeline->isPlaying() && timeline->getData())
                    current.timelines.push_back({timeline->getData(), timeline->getFrame()});
            } else {
                ++current.tweens;
            }
        });
        frame.begin();
        callsBefore = director.scheduler().callsMade();
    });
    int end = director.addFrameHook(engine::FramePhase::End, [&] {
        if (!frame.steady()) return;
        // The scheduler's total includes the particle updates, which the replay does separately,
        // so one call per recorded system is taken off: 12 calls with 3 systems leave 9 callbacks.
        current.callbacks = std::max(
            0, int(director.scheduler().callsMade() - callsBefore) - int(current.particles.size()));
        // Moving out of `current` is fine because the start hook assigns a new Frame each time.
        frames.push_back(std::move(current));
    });
    game::test::playWholeGame(game);
    director.removeFrameHook(start);
    director.removeFrameHook(end);

    UpdateCost cost;
    cost.frames = int(frames.size());
    if (cost.frames == 0) return cost;
    // Like the hand-written side, the median round counts. The round is deterministic, so each
    // timed round has the recording round's frames; one that had others would not compare.
    std::vector<double> perFrame;
    for (const TimedRound& round : timedRounds)
        if (round.frames == cost.frames) perFrame.push_back(round.seconds / round.frames);
    // With no matching round, a warning goes to stderr and every round that had steady frames is
    // used, so the two sides then cover different frames.
    if (perFrame.empty()) {
        std::fprintf(stderr, "bench_game: the timed rounds did not play the recorded %d frames\n",
                     cost.frames);
        for (const TimedRound& round : timedRounds)
            if (round.frames > 0) perFrame.push_back(round.seconds / round.frames);
    }
    if (perFrame.empty()) return cost;
    std::sort(perFrame.begin(), perFrame.end());
    cost.engineUs = perFrame[perFrame.size() / 2] * 1e6;

    const float dt = float(director.getAnimationInterval());
    std::size_t maxTracks = 0;
    int maxTweens = 0, maxCallbacks = 0;
    for (const Frame& f : frames) {
        std::size_t tracks = 0;
        for (const TrackFrame& t : f.timelines) tracks += t.data->tracks().size();
        maxTracks = std::max(maxTracks, tracks);
        maxTweens = std::max(maxTweens, f.tweens);
        maxCallbacks = std::max(maxCallbacks, f.callbacks);
    }
    // Sized for the busiest frame before the clock starts, so the replay does not allocate here.
    // The spare element keeps the arrays from being empty.
    std::vector<TrackRecord> records(maxTracks + 1);
    std::vector<Tween> tweens(std::size_t(maxTweens) + 1);
    const engine::Easing easings[] = {engine::Easing::Linear, engine::Easing::CubicInOut,
                                      engine::Easing::ExponentialOut, engine::Easing::BounceOut};
    // Durations cycle through seven values and easings through four, so neighbours differ: tween 5
    // lasts 2.25 seconds with CubicInOut.
    for (std::size_t i = 0; i < tweens.size(); ++i)
        tweens[i] = {0.f, 100.f, 1.f + float(i % 7) * 0.25f, 0.f, 0.f, easings[i % 4]};
    float sink = 0.f;
    std::vector<std::function<void(float)>> callbacks(std::size_t(maxCallbacks) + 1,
                                                      [&sink](float step) { sink += step; });

    std::vector<double> passes;
    std::size_t particleSteps = 0, emissions = 0, trackApplies = 0;
    for (int pass = 0; pass < 5; ++pass) {
        std::vector<System> hand;
        hand.reserve(configs.size());
        for (const engine::ParticleConfig& c : configs) hand.push_back({c, {}, 0.0, 0.0, true});
        // stepSystem never goes beyond maxParticles, so this reservation keeps reallocation out of
        // the timed loop.
        for (System& s : hand) s.particles.reserve(std::size_t(std::max(0, s.config.maxParticles)));
        for (Tween& t : tweens) t.elapsed = 0.f;
        engine::seedRandom(7);
        // The counts start again with each pass, so those reported are of one pass and not the sum
        // of five.
        particleSteps = emissions = trackApplies = 0;
        auto begin = Clock::now();
        for (const Frame& f : frames) {
            for (const ParticleStep& step : f.particles)
                particleSteps += stepSystem(hand[std::size_t(step.system)], step, dt, emissions);
            std::size_t slot = 0;
            for (const TrackFrame& t : f.timelines)
                for (const engine::Track& track : t.data->tracks()) {
                    applyTrack(track, t.frame, records[slot++]);
                    ++trackApplies;
                }
            for (int i = 0; i < f.tweens; ++i) {
                Tween& tw = tweens[std::size_t(i)];
                tw.elapsed += dt;
                // A finished tween is held at progress 1 and still goes through the easing, so it
                // goes on costing a step.
                float progress = std::min(1.f, tw.elapsed / tw.duration);
                tw.value = tw.from + (tw.to - tw.from) * float(engine::ease(tw.easing, progress));
            }
            for (int i = 0; i < f.callbacks; ++i) callbacks[std::size_t(i)](dt);
        }
        passes.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        // An empty instruction that claims to use these addresses and all memory, so the compiler
        // has to store the results and cannot drop the loops as unused.
        asm volatile("" : : "r"(records.data()), "r"(tweens.data()), "r"(&sink) : "memory");
    }
    std::sort(passes.begin(), passes.end());
    cost.handUs = passes[passes.size() / 2] / cost.frames * 1e6;
    double tweenTotal = 0, callbackTotal = 0;
    for (const Frame& f : frames) {
        tweenTotal += f.tweens;
        callbackTotal += f.callbacks;
    }
    double engineParticles = 0;
    for (const Frame& f : frames)
        for (const ParticleStep& p : f.particles) engineParticles += p.particles;
    cost.engineParticles = engineParticles / cost.frames;
    cost.particleSteps = double(particleSteps) / cost.frames;
    cost.emissions = double(emissions) / cost.frames;
    cost.trackApplies = double(trackApplies) / cost.frames;
    cost.tweens = tweenTotal / cost.frames;
    cost.callbacks = callbackTotal / cost.frames;
    return cost;
}

}  // namespace bench
