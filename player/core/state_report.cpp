/*
 * Turns a running scene into one JSON object. makeReport fills the top-level parts, calling each
 * source function that is set once, and dumpNodes sends walk through the scene's children. The
 * entries land in one flat array, so the tree survives only in their paths. No state is kept here
 * between calls.
 */
#include "player/core/state_report.h"

#include <cmath>

#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"

namespace salon {
namespace {

using nlohmann::json;

// Rounds to three decimals, halves away from zero: 1.23456 becomes 1235 / 1000 = 1.235.
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

void walk(engine::Node* node, const std::string& parentPath, std::size_t index, json& out) {
    // An unnamed node goes by its index among its siblings: the third child of "Menu" becomes
    // "Menu/[2]". Siblings with the same name get the same path, so a path is not a unique key.
    std::string segment =
        node->getName().empty() ? "[" + std::to_string(index) + "]" : node->getName();
    std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
    // The box is the content rectangle taken through the world transform, while x and y below stay
    // relative to the parent.
    engine::Rect box = node->getNodeToWorldTransform().applyToRect(
        engine::Rect(0, 0, node->getContentSize().width, node->getContentSize().height));
    json n = {
        {"path", path},
        {"type", node->typeName()},
        {"visible", node->isVisible()},
        {"opacity", int(node->getOpacity())},
        {"x", round3(node->getPositionX())},
        {"y", round3(node->getPositionY())},
        {"scaleX", round3(node->getScaleX())},
        {"scaleY", round3(node->getScaleY())},
        {"box",
         {round3(box.minX()), round3(box.minY()), round3(box.size.width), round3(box.size.height)}},
    };
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) n["picture"] = sprite->getPicturePath();
    // Pushed before the children are visited, so a parent precedes its descendants in the list.
    out.push_back(std::move(n));
    const auto& children = node->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) walk(children[i], path, i, out);
}

}  // namespace

std::string sceneClassName(engine::Scene* scene) {
    if (!scene) return "";
    // Direct children only; a layer nested deeper is not found.
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<engine::Layer*>(child)) return child->className();
    return scene->className();
}

json dumpNodes(engine::Scene* scene) {
    json nodes = json::array();
    if (!scene) return nodes;
    const auto& children = scene->getChildren();
    // The empty parent path keeps the scene's own name and a leading slash out of the paths.
    for (std::size_t i = 0; i < children.size(); ++i) walk(children[i], "", i, nodes);
    return nodes;
}

json makeReport(double time, engine::Scene* scene, const ReportSources& sources) {
    // Calling an empty std::function throws, so it is tested first and the given default stands
    // in.
    auto part = [](const std::function<json()>& fn, json empty) { return fn ? fn() : empty; };
    json report{
        {"t", round3(time)},
        {"scene", sceneClassName(scene)},
        {"settings", part(sources.settings, json::object())},
        {"audio", part(sources.audio, json::array())},
        {"host", part(sources.host, json::array())},
        {"urls", part(sources.urls, json::array())},
        {"gate", part(sources.gate, json{{"shown", false}})},
        {"nodes", dumpNodes(scene)},
    };
    // Without this source the key is absent, not empty.
    if (sources.player) report["player"] = sources.player();
    return report;
}

}  // namespace salon
