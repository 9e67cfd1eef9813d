/*
 * Provides the common shell of an activity: its scene, button row, finger trail, hint hand,
 * completion burst and the performing of cues. init leads to build, which registers the listeners
 * and creates the nodes as table_ asks; what must wait for entry is held in heldUntilEntry_ until
 * onEnter adds it. A touch passes from the listener to onTouchBegan and on to touchHead, which
 * turns it away while the gate is closed or moreGamesPending is set, and otherwise starts the
 * trail and serves the buttons. Cues go through perform one at a time, either at once or from an
 * action sequence.
 */
#include "activities/frame/activity_frame.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/particle_system.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/timeline.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/services/screen_capture.h"
#include "engine/services/services.h"
#include "menus/level_up.h"
#include "promotion/exit_menu.h"
#include "promotion/more_apps.h"
#include "shared/leaving_touch.h"
#include "shared/scene_factories.h"
#include "shared/settings_keys.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kSelectionSound = "sounds/selection.mp3";
constexpr const char* kScreenshotFile = "GalleryImageName.png";
constexpr Vec2 kParticleHome{480, 320};
constexpr int kTrailZ = 6;
constexpr int kBurstZ = 5;
constexpr int kHintHandZ = 7;
constexpr int kPopupZ = 31;
constexpr const char* kHappyVoices = "sounds/expressions/";
constexpr int kHappyVoiceCount = 9;

/// True when the touch at `world` lands on `node`.
bool hits(const Node* node, const Vec2& world) {
    return node && touches(node, world);
}
}  // namespace

ActivityFrame::ActivityFrame(Activity activity) : table_(activityTable(activity)) {}

Vec2 ActivityFrame::heldBelowTopBand(Vec2 point) {
    // Only y is capped: a point above kTopBandY is pulled down to it, a lower one stays as it is,
    // and x never changes.
    point.y = std::min(point.y, kTopBandY);
    return point;
}

bool ActivityFrame::init() {
    return build(nullptr);
}

bool ActivityFrame::init(PhysicsWorld* world) {
    return build(world);
}

// The world is used only when the table asks for physics; an activity with such a table has to
// come in through the init that takes a world.
bool ActivityFrame::build(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    // The cache is emptied before the first sprite is made. Done further down, it would throw out
    // the pictures this activity has just loaded.
    TextureCache::instance().removeAllTextures();

    Sprite* black = Sprite::create("black.png");
    // With its top left corner as the anchor, the picture hangs down from y = 640. Depth 30 puts
    // it above the scene and the buttons but below the popup at 31.
    black->setAnchorPoint({0, 1});
    black->setScale(1, 1);
    black->setPosition(0, 640);
    addChild(black, 30);

    EventDispatcher& events = Director::instance().eventDispatcher();
    if (table_.physicsWorld) {
        setPhyWorld(world);
        auto* contacts = EventListenerPhysicsContact::create();
        contacts->onContactBegin = [this](PhysicsContact& c) { return onContactBegin(c); };
        contacts->onContactPostSolve = [this](PhysicsContact& c) { onContactPostSolve(c); };
        contacts->onContactPreSolve = [this](PhysicsContact& c) { return onContactPreSolve(c); };
        events.addEventListenerWithSceneGraphPriority(contacts, this);
    }

    Services::device().setAccelerometerEnabled(true);
    events.addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create(
            [this](Acceleration* a, Event* e) { onAcceleration(a, e); }),
        this);

    auto* touchListener = EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event* e) {
        reminder_.noteActivity();
        // Cleared before the handler so that it speaks for this touch alone. A touch refused by
        // touchHead leaves it false, and a trail that another finger is drawing then keeps
        // running.
        trailStartedByTouch_ = false;
        const bool claimed = onTouchBegan(t, e);
        // Nobody holds a touch left unclaimed: its end never comes here, so the trail it
        // started stops now.
        if (!claimed && trailStartedByTouch_) trailParticle->stopSystem();
        return claimed;
    };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) {
        reminder_.noteActivity();
        onTouchMoved(t, e);
    };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    events.addEventListenerWithSceneGraphPriority(touchListener, this);

    buildSceneContent();
    buildTopRow();

    if (table_.hintHand == HintHandSetup::AtConstruction) {
        hintHand = Sprite::create("hand-XS.png");
        setUpHintHand();
    } else if (table_.hintHand == HintHandSetup::MadeAtConstructionAddedOnEntry) {
        hintHand = Sprite::create("hand-XS.png");
        // The hand has no parent yet, so the list holds it until onEnter adds it.
        heldUntilEntry_.emplace_back(hintHand);
    }
    return true;
}

void ActivityFrame::buildSceneContent() {
    sceneRoot = SceneFile::loadNode(table_.sceneFile);
    sceneRoot->setPosition(0, 0);
    sceneTimeline = SceneFile::loadTimeline(table_.sceneFile);
    // The timeline has to run on the root to have any effect; it is then parked on frame 0 until
    // something plays it.
    sceneRoot->runAction(sceneTimeline);
    sceneTimeline->gotoFrameAndPause(0);

    trailParticle = ParticleSystem::create(table_.trailParticle);
    trailParticle->setName("trailParticle");
    trailParticle->setPosition(kParticleHome);
    // The trail starts out stopped, and touchHead starts it with resetSystem.
    trailParticle->stopSystem();
    // The burst comes either from a particle file of its own or from a child of the scene. With
    // neither it stays null, which its users check for.
    if (table_.burstParticle) {
        burstParticle = ParticleSystem::create(table_.burstParticle);
        burstParticle->setName("burstParticle");
        burstParticle->setPosition(kParticleHome);
        burstParticle->stopSystem();
    } else if (table_.burstChild) {
        burstParticle = dynamic_cast<ParticleSystem*>(sceneRoot->getChildByName(table_.burstChild));
        if (burstParticle)
            burstParticle->stopSystem();
        else
            logWarning("%s: %s has no particle system \"%s\"; the activity has no completion burst",
                       table_.className, table_.sceneFile, table_.burstChild);
    }

    if (table_.progressBar) {
        progress.bar = sceneRoot->getChildByName(table_.progressBar);
        // The fill is looked up inside the bar, so without a bar there is no fill either; both
        // pointers may be null afterwards.
        progress.fill = progress.bar ? progress.bar->getChildByName(table_.progressFill) : nullptr;
        if (progress.bar) progress.bar->setVisible(false);
        if (!progress.bar || !progress.fill)
            logWarning("%s: %s lacks the progress bar \"%s/%s\"", table_.className,
                       table_.sceneFile, table_.progressBar, table_.progressFill);
    }

    if (table_.contentAddedOnEntry) {
        heldUntilEntry_.emplace_back(sceneRoot);
        heldUntilEntry_.emplace_back(trailParticle);
        // A burst taken from the scene already has a parent and comes along with sceneRoot, so
        // only a separate one needs holding.
        if (burstParticle && !burstParticle->getParent())
            heldUntilEntry_.emplace_back(burstParticle);
    } else {
        addContent();
    }
}

void ActivityFrame::addContent() {
    // The parent checks make this safe to repeat: onEnter calls it on each entry, and the second
    // time there is nothing left to add. The trail at depth 6 lies above the burst at 5 and the
    // scene at 0.
    if (!sceneRoot->getParent()) addChild(sceneRoot, 0);
    if (burstParticle && !burstParticle->getParent()) addChild(burstParticle, kBurstZ);
    if (!trailParticle->getParent()) addChild(trailParticle, kTrailZ);
}

void ActivityFrame::buildTopRow() {
    moreGamesButton = Sprite::create("moreGames.png");
    moreGamesButton->setName("moreGamesButton");
    moreGamesButton->setPosition(kTopRow[0]);
    addChild(moreGamesButton, 1);
    moreGamesButton->setScale(0.75f);
    moreGamesButton->setVisible(false);
    moreGamesButton->setOpacity(0);

    homeButton = Sprite::create("home.png");
    homeButton->setName("homeButton");
    homeButton->setPosition(kTopRow[1]);
    addChild(homeButton, 1);

    addSoundButton(kTopRow[2], this);

    cameraButton = Sprite::create("camera.png");
    cameraButton->setName("cameraButton");
    addChild(cameraButton, 3);
    // The camera and next buttons take their place and scale from the table, unlike the buttons at
    // the fixed kTopRow places.
    cameraButton->setPosition(table_.cameraPosition);
    cameraButton->setScale(table_.cameraScale);

    nextButton = Sprite::create("next.png");
    nextButton->setName("nextButton");
    nextButton->setPosition(table_.nextPosition);
    addChild(nextButton, 1);
    nextButton->setScale(table_.nextScale);
}

void ActivityFrame::setUpHintHand() {
    // Expects a hand that exists and has no parent yet. It stays hidden until a cue shows it.
    hintHand->setName("hintHand");
    shakeNodeEase(hintHand, 0, -5, 0.5);
    hintHand->setVisible(false);
    addChild(hintHand, kHintHandZ);
}

void ActivityFrame::placeHintHand(const Vec2& spot) {
    if (!hintHand) return;
    // The old shake is stopped before the move and a new one started after it, so that shakes do
    // not pile up and the new one begins at the new spot.
    hintHand->stopAllActions();
    hintHand->setPosition(spot);
    shakeNodeEase(hintHand, 0, -5, 0.5);
}

void ActivityFrame::setPhyWorld(PhysicsWorld* world) {
    physicsWorld = world;
    Size visible = Director::instance().getVisibleSize();
    PhysicsBody* edges = PhysicsBody::createEdgeBox(visible, {0.1f, 0.5f, 0.5f}, 3);
    Node* frame = Node::create();
    // The edge box is centred on its node, so the node goes to the middle of the visible area: 960
    // by 640 would give (480, 320).
    frame->setPosition(visible.width / 2, visible.height / 2);
    frame->setPhysicsBody(edges);
    addChild(frame);
}

bool ActivityFrame::onContactBegin(PhysicsContact&) {
    return false;
}
bool ActivityFrame::onContactPreSolve(PhysicsContact&) {
    return false;
}
void ActivityFrame::onContactPostSolve(PhysicsContact&) {}
void ActivityFrame::onAcceleration(Acceleration*, Event*) {}

void ActivityFrame::onEnter() {
    if (settings::read(keys::showInterAd)) {
        // The flag is cleared before the ad is loaded, so one request leads to one ad and the next
        // entry does not repeat it.
        settings::write(keys::showInterAd, false);
        loadInterAd(this, nullptr);
    }
    if (table_.contentAddedOnEntry) addContent();
    // The test for an existing hand, and the parent test in the other branch, keep a second entry
    // from making or adding the hand again.
    if (table_.hintHand == HintHandSetup::OnEntry && !hintHand) {
        hintHand = Sprite::create("hand-XS.png");
        setUpHintHand();
    } else if (table_.hintHand == HintHandSetup::MadeAtConstructionAddedOnEntry &&
               !hintHand->getParent()) {
        setUpHintHand();
    }
    // Cleared only now that the content and the hand have been added: from here on their parent
    // keeps them.
    heldUntilEntry_.clear();

    exitDialog = exitMenu::createExitMenu(nullptr, this);
    if (exitDialog) {
        exitDialog->setGlobalZOrder(10);
        addChild(exitDialog, 30);
    }
    Layer::onEnter();
}

void ActivityFrame::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (table_.introStopsEffects) stopAllEffect();
    // The reminder begins to tick only once the transition is over, so the time spent changing
    // scenes does not count.
    schedule([this](float) { reminder_.tick(); }, 0.f, "reminder");
}

// --- The reminder's questions -----------------------------------------------------------------

Node* ActivityFrame::stepTool(const Cue&) {
    // By default a step has no tool, and stepWaiting below reports that nothing is waiting.
    return nullptr;
}
bool ActivityFrame::stepWaiting(const Cue&) {
    return false;
}

// A refused touch changes nothing and leaves point unwritten, so callers may use point only after
// true. A button press does not end the method early: it still returns true, and the caller's own
// handler goes on with the same touch.
bool ActivityFrame::touchHead(Touch* touch, Vec2& point) {
    if (!isSceneTouchEnable() || moreGamesPending) return false;
    const Vec2 world = touch->getLocation();
    // The caller and the trail work in the layer's space, while the button tests below take the
    // world point.
    point = convertToNodeSpace(world);
    trailParticle->setPosition(point);
    trailParticle->resetSystem();
    trailStartedByTouch_ = true;

    // Home and next lead to another screen: a touch too early after the scene came, or beside
    // a finger still down from the last scene, is not theirs.
    const bool mayLeave = mayLeaveScene(touch);
    if (mayLeave && hits(homeButton, world)) pressHome();
    if (mayLeave && table_.next != Destination::None && hits(nextButton, world)) pressNext();
    if (hits(moreGamesButton, world)) pressMoreGames();
    // Always serves the camera without looking at its visibility, WhileVisible only while it is
    // shown; with another setting the button does not respond.
    bool cameraServed = table_.camera == CameraUse::Always ||
                        (table_.camera == CameraUse::WhileVisible && cameraButton->isVisible());
    if (cameraServed && hits(cameraButton, world)) pressCamera();
    return true;
}

bool ActivityFrame::onTouchBegan(Touch* touch, Event*) {
    Vec2 point;
    if (!touchHead(touch, point)) return false;
    // Claimed, so that the moves and the end reach the finger trail.
    return true;
}

void ActivityFrame::onTouchMoved(Touch* touch, Event*) {
    trailParticle->setPosition(convertToNodeSpace(touch->getLocation()));
}

void ActivityFrame::onTouchEnded(Touch*, Event*) {
    trailParticle->stopSystem();
}

void ActivityFrame::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch is treated as ended, so the trail stops and whatever onTouchEnded tidies
    // up is tidied up here too.
    onTouchEnded(touch, event);
}

void ActivityFrame::pressHome() {
    EventDispatcher& events = Director::instance().eventDispatcher();
    if (table_.homeClosesGate) disableSceneTouch();
    // Drops what still waits on the layer, such as a delayed opening of the gate, before the scene
    // is switched.
    stopAllActions();
    stopAllEffect();
    // Played after stopAllEffect, which would otherwise cut the click off.
    playEffect(kSelectionSound, false);
    settings::write(keys::HandPointerPosition, table_.handPointerPosition);
    // Removes the listeners of the whole dispatcher, so no further touch arrives while the scene
    // changes.
    events.removeAllEventListeners();
    (this->*table_.homeSwitch)(sceneFor(table_.home));
}

void ActivityFrame::pressNext() {
    // Expects a table with a next destination; touchHead checks for that before it calls.
    if (table_.nextClosesGate) disableSceneTouch();
    Director::instance().eventDispatcher().removeAllEventListeners();
    stopAllActions();
    stopAllEffect();
    playEffect(kSelectionSound, false);
    (this->*table_.nextSwitch)(sceneFor(table_.next));
}

void ActivityFrame::pressMoreGames() {
    // Blocks touchHead until moreappCheck finds the setting true again.
    moreGamesPending = true;
    stopAllEffect();
    playEffect(kSelectionSound, false);
    // Must come before moreappCheck: a true left from an earlier visit would lift the block at
    // once.
    settings::write(keys::MoreAppClick, false);
    moreappCheck();
    openMoreApps(this);
}

void ActivityFrame::pressCamera() {
    // The gate stays closed until onScreenShot opens it, and the buttons are hidden so that they
    // do not appear in the picture.
    disableSceneTouch();
    playEffect("sounds/camera.mp3", false);
    homeButton->setVisible(false);
    cameraButton->setVisible(false);
    nextButton->setVisible(false);
    hideSoundBtn();
    setScale(1, 1);
    TextureCache::instance().removeAllTextures();
    // The capture ends after the next frame is drawn; the layer is kept alive until then.
    RefPtr<ActivityFrame> self(this);
    captureScreen([self](bool ok, const std::string& path) { self->onScreenShot(ok, path); },
                  kScreenshotFile);
}

void ActivityFrame::onScreenShot(bool, const std::string&) {
    // The result is ignored on purpose of recovery: the gate opens and the buttons return whether
    // or not the capture worked.
    enableSceneTouch();
    homeButton->setVisible(true);
    cameraButton->setVisible(true);
    nextButton->setVisible(true);
    showSoundBtn();
}

void ActivityFrame::moreappCheck() {
    if (settings::read(keys::MoreAppClick)) {
        moreGamesPending = false;
        return;
    }
    // Looks again every 2 s, so a setting that turns true after 3 s is noticed at the 4 s check.
    // The wait is an action of the layer, so stopAllActions ends the polling.
    runAction(
        Sequence::create({DelayTime::create(2.0), CallFunc::create([this] { moreappCheck(); })}));
}

void ActivityFrame::levelComplete() {
    // A popup level of 0 stands for no popup; the buttons then stay as they are.
    if (table_.popupLevel == 0) {
        logWarning("%s has no level-complete popup", table_.className);
        return;
    }
    playEffect("sounds/star-particles-2.mp3", false);
    if (LevelUp* popup = LevelUp::createLevelUp(nullptr, this, table_.popupLevel)) {
        addChild(popup, kPopupZ);
        popup->showLevel();
        if (table_.next == Destination::None) popup->returncapture();
    }
    // The buttons are scaled to 0 rather than hidden, so onScreenShot making them visible does not
    // bring them back.
    for (Node* button : {static_cast<Node*>(moreGamesButton), static_cast<Node*>(nextButton),
                         static_cast<Node*>(homeButton), static_cast<Node*>(cameraButton)})
        button->setScale(0);
    hideSoundBtn();
}

void ActivityFrame::completionBurst() {
    // The sound plays even when the activity has no burst particle.
    playEffect("sounds/completion.mp3", false);
    if (burstParticle) burstParticle->resetSystem();
}

void ActivityFrame::stopFingerTrail() {
    trailParticle->stopSystem();
}

void ActivityFrame::playHappyVoice() {
    // The remainder lies in 0 to 8: a random number of 22 gives 22 % 9 = 4, hence
    // "sounds/expressions/4.mp3".
    std::string path = kHappyVoices + std::to_string(randomNumber() % kHappyVoiceCount) + ".mp3";
    playVoice(path.c_str());
}

Timeline* ActivityFrame::runNestedTimeline(Node* node, const std::string& file) {
    // Without a node the file is not loaded and the caller gets null, which it must allow for.
    if (!node) return nullptr;
    Timeline* timeline = SceneFile::loadTimeline(file);
    node->runAction(timeline);
    return timeline;
}

// --- Cues -----------------------------------------------------------------------------------

Node* ActivityFrame::nodeAt(const std::string& path) {
    // Found nodes are remembered as plain pointers, so a node reached this way must not be
    // destroyed while the activity still performs cues. A path without a node is searched again
    // each time, which lets it turn up later, but the insert into missingPaths_ limits the warning
    // to once per path.
    auto cached = nodesByPath_.find(path);
    if (cached != nodesByPath_.end()) return cached->second;
    Node* found = sceneRoot->findByPath(path);
    if (found) {
        nodesByPath_.emplace(path, found);
    } else if (missingPaths_.insert(path).second) {
        logWarning("%s: no node \"%s\" in %s", table_.className, path.c_str(), table_.sceneFile);
    }
    return found;
}

std::vector<Timeline*> ActivityFrame::cueTimelines(CueTarget on) {
    // The frame itself knows only timeline 0, that of the scene. Another number gives an empty
    // list, so the loops in perform do nothing.
    if (on.number() == 0) return {sceneTimeline};
    logWarning("%s: no timeline %d for a cue", table_.className, on.number());
    return {};
}

void ActivityFrame::armCue(const Cue& cue) {
    // The frame has no steps of its own, so this only logs; perform still reports the cue to the
    // reminder afterwards.
    logWarning("%s: no step %d of group %d to arm", table_.className, cue.value, cue.on.number());
}

void ActivityFrame::ownCue(const Cue& cue, Node*) {
    logWarning("%s: no cue of its own numbered %d", table_.className, cue.on.number());
}

void ActivityFrame::perform(const Cue& cue, Node* runner) {
    // The lookup is wrapped so that it runs only for cues whose name is a node path; for others
    // the name is a sound or an animation, and a search would log a false warning.
    auto named = [&]() -> Node* { return nodeAt(cue.name); };
    // Only a Voice cue is reported, with its exact path; random voices and cheers are not.
    if (cue.kind == CueKind::Voice) reminder_.heard(cue.name);
    switch (cue.kind) {
        case CueKind::Wait:
            break;
        case CueKind::Play:
        case CueKind::Loop:
            for (Timeline* timeline : cueTimelines(cue.on))
                if (timeline) timeline->play(cue.name, cue.kind == CueKind::Loop);
            break;
        case CueKind::PauseOn:
            for (Timeline* timeline : cueTimelines(cue.on))
                if (timeline) timeline->gotoFrameAndPause(cue.value);
            break;
        case CueKind::Sound:
            playEffect(cue.name.c_str(), false);
            break;
        case CueKind::Voice:
            playVoice(cue.name.c_str());
            break;
        case CueKind::RandomVoice: {
            // value is the lower and last the upper bound of the number put between the cue's name
            // and ".mp3".
            std::string path =
                cue.name + std::to_string(randomInRange(cue.value, cue.last)) + ".mp3";
            playVoice(path.c_str());
            break;
        }
        case CueKind::LoopSound:
            playEffect(cue.name.c_str(), true);
            break;
        case CueKind::StopSounds:
            stopAllEffect();
            break;
        case CueKind::Burst:
            // Shows the particles alone, whereas CompletionBurst plays the completion sound as
            // well.
            if (burstParticle) burstParticle->resetSystem();
            break;
        case CueKind::CompletionBurst:
            completionBurst();
            break;
        case CueKind::Cheer:
            playHappyVoice();
            break;
        case CueKind::HintAt:
            // A missing hand is allowed: placeHintHand then returns at once. ShowHint, by
            // contrast, leaves the hand where it was last placed.
            placeHintHand(cue.at);
            if (hintHand) hintHand->setVisible(true);
            break;
        case CueKind::ShowHint:
            if (hintHand) hintHand->setVisible(true);
            break;
        case CueKind::HideHint:
            if (hintHand) hintHand->setVisible(false);
            break;
        case CueKind::Show:
            if (Node* n = named()) n->setVisible(true);
            break;
        case CueKind::Hide:
            if (Node* n = named()) n->setVisible(false);
            break;
        case CueKind::Opacity:
            // Clamped before the cast, which would otherwise wrap: 300 becomes 255 here, not 44.
            if (Node* n = named()) n->setOpacity(uint8_t(std::clamp(cue.value, 0, 255)));
            break;
        case CueKind::FadeIn:
            if (Node* n = named()) n->runAction(FadeIn::create(cue.seconds));
            break;
        case CueKind::FadeOut:
            if (Node* n = named()) n->runAction(FadeOut::create(cue.seconds));
            break;
        case CueKind::MoveTo:
            // Acts on the runner, not on a named node, and jumps straight to the end position;
            // without a runner nothing happens.
            if (runner) runner->setPosition(cue.at);
            break;
        case CueKind::ScaleTo:
            if (runner) runner->setScale(cue.at.x, cue.at.y);
            break;
        case CueKind::StillButton:
            if (Node* n = named()) {
                // The actions are stopped first because a running one could change the scale again
                // after the reset.
                n->stopAllActions();
                n->setScale(1);
            }
            break;
        case CueKind::Arm:
            armCue(cue);
            // Follows armCue, so the step is already armed when the reminder hears of it.
            reminder_.armed(cue);
            break;
        case CueKind::OpenGate:
            enableSceneTouch();
            break;
        case CueKind::CloseGate:
            disableSceneTouch();
            break;
        case CueKind::Own:
            ownCue(cue, runner);
            break;
        case CueKind::LevelComplete:
            levelComplete();
            break;
    }
}

void ActivityFrame::performCues(const Cues& cues, Node* runner) {
    for (const Cue& cue : cues) perform(cue, runner);
}

void ActivityFrame::startCues(const Cues& cues, Node* runner) {
    // Splits the list at the first cue that takes time. For Sound, Show, Wait, Voice the first two
    // are done before this method returns, and Wait and Voice go into a sequence. Fades do not
    // count as timed, because perform merely starts them. Without a timed cue the second part is
    // empty and playCues does nothing.
    auto timed = std::find_if(cues.begin(), cues.end(), [](const Cue& c) {
        return c.kind == CueKind::Wait || c.kind == CueKind::MoveTo || c.kind == CueKind::ScaleTo;
    });
    performCues(Cues(cues.begin(), timed), runner);
    playCues(Cues(timed, cues.end()), runner);
}

void ActivityFrame::playCues(const Cues& cues, Node* runner) {
    if (cues.empty()) return;
    // A runner carries its own sequence. Without one the layer does, and the list first goes
    // through movesAsWaits, because a MoveTo or ScaleTo performed with the layer as runner would
    // shift or scale the whole activity.
    if (runner)
        runner->runAction(cueSequence(cues, performer_, runner));
    else
        runAction(cueSequence(movesAsWaits(cues), performer_, this));
}

void ActivityFrame::loopCues(const Cues& cues) {
    // Repeats until the layer's actions are stopped, as pressHome and pressNext do. The list is
    // passed on unconverted with the layer as runner, so it should hold no MoveTo or ScaleTo.
    runAction(RepeatForever::create(cueSequence(cues, performer_, this)));
}

}  // namespace salon
