// The web player: the game in a browser tab. The page (index.html) loads the pack into the
// in-memory file system at /resources, mounts the writable folder /data on IndexedDB and
// loads it, then starts this program, which wires the web backends, launches the game
// through its native start hook and runs it at 30 frames per second from the browser's
// animation frames, all through the player's core (player/core/player_core.h). Touches and the
// mouse are fingers; Escape, Backspace and the browser's back button are the back key; a
// hidden tab is the background. The canvas fills the tab; the core fits the game in it. When
// the game ends ("yes" in the exit dialog) every sound stops, the frames stop and the page
// hears the event "salon-ended" (goodbye.js shows its picture with a play button).
//
// Each language's voices are a pack of their own, which the page fetches when the game speaks
// that language: the player tells the page the language at start and whenever it changes (a
// flag of the privacy panel), and keeps that language's lines unsaid, with a log line, until
// its pack is in. A child then hears nothing for a moment rather than a line in another
// language.
//
// For the browser test the page can ask for a stepped clock (launch value "clock" = "manual"):
// frames then run only when salon_web_step(n) is called, the same virtual time as the headless
// runner, so both can be compared at the same moments. salon_web_report() gives the runner's
// state report (scene, nodes, settings) as JSON.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/view.h"
#include "engine/services/application.h"
#include "engine/services/host_method_table.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_bridge.h"
#include "engine/web/web_input.h"
#include "engine/web/web_page_presenter.h"
#include "engine/web/web_renderer.h"
#include "engine/web/web_services.h"
#include "player/core/app_setup.h"
#include "player/core/player_core.h"
#include "player/core/state_report.h"
#include "shared/language.h"
#include "shared/setting.h"
#include "shared/settings_keys.h"

namespace salon {
namespace {

using namespace engine;

constexpr const char* kCanvas = "#canvas";
constexpr const char* kResources = "/resources";
constexpr const char* kData = "/data/";

std::string launchValue(const char* name) {
    char* value = salon_web_launch_value(name);
    std::string out = value ? value : "";
    std::free(value);
    return out;
}

class WebPlayer {
  public:
    bool start() {
        std::string level = launchValue("log");
        setLogLevel(level == "debug"     ? LogLevel::Debug
                    : level == "warning" ? LogLevel::Warning
                    : level == "error"   ? LogLevel::Error
                                         : LogLevel::Info);
        std::string error;
        renderer_ = WebRenderer::create(kCanvas, error);
        if (!renderer_) return fail("The game cannot be shown: " + error + ".");
        if (!prepareFiles(kResources, kData, error))
            return fail("The game's files are missing: " + error + ".");

        LaunchOptions launch{launchValue("promotionBase"), launchValue("privacyUrl")};
        // The page's "language" (its ?language=), else the browser's navigator.language.
        launch.language = launchValue("language");
        launch.locale = launchValue("locale");
        bool network = !launch.promotionBase.empty();
        if (!network) launch.promotionBase = "https://promotion.invalid";  // answered by nobody
        setLaunchOptions(launch);
        seedRandomAtStart(launchValue("seed"));  // the page's ?seed= replays a run
        manualClock_ = launchValue("clock") == "manual";

        Director& director = Director::instance();
        core_ = std::make_unique<PlayerCore>(
            CoreSetup{.dataDirectory = kData,
                      .hostShell = true,
                      .fit = launchValue("fit") == "exact" ? FitMode::Exact : FitMode::Whole,
                      .handheld = salon_web_handheld() != 0});
        ServiceBackends backends = webServiceBackends(kData);
        backends.host = core_->makeHostBridge();
        if (auto* audio = dynamic_cast<WebAudio*>(backends.audio.get()))
            audio->setVoiceCheck(voicesReady);
        if (!network) {
            // A page without a promotion server: every request fails at once, as in the
            // headless runner, instead of asking the browser for an address nobody answers.
            backends.http.reset();
            backends.downloaders = {};
        }
        WebRenderer* renderer = renderer_.get();
        backends.frameReader = [renderer](FrameImage& image) {
            return renderer->readFrame(960, 640, image);
        };
        Services::install(std::move(backends));

        director.setRenderBackend(renderer_.get());
        renderer_->setClearColor(kFitBackground);
        pages_ = std::make_unique<WebPagePresenter>();
        director.addFrameHook(FramePhase::End, [this] { pages_->frameEnded(); });
        fitCanvas();
        if (!core_->launch(error)) return fail("The game did not start: " + error + ".");
        fitCanvas();
        // The language the game chose at start, then each change (a flag tapped).
        spoken_ = currentLanguage();
        const bool stored = launch.language.empty() && !settings::read(keys::language).empty();
        salon_web_language(spoken_.c_str(), stored ? 1 : 0);
        director.addFrameHook(FramePhase::End, [this] {
            if (currentLanguage() == spoken_) return;
            spoken_ = currentLanguage();
            salon_web_language(spoken_.c_str(), 1);
        });

        input_ = std::make_unique<WebInput>(director, kCanvas);
        input_->setLifecycleHandler([this](bool visible) {
            if (visible) {
                core_->enterForeground();
                played_ = emscripten_get_now() / 1000.0;
            } else {
                core_->enterBackground();
            }
        });
        // The core's rules: the host's ads (and the turn picture) take their presses, and the
        // back key while an interstitial is up.
        input_->setTouchFilter([this](const Vec2& at) { return core_->takePress(at); });
        input_->setKeyFilter([this](KeyCode code, bool pressed) {
            if (code != KeyCode::Back && code != KeyCode::Backspace) return false;
            return core_->takeBackKey(pressed);
        });
        played_ = emscripten_get_now() / 1000.0;
        return true;
    }

    // One animation frame of the browser: fixed 1/30 s steps from real time, as the desktop.
    void tick() {
        if (finished_) return;
        fitCanvas();
        if (manualClock_) return;
        const double interval = Director::instance().getAnimationInterval();
        double now = emscripten_get_now() / 1000.0;
        if (now - played_ > 0.5) played_ = now - interval;  // after a stall, skip ahead
        while (played_ + interval <= now) {
            step();
            played_ += interval;
        }
    }

    void step() {
        if (finished_) return;
        Director::instance().mainLoop();
        ++frames_;
        if (frames_ == 1) salon_web_first_frame();
        if (core_->ended()) finish();
    }

    /// The game ended: no sound, no frames, the input let go; the page says goodbye.
    void finish() {
        finished_ = true;
        Audio& audio = Services::audio();
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
        audio.holdAll(true);
        input_.reset();
        emscripten_cancel_main_loop();
        core_->shutdown();
        logInfo("salon: the game ended");
        salon_web_ended();
    }

    bool finished() const { return finished_; }

    std::string report() const {
        ReportSources sources;
        sources.settings = [] {
            nlohmann::json out = nlohmann::json::object();
            for (const SettingsEntry& e : Services::settings().entries())
                std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
            return out;
        };
        sources.gate = [] {
            const LinkGate* gate = linkGate();
            return nlohmann::json{{"shown", gate && gate->state().shown}};
        };
        sources.player = [this] {
            nlohmann::json state = core_->state();
            state["ended"] = finished_;
            return state;
        };
        double time = double(frames_) * Director::instance().getAnimationInterval();
        return makeReport(time, Director::instance().getRunningScene(), sources).dump();
    }

    uint64_t frames() const { return frames_; }
    const WebRenderer* renderer() const { return renderer_.get(); }
    const WebInput* input() const { return input_.get(); }

  private:
    /// Whether the voice line `path` may be said: not while the voices of the language the game
    /// speaks are on their way.
    static bool voicesReady(const std::string& path) {
        const std::string& code = currentLanguage();
        if (salon_web_voices_ready(code.c_str())) return true;
        logInfo("salon: '%s' is not said: the '%s' voices are not in yet", path.c_str(),
                code.c_str());
        return false;
    }

    bool fail(const std::string& message) {
        logError("%s", message.c_str());
        salon_web_fail(message.c_str());
        return false;
    }

    void fitCanvas() {
        double sizes[4] = {0, 0, 0, 0};
        salon_web_fit_canvas(sizes);
        if (sizes[0] < 1 || sizes[1] < 1) return;
        core_->frameResized({float(sizes[0]), float(sizes[1])});
        renderer_->setOutputSize(int(sizes[2]), int(sizes[3]));
    }

    std::unique_ptr<WebRenderer> renderer_;
    std::unique_ptr<PlayerCore> core_;
    std::unique_ptr<WebPagePresenter> pages_;
    std::unique_ptr<WebInput> input_;
    std::string spoken_;  // the language the page was last told
    bool manualClock_ = false;
    bool finished_ = false;
    double played_ = 0.0;
    uint64_t frames_ = 0;
};

WebPlayer* gPlayer = nullptr;

void onAnimationFrame() {
    if (gPlayer) gPlayer->tick();
}

}  // namespace
}  // namespace salon

extern "C" {

/// Runs `frames` frames at once (the stepped clock of the browser test; also works otherwise).
EMSCRIPTEN_KEEPALIVE void salon_web_step(int frames) {
    for (int i = 0; i < frames && salon::gPlayer; ++i) salon::gPlayer->step();
}

/// The state report as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* salon_web_report() {
    static std::string text;
    text = salon::gPlayer ? salon::gPlayer->report() : "{}";
    return text.c_str();
}

/// Frames run and the renderer's counters, for the benchmark: frames, draw calls, uploads; and
/// whether the game's frames run (1) or it is in the background (0); the fingers down.
EMSCRIPTEN_KEEPALIVE double salon_web_counter(int which) {
    if (!salon::gPlayer || !salon::gPlayer->renderer()) return 0;
    const auto& s = salon::gPlayer->renderer()->stats();
    switch (which) {
        case 0:
            return double(salon::gPlayer->frames());
        case 1:
            return double(s.drawCalls);
        case 2:
            return double(s.textureUploads);
        case 3:
            return !salon::gPlayer->finished() && engine::Director::instance().isAnimating() ? 1
                                                                                             : 0;
        case 4:
            return salon::gPlayer->input() ? double(salon::gPlayer->input()->touchesDown()) : 0;
        default:
            return 0;
    }
}
}

int main() {
    static salon::WebPlayer player;
    if (!player.start()) return 0;
    salon::gPlayer = &player;
    emscripten_set_main_loop(salon::onAnimationFrame, 0, 0);
    return 0;
}
