/*
 * Loads one scene file as a node tree and again as a timeline, and records which expected paths,
 * types, animations and frames are not there. A file that does not load ends the check at once
 * with loadError, since the empty node standing in for it would only add misleading missing paths.
 */
#include "engine/assets/scene_contract.h"

#include "engine/assets/scene_file.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace engine {

SceneCheck checkSceneContract(const SceneContract& contract) {
    SceneCheck check;
    check.file = contract.file;
    SceneLoadResult loaded = SceneFile::loadNodeChecked(contract.file);
    RefPtr<Node> root(loaded.node);
    if (!loaded.ok) {
        check.loadError = loaded.error;
        return check;
    }
    for (const std::string& path : contract.nodes)
        if (!root->findByPath(path)) check.missingNodes.push_back(path);
    for (const auto& [path, type] : contract.types) {
        Node* n = root->findByPath(path);
        // A path that finds no node is passed over here; it is reported only when nodes lists it
        // too.
        if (n && type != n->typeName())
            check.wrongTypes.push_back(path + ": expected " + type + ", found " + n->typeName());
    }
    RefPtr<Timeline> timeline(SceneFile::loadTimeline(contract.file));
    for (const std::string& name : contract.animations)
        if (!timeline->hasAnimation(name)) check.missingAnimations.push_back(name);
    // Frame 0 and the last frame both count as reachable: with a last frame of 875, 875 passes and
    // 876 is recorded.
    int last = timeline->getData()->lastFrame();
    for (int frame : contract.frames)
        if (frame < 0 || frame > last) check.missingFrames.push_back(frame);
    return check;
}

std::string SceneCheck::message() const {
    if (ok()) return "";
    std::string m = file + ":";
    if (!loadError.empty()) return m + " does not load: " + loadError;
    auto list = [&m](const char* what, const std::vector<std::string>& items) {
        if (items.empty()) return;
        m += std::string("\n  missing ") + what + ":";
        for (const auto& i : items) m += " \"" + i + "\"";
    };
    list("nodes", missingNodes);
    list("animations", missingAnimations);
    if (!missingFrames.empty()) {
        m += "\n  frames past the timeline's end:";
        for (int f : missingFrames) m += " " + std::to_string(f);
    }
    for (const auto& w : wrongTypes) m += "\n  wrong type: " + w;
    return m;
}

}  // namespace engine
