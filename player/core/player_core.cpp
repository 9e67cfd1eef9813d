#include "player/core/player_core.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/core/texture.h"
#include "engine/core/view.h"
#include "engine/services/application.h"
#include "engine/services/host_method_table.h"
#include "engine/services/services.h"
#include "player/core/app_setup.h"
#include "player/host_shell/host_shell.h"

namespace salon {
namespace {

/// The picture of a phone being turned, shown on a portrait screen instead of the game.
constexpr const char* kTurnPicture = "host/turnDevice.png";
/// The part of the frame's width (or height, whichever is smaller) the picture takes.
constexpr float kTurnPictureShare = 0.7f;

}  // namespace

PlayerCore::PlayerCore(CoreSetup setup) : setup_(std::move(setup)) {
    if (setup_.hostShell) shell_ = std::make_unique<HostShell>();
}

PlayerCore::~PlayerCore() {
    engine::Director& director = engine::Director::instance();
    if (clockHook_) director.removeFrameHook(clockHook_);
    if (attached_) director.setOverlayDrawer(nullptr);
}

std::unique_ptr<engine::HostMethodTable> PlayerCore::makeHostBridge() {
    return shell_ ? shell_->makeBridge() : nullptr;
}

bool PlayerCore::launch(std::string& error) {
    installServiceFrameHooks();
    if (!launchGame(error)) return false;
    attach();
    if (fitKnown_) frameResized(fit_.frame);
    return true;
}

void PlayerCore::attach() {
    if (attached_) return;
    attached_ = true;
    engine::Director& director = engine::Director::instance();
    director.setOverlayDrawer([this](engine::RenderQueue& queue) { drawOver(queue); });
    // The host shell's clocks (the interstitial's time, the looks at the feed) run with the
    // game's frames: they stop in the background with them.
    if (shell_)
        clockHook_ = director.addFrameHook(engine::FramePhase::End, [this, &director] {
            shell_->update(director.getAnimationInterval());
        });
}

void PlayerCore::shutdown() {
    engine::Director& director = engine::Director::instance();
    director.end();
    director.mainLoop();           // tears the scenes down
    engine::Services::shutdown();  // writes the settings, joins the network threads
    if (clockHook_) director.removeFrameHook(clockHook_);
    clockHook_ = 0;
    director.setOverlayDrawer(nullptr);
    attached_ = false;
}

bool PlayerCore::ended() const {
    return engine::Director::instance().hasEnded();
}

void PlayerCore::frameResized(const engine::Size& frame) {
    if (!(frame.width >= 1 && frame.height >= 1)) return;
    fit_ = fitDesign(frame, setup_.fit, setup_.handheld);
    fitKnown_ = true;
    engine::View* view = engine::Director::instance().getOpenGLView();
    if (!view) return;  // applied when the game has made its view
    applyFit(fit_, *view);
    std::string line = describeFit(fit_);
    if (line != loggedFit_) engine::logInfo("%s", line.c_str());
    loggedFit_ = std::move(line);
}

void PlayerCore::enterBackground() {
    if (background_) return;
    background_ = true;
    engine::Application::enterBackground();
    // The frames stop whatever the application does on its way out (the game stops them too).
    engine::Director::instance().stopAnimation();
    engine::Services::audio().holdAll(true);
}

void PlayerCore::enterForeground() {
    if (!background_) return;
    background_ = false;
    engine::Services::audio().holdAll(false);
    engine::Application::enterForeground();
    engine::Director::instance().startAnimation();
}

bool PlayerCore::takePress(const engine::Vec2& design) {
    if (portrait()) return true;
    return shell_ && shell_->takePress(design);
}

bool PlayerCore::takeBackKey(bool pressed) {
    if (portrait()) return true;
    if (!shell_ || !shell_->interstitialShown()) return false;
    if (!pressed) shell_->takeBackKey();
    return true;
}

bool PlayerCore::holdsFollowUps() const {
    return portrait() || (shell_ && shell_->interstitialShown());
}

nlohmann::json PlayerCore::state() const {
    nlohmann::json out = {
        {"window", describeFit(fit_)}, {"background", background_}, {"turnPicture", portrait()}};
    if (shell_) {
        out["bannerVisible"] = shell_->bannerVisible();
        out["interstitialShown"] = shell_->interstitialShown();
    }
    return out;
}

void PlayerCore::drawOver(engine::RenderQueue& queue) const {
    if (!portrait()) {
        if (shell_) shell_->draw(queue);
        return;
    }
    // The view stretches design space over the portrait frame: the picture's box in design
    // units is chosen so that on the screen it keeps its own proportions.
    const engine::AffineTransform id = engine::AffineTransform::identity();
    queue.addColorRect(engine::Rect(0, 0, kDesignWidth, kDesignHeight), id, kFitBackground);
    engine::TextureProvider* provider = engine::TextureProvider::current();
    engine::Texture* picture = provider ? provider->textureForPath(kTurnPicture) : nullptr;
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const float perX = fit_.frame.width / kDesignWidth, perY = fit_.frame.height / kDesignHeight;
    const float aspect = float(picture->width()) / float(picture->height());
    float pw = std::min(fit_.frame.width, fit_.frame.height) * kTurnPictureShare;
    float ph = pw / aspect;
    if (ph > fit_.frame.height * kTurnPictureShare) {
        ph = fit_.frame.height * kTurnPictureShare;
        pw = ph * aspect;
    }
    const engine::Size box(pw / perX, ph / perY);
    const engine::Vec2 at((kDesignWidth - box.width) / 2, (kDesignHeight - box.height) / 2);
    queue.addTexture(picture, engine::Rect(0, 0, float(picture->width()), float(picture->height())),
                     box, id, {255, 255, 255, 255}, at);
}

}  // namespace salon
