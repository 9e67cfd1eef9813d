// The headless runner: the game on the virtual clock, driven by a script, reporting JSON.
// It runs as fast as the machine allows; the same script gives the same report and the same
// screenshots. Without a promotion server every feed request fails at once, deterministically.

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/headless/headless_driver.h"
#include "engine/headless/headless_network.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_device.h"
#include "engine/headless/recording_host.h"
#include "engine/headless/recording_links.h"
#include "engine/headless/services_report.h"
#include "engine/sdl/sdl_fonts.h"
#include "engine/sdl/sdl_offscreen.h"
#include "engine/services/application.h"
#include "engine/services/curl_downloader.h"
#include "engine/services/curl_http_client.h"
#include "engine/services/host_method_table.h"
#include "engine/services/launch_options.h"
#include "engine/services/locale.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "engine/services/web_view.h"
#include "player/app_setup.h"
#include "player/host_shell.h"
#include "player/instance_lock.h"
#include "player/log_setup.h"
#include "player/player_options.h"
#include "player/promo_server.h"
#include "player/recorded_host.h"
#include "player/script_runner.h"

namespace salon {

// Runs one scripted session from start to finish and returns the process exit code. It first
// claims the files, the data directory and the script and report streams, then fills a
// ServiceBackends with recorders, installs it and launches the game. ScriptRunner drives the
// frames through HeadlessDriver and reaches screenshots, host presses and the recorders through
// the RunnerHooks callbacks. Setup failures return 2 for files, script or report and 1 for the
// lock, the sample server or the launch; otherwise the runner's own code comes back.
int runHeadless(const PlayerOptions& o) {
    using namespace engine;
    std::string resources = o.resources.empty() ? defaultResourceRoot() : o.resources;
    std::string data = o.data.empty() ? "salon-data/" : o.data;
    std::string error;
    setUpLogLevel(o.verbose);
    if (!prepareFiles(resources, data, error)) {
        std::cerr << "salon: " << error << '\n';
        return 2;
    }
    // The lock, the settings and the download limits use the lookup's directory rather than the
    // option text, so they agree on one place.
    std::string dataDir = FileLookup::instance().writableDirectory();
    // Declared ahead of the services, so this local outlives them and is destroyed after the
    // shutdown below.
    InstanceLock lock = InstanceLock::take(dataDir);
    if (lock.state() != InstanceLock::State::Held) {
        std::cerr << "salon: "
                  << (lock.state() == InstanceLock::State::Failed ? lock.error() : alreadyOpenMessage(dataDir, false))
                  << '\n';
        return 1;
    }

    std::ifstream scriptFile;
    // An empty path or "-" means standard input. A path that can't be opened ends the run here,
    // before the game starts.
    if (!o.script.empty() && o.script != "-") {
        scriptFile.open(o.script);
        if (!scriptFile) {
            std::cerr << "salon: cannot read the script '" << o.script << "'\n";
            return 2;
        }
    }
    std::ofstream reportFile;
    if (!o.report.empty() && o.report != "-") {
        // Truncating empties an earlier report at once, even if the launch fails later.
        reportFile.open(o.report, std::ios::trunc);
        if (!reportFile) {
            std::cerr << "salon: cannot write the report '" << o.report << "'\n";
            return 2;
        }
    }
    std::istream& script = scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin;
    std::ostream& report = reportFile.is_open() ? static_cast<std::ostream&>(reportFile) : std::cout;

    PromoServer promo(resources + "/promo-sample");
    LaunchOptions launch{.promotionBase = o.promoBase,
                         .privacyUrl = o.privacyUrl,
                         .parentalGate = o.parentalGate,
                         .language = o.language,
                         .locale = systemLocale()};
    if (o.promoSample) {
        if (!promo.start(0, error)) {
            std::cerr << "salon: the sample promotion server did not start: " << error << '\n';
            return 1;
        }
        // Options given by the user win over the sample server. With a promoBase set and no
        // privacyUrl, feeds go to promoBase and only the privacy page comes from the sample.
        if (launch.promotionBase.empty()) launch.promotionBase = promo.baseUrl();
        if (launch.privacyUrl.empty()) launch.privacyUrl = promo.baseUrl() + "/privacy-mobile.html";
    }
    // Decided before the placeholder address goes in; after it the base is never empty and the
    // canned clients would never be chosen.
    bool network = !launch.promotionBase.empty();
    if (!network) launch.promotionBase = "https://promotion.invalid";  // answered by nobody
    setLaunchOptions(launch);

    Director& director = Director::instance();
    ServiceBackends b;
    b.writableDirectory = dataDir;
    b.settings = std::make_unique<SettingsStore>(std::make_unique<FileSettingsStorage>(dataDir));
    auto audio = std::make_unique<RecordingAudio>(FileLookup::instance().pathResolver());
    // The host is a recorder that answers the four calls, or the desktop's host shell (its
    // calls recorded on their way to it), whose ads are then drawn over the game.
    std::unique_ptr<HostShell> shell;
    // Hides which of the two host types records the calls, so the report source below needs no
    // case for it.
    std::function<std::vector<HostCall>()> takeHostCalls;
    if (o.hostShell) {
        shell = std::make_unique<HostShell>();
        auto host = std::make_unique<RecordedHost>(shell->makeBridge());
        // The raw pointer is taken before the host moves into the backends, so it must not be
        // called after Services::shutdown().
        takeHostCalls = [log = host.get()] { return log->takeCalls(); };
        b.host = std::move(host);
    } else {
        auto host = std::make_unique<RecordingHost>();
        for (const char* method : {"loadAd", "showAd", "hideAd"}) host->answer(method, "(I)V");
        // A fixed id, so that reports do not differ between machines.
        host->answer("getUniqueID", "()Ljava/lang/String;", std::string("headless-runner"));
        takeHostCalls = [log = host.get()] { return log->takeCalls(); };
        b.host = std::move(host);
    }
    auto links = std::make_unique<RecordingLinks>();
    RecordingAudio* audioLog = audio.get();
    RecordingLinks* linkLog = links.get();
    b.audio = std::move(audio);
    b.links = std::move(links);
    b.device = std::make_unique<RecordingDevice>();
    DownloadLimits limits;
    limits.allowedDirectory = dataDir;
    if (network) {
        b.http = std::make_unique<CurlHttpClient>();
        // Each call makes a new downloader. The lambda holds its own copy of the limits and does
        // not depend on this function's locals.
        b.downloaders = [limits] { return std::make_shared<CurlDownloader>(limits); };
    } else {
        auto answers = std::make_shared<CannedAnswers>();  // no answers: every request fails
        b.http = std::make_unique<CannedHttpClient>(answers);
        b.downloaders = [answers, limits] { return std::make_shared<CannedDownloader>(answers, limits); };
    }
    // Screenshots draw text with the real font but keep the estimated label boxes, so reports
    // are the same on every machine.
    auto fonts = std::make_shared<SdlFonts>(SdlFonts::findDefaultFont(), false);
    // Uses the same size and fonts as the offscreen renderer below, so frames read by the game
    // match the screenshots.
    b.frameReader = makeOffscreenFrameReader(director, 960, 640, fonts);
    Services::install(std::move(b));
    SdlOffscreen offscreen(960, 640, fonts);
    // Web pages are laid out with the font their text is drawn with.
    if (fonts->hasDefaultFont())
        WebView::setTextMeasurer([fonts](const std::string& t, const TextStyle& s) { return fonts->measure(t, s); });

    installServiceFrameHooks();
    if (!launchGame(error)) {
        std::cerr << "salon: " << error << '\n';
        Services::shutdown();
        return 1;
    }
    int shellHook = 0;
    if (shell) {
        director.setOverlayDrawer([&shell](RenderQueue& queue) { shell->draw(queue); });
        // The shell advances by the director's frame interval, not by wall time, so ads last the
        // same number of frames on a fast or slow machine. At 1/60 s per frame, a 4 second
        // interstitial takes 240 of these steps.
        shellHook = director.addFrameHook(FramePhase::End, [&shell, &director] {
            shell->update(director.getAnimationInterval());
        });
    }

    HeadlessDriver driver(director);
    RunnerHooks hooks;
    hooks.screenshot = [&offscreen, &director](const std::string& path, std::string& why) {
        // Checked only when a screenshot is asked for, so a script without screenshots runs even
        // where no renderer is available.
        if (!offscreen.isValid()) {
            why = "the offscreen renderer is not available";
            return false;
        }
        if (!offscreen.renderFrame(director)) {
            why = "drawing the frame failed";
            return false;
        }
        return offscreen.savePng(path, why);
    };
    hooks.background = [] { Application::enterBackground(); };
    hooks.foreground = [] { Application::enterForeground(); };
    hooks.ended = [&director] { return director.hasEnded(); };
    hooks.sources.settings = [] { return settingsToJson(Services::settings()); };
    hooks.sources.audio = [audioLog] { return audioEventsToJson(audioLog->takeEvents()); };
    hooks.sources.host = [takeHostCalls] { return hostCallsToJson(takeHostCalls()); };
    // Without the shell both hooks stay empty functions, which must not be called.
    if (shell) {
        hooks.hostPress = [&shell](const Vec2& at) { return shell->takePress(at); };
        hooks.hostBackKey = [&shell] { return shell->takeBackKey(); };
    }
    hooks.sources.urls = [linkLog] { return linksToJson(linkLog->takeOpened()); };
    // With no gate installed a default state is reported, so the entry is still there.
    hooks.sources.gate = [] { return linkGateToJson(linkGate() ? linkGate()->state() : LinkGateState{}); };
    ScriptRunner runner(driver, report, std::move(hooks));
    // Script errors go to the error stream, apart from the report, which may be on standard
    // output.
    int code = runner.run(script, std::cerr);

    director.end();
    // One more pass after end(), while the services and the shell still exist for whatever it
    // calls.
    director.mainLoop();
    Services::shutdown();
    if (shell) {
        // The director is a singleton that outlives this function, and both callbacks refer to the
        // local shell, so they must go before it does. The hook number is only meaningful when a
        // shell was made.
        director.removeFrameHook(shellHook);
        director.setOverlayDrawer(nullptr);
    }
    // Releases the measurer's share of the fonts, which would otherwise be held past the return.
    WebView::setTextMeasurer(nullptr);
    // Stopped after the services, so their clients are shut down before the server they talk to.
    promo.stop();
    return code;
}

}  // namespace salon
