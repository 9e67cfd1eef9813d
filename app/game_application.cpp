#include "app/game_application.h"

#include <memory>

#include "app/scene_table.h"
#include "app/splash.h"
#include "engine/assets/file_lookup.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/view.h"
#include "engine/services/launch_options.h"
#include "promotion/parental_gate.h"
#include "promotion/promotion.h"
#include "shared/language.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

namespace {
constexpr float kDesignWidth = 960.f;
constexpr float kDesignHeight = 640.f;
}  // namespace

void GameApplication::installNew() {
    // The engine base is private, so the cast has to be made here, inside a member; the smart
    // pointer could not convert a GameApplication pointer by itself.
    std::unique_ptr<Application> app(static_cast<Application*>(new GameApplication()));
    Application::install(std::move(app));
}

GLContextAttrs GameApplication::glContextAttributes() const {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    return attrs;
}

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    if (!director.getOpenGLView()) director.setOpenGLView(View::create("thisGame"));
    director.setDisplayStats(false);
    director.setAnimationInterval(double(1.0f / 30.0f));
    director.getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                      ResolutionPolicy::ExactFit);
    FileLookup& files = FileLookup::instance();
    // The language's own lines stand in front, so each sound name finds them first and a line
    // the language lacks is found in English behind them.
    const SpokenLanguage spoken = chooseLanguage(
        launchOptions().language, settings::read(keys::language), launchOptions().locale);
    logInfo("salon: speaking %s (from %s)", spoken.code.c_str(), spoken.why.c_str());
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(folder);
    speakLanguage(spoken.code, files);

    Scene* loading = Splash::scene();
    for (const Setting<bool>& key :
         {keys::downloadBigBanner, keys::downloadmoreapps, keys::dDone, keys::exitVisible})
        settings::write(key, false);
    // Both feeds are fetched in the background; nothing waits for them.
    Promotion::shared()->callforMoreApps();
    Promotion::shared()->callForLinks();
    director.runWithScene(loading);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
}
void GameApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
}

}  // namespace salon

extern "C" void salon_native_start(void*) {
    using namespace salon;  // the game's names, and the engine's it uses
    logDebug("salon: native start, making the application object");
    registerSceneTable();
    // Links from the web view and the host wait for the game's parental gate too.
    ParentalGate::installAsLinkGate();
    GameApplication::installNew();
}
