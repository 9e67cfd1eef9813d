#pragma once
// The game's application object: configures the view and the frame loop once per launch,
// registers the resource folders, clears the flags that must not outlive a launch and shows
// the loading scene. The native start hook creates it.

#include "engine/services/application.h"

namespace salon {

class GameApplication : private engine::Application {
  public:
    GameApplication() = default;
    ~GameApplication() override {}
    /// Hands ownership of a new application object to the engine (the previous one dies).
    static void installNew();

  private:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    engine::GLContextAttrs glContextAttributes() const override;
};

}  // namespace salon

/// The native start hook the host calls when it loads the game library: registers the scene
/// table (app/scene_table.h), then makes the application object. Outside the namespace: the
/// host finds it by its C name.
extern "C" __attribute__((visibility("default"))) void salon_native_start(void* hostEnvironment);
