#pragma once
// Activity 1, hair and make-up: a stylist (character 1) works on a girl (character 2) while the
// child drags the tools. The hair comes first, a fixed chain of stages (comb, shower, scissor,
// the colour book and its two pages, colour comb, colour brush; hair_stages.h), then the
// make-up: four category buttons, each with pictures to put on the girl's face (blush, eye
// shadow and lipstick rubbed in with their tools, lenses flown in; makeup_categories.h).
// Everything the four activities share (top row, hint hand, exit dialog, finger trail,
// interstitial) is the frame's. The activity never ends by itself: home or next leave it.

#include <array>
#include <memory>
#include <vector>

#include "activities/decoration/decoration_grid.h"
#include "activities/frame/activity_frame.h"
#include "activities/makeup/hair_stages.h"
#include "activities/makeup/makeup_categories.h"

namespace engine {
class ParticleSystem;
class Sprite;
class Timeline;
}  // namespace engine

namespace salon {

class GamePlaySceneMakeUp : public ActivityFrame {
  public:
    /// A plain scene holding one GamePlaySceneMakeUp.
    static engine::Scene* scene() { return plainScene<GamePlaySceneMakeUp>(); }
    /// The layer; autoreleased, null when the build fails.
    static GamePlaySceneMakeUp* create() {
        return engine::createAutoreleased<GamePlaySceneMakeUp>();
    }

    GamePlaySceneMakeUp() : ActivityFrame(Activity::MakeUp) {}
    ~GamePlaySceneMakeUp() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// The characters' idle loop, forever on the layer: the stylist waves while the girl
    /// breathes, then the other way round.
    void girlAni();

    /// The scene file's timeline (tests and tools look at what it plays).
    engine::Timeline* timeline() const { return sceneTimeline; }

    // The grid's hooks: a category button puts the tools away and arms its category; a pick
    // gets the category's tool ready and its face target transparent before the picture goes on.
    void putToolsAway(int category);
    void prepareTool(int category, int pickedIndex);
    /// The sprite on the girl's face that category `index` decorates.
    engine::Sprite* faceTarget(int index) const { return faceTargets_[index]; }
    /// The category buttons' picture grid (null only when the build failed early).
    DecorationGrid* grid() const { return grid_.get(); }
    /// True once every category has been put on the face (the blush, eye shadow and lipstick
    /// rubbed in, a lens picked) and the finish moment has begun.
    bool isLookFinished() const { return lookFinished_; }
    /// The sparkles of the finish moment, over the girl's face (made when it begins).
    static constexpr engine::Vec2 kFinishSparklesAt{470, 400};

  private:
    void buildCharacters();
    void buildHairTools();
    void buildMakeUp();

    std::vector<engine::Timeline*> cueTimelines(CueTarget on) override;
    /// Sets the flag of hair step `cue.on`.
    void armCue(const Cue& cue) override;
    void ownCue(const Cue& cue, engine::Node* runner) override;
    /// The reminder's hair step `arm.on`: its tool (the book's button, the open book) and
    /// whether it is armed with its tool not in the hand.
    engine::Node* stepTool(const Cue& arm) override;
    bool stepWaiting(const Cue& arm) override;
    engine::Node* sceneChild(const char* name) const;
    engine::Vec2 inSceneSpace(const engine::Vec2& layerPoint) const;

    // Hair stages: each row of hairStages() is a RubStage, with its tool and
    // particle at the same index.
    void cutHair();
    void tapBook();
    void choosePage(int page);

    // Make-up tools, by category index 0 to 2.
    void pickUpTool(int i);
    void dragTool(int i, const engine::Vec2& point);
    void releaseTool(int i);
    void pulse(int i);
    /// Category `i` has been put on; the last of the four starts the finish moment.
    void categoryDone(int i);

  public:
    // The steps' flags: a stage may start (armed), its tool is being dragged (held).
    bool combArmed = false, showerArmed = false, scissorArmed = false, bookArmed = false,
         pageArmed = false, colourCombArmed = false, brushArmed = false;
    bool combHeld = false, showerHeld = false, scissorHeld = false, colourCombHeld = false,
         brushHeld = false;
    bool blushArmed = false, eyeArmed = false, lipArmed = false;
    bool blushHeld = false, eyeHeld = false, lipHeld = false;

  private:
    engine::Timeline* stylistTimeline_ = nullptr;
    engine::Timeline* girlTimeline_ = nullptr;
    engine::Node* stylistTool1_ = nullptr;
    engine::Node* stylistTool2_ = nullptr;
    std::array<engine::Node*, kHairLayerCount> hairLayers_{};
    std::vector<engine::Node*> stageTools_;                // by hairStages() row
    std::vector<engine::ParticleSystem*> stageParticles_;  // by hairStages() row
    std::vector<RubStage> hairRubs_;                       // by hairStages() row
    engine::Node* dummyHead_ = nullptr;
    engine::Node* book_ = nullptr;
    engine::Node* bookBtn_ = nullptr;
    std::array<engine::Node*, 2> pages_{};
    std::array<engine::Node*, 2> ticks_{};

    std::array<engine::Sprite*, 4> faceTargets_{};
    std::array<engine::Node*, 3> makeUpTools_{};
    std::array<engine::Node*, 4> faceAreas_{};  // "rect" to "rect4"
    std::array<engine::Node*, 4> pointingHands_{};
    std::unique_ptr<DecorationGrid> grid_;
    std::array<bool, 4> categoriesDone_{};
    bool lookFinished_ = false;
};

}  // namespace salon
