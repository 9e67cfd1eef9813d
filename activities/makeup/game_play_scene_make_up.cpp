/*
 * Runs the make-up activity: hair stages worked with tools, a book of hair colours between them,
 * and make-up rubbed onto the girl's face with tools chosen through a grid. Cue scripts open the
 * hair steps by setting armed flags, while pressing a grid category arms its make-up tool. Touches
 * act on what is armed, and held flags tell which tool follows the finger. Both halves are driven
 * by tables whose row index also selects the nodes in the member arrays, so tables and arrays must
 * stay in the same order. Once each make-up category is done, the closing script plays.
 */
#include "activities/makeup/game_play_scene_make_up.h"

#include <algorithm>
#include <string>

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "shared/settings_keys.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
// A prefix ending in a slash, to which buildCharacters adds "tool1" or "tool2"; the face path
// below is complete and has no slash.
constexpr const char* kStylistHand = "centreBone/rightArmBone/rightArmBone1/rightHandBone/";
constexpr const char* kGirlFace = "centreBone/bodyBone/neckBone/faceBone";
constexpr double kToolBack = 0.25;  // a make-up tool's way back

// Bounding boxes are in the parent's coordinates, so the answer means something only for nodes
// with the same parent, as the make-up tools and face areas are under sceneRoot. A missing node
// counts as no overlap.
bool overlaps(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
}  // namespace

// --- Build ----------------------------------------------------------------------------------

GamePlaySceneMakeUp::~GamePlaySceneMakeUp() = default;

bool GamePlaySceneMakeUp::init() {
    settings::write(keys::handOnScene, 2);
    if (!ActivityFrame::init()) return false;

    // The scene file's own particles wait for their stages.
    for (const char* name : {"hairFall", "starParticle"})
        if (auto* p = dynamic_cast<ParticleSystem*>(sceneChild(name))) p->stopSystem();

    // buildCharacters has to come before buildMakeUp: it fills faceTargets_, which buildMakeUp
    // copies into the grid. In the other order the grid would get the pointers from before the
    // lookup.
    buildCharacters();
    buildHairTools();
    buildMakeUp();
    return true;
}

// Looks among the direct children of sceneRoot only, and uses sceneRoot unchecked, so the frame's
// init must have succeeded first. A missing child is logged and returned as null, which callers
// have to handle.
Node* GamePlaySceneMakeUp::sceneChild(const char* name) const {
    Node* n = sceneRoot->getChildByName(name);
    if (!n) logWarning("GamePlaySceneMakeUp: makeUp.csb has no \"%s\"", name);
    return n;
}

// Goes from the layer to world space and from there into sceneRoot's space, where the tools have
// their positions; dragTool can then give the result to setPosition as it is.
Vec2 GamePlaySceneMakeUp::inSceneSpace(const Vec2& layerPoint) const {
    return sceneRoot->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void GamePlaySceneMakeUp::buildCharacters() {
    // Pointers to the two members let one loop fill both: n = 1 loads "level1_Char1.csb" on
    // "char1" and stores its timeline in stylistTimeline_, n = 2 does the same for the girl. A
    // missing character leaves its member untouched.
    Timeline** timelines[] = {&stylistTimeline_, &girlTimeline_};
    for (int n = 1; n <= 2; ++n) {
        std::string child = "char" + std::to_string(n);
        Node* character = sceneChild(child.c_str());
        if (character)
            *timelines[n - 1] =
                runNestedTimeline(character, "level1_Char" + std::to_string(n) + ".csb");
    }
    if (Node* stylist = sceneRoot->getChildByName("char1")) {
        stylistTool1_ = stylist->findByPath(std::string(kStylistHand) + "tool1");
        stylistTool2_ = stylist->findByPath(std::string(kStylistHand) + "tool2");
        // The stylist starts with the first tool in hand; the SwapStylistTool cue later exchanges
        // the two.
        if (stylistTool1_) stylistTool1_->setVisible(true);
        if (stylistTool2_) stylistTool2_->setVisible(false);
    }
    Node* girl = sceneRoot->getChildByName("char2");
    Node* face = girl ? girl->findByPath(kGirlFace) : nullptr;
    // Without the face neither hair layers nor face targets can be looked up, so both arrays keep
    // their earlier contents and the build goes on.
    if (!face) {
        logWarning("GamePlaySceneMakeUp: the girl has no %s", kGirlFace);
        return;
    }
    for (int i = 0; i < kHairLayerCount; ++i) {
        Node* layer = face->findByPath(hairLayerPath(HairLayer(i)));
        hairLayers_[i] = layer;
        if (!layer) {
            logWarning("GamePlaySceneMakeUp: the girl has no %s", hairLayerPath(HairLayer(i)));
            continue;
        }
        // Relies on the order of HairLayer: Color1 and what follows are colour layers, those
        // before it are not. Colour layers start both transparent and hidden; choosePage later
        // shows the two of the chosen page.
        bool colour = i >= int(HairLayer::Color1);
        layer->setOpacity(colour ? 0 : 255);
        if (colour) layer->setVisible(false);
    }
    const auto& categories = makeUpCategories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // A node that exists but is not a Sprite also ends up null here and gets the same warning,
        // since the make-up is put on by changing the sprite's texture.
        faceTargets_[i] = dynamic_cast<Sprite*>(face->findByPath(categories[i].faceTarget));
        if (!faceTargets_[i])
            logWarning("GamePlaySceneMakeUp: the girl has no %s", categories[i].faceTarget);
    }
}

void GamePlaySceneMakeUp::buildHairTools() {
    for (const HairStage& stage : hairStages()) {
        // Pushed even when null, so that stageTools_ keeps one entry per stage and its indices
        // still match hairStages().
        stageTools_.push_back(sceneChild(stage.tool));
        // The shower's water is a child of the shower; the other particles are the scene's.
        ParticleSystem* particle = nullptr;
        if (Node* tool = stageTools_.back())
            particle = dynamic_cast<ParticleSystem*>(tool->getChildByName(stage.particle));
        if (!particle)
            particle = dynamic_cast<ParticleSystem*>(sceneRoot->findDescendant(stage.particle));
        if (particle) particle->stopSystem();
        // Null is pushed here too, for the same reason: the loop below reads tool and particle by
        // the stage's index.
        stageParticles_.push_back(particle);
    }
    dummyHead_ = sceneChild("dummyHead");
    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Each rub stage gets references to this scene's own armed and held flags through the
        // table's member pointers, so the stage and the touch handlers work on the same state.
        RubStage& stage = hairRubs_.emplace_back(*this, &stages[i].rub, this->*stages[i].armed,
                                                 this->*stages[i].held);
        stage.tool = stageTools_[i];
        stage.target = dummyHead_;
        stage.particle = stageParticles_[i];
        stage.stoppedParticle = stageParticles_[i];
        // A stage marked this way reports contact to cutHair, which closes the stage and starts
        // the cutting script.
        if (stages[i].finishesOnContact) stage.onContact = [this] { cutHair(); };
    }
    bookBtn_ = sceneChild("bookBtn");
    book_ = sceneChild("book");
    if (book_) {
        pages_ = {book_->getChildByName("page1"), book_->getChildByName("page2")};
        ticks_ = {book_->getChildByName("tick1"), book_->getChildByName("tick2")};
    }
    // The bar is scaled to zero width, so it starts empty.
    if (progress.fill) progress.fill->setScaleX(0);
}

void GamePlaySceneMakeUp::buildMakeUp() {
    static const char* const kAreas[] = {"rect", "rect2", "rect3", "rect4"};
    for (int i = 0; i < 4; ++i) {
        faceAreas_[i] = sceneChild(kAreas[i]);
        // Hiding an area does not disable it: dragTool compares bounding boxes, and these do not
        // depend on visibility.
        if (faceAreas_[i]) faceAreas_[i]->setVisible(false);
        pointingHands_[i] = sceneChild(("handP" + std::to_string(i)).c_str());
        if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    }
    const auto& categories = makeUpCategories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // The lenses have no tool, so nothing is looked up for them and prepareTool takes its
        // short way.
        if (!categories[i].tool) continue;
        makeUpTools_[i] = sceneChild(categories[i].tool);
        if (makeUpTools_[i]) makeUpTools_[i]->setVisible(false);
    }
    // The grid opens on a category button; its picks go on the girl's face.
    grid_ =
        std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::MakeUp));
    grid_->applyTargets.assign(faceTargets_.begin(), faceTargets_.end());
    // A category press hides the old tools and arms the new one; a pick then brings that tool out
    // with the chosen picture. The arming happens in the first hook only.
    grid_->hooks.categoryPressed = [this](int folder) { putToolsAway(folder); };
    grid_->hooks.beforePick = [this](int folder, int picked) { prepareTool(folder, picked); };
    // The first three targets start transparent because rubbing raises their opacity step by step.
    // The fourth, for the lenses, is put on without rubbing and only needs to be visible.
    for (int i = 0; i < 3; ++i)
        if (faceTargets_[i]) faceTargets_[i]->setOpacity(0);
    if (faceTargets_[3]) faceTargets_[3]->setVisible(true);
}

// --- Intro and idle loop ---------------------------------------------------------------------

void GamePlaySceneMakeUp::onEnterTransitionDidFinish() {
    ActivityFrame::onEnterTransitionDidFinish();
    for (Node* hand : pointingHands_) shakeNode(hand, 7, 0, 0.25);
    girlAni();
    playCues(introCues(), this);
}

void GamePlaySceneMakeUp::girlAni() {
    using namespace cue;
    // One round lasts 1.0 + 3.333 + 2.333 = 6.666 seconds. The characters take turns: while one
    // plays "ani1" the other breathes, and the waits keep the next pair from starting too early.
    const Cues round = {wait(1.0),
                        play("ani1", MakeUpTimeline::Stylist),
                        play("breathing", MakeUpTimeline::Girl),
                        wait(3.333),
                        play("ani1", MakeUpTimeline::Girl),
                        play("breathing", MakeUpTimeline::Stylist),
                        wait(2.333)};
    loopCues(round);
}

std::vector<Timeline*> GamePlaySceneMakeUp::cueTimelines(CueTarget on) {
    switch (on.as<MakeUpTimeline>()) {
        case MakeUpTimeline::Stylist:
            return {stylistTimeline_};
        case MakeUpTimeline::Girl:
            return {girlTimeline_};
        case MakeUpTimeline::Scene:
            break;
    }
    return {sceneTimeline};
}

void GamePlaySceneMakeUp::armCue(const Cue& cue) {
    // hairStepFlag turns the step into a pointer to one of this class's bool members; setting it
    // is what lets onTouchBegan react to the step.
    this->*hairStepFlag(cue.on.as<HairStep>()) = true;
}

Node* GamePlaySceneMakeUp::stepTool(const Cue& arm) {
    const HairStep step = arm.on.as<HairStep>();
    // The book and its pages are not rub stages and have no row in hairStages(), so they are
    // answered here. Other steps are matched by comparing armed-flag pointers, and a step without
    // a row gives null.
    if (step == HairStep::Book) return bookBtn_;
    if (step == HairStep::Page) return book_;
    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].armed == hairStepFlag(step)) return stageTools_[i];
    return nullptr;
}

// A rub stage waits while it is armed and its tool is not in the hand. The book and page steps
// have no held flag, so being armed is enough for them.
bool GamePlaySceneMakeUp::stepWaiting(const Cue& arm) {
    const StageFlag armed = hairStepFlag(arm.on.as<HairStep>());
    if (!(this->*armed)) return false;
    for (const HairStage& stage : hairStages())
        if (stage.armed == armed) return !(this->*stage.held);
    return true;
}

void GamePlaySceneMakeUp::ownCue(const Cue& cue, Node*) {
    switch (cue.on.as<MakeUpCue>()) {
        case MakeUpCue::SwapStylistTool:
            if (stylistTool2_) stylistTool2_->setVisible(true);
            if (stylistTool1_) stylistTool1_->setVisible(false);
            break;
        case MakeUpCue::PulseTool:
            // The cue's value is the category index that releaseTool put into it.
            pulse(cue.value);
            break;
        case MakeUpCue::FinishSparkles: {
            auto* sparkles = ParticleSystem::create("particles/DressUpEnd.plist");
            sparkles->setName("finishSparkles");
            sparkles->setPosition(kFinishSparklesAt);
            addChild(sparkles, 5);
            sparkles->resetSystem();
            if (burstParticle) {
                burstParticle->setVisible(true);
                burstParticle->resetSystem();
            }
            break;
        }
        case MakeUpCue::PointAtNext:
            // The fingertip on the arrow's upper edge.
            placeHintHand(nextButton->getPosition() + Vec2(0, 30) - kHintFingertip);
            hintHand->setVisible(true);
            break;
    }
}

// --- Touches ---------------------------------------------------------------------------------

bool GamePlaySceneMakeUp::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;

    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const HairStage& stage = stages[i];
        // The comb is the tool of two stages; the first one still armed takes the touch.
        if (this->*stage.armed && touches(stageTools_[i], point)) hairRubs_[i].pickUp();
        if (i == 2) {  // the book and its pages come between the scissor and the colour comb
            if (bookArmed && touches(bookBtn_, point)) tapBook();
            // choosePage clears pageArmed, so one touch can choose only one page even if both
            // boxes contain the point.
            for (int page = 0; page < 2; ++page)
                if (book_ && pageArmed && touches(pages_[page], point)) choosePage(page);
        }
    }

    // Category buttons and paging end the handler unclaimed; a pick goes on to the tools.
    DecorationGrid::Began served = grid_->touchBegan(point);
    if (served.handled && !served.claimed) return false;
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].armed && touches(makeUpTools_[i], point)) pickUpTool(i);
    return true;
}

void GamePlaySceneMakeUp::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);
    Vec2 p = inSceneSpace(convertToNodeSpace(touch->getLocation()));
    const auto& stages = hairStages();
    // Dragging needs both flags, while onTouchEnded asks for held alone: a tool whose stage was
    // disarmed in mid-drag stops following the finger but is still given up on release.
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (this->*stages[i].held && this->*stages[i].armed) hairRubs_[i].drag(p);
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].held) dragTool(i, p);
}

void GamePlaySceneMakeUp::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);
    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (this->*stages[i].held) hairRubs_[i].giveUp();
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].held) releaseTool(i);
}

// --- Hair stages -----------------------------------------------------------------------------

void GamePlaySceneMakeUp::cutHair() {
    hintHand->setVisible(false);
    // Both flags are cleared before the script starts, because the move and end handlers test a
    // stage's flags before they pass the touch on to its rub stage.
    scissorHeld = false;
    scissorArmed = false;
    playCues(cuttingCues(), this);
}

void GamePlaySceneMakeUp::tapBook() {
    playEffect(kSelectionSound, false);
    // Disarmed at once, so a second tap does nothing unless a cue arms the book again.
    bookArmed = false;
    playCues(bookTappedCues(), this);
}

void GamePlaySceneMakeUp::choosePage(int page) {
    playEffect(kSelectionSound, false);
    pageArmed = false;
    if (ticks_[page]) ticks_[page]->setVisible(true);
    hintHand->setVisible(false);
    // The page number, 0 or 1, picks the row: page 0 shows Color1 and Color2, page 1 shows Color3
    // and Color4.
    HairLayer colours[2][2] = {{HairLayer::Color1, HairLayer::Color2},
                               {HairLayer::Color3, HairLayer::Color4}};
    for (HairLayer layer : colours[page])
        if (Node* n = hairLayers_[int(layer)]) n->setVisible(true);  // still transparent
    playCues(pageChosenCues(page), this);
}

// --- Make-up categories ----------------------------------------------------------------------

void GamePlaySceneMakeUp::putToolsAway(int category) {
    // The grid has played the button's sound.
    for (Node* tool : makeUpTools_) {
        if (!tool) continue;
        // The tool disappears at once and its half-second move to the rest place runs unseen.
        tool->runAction(MoveTo::create(0.5, kMakeUpToolRest));
        tool->setVisible(false);
    }
    for (Node* hand : pointingHands_)
        if (hand) hand->setVisible(false);
    const auto& categories = makeUpCategories();
    if (!categories[category].armed) return;  // the lenses leave the others as they are
    // Leaves exactly one tool armed: for category 1 the three flags become false, true, false.
    for (int i = 0; i < 3; ++i) this->*categories[i].armed = i == category;
}

void GamePlaySceneMakeUp::prepareTool(int category, int pickedIndex) {
    const MakeUpCategory& c = makeUpCategories()[category];
    if (!c.tool) {  // a lens needs no rubbing: picked is put on
        categoryDone(category);
        return;
    }
    Node* tool = makeUpTools_[category];
    Sprite* target = faceTargets_[category];
    if (!tool) return;
    tool->setVisible(true);
    if (c.toolShowsPick)
        if (auto* sprite = dynamic_cast<Sprite*>(tool))
            sprite->setTexture(lipstickPicture(pickedIndex));
    if (target) {
        // The new picture starts at opacity 0, so picking another one makes the child rub again
        // from the beginning.
        target->setTexture(makeUpPicture(category, pickedIndex));
        target->setOpacity(0);
    }
    tool->runAction(MoveTo::create(0.5, kMakeUpToolRest));
    pulse(category);
}

void GamePlaySceneMakeUp::pulse(int i) {
    const ToolPulse& p = makeUpCategories()[i].pulse;
    scaleUpDown(makeUpTools_[i], p.time, p.scaleA, p.scaleB);
}

void GamePlaySceneMakeUp::pickUpTool(int i) {
    const MakeUpCategory& c = makeUpCategories()[i];
    playEffect(kSelectionSound, false);
    // Ends the pulse and any move to the rest place, which would otherwise pull the tool away from
    // the finger.
    makeUpTools_[i]->stopAllActions();
    this->*c.held = true;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(true);
}

void GamePlaySceneMakeUp::dragTool(int i, const Vec2& point) {
    const MakeUpCategory& c = makeUpCategories()[i];
    Node* tool = makeUpTools_[i];
    // Tests the position from the previous move, before the new point is applied. A drag into the
    // top band is therefore still shown, and the next move sends the tool back.
    if (isInTopBand(tool->getPosition())) {
        releaseTool(i);
        return;
    }
    tool->setPosition(point);
    if (!overlaps(tool, faceAreas_[i])) return;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    // The flag makes the looping sound start once rather than on each move; finishing and
    // releasing both clear it.
    if (!progress.loopSoundOn) {
        progress.loopSoundOn = true;
        playEffect("sounds/makeUp/rubbing-sound.mp3", true);
    }
    Sprite* target = faceTargets_[i];
    if (!target) return;
    // Progress counts move events over the area, not time or distance: from 0, each adds 1 until
    // kRubbedInOpacity is reached, and the next one finishes the category by jumping to 255. The
    // test before the addition also keeps the 8-bit value from wrapping round.
    if (target->getOpacity() < kRubbedInOpacity) {
        target->setOpacity(uint8_t(target->getOpacity() + 1));
        return;
    }
    stopAllEffect();
    progress.loopSoundOn = false;
    playHappyVoice();
    if (burstParticle) {
        burstParticle->setVisible(true);
        burstParticle->resetSystem();
    }
    // With both flags down, later moves of the same touch no longer reach this method, and lifting
    // the finger does not call releaseTool.
    this->*c.armed = false;
    this->*c.held = false;
    target->setOpacity(255);
    playCues({cue::moveTo(kMakeUpToolRest, kToolBack), cue::hide(c.tool)}, tool);
    categoryDone(i);
}

void GamePlaySceneMakeUp::categoryDone(int i) {
    categoriesDone_[std::size_t(i)] = true;
    // Categories may be repeated after the look is finished, so this latch keeps the closing
    // script from playing twice.
    if (lookFinished_) return;
    for (bool done : categoriesDone_)
        if (!done) return;
    lookFinished_ = true;
    playCues(lookFinishedCues(), this);
}

// Sends an unfinished tool back. The armed flag and the target's opacity are left alone, so the
// child can pick the tool up again and go on: make-up released at opacity 40 continues with 41.
void GamePlaySceneMakeUp::releaseTool(int i) {
    const MakeUpCategory& c = makeUpCategories()[i];
    disableSceneTouch();
    progress.loopSoundOn = false;
    stopAllEffect();
    this->*c.held = false;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    makeUpTools_[i]->runAction(MoveTo::create(kToolBack, kMakeUpToolRest));
    enableSceneTouch();
    // The wait equals the tool's way back, 0.25 seconds, so the pulse that invites another try
    // starts when the tool has arrived.
    playCues({cue::wait(kToolBack), cue::openGate(), cue::own(MakeUpCue::PulseTool, i)}, this);
}

}  // namespace salon
