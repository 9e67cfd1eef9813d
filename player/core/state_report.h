#pragma once
// The runner's state report: one JSON object per `dump`, written on one line.
//   t        seconds of game time since the start
//   scene    class name of the running scene's main layer ("MainMenu")
//   settings every key of the settings store with its typed value
//   audio, host, urls   what happened since the previous dump
//   gate     the parental gate: {"shown": false}, or its question, answers and their places
//   player   where the host's ads are played: the core's state (PlayerCore::state())
//   nodes    every node of the running scene: path, type, visible, opacity, x, y, scaleX,
//            scaleY, box ([x, y, width, height] in design space), picture (sprites)

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace salon {

/// Where the parts of a report that belong to services come from. A part whose function is
/// empty is reported as an empty object or list.
struct ReportSources {
    std::function<nlohmann::json()> settings;  // object: key -> value
    std::function<nlohmann::json()> audio;     // array of events since the last call
    std::function<nlohmann::json()> host;      // array of host calls since the last call
    std::function<nlohmann::json()> urls;      // array of links opened since the last call
    std::function<nlohmann::json()> gate;      // object: what the parental gate shows
    std::function<nlohmann::json()> player;    // object: the player's core; none: no "player"
};

/// The class name of the scene's main layer: its first child that is a layer, else the scene's.
std::string sceneClassName(engine::Scene* scene);
/// Every node under `scene` (the scene itself excluded), depth first in draw order.
nlohmann::json dumpNodes(engine::Scene* scene);
/// One full report object.
nlohmann::json makeReport(double time, engine::Scene* scene, const ReportSources& sources);

}  // namespace salon
