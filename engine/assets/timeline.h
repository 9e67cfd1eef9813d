#pragma once
// Timelines of scene files: per-node keyframe tracks and named animations (frame ranges),
// played on a node tree. A timeline is an action run on the root of the tree it animates;
// its tracks name their nodes by path from that root, so a timeline loaded from one file can
// run on a subtree of another (a character placed inside a scene file).
//
//   Timeline* t = SceneFile::loadTimeline("Level2Char1.csb");
//   charNode->runAction(t);
//   t->play("breathing", false);       // once
//   t->gotoFrameAndPause(390);          // a pose

#include <string>
#include <variant>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/easing.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Picture };

/// Name of a property as written in scene files ("position", "scale", ...).
const char* trackPropertyName(TrackProperty property);
bool trackPropertyFromName(const std::string& name, TrackProperty& out);

struct Keyframe {
    int frame = 0;
    std::variant<Vec2, float, bool, std::string> value;  // by property: Vec2 position and
                                                         // scale, float rotation and opacity,
                                                         // bool visible, string picture
    Easing easing = Easing::Linear;                      // from this keyframe to the next
};

struct Track {
    std::string nodePath;  // "" for the root, else names separated by '/'
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by frame, no two on one frame
};

struct AnimationInfo {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

/// The immutable content of a timeline, shared by every timeline made from one file.
class TimelineData : public Ref {
  public:
    static TimelineData* create(double fps, int lastFrame, std::vector<AnimationInfo> animations,
                                std::vector<Track> tracks);
    double fps() const { return fps_; }
    int lastFrame() const { return lastFrame_; }
    const std::vector<AnimationInfo>& animations() const { return animations_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const AnimationInfo* findAnimation(const std::string& name) const;

  private:
    TimelineData() = default;
    double fps_ = 60.0;
    int lastFrame_ = 0;
    std::vector<AnimationInfo> animations_;
    std::vector<Track> tracks_;
};

class Node;
class Sprite;

class Timeline : public Action {
  public:
    /// A timeline over `data` (null gives an empty timeline with no animations).
    static Timeline* create(TimelineData* data);

    /// Plays the animation `name` from its first frame, once or looping; replaces whatever
    /// was playing. An unknown name is logged and leaves the timeline as it was.
    bool play(const std::string& name, bool loop);
    /// Shows frame `frame` and holds it.
    void gotoFrameAndPause(int frame);
    /// Plays from `frame` to the last frame of the timeline, once or looping over the whole.
    void gotoFrameAndPlay(int frame, bool loop = true);
    /// Plays the range [start, end], once or looping, starting at `start`.
    void gotoFrameAndPlay(int start, int end, bool loop);
    /// Holds the current frame / goes on from it.
    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    /// The frame shown now (whole frames).
    int getCurrentFrame() const;
    /// The frame shown now, with the fraction the last step left.
    double getFrame() const { return frame_; }
    /// Name of the animation last started with play (empty otherwise).
    const std::string& getCurrentAnimationName() const { return currentName_; }
    bool isLooping() const { return loop_; }
    std::vector<std::string> getAnimationNames() const;
    bool hasAnimation(const std::string& name) const;
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    double getFps() const;
    /// Playback speed multiplier (1 = the file's frames per second).
    void setTimeSpeed(double speed);
    TimelineData* getData() const { return data_.get(); }

    // Action
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    Timeline* clone() const override;

  private:
    Timeline() = default;
    void applyFrame(double frame);
    void resolveNodes();

    RefPtr<TimelineData> data_;
    std::vector<RefPtr<Node>> trackNodes_;  // node of each track (null when not found)
    std::vector<Sprite*> trackSprites_;     // that node as a sprite, for picture tracks (or null)
    double frame_ = 0.0;
    int start_ = 0, end_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    double speed_ = 1.0;
    std::string currentName_;
    bool hasPendingFrame_ = false;  // a frame was set before the timeline had a target
};

}  // namespace engine
