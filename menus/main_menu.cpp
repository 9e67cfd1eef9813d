#include "menus/main_menu.h"

#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/scene.h"
#include "promotion/exit_menu.h"

using namespace engine;

Scene* MainMenu::scene() {
    Scene* scene = Scene::create();
    if (MainMenu* layer = MainMenu::create()) scene->addChild(layer);
    return scene;
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAllTextures();
    menuRoot = SceneFile::loadNode("mainMenu.csb");
    addChild(menuRoot, 0);
    menuTimeline = SceneFile::loadTimeline("mainMenu.csb");
    menuRoot->runAction(menuTimeline);
    if (menuTimeline->hasAnimation("ani")) menuTimeline->play("ani", true);
    addSoundButton(910, 180, this);
    playbackGroundMusic("bg.mp3");
    return true;
}

void MainMenu::onEnter() {
    Layer::onEnter();
    exitDialog = exitMenu::createExitMenu(nullptr, this);
    if (exitDialog) {
        exitDialog->setGlobalZOrder(10);
        addChild(exitDialog, 30);
    }
}
