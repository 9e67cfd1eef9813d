/*
 * Builds a GamePlay screen and adds it to the host when both exist.
 */
#include "promotion/more_apps.h"

#include "engine/core/node.h"
#include "promotion/game_play.h"

engine::Node* openMoreApps(engine::Node* host) {
    engine::Node* screen = GamePlay::scene(1, 2);
    if (host && screen) host->addChild(screen, kMoreAppsZOrder);
    return screen;
}
