/*
 * Boots the game afresh for each test and takes it down again. SetUp points the file lookup,
 * texture cache, services, frame hooks and clock at a state of the test's own, and TearDown undoes
 * this with the director first. In between, the helpers launch through the start hook, step the
 * driver frame by frame, and read results from the running scene's main layer or from the
 * installed services.
 */
#include "tests/game/support/game_test.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/headless/recording_audio.h"
#include "engine/services/application.h"
#include "engine/services/link_gate.h"
#include "engine/services/services.h"
#include "engine/services/wall_clock.h"
#include "promotion/parental_gate.h"

extern "C" void salon_native_start(void* hostEnvironment);

namespace game::test {

using namespace engine;

namespace {
// Together with the process id this gives each test its own data directory, within one process and
// between processes running side by side.
int g_counter = 0;
}

// An empty variable counts as unset and falls back to the source tree.
std::string GameTest::resourceRoot() {
    const char* copy = std::getenv("SALON_TEST_RESOURCES");
    return copy && *copy ? copy : std::string(SALON_SOURCE_DIR) + "/resources";
}

void GameTest::SetUp() {
    setLogToStderr(false);
    // Must come before the addFrameHook calls below, because a reset drops the hooks.
    director.reset();
    dataDir_ = (std::filesystem::temp_directory_path() /
                ("salon-game-" + std::to_string(::getpid()) + "-" + std::to_string(++g_counter)))
                   .string() +
               "/";
    // An earlier process with the same id may have left a directory of this name, and its settings
    // would leak into this test.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    FileLookup& files = FileLookup::instance();
    files.setResourceRoot(resourceRoot());
    files.setSearchPaths({});
    files.setWritableDirectory(dataDir_);
    // Kept so that TearDown can put back the reader that was installed before the test.
    previousReader_ = files.installAsResourceReader();
    TextureCache::instance().removeAllTextures();
    TextureCache::instance().install();
    services = std::make_unique<HeadlessServices>(dataDir_, files.pathResolver());
    director.addFrameHook(FramePhase::Start, [] { Services::pump(); });
    director.addFrameHook(FramePhase::End, [] { Services::frameEnded(); });
    director.addFrameHook(FramePhase::End, [this] { loops.frameEnded(); });
    // The runner's calendar, moved on by game time: what the gate keeps over a restart (its
    // lock-outs) ends on the same frame in every run, whatever the machine's clock says.
    setWallClock(gameTimeCalendar(kRunnerCalendarStart));
    // Links out of the game wait for the game's gate, as after the start hook.
    ParentalGate::installAsLinkGate();
}

void GameTest::TearDown() {
    // A scenario stopped by a fatal failure is not at the end of a step.
    if (!HasFatalFailure()) loops.checkNoneLeft("at the scenario's end");
    // Drops the frame hooks, which call into Services and loops, before the services are destroyed
    // below.
    director.reset();
    setLinkGate(nullptr);
    ParentalGate::resetLock();
    setWallClock(nullptr);
    Application::install(nullptr);
    services.reset();
    TextureCache::instance().removeAllTextures();
    setResourceReader(previousReader_);
    std::filesystem::remove_all(dataDir_);
    setLogToStderr(true);
}

bool GameTest::answerGate(bool right) {
    return answerGate(driver, right);
}

// Taps the digits from left to right and returns false when no gate is up, it offers no choices,
// or a digit has no button; digits before that one have then already been tapped. For a sum of 14
// the wrong answer is 15, and for 19 it is 10, because the last digit wraps without a carry.
bool GameTest::answerGate(HeadlessDriver& driver, bool right) {
    ParentalGate* gate = ParentalGate::current();
    if (!gate) return false;
    const LinkGateState state = gate->state();
    if (state.choices.empty()) return false;
    // A wrong answer differs in its last digit: still two digits, as a grown-up's slip.
    const int typed = right ? state.answer : state.answer / 10 * 10 + (state.answer % 10 + 1) % 10;
    for (char digit : std::to_string(typed)) {
        bool found = false;
        // The state is read again for each digit, so the tap goes to where the button is now.
        for (const LinkGateState::Choice& c : gate->state().choices) {
            if (c.value != digit - '0') continue;
            driver.tap({c.box.midX(), c.box.midY()});
            found = true;
            break;
        }
        if (!found) return false;
    }
    return true;
}

void GameTest::launch() {
    salon_native_start(nullptr);
    ASSERT_TRUE(Application::launch());
}

// Looks before each step and once more after the last one: a scene that is already settled costs
// no frame, and one that settles on the final step still counts.
bool GameTest::settle(const std::string& name, double seconds) {
    for (int i = driver.framesFor(seconds); i > 0; --i) {
        if (sceneName() == name && !director.isInTransition()) return true;
        driver.step();
    }
    return sceneName() == name && !director.isInTransition();
}

// The removal has to precede make(), or it would also take the listeners the new scene registers
// while it is being built.
void GameTest::leaveFor(const std::function<Scene*()>& make) {
    director.eventDispatcher().removeAllEventListeners();
    director.replaceScene(make(), 0.5);
}

// The host's answers are set before the launch, so that they are in place for any ad call made on
// the way to the menu.
void GameTest::launchToMainMenu() {
    for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
    launch();
    ASSERT_TRUE(settle("MainMenu", 5.0));
    driver.advance(1.0);  // play answers 1 s after the menu was shown
}

Node* GameTest::mainLayer() const {
    Scene* scene = director.getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (dynamic_cast<Layer*>(child)) return child;
    return nullptr;
}

// Without a scene or a layer the name is empty, which lets settle() keep stepping instead of
// failing.
std::string GameTest::sceneName() const {
    Node* layer = mainLayer();
    return layer ? layer->className() : "";
}

Node* GameTest::node(const std::string& path) const {
    Node* layer = mainLayer();
    return layer ? layer->findByPath(path) : nullptr;
}

bool GameTest::flag(const char* key, bool fallback) const {
    return Services::settings().getBool(key, fallback);
}
int GameTest::number(const char* key, int fallback) const {
    return Services::settings().getInt(key, fallback);
}
std::string GameTest::text(const char* key, const std::string& fallback) const {
    return Services::settings().getString(key, fallback);
}

// Looping and one-shot effects are both listed, in recorded order; stops and other events are
// passed over.
std::vector<std::string> GameTest::soundsStarted() {
    std::vector<std::string> out;
    // The installed audio, which a test may have exchanged for a recorder of its own.
    auto* audio = dynamic_cast<RecordingAudio*>(&Services::audio());
    if (!audio) return out;
    for (const AudioEvent& e : audio->takeEvents())
        if (e.kind == AudioEvent::Kind::MusicPlay || e.kind == AudioEvent::Kind::EffectPlay)
            out.push_back(e.path);
    return out;
}

}  // namespace game::test
