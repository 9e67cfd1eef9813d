/*
 * Runs the activity by looking up the scene's nodes once at build time and then routing touches
 * through two tables. The build steps fill arrays indexed like hairStages() and
 * makeUpCategories(), so one index finds a row together with its tool and its particle or face
 * target. An armed flag lets a touch pick a tool up, a held flag lets moves drag it, and finishing
 * or releasing clears held. Hair steps open one another through arm() at the end of delayed action
 * sequences, while the grid's category hook arms the make-up tools. rubbingSoundOn is shared by
 * both kinds of tool, so finish and release clear it for the next drag.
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
#include "engine/services/services.h"

using namespace engine;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
constexpr const char* kStylistHand = "centreBone/rightArmBone/rightArmBone1/rightHandBone/";
constexpr const char* kGirlFace = "centreBone/bodyBone/neckBone/faceBone";
constexpr double kBackToRest = 0.2;  // a hair tool's way back, and the wait after it
constexpr double kToolBack = 0.25;   // a make-up tool's way back

// The box is compared with the point as given, so the point must be in the space of the node's
// parent. A null node is never hit, which lets callers pass lookups that failed.
bool inBox(const Node* node, const Vec2& point) { return node && node->getBoundingBox().containsPoint(point); }
// Compares the two boxes directly, so both nodes need the same parent space; the tools, dummyHead_
// and faceAreas_ are all looked up as children of sceneRoot.
bool overlaps(const Node* a, const Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
// Does nothing on a null timeline or animation name, so a character that was not found or a step
// without a hint needs no check by the caller.
void setTimelinePlaying(Timeline* timeline, const char* animation, bool loop) {
    if (timeline && animation) timeline->play(animation, loop);
}
}  // namespace

// --- Build ----------------------------------------------------------------------------------

GamePlaySceneMakeUp::~GamePlaySceneMakeUp() = default;

bool GamePlaySceneMakeUp::init() {
    Services::settings().setInt("handOnScene", 2);
    // The build steps below all use sceneRoot, so they run only after the frame's own init has
    // succeeded; otherwise grid_ stays null.
    if (!ActivityFrame::init()) return false;

    // The scene file's own particles wait for their stages.
    for (const char* name : {"hairFall", "starParticle"})
        if (auto* p = dynamic_cast<ParticleSystem*>(sceneChild(name))) p->stopSystem();

    // Has to run before buildMakeUp(), which copies the faceTargets_ found here into the grid.
    buildCharacters();
    buildHairTools();
    buildMakeUp();
    return true;
}

// Finds a direct child of sceneRoot. A name that is not there is logged and returned as null, so
// the build goes on and each user of the pointer has to check it.
Node* GamePlaySceneMakeUp::sceneChild(const char* name) const {
    Node* n = sceneRoot->getChildByName(name);
    if (!n) logWarning("GamePlaySceneMakeUp: makeUp.csb has no \"%s\"", name);
    return n;
}

// Goes through world space because the layer and sceneRoot are separate spaces; tool positions and
// boxes are compared in sceneRoot's space.
Vec2 GamePlaySceneMakeUp::inSceneSpace(const Vec2& layerPoint) const {
    return sceneRoot->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

// Starts a timeline on each character and collects the stylist's tools, the girl's hair layers and
// her face targets. Whatever is not found stays null.
void GamePlaySceneMakeUp::buildCharacters() {
    Timeline** timelines[] = {&stylistTimeline_, &girlTimeline_};
    for (int n = 1; n <= 2; ++n) {
        std::string child = "char" + std::to_string(n);
        Node* character = sceneChild(child.c_str());
        if (!character) continue;
        // The number links the names: n = 2 takes child "char2", loads "level1_Char2.csb" and
        // fills timelines[1], which is girlTimeline_.
        Timeline* t = SceneFile::loadTimeline("level1_Char" + std::to_string(n) + ".csb");
        character->runAction(t);
        *timelines[n - 1] = t;
    }
    // Uses the plain lookup because sceneChild() has already logged a missing character in the
    // loop above.
    if (Node* stylist = sceneRoot->getChildByName("char1")) {
        stylistTool1_ = stylist->findByPath(std::string(kStylistHand) + "tool1");
        stylistTool2_ = stylist->findByPath(std::string(kStylistHand) + "tool2");
        // The stylist starts with tool1 in her hand; finishStage() swaps it for tool2 in the row
        // that sets swapsStylistTool.
        if (stylistTool1_) stylistTool1_->setVisible(true);
        if (stylistTool2_) stylistTool2_->setVisible(false);
    }
    Node* girl = sceneRoot->getChildByName("char2");
    Node* face = girl ? girl->findByPath(kGirlFace) : nullptr;
    // Without the face no hair layer or face target can be found, so both arrays keep their nulls
    // and the later code skips them.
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
        // Relies on the enum order: everything from Color1 (5) to Color4 (8) is a colour layer.
        // These start transparent and hidden, the others opaque, so a new layer that is not a
        // colour belongs before Color1.
        bool colour = i >= int(HairLayer::Color1);
        layer->setOpacity(colour ? 0 : 255);
        if (colour) layer->setVisible(false);
    }
    const auto& categories = makeUpCategories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // Picks replace the target's texture, so only a Sprite will do; a node of another type
        // ends as null and is logged too. The array has four slots, which limits the number of
        // categories.
        faceTargets_[i] = dynamic_cast<Sprite*>(face->findByPath(categories[i].faceTarget));
        if (!faceTargets_[i]) logWarning("GamePlaySceneMakeUp: the girl has no %s", categories[i].faceTarget);
    }
}

// Fills stageTools_ and stageParticles_ with one entry per row, null included, so that both keep
// the same index as hairStages(). The comb is entered twice because two rows name it.
void GamePlaySceneMakeUp::buildHairTools() {
    for (const HairStage& stage : hairStages()) {
        stageTools_.push_back(sceneChild(stage.tool));
        // The shower's water is a child of the shower; the other particles are the scene's.
        ParticleSystem* particle = nullptr;
        // Looks below the tool first, then anywhere in the scene. Rows may share a system:
        // "hairFall" serves three of them, so stopping it for one row stops it for the others.
        if (Node* tool = stageTools_.back()) particle = dynamic_cast<ParticleSystem*>(tool->getChildByName(stage.particle));
        if (!particle) particle = dynamic_cast<ParticleSystem*>(sceneRoot->findDescendant(stage.particle));
        if (particle) particle->stopSystem();
        stageParticles_.push_back(particle);
    }
    dummyHead_ = sceneChild("dummyHead");
    bookBtn_ = sceneChild("bookBtn");
    book_ = sceneChild("book");
    if (book_) {
        pages_ = {book_->getChildByName("page1"), book_->getChildByName("page2")};
        ticks_ = {book_->getChildByName("tick1"), book_->getChildByName("tick2")};
    }
    // The fill's horizontal scale is itself the progress counter, from 0 for empty to 1 for full.
    if (progressFill) progressFill->setScaleX(0);
}

// Prepares the make-up nodes hidden and connects the grid to this scene. It needs the faceTargets_
// from buildCharacters().
void GamePlaySceneMakeUp::buildMakeUp() {
    static const char* const kAreas[] = {"rect", "rect2", "rect3", "rect4"};
    for (int i = 0; i < 4; ++i) {
        faceAreas_[i] = sceneChild(kAreas[i]);
        if (faceAreas_[i]) faceAreas_[i]->setVisible(false);
        pointingHands_[i] = sceneChild(("handP" + std::to_string(i)).c_str());
        if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    }
    const auto& categories = makeUpCategories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (!categories[i].tool) continue;
        // makeUpTools_ has three slots, so categories with a tool must occupy indexes 0 to 2; the
        // one without a tool is skipped above.
        makeUpTools_[i] = sceneChild(categories[i].tool);
        if (makeUpTools_[i]) makeUpTools_[i]->setVisible(false);
    }
    // The grid opens on a category button; its picks go on the girl's face.
    grid_ = std::make_unique<DecorationGrid>(*this, sceneRoot, decorationGridTable(Activity::MakeUp));
    // The order is kept, so the grid's target at an index is the face sprite of the category with
    // that index.
    grid_->applyTargets.assign(faceTargets_.begin(), faceTargets_.end());
    // Both hooks capture this, which is sound because the scene owns the grid and the grid does
    // not outlive it.
    grid_->hooks.categoryPressed = [this](int folder) { putToolsAway(folder); };
    grid_->hooks.beforePick = [this](int folder, int picked) { prepareTool(folder, picked); };
    for (int i = 0; i < 3; ++i)
        if (faceTargets_[i]) faceTargets_[i]->setOpacity(0);
    // Target 3 has no tool to rub it in, so it is not made transparent like the first three.
    if (faceTargets_[3]) faceTargets_[3]->setVisible(true);
}

// --- Intro and idle loop ---------------------------------------------------------------------

void GamePlaySceneMakeUp::onEnterTransitionDidFinish() {
    ActivityFrame::onEnterTransitionDidFinish();
    for (Node* hand : pointingHands_) shakeNode(hand, 7, 0, 0.25);
    girlAni();
    runAction(Sequence::create({
        CallFunc::create([this] { playEffect("sounds/makeUp/speaking/start.mp3", false); }),
        DelayTime::create(1.0),
        CallFunc::create([this] { arm(combArming()); }),
        DelayTime::create(1.0),
    }));
}

// One round takes 6.666 s. The swap comes after 3.333 s, and the closing 2.333 s plus the next
// round's opening 1.0 s give the other half the same 3.333 s. On the very first round that opening
// second is just a delay.
void GamePlaySceneMakeUp::girlAni() {
    runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.0),
        CallFunc::create([this] {
            setTimelinePlaying(stylistTimeline_, "ani1", false);
            setTimelinePlaying(girlTimeline_, "breathing", false);
        }),
        DelayTime::create(3.333),
        CallFunc::create([this] {
            setTimelinePlaying(girlTimeline_, "ani1", false);
            setTimelinePlaying(stylistTimeline_, "breathing", false);
        }),
        DelayTime::create(2.333),
    })));
}

// Each part of an Arming may be null and is then left out; the last hair row has only an
// animation, so it arms no further step and says nothing.
void GamePlaySceneMakeUp::arm(const Arming& arming) {
    setTimelinePlaying(sceneTimeline, arming.hintAnimation, true);
    // The flag is a pointer to member, so one function can set whichever flag the table names.
    if (arming.flag) this->*arming.flag = true;
    if (arming.voice) playEffect(arming.voice, false);
}

void GamePlaySceneMakeUp::happyVoice() {
    // The remainder by 9 selects one of nine clips; a random value of 31 gives
    // "sounds/expressions/4.mp3".
    std::string voice = "sounds/expressions/" + std::to_string(randomNumber() % 9) + ".mp3";
    playEffect(voice.c_str(), false);
}

// --- Touches ---------------------------------------------------------------------------------

bool GamePlaySceneMakeUp::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    // The grid is given the layer point, whereas tool and button boxes are tested with this
    // converted one.
    Vec2 p = inSceneSpace(point);

    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const HairStage& stage = stages[i];
        // The comb is the tool of two stages; the first one still armed takes the touch.
        if (this->*stage.armed && inBox(stageTools_[i], p)) pickUp(stage);
        if (i == 2) {  // the book and its pages come between the scissor and the colour comb
            // tapBook() arms the pages only after a delay, so the touch that opens the book cannot
            // choose a page as well.
            if (bookArmed && inBox(bookBtn_, p)) tapBook();
            // The pages are children of the book, so the point has to go on into the book's own
            // space. choosePage() clears pageArmed at once, which keeps a single touch from
            // choosing both pages.
            for (int page = 0; page < 2; ++page)
                if (book_ && pageArmed && inBox(pages_[page], book_->convertToNodeSpace(sceneRoot->convertToWorldSpace(p))))
                    choosePage(page);
        }
    }

    // Category buttons and paging end the handler unclaimed; a pick goes on to the tools.
    DecorationGrid::Began served = grid_->touchBegan(point);
    if (served.handled && !served.claimed) return false;
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].armed && inBox(makeUpTools_[i], p)) pickUpTool(i);
    return true;
}

// Held decides which tool follows the finger. Several rows are tested, but a row that finishes or
// is sent back clears its flag and ignores further moves.
void GamePlaySceneMakeUp::onTouchMoved(Touch* touch, Event* event) {
    ActivityFrame::onTouchMoved(touch, event);
    Vec2 p = inSceneSpace(convertToNodeSpace(touch->getLocation()));
    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (this->*stages[i].held && this->*stages[i].armed) dragStage(i, p);
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].held) dragTool(i, p);
}

// A stage that finished during the drag has already cleared held, so lifting the finger does not
// start a second way back over its end sequence.
void GamePlaySceneMakeUp::onTouchEnded(Touch* touch, Event* event) {
    ActivityFrame::onTouchEnded(touch, event);
    const auto& stages = hairStages();
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (this->*stages[i].held) sendBack(i);
    const auto& categories = makeUpCategories();
    for (int i = 0; i < 3; ++i)
        if (this->*categories[i].held) releaseTool(i);
}

// --- Hair stages -----------------------------------------------------------------------------

void GamePlaySceneMakeUp::pickUp(const HairStage& stage) {
    playEffect(kSelectionSound, false);
    // Pausing ends the looping hint while the child drags; sendBack() replays it if the tool is
    // let go early.
    sceneTimeline->gotoFrameAndPause(stage.pickUpFrame);
    this->*stage.held = true;
    placeHintHand(kHintSpot);
    hintHand->setVisible(true);
}

// Carries out one move of a held tool: give up in the top band, follow the finger, then count the
// move if the tool overlaps the head. Moves away from the head change no layer and add no
// progress.
void GamePlaySceneMakeUp::dragStage(std::size_t i, const Vec2& point) {
    const HairStage& stage = hairStages()[i];
    Node* tool = stageTools_[i];
    ParticleSystem* particle = stageParticles_[i];
    if (!tool) return;
    // Tests the position left by the previous move, so a tool dragged into the band is sent back
    // on the move after it got there.
    if (isInTopBand(tool->getPosition())) {
        // Taken back from the banner strip; the drag is over, so this move does nothing more.
        sendBack(i);
        return;
    }
    tool->setPosition(point);
    trailParticle->stopSystem();
    // Restarting only an inactive system lets the water run on; a reset on every move would start
    // it over each time.
    if (particle && stage.particleStart == StageParticle::WhileDragged && !particle->isActive())
        particle->resetSystem();
    if (!overlaps(tool, dummyHead_)) return;

    hintHand->setVisible(false);
    // Moves arrive many times per drag, and the flag makes the first contact start the loop once.
    // The sound then goes on even off the head until the drag ends.
    if (!rubbingSoundOn && stage.loopSound) {
        rubbingSoundOn = true;
        playEffect(stage.loopSound, true);
    }
    if (particle && stage.particleStart == StageParticle::OnContact && !particle->isActive()) particle->resetSystem();

    // The first contact is enough here: cutHair() clears the flags and takes over with its own
    // timed sequence, so neither the bar nor finishStage() is involved.
    if (stage.finishesOnContact) {
        cutHair();
        return;
    }
    if (!progressFill) return;
    // Each counted move adds 0.004, so the bar needs about 250 moves. Over them Comb1 goes from
    // 255 down to about 5, and finalChange sets the exact end value. The fill survives a release,
    // so a new drag continues where the last one stopped.
    if (progressFill->getScaleX() < 1.0f) {
        for (const LayerChange& change : stage.perMove) changeLayer(change.layer, change.delta);
        progressFill->setScaleX(float(double(progressFill->getScaleX()) + kProgressStep));
        progressBar->setVisible(true);
        return;
    }
    // Reached on the first contact move after the bar was found full, not on the move that filled
    // it.
    finishStage(i);
}

// Adds the step in int and clamps before narrowing. At opacity 0 a step of -1 stays 0; without the
// clamp the cast to uint8_t would wrap it to 255.
void GamePlaySceneMakeUp::changeLayer(HairLayer layer, int delta) {
    Node* n = hairLayers_[int(layer)];
    if (n) n->setOpacity(uint8_t(std::clamp(int(n->getOpacity()) + delta, 0, 255)));
}

// Closes a counted stage and queues the opening of the next. It expects a tool and the progress
// nodes to exist, as its caller dragStage() has used them by then. Both flags are cleared first,
// so the tool can be neither dragged nor picked up during the end sequence.
void GamePlaySceneMakeUp::finishStage(std::size_t i) {
    const HairStage& stage = hairStages()[i];
    stopAllEffect();
    progressFill->setScaleX(0);
    progressBar->setVisible(false);
    rubbingSoundOn = false;
    // Sets exact values because the counted steps stop short of the ends of the opacity range.
    for (const LayerEnd& end : stage.finalChange) {
        Node* n = hairLayers_[int(end.layer)];
        if (!n) continue;
        n->setOpacity(uint8_t(end.opacity));
        if (end.hide) n->setVisible(false);
    }
    if (stageParticles_[i]) stageParticles_[i]->stopSystem();
    completionBurst();
    this->*stage.held = false;
    this->*stage.armed = false;

    // With a waitAfterVoice of 1.0 and no bridge, the next step opens 0.2 + 0.2 + 1.0 = 1.4 s
    // after the finish. The colour combing adds a bridge of 1.0 s and opens it after 2.4 s.
    std::vector<FiniteTimeAction*> steps = {
        MoveTo::create(kBackToRest, stage.rest),
        DelayTime::create(kBackToRest),
        CallFunc::create([this] { happyVoice(); }),
        DelayTime::create(stage.waitAfterVoice),
    };
    if (stage.bridgeAnimation) {
        // Capturing the row by reference is valid long after this call returns, because the table
        // is a static that is never changed.
        steps.push_back(CallFunc::create([this, &stage] {
            sceneTimeline->play(stage.bridgeAnimation, false);
            if (stage.swapsStylistTool) {
                if (stylistTool2_) stylistTool2_->setVisible(true);
                if (stylistTool1_) stylistTool1_->setVisible(false);
            }
        }));
        steps.push_back(DelayTime::create(stage.waitAfterBridge));
    }
    steps.push_back(CallFunc::create([this, &stage] { arm(stage.next); }));
    stageTools_[i]->runAction(Sequence::create(steps));
}

// Ends a drag early, either on release or from the top band. Armed and the progress fill are kept,
// so the same stage can be picked up again and carried on. Touches stay disabled for the 0.4 s of
// the way back, so the tool is not grabbed while it moves.
void GamePlaySceneMakeUp::sendBack(std::size_t i) {
    const HairStage& stage = hairStages()[i];
    disableSceneTouch();
    this->*stage.held = false;
    stopAllEffect();
    rubbingSoundOn = false;
    hintHand->setVisible(false);
    if (stageParticles_[i]) stageParticles_[i]->stopSystem();
    if (!stageTools_[i]) {
        // Touches were disabled above and the sequence that enables them again will not run, so
        // this way out has to do it.
        enableSceneTouch();
        return;
    }
    stageTools_[i]->runAction(Sequence::create({
        MoveTo::create(kBackToRest, stage.rest),
        DelayTime::create(kBackToRest),
        CallFunc::create([this, &stage] {
            sceneTimeline->play(stage.restAnimation, true);
            enableSceneTouch();
        }),
    }));
}

// Plays the cutting as a fixed sequence of about 5.3 s and then arms the book. Clearing held at
// once keeps the end of the touch from sending the scissor back in the middle of it, and clearing
// armed prevents a second cut.
void GamePlaySceneMakeUp::cutHair() {
    hintHand->setVisible(false);
    scissorHeld = false;
    scissorArmed = false;
    runAction(Sequence::create({
        CallFunc::create([this] {
            sceneTimeline->play("scissorMove", false);
            // This sound loops, so it lasts until the stopAllEffect() that comes with the second
            // lock.
            playEffect("sounds/makeUp/scissor.mp3", true);
        }),
        DelayTime::create(2.333),
        CallFunc::create([this] {
            if (Node* lock = hairLayers_[int(HairLayer::Cut1)]) lock->setVisible(false);
        }),
        DelayTime::create(1.333),
        CallFunc::create([this] {
            if (Node* lock = hairLayers_[int(HairLayer::Cut2)]) lock->setVisible(false);
            stopAllEffect();
        }),
        DelayTime::create(0.6),
        CallFunc::create([this] {
            completionBurst();
            happyVoice();
        }),
        DelayTime::create(1.0),
        CallFunc::create([this] { arm(bookArming()); }),
    }));
}

void GamePlaySceneMakeUp::tapBook() {
    playEffect(kSelectionSound, false);
    // Cleared before the delay, so further taps in the 0.3 s until the pages are armed do nothing.
    bookArmed = false;
    runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([this] { arm(pageArming()); })}));
}

// Makes the chosen colour's two layers visible and arms the colour comb. The later stages raise
// the opacity of both pages' layers alike, so visibility alone decides which colour is seen: page
// 0 shows Color1 and Color2, while Color3 and Color4 stay hidden.
void GamePlaySceneMakeUp::choosePage(int page) {
    playEffect(kSelectionSound, false);
    pageArmed = false;
    if (ticks_[page]) ticks_[page]->setVisible(true);
    hintHand->setVisible(false);
    HairLayer colours[2][2] = {{HairLayer::Color1, HairLayer::Color2}, {HairLayer::Color3, HairLayer::Color4}};
    for (HairLayer layer : colours[page])
        if (Node* n = hairLayers_[int(layer)]) n->setVisible(true);  // still transparent
    runAction(Sequence::create({
        DelayTime::create(page == 0 ? 0.1 : 0.5),
        CallFunc::create([this] {
            sceneTimeline->play("bookGo", false);
            completionBurst();
            happyVoice();
        }),
        DelayTime::create(1.0),
        CallFunc::create([this] { arm(colourCombArming()); }),
    }));
}

// --- Make-up categories ----------------------------------------------------------------------

void GamePlaySceneMakeUp::putToolsAway(int category) {
    // The grid has played the button's sound.
    for (Node* tool : makeUpTools_) {
        if (!tool) continue;
        // Sends each tool to the shared rest spot while hiding it; prepareTool() shows the one
        // that is needed after a pick.
        tool->runAction(MoveTo::create(0.5, kMakeUpToolRest));
        tool->setVisible(false);
    }
    for (Node* hand : pointingHands_)
        if (hand) hand->setVisible(false);
    const auto& categories = makeUpCategories();
    // A category without an armed flag has no tool to start, and the loop below would otherwise
    // disarm the tool still in use.
    if (!categories[category].armed) return;  // the lenses leave the others as they are
    // At most one make-up tool is armed: pressing category 1 gives false, true, false.
    for (int i = 0; i < 3; ++i) this->*categories[i].armed = i == category;
}

// Runs before the grid applies a pick. It shows the tool and makes the face target transparent, so
// every new pick has to be rubbed in from zero even if the previous one was finished.
void GamePlaySceneMakeUp::prepareTool(int category, int pickedIndex) {
    const MakeUpCategory& c = makeUpCategories()[category];
    if (!c.tool) return;
    Node* tool = makeUpTools_[category];
    Sprite* target = faceTargets_[category];
    if (!tool) return;
    tool->setVisible(true);
    // For such a category the tool itself shows the picked picture, which only works when its node
    // is a Sprite.
    if (c.toolShowsPick)
        if (auto* sprite = dynamic_cast<Sprite*>(tool)) sprite->setTexture(lipstickPicture(pickedIndex));
    if (target) {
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
    // Stops the pulse and any way back still running, which would otherwise compete with the
    // finger for the tool.
    makeUpTools_[i]->stopAllActions();
    this->*c.held = true;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(true);
}

// Works like dragStage(), but the target's opacity is the counter: each move over the face area
// adds 1 until it reaches kRubbedInOpacity.
void GamePlaySceneMakeUp::dragTool(int i, const Vec2& point) {
    const MakeUpCategory& c = makeUpCategories()[i];
    Node* tool = makeUpTools_[i];
    if (isInTopBand(tool->getPosition())) {
        // Partial opacity is kept on the face, so the next drag goes on from there.
        releaseTool(i);
        return;
    }
    tool->setPosition(point);
    if (!overlaps(tool, faceAreas_[i])) return;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    if (!rubbingSoundOn) {
        rubbingSoundOn = true;
        playEffect("sounds/makeUp/rubbing-sound.mp3", true);
    }
    Sprite* target = faceTargets_[i];
    if (!target) return;
    if (target->getOpacity() < kRubbedInOpacity) {
        target->setOpacity(uint8_t(target->getOpacity() + 1));
        return;
    }
    stopAllEffect();
    rubbingSoundOn = false;
    happyVoice();
    if (burstParticle) {
        burstParticle->setVisible(true);
        burstParticle->resetSystem();
    }
    // With both flags down the release does nothing more, and the tool stays out of use until its
    // category button arms it again.
    this->*c.armed = false;
    this->*c.held = false;
    // Jumps from kRubbedInOpacity to fully opaque, so the child need not rub through the whole
    // range.
    target->setOpacity(255);
    tool->runAction(Sequence::create({MoveTo::create(kToolBack, kMakeUpToolRest), Hide::create()}));
}

void GamePlaySceneMakeUp::releaseTool(int i) {
    const MakeUpCategory& c = makeUpCategories()[i];
    disableSceneTouch();
    rubbingSoundOn = false;
    stopAllEffect();
    this->*c.held = false;
    if (pointingHands_[i]) pointingHands_[i]->setVisible(false);
    makeUpTools_[i]->runAction(MoveTo::create(kToolBack, kMakeUpToolRest));
    enableSceneTouch();
    // pickUpTool() stopped the pulse, so it is started again once the 0.25 s way back is over.
    runAction(Sequence::create({DelayTime::create(kToolBack), CallFunc::create([this, i] {
                                    enableSceneTouch();
                                    pulse(i);
                                })}));
}
