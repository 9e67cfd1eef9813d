#pragma once
// Helpers of the pack's contract tests: a scene file opened with its own timeline, and what a
// person would see of a node (its box in design space, whether it is shown).

#include <string>

#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace engine::test::probe {

/// One scene file built and its own timeline running on it, placed as the game places it.
struct Opened {
    RefPtr<Node> root;
    Timeline* timeline = nullptr;

    /// Shows frame `frame` of the timeline (and holds it).
    void at(int frame) const { timeline->gotoFrameAndPause(frame); }
    /// Shows the first or the last frame of animation `name`.
    void atStart(const std::string& name) const {
        at(timeline->getAnimationInfo(name)->startFrame);
    }
    void atEnd(const std::string& name) const { at(timeline->getAnimationInfo(name)->endFrame); }
    Node* node(const std::string& path) const { return root->findByPath(path); }
    /// Animation `name` of the timeline, or null.
    const AnimationInfo* info(const std::string& name) const {
        return timeline->getAnimationInfo(name);
    }
    /// The first and the last frame of animation `name`.
    int start(const std::string& name) const {
        return timeline->getAnimationInfo(name)->startFrame;
    }
    int end(const std::string& name) const { return timeline->getAnimationInfo(name)->endFrame; }
};

/// Builds `file` and runs its timeline on it.
Opened open(const std::string& file);
/// Runs the timeline of `file` on the node at `path` of `host` and returns it (null: no node).
Timeline* runOn(const Opened& host, const std::string& path, const std::string& file);
/// The node's content box in design space.
Rect worldBox(const Node* n);
/// A node a person can see: it and every parent visible, not transparent, not scaled away.
bool shown(const Node* n);
/// `inner` lies within `outer`, give or take `slack` units.
bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f);
/// The two boxes share some area.
bool overlaps(const Rect& a, const Rect& b);
/// "(x0..x1, y0..y1)" for messages.
std::string describe(const Rect& r);
/// What a person sees of a tree: each shown node's place, size, turn, opacity and picture.
std::string looks(Node* n, const std::string& path = "");
/// How many different looks of the whole tree animation `name` shows at 13 evenly spaced
/// frames from its first to its last (0 when the timeline has no such animation).
int distinctLooks(const Opened& o, const std::string& name);
/// The whole tree looks the same at the last frame of `from` as at the first of `to` (an
/// animation that loops, with `to` = `from`, closes on itself). False when either is missing.
bool joinsWithoutJump(const Opened& o, const std::string& from, const std::string& to);

}  // namespace engine::test::probe
