#pragma once
// The main menu: the title screen between the loading scene and the activities. This first
// version shows the title screen's scene file with its idle animation, the sound button and
// the exit dialog; play, more games, rate us and privacy follow with the menu's own work.

#include "app/music.h"
#include "engine/core/layer.h"

namespace engine {
class Scene;
class Timeline;
}  // namespace engine

class exitMenu;

class MainMenu : public engine::Layer, public Music {
public:
    static engine::Scene* scene();
    static MainMenu* create() { return engine::createAutoreleased<MainMenu>(); }
    bool init() override;
    void onEnter() override;

private:
    engine::Node* menuRoot = nullptr;
    engine::Timeline* menuTimeline = nullptr;
    exitMenu* exitDialog = nullptr;
};
