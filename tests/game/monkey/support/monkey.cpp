/*
 * Feeds the game a seeded stream of taps, drags, rubs, keys, pauses and trips to the background,
 * and looks for faults while it runs. run() launches the game and sends one event at a time; each
 * event is noted together with the state it left behind, which builds both the list of last events
 * and the digest that tells two runs apart. Beside this, a hook at the end of every frame times
 * how long a scene has offered no way forward. A fault from that hook or from the audit ends the
 * run, and a game that ends itself is launched again.
 */
#include "tests/game/monkey/support/monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/services/application.h"
#include "engine/services/services.h"
#include "promotion/promotion.h"
#include "tests/game/monkey/support/splitmix.h"

namespace game::test {

using namespace engine;

namespace {

constexpr float kWidth = 960, kHeight = 640;
constexpr std::size_t kLastEvents = 24;

// Mixes a string into the digest byte by byte, so order matters. The closing 0xff marks where the
// string ends: "ab" then "c" gives other input than "a" then "bc".
std::uint64_t fold(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff;
    return h * 1099511628211ull;
}

std::string at(Vec2 p) {
    return std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
}

}  // namespace

Monkey::Monkey(GameTest& game, MonkeyOptions options)
    : game_(game),
      options_(options),
      state_(options.seed * 0x9e3779b97f4a7c15ull + 1),
      audit_(game.director) {}

std::uint64_t Monkey::next() {
    return splitmix64(state_);
}

int Monkey::below(int n) {
    return n <= 1 ? 0 : int(next() % std::uint64_t(n));
}

double Monkey::between(double low, double high) {
    return low + (high - low) * double(next() >> 11) / double(1ull << 53);
}

void Monkey::collectTargets(Node* node) {
    // The root has no parent whose space its box could be converted from, so it is no target
    // itself; its children are still visited.
    if (Node* parent = node->getParent()) {
        Rect box = node->getBoundingBox();
        if (box.size.width > 0 && box.size.height > 0) {
            // All four corners are converted, since a rotated ancestor can make any of them the
            // outermost; the target is the upright box around them.
            Vec2 corners[4] = {parent->convertToWorldSpace({box.minX(), box.minY()}),
                               parent->convertToWorldSpace({box.maxX(), box.minY()}),
                               parent->convertToWorldSpace({box.minX(), box.maxY()}),
                               parent->convertToWorldSpace({box.maxX(), box.maxY()})};
            float x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
            for (const Vec2& c : corners) {
                x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
            }
            // Clipped to the screen. A node wholly to the right, from x 1000 to 1100, ends with
            // both edges at 960, so its width is 0 and it is dropped below.
            x0 = std::max(x0, 0.f), y0 = std::max(y0, 0.f);
            x1 = std::min(x1, kWidth), y1 = std::min(y1, kHeight);
            float w = x1 - x0, h = y1 - y0;
            // Buttons and tools rather than the backgrounds behind them; hidden nodes less
            // (the game's hit tests ignore visibility, so they can still be live buttons).
            if (w >= 1 && h >= 1 && w * h <= 480 * 400) {
                // A 100 by 100 button weighs 6 and a 300 by 300 node 3, while a full-screen
                // background was already left out by its area.
                int weight = w * h <= 200 * 200 ? 6 : 3;
                if (!node->isVisible() || node->getOpacity() == 0) weight = 1;
                targets_.push_back({Rect(x0, y0, w, h), weight});
            }
        }
    }
    for (Node* child : node->getChildren()) collectTargets(child);
}

Vec2 Monkey::pickPoint() {
    // Gathered anew for each point, as the previous event may have moved or removed nodes.
    targets_.clear();
    if (Scene* scene = game_.director.getRunningScene()) collectTargets(scene);
    if (!targets_.empty() && below(100) < 65) {
        int total = 0;
        for (const Target& t : targets_) total += t.weight;
        // Weighted choice: with weights 6, 3 and 1 a pick of 7 leaves 1 after the first target and
        // -2 after the second, which is taken. The pick is below the total, so some target is
        // always found.
        int pick = below(total);
        for (const Target& t : targets_) {
            if ((pick -= t.weight) >= 0) continue;
            float x = t.box.origin.x + float(below(int(t.box.size.width)));
            float y = t.box.origin.y + float(below(int(t.box.size.height)));
            // Whole coordinates, so that the integers written by at() are exactly the point
            // touched.
            return {std::floor(x), std::floor(y)};
        }
    }
    return {float(below(int(kWidth))), float(below(int(kHeight)))};
}

// Called once the event has been played, so the scene and the counts are those it led to. A scene
// that came and went within one event is not counted as entered.
void Monkey::note(const std::string& event) {
    Director& d = game_.director;
    std::string scene = game_.sceneName();
    result_.lastEvents.push_back(event + "  -> " + scene +
                                 (d.isInTransition() ? " (fading in)" : ""));
    if (result_.lastEvents.size() > kLastEvents)
        result_.lastEvents.erase(result_.lastEvents.begin());
    if (scene != scene_) {
        ++result_.scenesEntered[scene];
        scene_ = scene;
    }
    // Counts of the game's inner state go into the digest too, so two runs that received the same
    // events but behaved differently still get different digests.
    std::string shown = scene + " " + std::to_string(d.getFrameCount()) + " " +
                        std::to_string(Node::liveNodeCount()) + " " +
                        std::to_string(d.actionManager().totalActions()) + " " +
                        std::to_string(d.eventDispatcher().listenerCount()) + " " +
                        std::to_string(Services::settings().entries().size());
    result_.digest = fold(fold(result_.digest, event), shown);
}

void Monkey::onFrameEnd() {
    // The caller's hook goes first, so what it changes is already seen by this frame's checks.
    if (options_.onFrame) options_.onFrame();
    Director& d = game_.director;
    std::string scene = game_.sceneName();
    // Between scenes and on the splash no way forward is expected, so both clocks start over.
    if (scene.empty() || scene == "Splash") {
        withoutListener_ = 0;
        gateClosed_ = 0;
        return;
    }
    // A way forward needs a listener that would be served now and the scene's touch gate open.
    const double frame = d.getAnimationInterval();
    // The clocks measure unbroken time: a single frame with an active listener, or with the gate
    // open, sets its clock back to 0.
    withoutListener_ = d.eventDispatcher().activeListenerCount() > 0 ? 0 : withoutListener_ + frame;
    gateClosed_ = game_.flag("touchState", true) ? 0 : gateClosed_ + frame;
    // One such fault is enough; run() leaves its loop on this flag after the current event.
    if (stuck_) return;
    const std::string after =
        " for " + std::to_string(int(options_.stuckSeconds)) + " s of game time";
    if (withoutListener_ >= options_.stuckSeconds) {
        stuck_ = true;
        result_.faults.push_back(scene + " has had no active listener" + after);
    } else if (gateClosed_ >= options_.stuckSeconds) {
        stuck_ = true;
        result_.faults.push_back(scene + " has had its touch gate closed" + after);
    }
}

void Monkey::watchFrames() {
    game_.director.addFrameHook(FramePhase::End, [this] { onFrameEnd(); });
}

void Monkey::relaunch() {
    Director& d = game_.director;
    // The director is reset first and the hooks are added before launch(), so the launch is
    // watched from its first frame.
    d.reset();
    Application::install(nullptr);
    d.addFrameHook(FramePhase::Start, [] { Services::pump(); });
    d.addFrameHook(FramePhase::End, [] { Services::frameEnded(); });
    watchFrames();
    audit_.attach();
    withoutListener_ = 0;
    gateClosed_ = 0;
    // With no scene remembered, the first scene noted after the launch counts as entered even if
    // the last run of the game ended in it.
    scene_.clear();
    ++result_.launches;
    game_.launch();
}

void Monkey::freshRecorders() {
    // Destroyed before the new services are built on the same data directory; a plain assignment
    // would have both alive at once.
    game_.services.reset();
    game_.services =
        std::make_unique<HeadlessServices>(game_.dataDir(), FileLookup::instance().pathResolver());
    // The new host starts without the answers given to the old one, so they are given again.
    for (const char* m : {"loadAd", "showAd", "hideAd"}) game_.services->host().answer(m, "(I)V");
    game_.log.lines.clear();
    game_.log.levels.clear();
}

void Monkey::oneEvent() {
    HeadlessDriver& drive = game_.driver;
    // Out of 100 events about 40 are taps, 14 drags, 8 rubs, 3 keys, 2 trips to the background and
    // 33 waits.
    int kind = below(100);
    if (kind < 40) {
        Vec2 p = pickPoint();
        drive.tap(p);
        note("tap " + at(p));
    } else if (kind < 54) {
        Vec2 a = pickPoint(), b = pickPoint();
        int moves = 3 + below(10);
        drive.touchDown(a);
        // Evenly spaced moves, the last one landing on b: with 4 moves they fall at 1/4, 1/2, 3/4
        // and the end.
        for (int i = 1; i <= moves; ++i) drive.touchMove(a + (b - a) * (float(i) / float(moves)));
        drive.touchUp(b);
        note("drag " + at(a) + " " + at(b) + " " + std::to_string(moves));
    } else if (kind < 62) {
        Vec2 a = pickPoint();
        Vec2 b = a + Vec2(float(below(121) - 60), float(below(121) - 60));
        int moves = 4 + below(37);
        drive.touchDown(a);
        drive.rub(a, b, moves);
        drive.touchUp(b);
        note("rub " + at(a) + " " + at(b) + " " + std::to_string(moves));
    } else if (kind < 64) {
        drive.key(KeyCode::Back);
        note("key back");
    } else if (kind < 65) {
        drive.key(KeyCode::Backspace);
        note("key backspace");
    } else if (kind < 67) {
        int frames = below(60);
        Application::enterBackground();
        drive.step(frames);  // the loop stands still; time passes outside the game
        Application::enterForeground();
        drive.step();
        note("background " + std::to_string(frames));
    } else {
        // One wait in ten is long, 1000 to 3999 ms, enough for slow sequences to play on; the
        // others last 33 to 532 ms.
        int ms = below(10) == 0 ? 1000 + below(3000) : 33 + below(500);
        drive.advance(ms / 1000.0);
        note("wait " + std::to_string(ms) + "ms");
    }
    if (game_.director.hasEnded()) {
        // Noted before the relaunch, so the ending is part of the digest and of the last events.
        note("ended");
        relaunch();
    }
}

MonkeyResult Monkey::run() {
    auto started = std::chrono::steady_clock::now();
    double gameStart = game_.driver.virtualTime();
    result_ = MonkeyResult{};
    stuck_ = false;
    // The same start for every run of a seed in this process.
    delete Promotion::s_instance;
    Promotion::s_instance = nullptr;
    // Seeded before the launch, so what the game draws while starting up is the same for every run
    // of a seed.
    seedRandom(unsigned(options_.seed));
    for (const char* m : {"loadAd", "showAd", "hideAd"}) game_.services->host().answer(m, "(I)V");
    relaunch();
    for (long i = 0; i < options_.events && !stuck_; ++i) {
        oneEvent();
        ++result_.events;
        // A run stops at its first fault, so that the last events show how it came about.
        if (!audit_.faults().empty()) break;
        // The recorders and the log keep everything they saw: a long run starts fresh ones
        // now and then (the settings saved and read back, as after a restart of the services).
        if (i % 4096 == 4095) freshRecorders();
    }
    // Added after any fault of the frame hook, which is already in the list.
    for (const std::string& f : audit_.faults()) result_.faults.push_back(f);
    result_.lingeringPictures = audit_.lingering();
    result_.gameSeconds = game_.driver.virtualTime() - gameStart;
    // Wall time differs from run to run and so stays out of the digest.
    result_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result_;
}

}  // namespace game::test
