#include "engine/core/director.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"
#include "engine/core/view.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes that die during exit still reach it.
    static Director* director = new Director();
    return *director;
}

void Director::setOpenGLView(View* view) {
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size(960, 640);
}

// --- Scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene ignored");
        return;
    }
    pending_ = scene;
    pendingWithFade_ = false;
}

void Director::replaceScene(Scene* scene, double fadeSeconds) {
    if (!scene) {
        logError("Director::replaceScene: null scene ignored");
        return;
    }
    // Written as a negation so that NaN, which fails the comparison, is refused along with
    // negative values.
    if (!(fadeSeconds >= 0.0) || std::isinf(fadeSeconds)) {
        logError("Director::replaceScene: fade of %g s refused; using 0.5 s", fadeSeconds);
        fadeSeconds = 0.5;
    }
    if (pending_) logDebug("Director: a scene change asked twice in one frame; the last wins");
    pending_ = scene;
    pendingWithFade_ = running_ != nullptr;
    pendingFade_ = fadeSeconds;
}

double Director::getSceneShownTime() const {
    if (!running_ || outgoing_) return std::numeric_limits<double>::infinity();
    return sceneShownAt_;
}

double Director::getTransitionProgress() const {
    if (!outgoing_ || fadeDuration_ <= 0.0) return 0.0;
    return std::fmin(1.0, fadeElapsed_ / fadeDuration_);
}

void Director::startPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    if (next == running_) {
        logWarning("Director: the running scene was asked to replace itself; ignored");
        return;
    }
    if (outgoing_) finishTransition();  // a fade still running ends at once

    if (!pendingWithFade_ || !running_) {
        RefPtr<Scene> old = std::move(running_);
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
        running_ = next;
        sceneShownAt_ = totalTime_ + interval_;  // the end of this frame
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
        return;
    }

    outgoing_ = std::move(running_);
    running_ = next;
    fadeDuration_ = pendingFade_;
    fadeElapsed_ = 0.0;
    dispatcher_.setEnabled(false);
    outgoing_->onExitTransitionDidStart();
    running_->onEnter();
    if (fadeDuration_ <= 0.0) finishTransition();
}

void Director::advanceTransition(double dt) {
    if (!outgoing_) return;
    fadeElapsed_ += dt;
    // The margin absorbs rounding in the summed steps: a 0.5 s fade at 1/30 s per frame ends on
    // step 15 even if the sum falls a hair below 0.5.
    if (fadeElapsed_ + 1e-6 >= fadeDuration_) finishTransition();
}

void Director::finishTransition() {
    RefPtr<Scene> old = std::move(outgoing_);
    outgoing_.reset();
    fadeElapsed_ = 0.0;
    dispatcher_.setEnabled(true);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old.reset();  // the director's hold was the last one: the old scene dies here
    sceneShownAt_ = totalTime_ + interval_;  // the end of this frame
    if (running_) running_->onEnterTransitionDidFinish();
}

// --- Frame loop --------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0) || std::isinf(seconds)) {
        logError("Director: frame interval %g s refused", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::runHooks(FramePhase phase) {
    // Hooks may add or remove hooks while they run: the ones added wait for the next frame,
    // the ones removed are only marked until the walk is over.
    const std::size_t count = hooks_.size();
    ++runningHooks_;
    for (std::size_t i = 0; i < count; ++i) {
        Hook& h = hooks_[i];
        if (h.phase == phase && !h.removed) h.fn();
    }
    if (--runningHooks_ == 0) std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
}

void Director::mainLoop() {
    if (ended_) {
        if (!purged_) purge();
        return;
    }
    if (!animating_) return;
    double dt = interval_;
    runHooks(FramePhase::Start);
    actions_.update(dt);
    scheduler_.update(dt);
    advanceTransition(dt);
    startPendingScene();
    if (backend_) {
        // From the frame after the one that built the new scene (which has enough to do).
        const double progress = getTransitionProgress();
        if (outgoing_ && running_ && progress > 0.0 && progress < 0.5) uploadAhead(*backend_);
        drawScene(*backend_);
        runHooks(FramePhase::AfterDraw);
    }
    runHooks(FramePhase::End);
    AutoreleasePool::instance().drain();
    ++frames_;
    totalTime_ += dt;
    if (ended_ && !purged_) purge();
}

void Director::end() {
    ended_ = true;
}

void Director::purge() {
    purged_ = true;
    pending_.reset();
    // The scenes move to locals so that running_ and outgoing_ are already empty while their exit
    // code runs.
    RefPtr<Scene> out = std::move(outgoing_);
    RefPtr<Scene> run = std::move(running_);
    outgoing_.reset();
    running_.reset();
    for (Scene* s : {out.get(), run.get()}) {
        if (!s) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    out.reset();
    run.reset();
    dispatcher_.removeAllEventListeners();
    dispatcher_.forgetTouches();
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.setEnabled(true);
    AutoreleasePool::instance().drain();
}

// --- Drawing -----------------------------------------------------------------------------------

void Director::visitScene(RenderQueue& queue, bool withShellOverlay) {
    Size size = getVisibleSize();
    double progress = getTransitionProgress();
    // The fade: the old scene darkens over the first half, the new one brightens over the second.
    Scene* shown = running_.get();
    double black = 0.0;
    if (outgoing_) {
        if (progress < 0.5) {
            shown = outgoing_.get();
            black = progress * 2.0;
        } else {
            black = (1.0 - progress) * 2.0;
        }
    }
    if (shown) shown->visit(queue, AffineTransform::identity(), 255);
    if (black > 0.0) {
        queue.setCurrentGlobalZ(1e30f);
        queue.addColorRect(Rect(0, 0, size.width, size.height), AffineTransform::identity(),
                           {0, 0, 0, uint8_t(std::lround(std::fmin(1.0, black) * 255.0))});
    }
    if (overlay_ && withShellOverlay) {
        queue.setCurrentGlobalZ(2e30f);
        overlay_(queue);
    }
}

void Director::uploadAhead(RenderBackend& backend) {
    // What the new scene's first frame will draw, in draw order; the pictures whose decode
    // has finished go up now. Each frame of the fade's first half takes its share of the new
    // scene's pictures (the last one it starts may take it past its share) and never more
    // than kUploadAheadBytesPerFrame, so that no one of those frames takes them all.
    RenderQueue queue;
    running_->visit(queue, AffineTransform::identity(), 255);
    auto bytesOf = [](const Texture* t) {
        return std::size_t(t->width()) * std::size_t(t->height()) * 4;
    };
    std::size_t total = 0;
    std::unordered_set<const Texture*> seen;
    for (const DrawCommand& command : queue.commands()) {
        const Texture* texture = command.texture.get();
        if (texture && bytesOf(texture) <= kUploadAheadBytesPerFrame && seen.insert(texture).second)
            total += bytesOf(texture);
    }
    const double frames = std::max(1.0, std::floor(0.5 * fadeDuration_ / interval_));
    const std::size_t share = std::size_t(std::ceil(double(total) / frames));
    std::size_t sent = 0;
    for (const DrawCommand& command : queue.commands()) {
        Texture* texture = command.texture.get();
        if (!texture) continue;
        if (sent >= share || sent + bytesOf(texture) > kUploadAheadBytesPerFrame) break;
        if (backend.uploadAhead(texture)) sent += bytesOf(texture);
    }
}

void Director::drawScene(RenderBackend& backend, bool withShellOverlay) {
    RenderQueue queue;
    visitScene(queue, withShellOverlay);
    queue.flush(backend);
}

// --- Hooks -------------------------------------------------------------------------------------

int Director::addFrameHook(FramePhase phase, std::function<void()> fn) {
    if (!fn) {
        logError("Director::addFrameHook: null hook ignored");
        return 0;
    }
    int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, std::move(fn)});
    return id;
}

void Director::removeFrameHook(int id) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->id == id && !it->removed) {
            if (runningHooks_ > 0)
                it->removed = true;
            else
                hooks_.erase(it);
            return;
        }
    }
}

void Director::reset() {
    ended_ = false;
    purge();
    purged_ = false;
    if (runningHooks_ > 0)
        for (Hook& h : hooks_) h.removed = true;
    else
        hooks_.clear();
    backend_ = nullptr;
    overlay_ = nullptr;
    view_.reset();
    interval_ = double(1.0f / 30.0f);
    animating_ = true;
    displayStats_ = false;
    frames_ = 0;
    totalTime_ = 0.0;
    pendingWithFade_ = false;
}

}  // namespace engine
