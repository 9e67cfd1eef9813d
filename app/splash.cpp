/*
 * Puts up the loading animation, resets stored promotion settings and hands over to the main menu
 * from a timed sequence. The calls chain from init() through showLoading() to makeLoad(), which
 * needs loadingTimeline already set because its callbacks keep a copy of that pointer.
 */
#include "app/splash.h"

#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "menus/main_menu.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

Scene* Splash::scene() {
    Scene* scene = Scene::create();
    // A layer that fails to initialise leaves the scene empty rather than null.
    if (Splash* layer = Splash::create()) scene->addChild(layer);
    return scene;
}

bool Splash::init() {
    if (!Layer::init()) return false;
    // The cache is emptied before showLoading(), so the loading animation's own pictures are not
    // thrown away with the old ones.
    TextureCache::instance().removeAllTextures();
    for (const Setting<std::string>& key :
         {keys::rulesMetaResponce, keys::rulesExitMetaResponce, keys::exitImagePath,
          keys::adImagePath, keys::newImagePath})
        settings::write(key, "NULL");
    settings::write(keys::laodingImages, true);
    for (const Setting<bool>& key : {keys::downloadAdImageComplete, keys::downloadExitImageComplete,
                                     keys::downloadThumbImageComplete, keys::status})
        settings::write(key, false);
    showLoading();
    return true;
}

void Splash::showLoading() {
    disableSceneTouch();
    loadingNode = SceneFile::loadNode("promotion/loadingSc.csb");
    loadingTimeline = SceneFile::loadTimeline("promotion/loadingSc.csb");
    loadingNode->runAction(loadingTimeline);
    addChild(loadingNode, 20);
    makeLoad();
}

void Splash::makeLoad() {
    Timeline* timeline = loadingTimeline;
    runAction(Sequence::create({
        CallFunc::create([timeline] { timeline->play("loadingAni", true); }),
        DelayTime::create(3.0),
        CallFunc::create([timeline] { timeline->play("Empty", false); }),
        DelayTime::create(0.5),
        CallFunc::create([this] {
            enableSceneTouch();
            // Listeners go before MainMenu::scene() runs; the other way round, those the menu
            // registers while being built would be removed too.
            Director::instance().eventDispatcher().removeAllEventListeners();
            runScene(MainMenu::scene());
        }),
    }));
}

}  // namespace salon
