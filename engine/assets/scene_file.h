#pragma once
// Scene files ("*.csb"): a node tree and its timeline in this project's JSON format
// (docs/scene-format.md). A file is loaded as a node tree and, separately, as a timeline that
// the caller runs on a node of a tree; several timelines from different files can animate
// parts of one tree.
//
//   Node* root = SceneFile::loadNode("Level2.csb");         // never null
//   Timeline* timeline = SceneFile::loadTimeline("Level2.csb");
//   root->runAction(timeline);
//   timeline->gotoFrameAndPause(0);

#include <memory>
#include <string>

#include "engine/assets/timeline.h"

namespace engine {

class Node;

/// What a load produced: the tree (an empty node when the file is broken) and the error.
struct SceneLoadResult {
    Node* node = nullptr;  // autoreleased; never null
    bool ok = false;
    std::string error;  // names the file and what is wrong
};

class SceneFile {
  public:
    /// Loads the node tree of `path` (looked up as a resource). A missing or damaged file is
    /// logged with its name and gives an empty node.
    static Node* loadNode(const std::string& path);
    static SceneLoadResult loadNodeChecked(const std::string& path);
    /// Loads the timeline of `path`; a missing or damaged file gives an empty timeline.
    static Timeline* loadTimeline(const std::string& path);
    /// Loads from text already in memory (`name` is used in messages).
    static SceneLoadResult loadNodeFromText(const std::string& name, const std::string& text);

    /// Parsed files are kept for reuse; this forgets them (tests that rewrite files).
    static void clearCache();

    /// Largest scene file read (bytes) and deepest node nesting accepted.
    static constexpr std::size_t kMaxFileBytes = 8 << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 20000;
    /// Most nodes one load builds, counting every copy of every nested file.
    static constexpr int kMaxExpandedNodes = 20000;
};

}  // namespace engine
