#include "app/splash.h"

#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "menus/main_menu.h"

namespace salon {

using namespace engine;

Scene* Splash::scene() {
    Scene* scene = Scene::create();
    if (Splash* layer = Splash::create()) scene->addChild(layer);
    return scene;
}

bool Splash::init() {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAllTextures();
    SettingsStore& settings = Services::settings();
    for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath",
                            "adImagePath", "newImagePath"})
        settings.setString(key, "NULL");
    settings.setBool("laodingImages", true);
    for (const char* key : {"downloadAdImageComplete", "downloadExitImageComplete",
                            "downloadThumbImageComplete", "status"})
        settings.setBool(key, false);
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
            Director::instance().eventDispatcher().removeAllEventListeners();
            runScene(MainMenu::scene());
        }),
    }));
}

}  // namespace salon
