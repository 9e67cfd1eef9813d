#pragma once
// What the four activity scenes share, and what the frame still does itself:
// - the build: the factories, the scene file and its timeline, the finger trail and the
//   completion burst, the progress bar found in the scene file, the hint hand, the physics
//   world's edge frame, the listeners;
// - the entry: the interstitial asked for by the popup, the exit dialog;
// - the touch head that serves the top row (more games, home, sound, camera, next) before the
//   activity's own tools, the screenshot, the more-apps poll;
// - the cues: it performs every cue of the activity's scripts (activity_script.h), asking the
//   activity only which timeline a cue plays on, what arming a step means and what its own cues
//   do, and tells the step reminder (step_reminder.h) what was said and armed;
// - the level-complete step.
// The rubs are RubStage's (rub_stage.h): an activity keeps its stages and plays them on the
// frame. Each activity is a subclass that names its row of the activity table; the frame does
// everything the same way from the row's values.
//
//   class GamePlaySceneCake : public ActivityFrame {
//   public:
//       static engine::Scene* scene() { return physicsScene<GamePlaySceneCake>(); }
//       static GamePlaySceneCake* create(engine::PhysicsWorld* world) {
//           return engine::createAutoreleased<GamePlaySceneCake>(world);
//       }
//       GamePlaySceneCake() : ActivityFrame(Activity::Cake) {}
//   };
//
// An activity's own touch handler starts with the frame's head:
//
//   bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
//       engine::Vec2 point;
//       if (!touchHead(touch, point)) return false;
//       ... the activity's tools ...
//   }

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "activities/frame/activity_script.h"
#include "activities/frame/activity_table.h"
#include "activities/frame/rub_stage.h"
#include "activities/frame/step_reminder.h"
#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "promotion/load_ad.h"

namespace engine {
class ParticleSystem;
class PhysicsContact;
class PhysicsWorld;
class Sprite;
class Timeline;
class Touch;
}  // namespace engine

namespace salon {

class exitMenu;

class ActivityFrame : public engine::Layer, public loadAd {
  public:
    /// Tools dragged to this height or above have entered the top row's band.
    static constexpr float kTopBandY = 544.f;
    /// True when `point` lies in the top band (y of 544 or more).
    static bool isInTopBand(const engine::Vec2& point) { return point.y >= kTopBandY; }
    /// `point` held just at the band's edge when it lies above it.
    static engine::Vec2 heldBelowTopBand(engine::Vec2 point);

    /// The activity's row of the table.
    const ActivityTable& table() const { return table_; }

    /// From where the hint hand stands to its fingertip (the picture points down).
    static constexpr engine::Vec2 kHintFingertip{0, -44};

    /// Builds the activity without a physics world (the make-up scene).
    bool init() override;
    /// Builds the activity in a scene with `world` (cleaning, activity 3, kitchen).
    bool init(engine::PhysicsWorld* world);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Handled as a touch end.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// Readings of the accelerometer; the activities do nothing with them.
    virtual void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);

    /// Keeps `world` and puts a static edge frame the size of the screen on the layer.
    void setPhyWorld(engine::PhysicsWorld* world);
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact);
    void onContactPostSolve(engine::PhysicsContact& contact);

    /// Polls "MoreAppClick" every 2 s until the more-apps screen has been closed, then lets
    /// touches through again.
    void moreappCheck();
    /// End of a screen capture (whatever its result): buttons and the touch gate come back.
    void onScreenShot(bool succeeded, const std::string& path);
    /// The level-complete step: the popup of the table's level over the activity, the top
    /// row taken away. The activity calls it at the end of its last sequence. Nothing happens
    /// for an activity without a popup.
    void levelComplete();
    /// The completion burst: "sounds/completion.mp3" and a restart of the burst particle.
    void completionBurst();
    /// Stops the finger trail's emission (while a tool or an item is being dragged).
    void stopFingerTrail();
    /// One of the nine happy exclamations, "sounds/expressions/0.mp3" to "8.mp3", at random.
    void playHappyVoice();

    /// Does what `cue` says (activity_script.h); the activity's hooks below answer the rest.
    void perform(const Cue& cue, engine::Node* runner);
    /// `cues` as one sequence run by `runner`. A null runner (its node is missing from the
    /// scene file, logged where it was looked up) leaves the layer to run the cues with every
    /// move turned into a wait, so the chain goes on. An empty list runs nothing.
    void playCues(const Cues& cues, engine::Node* runner);
    /// Every cue of `cues` at once, in order (waits and moves change nothing).
    void performCues(const Cues& cues, engine::Node* runner);
    /// `cues` from now: the instant cues before the first wait or move happen at once (a
    /// sequence begins in the next frame), the rest is played by `runner` (playCues).
    void startCues(const Cues& cues, engine::Node* runner);
    /// `cues` played by the layer over and over, for as long as it runs (an idle loop).
    void loopCues(const Cues& cues);

  protected:
    explicit ActivityFrame(Activity activity);

    /// The timelines that an animation cue with target `on` plays on; the frame knows none, the
    /// scene file's own.
    virtual std::vector<engine::Timeline*> cueTimelines(CueTarget on);
    /// Arms step `cue.on` (or step `cue.value` of group `cue.on`); the frame has no steps and
    /// logs the cue.
    virtual void armCue(const Cue& cue);
    /// The activity's own cue `cue.on`; the frame has none and logs it.
    virtual void ownCue(const Cue& cue, engine::Node* runner);
    /// The reminder's questions about the step that `arm` (an arm cue) armed: the node the
    /// child is to take or tap, and whether the step still waits for her (armed, its tool not
    /// held). The frame has no steps: null and false.
    virtual engine::Node* stepTool(const Cue& arm);
    virtual bool stepWaiting(const Cue& arm);

    /// The node at `path` below the scene root, or null (logged once a path).
    engine::Node* nodeAt(const std::string& path);

    /// Loads `file`'s timeline and runs it on `node`, where the file is nested in the scene
    /// file; null when there is no node.
    static engine::Timeline* runNestedTimeline(engine::Node* node, const std::string& file);

    /// Puts the hint hand at `spot` (layer space), bobbing there. Its bob moves by an offset
    /// from where the hand stood when the bob began, so the bob starts again at the spot.
    void placeHintHand(const engine::Vec2& spot);

    /// The head of every touch-began handler: false when the touch is to be ignored (gate
    /// closed, more-apps screen open). Otherwise moves the trail to `point` (layer space)
    /// and serves the top buttons; the activity's own tests follow.
    bool touchHead(engine::Touch* touch, engine::Vec2& point);

    /// Scene factories of the activities: a plain scene, or one with a physics world whose
    /// layer is built with that world.
    template <class T>
    static engine::Scene* plainScene() {
        engine::Scene* scene = engine::Scene::create();
        if (T* layer = T::create()) scene->addChild(layer);
        return scene;
    }
    template <class T>
    static engine::Scene* physicsScene() {
        engine::Scene* scene = engine::Scene::createWithPhysics();
        if (T* layer = T::create(scene->getPhysicsWorld())) scene->addChild(layer);
        return scene;
    }

    engine::Node* sceneRoot = nullptr;          // child of the layer
    engine::Timeline* sceneTimeline = nullptr;  // runs on sceneRoot
    engine::Sprite* moreGamesButton = nullptr;  // children of the layer
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* cameraButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* hintHand = nullptr;  // child of the layer once set up
    exitMenu* exitDialog = nullptr;      // child of the layer, made on entry
    engine::ParticleSystem* trailParticle = nullptr;
    engine::ParticleSystem* burstParticle = nullptr;
    RubProgress progress;  // the bar the rubs fill, when the table names one
    engine::PhysicsWorld* physicsWorld = nullptr;  // not owned: the scene's
    bool moreGamesPending = false;

  private:
    friend class RubStage;
    friend class StepReminder;

    /// Performs the frame's cues for the action sequences it builds.
    struct Performer : CuePerformer {
        explicit Performer(ActivityFrame& frame) : frame(frame) {}
        void perform(const Cue& cue, engine::Node* runner) override { frame.perform(cue, runner); }
        ActivityFrame& frame;
    };

    bool build(engine::PhysicsWorld* world);
    void buildSceneContent();
    void buildTopRow();
    void setUpHintHand();
    void addContent();
    void pressHome();
    void pressNext();
    void pressMoreGames();
    void pressCamera();

    const ActivityTable& table_;
    std::unordered_map<std::string, engine::Node*> nodesByPath_;
    std::set<std::string> missingPaths_;
    std::vector<engine::RefPtr<engine::Node>> heldUntilEntry_;  // made at build, added on entry
    bool trailStartedByTouch_ = false;  // the touch being begun has started the finger trail

    Performer performer_{*this};
    StepReminder reminder_{*this};
};

}  // namespace salon
