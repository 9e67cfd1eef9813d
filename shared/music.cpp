/*
 * Passes sound requests to the engine's audio service and remembers what it started. Effects and
 * voice lines go through started(), which notes the id and the current frame in one list shared by
 * all Music objects; leaveRunningScene reads that list to decide what to silence. The sound switch
 * is held per object, read from the settings at construction, so a toggle in one does not change
 * soundEnabled in another that already exists.
 */
#include "shared/music.h"

#include <cstdint>
#include <vector>

#include "engine/core/action_compose.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/services/services.h"
#include "shared/settings_keys.h"
#include "shared/touch_gate.h"
#include "shared/touch_target.h"

namespace salon {

using namespace engine;

namespace {
/// An effect started through the helper, with the frame it started in.
struct StartedEffect {
    EffectId id;
    uint64_t frame;
};

/// The effects started since the last scene change (or the last stop of every effect).
std::vector<StartedEffect>& startedEffects() {
    static std::vector<StartedEffect> effects;
    return effects;
}

/// The voice line started last (kNoEffect after a stop of every effect). It may have ended
/// since: stopping a finished effect does nothing.
EffectId& speakingVoice() {
    static EffectId id = kNoEffect;
    return id;
}

/// Keeps `id` among the effects the scene started, so that leaving the scene stops it.
EffectId started(EffectId id) {
    if (id != kNoEffect) startedEffects().push_back({id, Director::instance().getFrameCount()});
    return id;
}

EffectId startEffect(const char* path, bool loop) {
    return started(Services::audio().playEffect(path, loop, 1.0f, 0.0f, 1.0f));
}
}  // namespace

Music::Music() {
    // Each new object sets the volume to 1 or 0 from the stored switch, overriding what
    // setbackGroundMusicVolume chose before.
    soundEnabled = settings::read(keys::soundState);
    Services::audio().setBackgroundMusicVolume(soundEnabled ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const char* path) {
    logDebug("sound is on?? %d", soundEnabled ? 1 : 0);
    // With the switch off the path is dropped: a later toggle asks for bg.mp3, whatever was named
    // here.
    if (soundEnabled) Services::audio().playBackgroundMusic(path, true);
}

void Music::stopbackGroundMusic() {
    if (soundEnabled) Services::audio().stopBackgroundMusic();
}

void Music::setbackGroundMusicVolume(float volume) {
    Services::audio().setBackgroundMusicVolume(volume);
}

bool Music::isBackGroundMusicPlaying() {
    return Services::audio().isBackgroundMusicPlaying();
}

void Music::playEffect(const char* path, bool loop) {
    startEffect(path, loop);
}

void Music::playVoice(const char* path) {
    EffectId& speaking = speakingVoice();
    if (speaking != kNoEffect) Services::audio().stopEffect(speaking);
    // The line also joins the scene's effects through started(), so a scene change silences it
    // unless it began in that same frame.
    speaking = started(Services::audio().playVoice(path));
}

bool Music::isVoiceSpeaking() const {
    return Services::audio().isVoiceSpeaking();
}

void Music::playEffectWithDelay(const char* path, float delay, Node* layer) {
    if (!layer) return;
    // Only the pointer is captured, so the characters of path must still exist after the delay: a
    // literal does, the c_str() of a local string does not. The effect is listed under the frame
    // in which it sounds, not that of this call.
    layer->runAction(Sequence::create(
        {DelayTime::create(delay), CallFunc::create([path] { startEffect(path, false); })}));
}

void Music::pauseEffect(unsigned id) {
    Services::audio().pauseEffect(id);
}
void Music::resumeEffect(unsigned id) {
    Services::audio().resumeEffect(id);
}
void Music::stopEffect(unsigned id) {
    Services::audio().stopEffect(id);
}
void Music::stopAllEffect() {
    Services::audio().stopAllEffects();
    startedEffects().clear();
    speakingVoice() = kNoEffect;
}

void Music::addSoundButton(const Vec2& position, Node* layer) {
    if (!layer) return;
    const char* picture = soundEnabled ? "soundOn.png" : "soundOff.png";
    // The callback holds this object, which must therefore live as long as the button can be
    // tapped. The members keep the latest button alone: after a second call, menuSoundCallback
    // ignores taps on the earlier one.
    soundButton =
        MenuItemImage::create(picture, picture, [this](Ref* sender) { menuSoundCallback(sender); });
    soundButton->setPosition(position);
    soundMenu = Menu::create({soundButton});
    soundMenu->setPosition(0, 0);
    soundMenu->setMinimumTouchSide(kMinTouchSide);
    layer->addChild(soundMenu, 1);
}

void Music::addSoundButton(float x, float y, Node* layer) {
    addSoundButton(Vec2(x, y), layer);
}

void Music::menuSoundCallback(Ref* sender) {
    if (sender && sender == soundButton) toggleSound();
}

void Music::toggleSound() {
    if (!soundButton) return;
    bool gate = isTouchGateOpen();
    // The button shrinks and grows back in 0.4 s even when the gate is closed; the gate guards
    // only the switch itself.
    soundButton->runAction(Sequence::create({EaseCubicInOut::create(ScaleTo::create(0.2, 0.8f)),
                                             EaseCubicInOut::create(ScaleTo::create(0.2, 1.0f))}));
    logDebug("is touch :: %d", gate ? 1 : 0);
    if (!gate) return;
    const char* picture;
    if (!soundEnabled) {
        settings::write(keys::soundState, true);
        soundEnabled = true;
        Services::audio().setBackgroundMusicVolume(1.0f);
        logDebug("sound on call");
        logDebug("sound is on?? %d", 1);
        Services::audio().playBackgroundMusic("bg.mp3", true);
        picture = "soundOn.png";
    } else {
        settings::write(keys::soundState, false);
        soundEnabled = false;
        Services::audio().setBackgroundMusicVolume(0.0f);
        logDebug("sound off call");
        picture = "soundOff.png";
    }
    soundButton->setNormalImage(Sprite::create(picture));
    soundButton->setSelectedImage(Sprite::create(picture));
}

void Music::showSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    soundMenu->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}

void Music::enableSceneTouch() {
    openTouchGate();
}
void Music::disableSceneTouch() {
    closeTouchGate();
}
bool Music::isSceneTouchEnable() {
    return isTouchGateOpen();
}

void Music::runScene(Scene* scene) {
    // Must run before replaceScene: it cleans up the running scene, which during the fade is
    // already the new one.
    leaveRunningScene();
    Director::instance().replaceScene(scene, 0.5);
}

void Music::runWithInterScene(Scene* scene) {
    leaveRunningScene();
    Director::instance().replaceScene(scene, 0.5);
}

void Music::leaveRunningScene() {
    Director& director = Director::instance();
    // During a fade the running scene is the incoming one, which is not what is left.
    if (!director.isInTransition())
        if (Scene* leaving = director.getRunningScene()) leaving->cleanup();
    const uint64_t now = director.getFrameCount();
    auto& effects = startedEffects();
    std::vector<StartedEffect> wayOut;
    // Effects of this very frame are kept, older ones stopped. Leaving in frame 120 with effects
    // from 118 and 120 stops the first; the second stays listed, and a scene change in a later
    // frame stops it.
    for (const StartedEffect& e : effects) {
        if (e.frame == now)
            wayOut.push_back(e);
        else
            Services::audio().stopEffect(e.id);
    }
    effects.swap(wayOut);
}

void Music::shakeNodeEase(Node* node, float dx, float dy, float duration) {
    if (!node) return;
    // The two moves cancel out, so the node does not drift. The ease spans the pair, not each
    // move: it is fastest at the midpoint, just where the node turns.
    node->runAction(RepeatForever::create(EaseExponentialInOut::create(Sequence::create(
        {MoveBy::create(duration, {dx, dy}), MoveBy::create(duration, {-dx, -dy})}))));
}

void Music::shakeNode(Node* node, float dx, float dy, float duration) {
    if (!node) return;
    node->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(duration, {dx, dy}), MoveBy::create(duration, {-dx, -dy})})));
}

void Music::scaleUpDown(Node* node, float t, float a, float b) {
    if (!node) return;
    // A round lasts 4t, so 2 s for t = 0.5. The bounce bends the progress of the whole sequence,
    // so the pauses and scalings do not each take t. Both a and b are absolute scales.
    node->runAction(RepeatForever::create(
        EaseBounceInOut::create(Sequence::create({DelayTime::create(t), ScaleTo::create(t, a),
                                                  DelayTime::create(t), ScaleTo::create(t, b)}))));
}

void Music::eyeBlink(Node* node, float hold) {
    if (!node) return;
    // With hold = 0.2 a round takes 0.05 + 0.2 + 0.05 + 5 = 5.3 s.
    node->runAction(
        RepeatForever::create(Sequence::create({FadeIn::create(0.05), DelayTime::create(hold),
                                                FadeOut::create(0.05), DelayTime::create(5.0)})));
}

}  // namespace salon
