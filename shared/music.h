#pragma once
// The helper every scene and popup of the game carries beside its layer: the background-music
// switch, sound effects, the sound toggle button, the scene-wide touch gate, scene changes with
// the standard fade, and a few looping node effects.

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {
class Layer;
class Menu;
class MenuItemImage;
class Node;
class Scene;
}  // namespace engine

namespace salon {

class Music {
  public:
    /// Reads the sound switch and applies it to the music volume.
    Music();

    // Sound
    void playbackGroundMusic(const char* path);
    void stopbackGroundMusic();
    void setbackGroundMusicVolume(float volume);
    bool isBackGroundMusicPlaying();
    /// Plays an effect at pitch 1, pan 0, gain 1, whatever the sound switch says.
    void playEffect(const char* path, bool loop);
    /// Plays the voice line `path` once. The game speaks with one voice: a line still speaking
    /// when another starts is stopped first, so two lines never talk over each other. The
    /// music is lowered while a line speaks (the engine's audio does it).
    void playVoice(const char* path);
    /// True while a voice line is speaking.
    bool isVoiceSpeaking() const;
    /// Plays `path` once after `delay` seconds, run as an action on `layer`.
    void playEffectWithDelay(const char* path, float delay, engine::Node* layer);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    /// Stops every effect and voice line.
    void stopAllEffect();

    // Sound button
    void addSoundButton(const engine::Vec2& position, engine::Node* layer);
    void addSoundButton(float x, float y, engine::Node* layer);
    void menuSoundCallback(engine::Ref* sender);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

    // Touch gate
    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable();

    // Scene changes: both replace the running scene through a 0.5 s fade via black. The scene
    // left stops at once everything it started: the actions, timers and listeners of every
    // node of its tree, and the effects played through this helper before this frame (the
    // sound of the button that leads out goes on into the fade).
    void runScene(engine::Scene* scene);
    void runWithInterScene(engine::Scene* scene);

    // Node effects, each one endless action on `node`
    void shakeNodeEase(engine::Node* node, float dx, float dy, float duration);
    void shakeNode(engine::Node* node, float dx, float dy, float duration);
    void scaleUpDown(engine::Node* node, float t, float a, float b);
    void eyeBlink(engine::Node* node, float hold);

  protected:
    /// What runScene and runWithInterScene do to the scene they leave.
    static void leaveRunningScene();

    bool soundEnabled = true;
    engine::MenuItemImage* soundButton = nullptr;  // owned by soundMenu
    engine::Menu* soundMenu = nullptr;             // owned by the layer it was added to
};

}  // namespace salon
