// The headless runner: the game on the virtual clock, driven by a script, reporting JSON.
// It runs as fast as the machine allows; the same script gives the same report and the same
// screenshots. Without a promotion server every feed request fails at once, deterministically.

#include "player/runner/headless_runner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/random.h"
#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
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
#include "engine/services/host_method_table.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "engine/services/wall_clock.h"
#include "engine/services/web_view.h"
#include "player/core/app_setup.h"
#include "player/core/instance_lock.h"
#include "player/core/log_setup.h"
#include "player/core/player_core.h"
#include "player/core/player_options.h"
#include "player/core/promo_server.h"
#include "player/core/promotion_choice.h"
#include "player/runner/recorded_host.h"
#include "player/runner/script_runner.h"

namespace salon {

// Returns 2 when the folders, script or report cannot be used, 1 when the lock, the launch options
// or the game's launch fails, and otherwise the script runner's own code.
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
    std::string dataDir = FileLookup::instance().writableDirectory();
    // Taken before the settings are opened, and declared before the core and the runner, so it
    // outlives both and covers the whole run.
    InstanceLock lock = InstanceLock::take(dataDir);
    if (lock.state() != InstanceLock::State::Held) {
        std::cerr << "salon: "
                  << (lock.state() == InstanceLock::State::Failed
                          ? lock.error()
                          : alreadyOpenMessage(dataDir, false))
                  << '\n';
        return 1;
    }

    std::ifstream scriptFile;
    if (!o.script.empty() && o.script != "-") {
        std::error_code ec;
        // Asked before opening, because on some systems a folder opens as a stream and only fails
        // when read. With the error code the call does not throw, and a path that cannot be
        // examined falls through to the open below.
        if (std::filesystem::is_directory(o.script, ec)) {
            std::cerr << "salon: the script '" << printable(o.script)
                      << "' is a folder, not a file of commands\n";
            return 2;
        }
        scriptFile.open(o.script);
        if (!scriptFile) {
            std::cerr << "salon: cannot read the script '" << o.script << "'\n";
            return 2;
        }
    }
    std::ofstream reportFile;
    if (!o.report.empty() && o.report != "-") {
        // Opened before the game starts, so a bad path ends the run early. An older report is
        // emptied here, even if a later step fails.
        reportFile.open(o.report, std::ios::trunc);
        if (!reportFile) {
            std::cerr << "salon: cannot write the report '" << o.report << "'\n";
            return 2;
        }
    }
    // An empty name or "-" opened no file, which leaves standard input here and standard output
    // for the report.
    std::istream& script = scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin;
    std::ostream& report =
        reportFile.is_open() ? static_cast<std::ostream&>(reportFile) : std::cout;

    PromoServer promo(resources + "/promo-sample");
    LaunchOptions launch;
    // Headless runs take no built-in address: a run talks only to the server it names.
    if (!chooseLaunchOptions(o, false, promo, launch, error)) {
        std::cerr << "salon: " << error << '\n';
        return 1;
    }
    // Must be worked out before the next line fills in the placeholder address, or every run would
    // look networked.
    bool network = !launch.promotionBase.empty();
    if (!network) launch.promotionBase = "https://promotion.invalid";  // answered by nobody
    setLaunchOptions(launch);
    seedRandom(o.seed);                                    // the same random numbers in every run,
    setWallClock(gameTimeCalendar(kRunnerCalendarStart));  // and the same calendar

    Director& director = Director::instance();
    ServiceBackends b;
    b.writableDirectory = dataDir;
    b.settings = std::make_unique<SettingsStore>(std::make_unique<FileSettingsStorage>(dataDir));
    auto audio = std::make_unique<RecordingAudio>(FileLookup::instance().pathResolver());
    // The host is a recorder that answers the four calls, or the desktop's host shell (its
    // calls recorded on their way to it), whose ads are then drawn over the game.
    PlayerCore core({.dataDirectory = dataDir, .hostShell = o.hostShell, .fit = o.fit});
    std::function<std::vector<HostCall>()> takeHostCalls;
    if (o.hostShell) {
        auto host = std::make_unique<RecordedHost>(core.makeHostBridge());
        // The raw pointer is copied into the lambda before the move below empties `host`. The
        // bridge then belongs to the service backends, so the lambda may be called only while they
        // are installed.
        takeHostCalls = [log = host.get()] { return log->takeCalls(); };
        b.host = std::move(host);
    } else {
        auto host = std::make_unique<RecordingHost>();
        // The recorder is given the same names and signatures as the host shell's bridge, so the
        // game's calls are answered in either mode.
        for (const char* method : {"loadAd", "showAd", "hideAd"}) host->answer(method, "(I)V");
        host->answer("getUniqueID", "()Ljava/lang/String;", std::string("headless-runner"));
        takeHostCalls = [log = host.get()] { return log->takeCalls(); };
        b.host = std::move(host);
    }
    auto links = std::make_unique<RecordingLinks>();
    // Plain pointers kept for the report hooks, taken while the unique pointers still own the
    // recorders.
    RecordingAudio* audioLog = audio.get();
    RecordingLinks* linkLog = links.get();
    b.audio = std::move(audio);
    b.links = std::move(links);
    b.device = std::make_unique<RecordingDevice>();
    if (network) {
        DownloadLimits limits;
        limits.allowedDirectory = dataDir;
        b.http = std::make_unique<CurlHttpClient>();
        // The limits are captured by value because the factory is called after this block has
        // ended.
        b.downloaders = [limits] { return std::make_shared<CurlDownloader>(limits); };
    } else {
        askNobody(b);
    }
    // Screenshots draw text with the real font but keep the estimated label boxes, so reports
    // are the same on every machine.
    auto fonts = std::make_shared<SdlFonts>(SdlFonts::findDefaultFont(), false);
    b.frameReader = makeOffscreenFrameReader(director, 960, 640, fonts);
    // The backends are moved away here, so everything in `b` must be set before this line.
    Services::install(std::move(b));
    SdlOffscreen offscreen(960, 640, fonts);
    // Web pages are laid out with the font their text is drawn with.
    if (fonts->hasDefaultFont())
        WebView::setTextMeasurer(
            [fonts](const std::string& t, const TextStyle& s) { return fonts->measure(t, s); });

    // The same 960 by 640 as the offscreen renderer and the frame reader; change all three
    // together.
    core.frameResized({960, 640});
    if (!core.launch(error)) {
        std::cerr << "salon: " << error << '\n';
        // The core never launched, so this path takes the services down directly instead of going
        // through core.shutdown().
        Services::shutdown();
        return 1;
    }

    HeadlessDriver driver(director);
    RunnerHooks hooks;
    // The hooks hold references to locals of this function, which works because the runner is
    // declared after them and so is destroyed first.
    hooks.screenshot = [&offscreen, &director](const std::string& path, std::string& why) {
        if (!offscreen.isValid()) {
            why = "the offscreen renderer is not available";
            return false;
        }
        // Draws the director's scene afresh for each screenshot, so the picture shows the game as
        // it stands at that script command.
        if (!offscreen.renderFrame(director)) {
            why = "drawing the frame failed";
            return false;
        }
        return offscreen.savePng(path, why);
    };
    hooks.background = [&core] { core.enterBackground(); };
    hooks.foreground = [&core] { core.enterForeground(); };
    hooks.ended = [&core] { return core.ended(); };
    hooks.sources.settings = [] { return settingsToJson(Services::settings()); };
    hooks.sources.audio = [audioLog] { return audioEventsToJson(audioLog->takeEvents()); };
    // With the host shell, taking the calls also empties the record, so each reading holds only
    // what came since the one before.
    hooks.sources.host = [takeHostCalls] { return hostCallsToJson(takeHostCalls()); };
    hooks.hostPress = [&core](const Vec2& at) { return core.takePress(at); };
    // Sends true and then false. When the first is not taken, the second is not sent and the hook
    // answers false.
    hooks.hostBackKey = [&core] { return core.takeBackKey(true) && core.takeBackKey(false); };
    hooks.sources.urls = [linkLog] { return linksToJson(linkLog->takeOpened()); };
    // Without the host shell this source stays unset.
    if (o.hostShell) hooks.sources.player = [&core] { return core.state(); };
    hooks.sources.gate = [] {
        // With no gate installed a default state is reported instead of following a null pointer.
        return linkGateToJson(linkGate() ? linkGate()->state() : LinkGateState{});
    };
    ScriptRunner runner(driver, report, std::move(hooks));
    // Messages go to the error stream, apart from the JSON, which may be using standard output.
    int code = runner.run(script, std::cerr);

    // The core goes first, while the services and the promotion server it was launched with are
    // still there.
    core.shutdown();
    // The measurer holds a shared pointer to the fonts; clearing it lets go of that share before
    // the function returns.
    WebView::setTextMeasurer(nullptr);
    promo.stop();
    return code;
}

}  // namespace salon
