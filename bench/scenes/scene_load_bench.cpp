// Loading a scene file of 300 nodes and 40 animations: parsing the JSON (first load) and
// building the tree from the parsed file (every later load), with and without its timeline.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_reader.h"
#include "engine/assets/scene_file.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace {

using nlohmann::json;

// Returns the scene as JSON text, with all nodes directly under the root. For 300 nodes the
// remainders give 100 plain nodes, 200 sprites sharing 20 pictures, and 150 position tracks of
// three keys each.
std::string makeScene(int nodes, int animations) {
    json root = {{"name", "root"}, {"size", {960, 640}}, {"children", json::array()}};
    json tracks = json::array();
    for (int i = 0; i < nodes; ++i) {
        std::string name = "n" + std::to_string(i);
        json node = {{"type", i % 3 == 0 ? "node" : "sprite"},
                     {"name", name},
                     {"position", {i % 960, (i * 7) % 640}},
                     {"anchor", {0.5, 0.5}}};
        if (i % 3 != 0) node["picture"] = "pic" + std::to_string(i % 20) + ".png";
        root["children"].push_back(node);
        if (i % 2 == 0)
            tracks.push_back({{"node", name},
                              {"property", "position"},
                              {"keys",
                               {{{"frame", 0}, {"value", {0, 0}}, {"ease", "cubicInOut"}},
                                {{"frame", 60}, {"value", {100, 50}}},
                                {{"frame", 120}, {"value", {0, 0}}}}}});
    }
    // The animations are ranges of 30 frames that follow each other without overlap: number 2
    // covers frames 60 to 89.
    json anims = json::array();
    for (int a = 0; a < animations; ++a)
        anims.push_back(
            {{"name", "anim" + std::to_string(a)}, {"start", a * 30}, {"end", a * 30 + 29}});
    json doc = {{"root", root},
                {"timeline", {{"fps", 60}, {"animations", anims}, {"tracks", tracks}}}};
    // An indent of 1 puts line breaks and spaces in the text, so the parser has whitespace to skip
    // as well.
    return doc.dump(1);
}

// Serves the scene from memory, which keeps disk access out of the timings. The reader captures
// `this`, so the object has to stay in place while scenes load, and its destructor takes the
// reader out again.
struct MemoryFile {
    MemoryFile() {
        text = makeScene(300, 40);
        engine::setResourceReader([this](const std::string& name, std::size_t) {
            engine::ResourceBytes r;
            r.ok = name == "bench.csb";
            r.bytes = text;
            return r;
        });
    }
    ~MemoryFile() { engine::setResourceReader(nullptr); }
    std::string text;
};

// Clearing the cache inside the loop is what makes each iteration parse the text again.
void BM_SceneParseAndBuild(benchmark::State& state) {
    engine::setLogToStderr(false);
    MemoryFile file;
    for (auto _ : state) {
        engine::SceneFile::clearCache();
        engine::Node* root = engine::SceneFile::loadNode("bench.csb");
        engine::Timeline* timeline = engine::SceneFile::loadTimeline("bench.csb");
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        benchmark::DoNotOptimize(root);
        // The action is taken off the root before the pool is drained, so that trees do not pile
        // up over the iterations.
        engine::Director::instance().actionManager().removeAllActionsFromTarget(root);
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["bytes"] = double(file.text.size());
}
BENCHMARK(BM_SceneParseAndBuild)->Unit(benchmark::kMicrosecond);

// The cache is cleared once before the loop, so the first iteration still parses and its cost is
// spread over all of them.
void BM_SceneBuildCached(benchmark::State& state) {
    engine::setLogToStderr(false);
    MemoryFile file;
    engine::SceneFile::clearCache();
    for (auto _ : state) {
        engine::Node* root = engine::SceneFile::loadNode("bench.csb");
        engine::Timeline* timeline = engine::SceneFile::loadTimeline("bench.csb");
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        benchmark::DoNotOptimize(root);
        engine::Director::instance().actionManager().removeAllActionsFromTarget(root);
        engine::AutoreleasePool::instance().drain();
    }
    // Leaves no parsed scene behind for a benchmark that runs later.
    engine::SceneFile::clearCache();
}
BENCHMARK(BM_SceneBuildCached)->Unit(benchmark::kMicrosecond);

// The library's share alone, to set against BM_SceneParseAndBuild on the same text.
void BM_JsonParseOnly(benchmark::State& state) {
    std::string text = makeScene(300, 40);
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
