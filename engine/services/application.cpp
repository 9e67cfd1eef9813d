/*
 * Holds the process's one application object in a function-local static and passes the platform's
 * lifecycle calls on to it. install() has to come before launch(), which fails without an object,
 * while the background and foreground calls then simply skip the application.
 */
#include "engine/services/application.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace engine {
namespace {

std::unique_ptr<Application>& owner() {
    static std::unique_ptr<Application> app;
    return app;
}

}  // namespace

void Application::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
}

void Application::applicationWillEnterForeground() {
    Director::instance().startAnimation();
}

void Application::install(std::unique_ptr<Application> app) {
    logDebug("application: %s application object installed", owner() ? "replacing the" : "first");
    // The new object is in place before the old one's destructor runs.
    std::unique_ptr<Application> previous = std::move(owner());
    owner() = std::move(app);
    // A destructor that asks for current() here gets the new object, or null when install() was
    // given null.
    previous.reset();
}

Application* Application::current() {
    return owner().get();
}

bool Application::launch() {
    Application* app = current();
    if (!app) {
        logError("application: launch without an application object");
        return false;
    }
    // Set before start-up runs, since that is where the application may make its view.
    View::setGLContextAttrs(app->glContextAttributes());
    bool ok = app->applicationDidFinishLaunching();
    if (!ok) logError("application: start-up reported failure");
    return ok;
}

void Application::enterBackground() {
    // Runs even when no application is installed, and before an override can act.
    Services::enteredBackground();
    if (Application* app = current()) app->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (Application* app = current()) app->applicationWillEnterForeground();
}

}  // namespace engine
