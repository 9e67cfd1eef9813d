#pragma once
// The director runs the frame loop: one running scene, scene changes through a fade, the
// frame interval, and the engine's action manager, scheduler and event dispatcher.
//
// One frame (mainLoop), in this order:
//   1. frame-start hooks (the network delivers its results here; input arrives before)
//   2. actions and timelines advance by the frame interval
//   3. timers and per-frame updates
//   4. a running fade advances (and, at its end, the old scene goes); then the scene change
//      asked for during the frame starts
//   5. drawing, when a render backend is set; then after-draw hooks (screen capture)
//   6. frame-end hooks (the settings store writes here), then the autorelease pool drains

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace engine {

class RenderBackend;
class RenderQueue;
class Scene;
class View;

enum class FramePhase { Start, AfterDraw, End };

class Director {
  public:
    static Director& instance();

    // --- View ------------------------------------------------------------------------------
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);
    /// The design area (960 by 640 until a view says otherwise).
    Size getVisibleSize() const;
    Size getWinSize() const { return getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    // --- Scenes ----------------------------------------------------------------------------
    /// Shows the first scene, without a transition (at the end of the current frame).
    void runWithScene(Scene* scene);
    /// Replaces the running scene through a fade via black of `duration` seconds: at its
    /// start the new scene is entered and input is off; at its end the old scene exits and is
    /// destroyed and the new one hears that its entry transition finished.
    void replaceScene(Scene* scene, double fadeSeconds = 0.5);
    /// The scene being shown (during a fade: the incoming one).
    Scene* getRunningScene() const { return running_.get(); }
    /// The scene fading out, or null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    /// The game time at which the running scene was wholly shown: the end of the frame in
    /// which its fade finished, or in which it was shown without one. Infinity while it is
    /// still fading in or when no scene runs.
    double getSceneShownTime() const;
    /// Progress of the running fade, 0..1 (0 when none).
    double getTransitionProgress() const;

    // --- Frame loop ------------------------------------------------------------------------
    /// Length of one frame in seconds (default 1/30).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    /// Stops the frame loop: frames do nothing until it restarts.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Runs one frame (see the order above). Does nothing while stopped or after end().
    void mainLoop();
    /// Ends the app: the scenes are torn down at the next frame and the loop stops for good.
    void end();
    bool hasEnded() const { return ended_; }
    /// Tears down every scene, listener, action and timer now.
    void purge();
    /// Frames run so far and the game time they covered.
    uint64_t getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    // --- Drawing ---------------------------------------------------------------------------
    /// The backend that draws each frame (not owned), or null to draw nothing.
    void setRenderBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* getRenderBackend() const { return backend_; }
    /// Queues the current frame: running scene(s), the fade, and unless `withShellOverlay` is
    /// false what the platform shell draws over it.
    void visitScene(RenderQueue& queue, bool withShellOverlay = true);
    /// Draws the current frame with `backend` (used for offscreen pictures); the game's own
    /// screen captures leave the shell's overlay out (`withShellOverlay` false), as a phone's
    /// capture of the game's surface never holds the native ad views above it.
    void drawScene(RenderBackend& backend, bool withShellOverlay = true);
    /// Something the platform shell draws over every frame, above the scene and the fade
    /// (the desktop host's ad placeholders). Empty: nothing.
    void setOverlayDrawer(std::function<void(RenderQueue&)> drawer) {
        overlay_ = std::move(drawer);
    }

    /// Most bytes of pictures the backend may upload ahead in one frame of a fade's first half,
    /// while the old scene is still shown: the new scene's pictures are then mostly ready when
    /// it is first drawn. They are spread evenly over those frames, the frame that built the
    /// new scene left out, so no one frame pays for all of them.
    static constexpr std::size_t kUploadAheadBytesPerFrame = 6u << 20;

    // --- Hooks -----------------------------------------------------------------------------
    /// Calls `fn` in every frame at `phase`. Returns an id for removeFrameHook.
    int addFrameHook(FramePhase phase, std::function<void()> fn);
    void removeFrameHook(int id);

    ActionManager& actionManager() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return dispatcher_; }

    /// Back to a fresh state for the next test: purge, default interval, loop on, no view,
    /// no backend, no hooks.
    void reset();

  private:
    Director() = default;
    void startPendingScene();
    void advanceTransition(double dt);
    void finishTransition();
    void runHooks(FramePhase phase);
    void uploadAhead(RenderBackend& backend);

    RefPtr<View> view_;
    RefPtr<Scene> running_, outgoing_, pending_;
    bool pendingWithFade_ = false;
    double pendingFade_ = 0.5;
    double fadeDuration_ = 0.5, fadeElapsed_ = 0.0;
    double sceneShownAt_ = 0.0;

    double interval_ = double(1.0f / 30.0f);
    bool animating_ = true;
    bool ended_ = false;
    bool purged_ = false;
    bool displayStats_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;

    RenderBackend* backend_ = nullptr;
    std::function<void(RenderQueue&)> overlay_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // A deque: a hook that adds hooks while it runs never moves the one running.
    std::deque<Hook> hooks_;
    int nextHookId_ = 1;
    int runningHooks_ = 0;  // nesting depth of runHooks; removals wait until it is 0

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
};

}  // namespace engine
