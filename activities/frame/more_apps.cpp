/*
 * Puts the more-apps screen on a host node when its header is found at compile time; otherwise
 * logs an error and returns null, which callers must expect.
 */
#include "activities/frame/more_apps.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

#if __has_include("promotion/game_play.h")
#include "promotion/game_play.h"
#define SALON_MORE_APPS_SCREEN 1
#endif

engine::Node* openMoreApps(engine::Node* host) {
#ifdef SALON_MORE_APPS_SCREEN
    engine::Node* screen = GamePlay::scene(1, 2);
    if (host && screen) host->addChild(screen, kMoreAppsZOrder);
    return screen;
#else
    engine::logError("openMoreApps: the more-apps screen is not part of this build");
    return nullptr;
#endif
}
