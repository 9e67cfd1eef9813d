#pragma once
// The application object and its lifecycle, as the platform drives it.
//
// The game derives its application class and installs one instance from its native start
// hook, salon_native_start; installing a second one replaces the first, which is destroyed:
//
//   extern "C" void salon_native_start(void* hostEnvironment) {
//       GameApplication::installNew();  // Application::install() of a new GameApplication
//   }
//
// The platform shell (desktop player, headless runner, host activity) then calls launch()
// once the engine is ready, and enterBackground() / enterForeground() as the app leaves and
// comes back. By default going to the background stops the director's frame loop and coming
// back restarts it; either way the settings are saved on going to the background.

#include <memory>

#include "engine/core/view.h"

namespace engine {

class Application {
  public:
    virtual ~Application() = default;

    /// Runs once when the engine is ready; returns whether start-up succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background. Default: stops the director's frame loop.
    virtual void applicationDidEnterBackground();
    /// The app is coming back. Default: restarts the director's frame loop.
    virtual void applicationWillEnterForeground();
    /// Asked before the view is made: the drawing context's attributes (plain values).
    /// Default: 8 bits per colour channel and alpha, depth 24, stencil 8, no multisampling.
    virtual GLContextAttrs glContextAttributes() const { return {}; }

    /// Makes `app` the process's application object; the previous one is destroyed.
    static void install(std::unique_ptr<Application> app);
    /// The application object, or null before install().
    static Application* current();

    /// The platform is ready: hands the context attributes to the view class, then runs
    /// applicationDidFinishLaunching(). False when there is no application or it failed.
    static bool launch();
    /// The platform sends the app to the background: saves the settings, then runs
    /// applicationDidEnterBackground().
    static void enterBackground();
    /// The platform brings the app back: runs applicationWillEnterForeground().
    static void enterForeground();
};

}  // namespace engine
