/*
 * Turns a JSON scene description into a tree of engine nodes and a timeline, in two steps. Reader
 * checks the JSON and fills plain NodeDesc records; build() then makes fresh nodes from them, so
 * one parsed Document can serve many loads. Documents loaded by name stay in a shared cache until
 * clearCache, while text handed in directly is parsed each time. Faults in either step travel as
 * exceptions up to the public loading methods, which log them and hand back an empty node or
 * timeline.
 */
#include "engine/assets/scene_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/resource_reader.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/progress_timer.h"
#include "engine/core/sprite.h"

namespace engine {
namespace {

using json = nlohmann::json;

/// A parse or shape error; caught inside this file, never leaves it.
struct SceneError {
    std::string message;
};

// File is not a kind of engine node: build() replaces it with the root of the scene file it names.
enum class NodeType { Node, Sprite, Particle, Bar, Text, File };

// One node as the file describes it, before any engine object exists. An empty optional means the
// key was not given, and applyCommon then leaves the node's value alone, which differs from giving
// 0 or false. Fields of one kind, such as `fontSize` or `percent`, are read for a node of any type
// but used only by the matching case in build().
struct NodeDesc {
    NodeType type = NodeType::Node;
    std::string name;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation, globalZ;
    std::optional<int> opacity, z, tag;
    std::optional<bool> visible;
    std::optional<Color3B> color;
    std::string picture, file, text, fontFile;
    float fontSize = 24.f;
    std::optional<Color4B> textColor;
    int alignment = 1;
    Vec2 midpoint{0.f, 0.5f}, rate{1.f, 0.f};
    float percent = 100.f;
    bool flipX = false, flipY = false;
    std::vector<NodeDesc> children;
};

// The result of one parse. It is handed around as a pointer to const because the cache and several
// builds may hold the same one.
struct Document {
    NodeDesc root;
    RefPtr<TimelineData> timeline;
};

// --- Reading values ----------------------------------------------------------------------------

class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Throws on every call, so the checks below need no else branch: code after a failed test is
    // not reached. The place is a path of child indices with names where given, as in "menu.json:
    // root ('top')/2: unknown key".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw SceneError{file_ + ": " + where + ": " + what};
    }

    double number(const json& v, const std::string& where, const char* key) const {
        if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" is not finite");
        return d;
    }

    // With `allowScalar` a single number fills both parts, so a scale of 2 reads as {2, 2};
    // without it only a two-number array passes.
    Vec2 pair(const json& v, const std::string& where, const char* key,
              bool allowScalar = false) const {
        if (allowScalar && v.is_number()) {
            float s = float(number(v, where, key));
            return {s, s};
        }
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(where, std::string("\"") + key + "\" must be an array of two numbers");
        return {float(number(v[0], where, key)), float(number(v[1], where, key))};
    }

    std::string string(const json& v, const std::string& where, const char* key) const {
        if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be a string");
        return v.get<std::string>();
    }

    bool boolean(const json& v, const std::string& where, const char* key) const {
        if (!v.is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
        return v.get<bool>();
    }

    // Both bounds are inclusive, and the test is made on the double, since converting an
    // out-of-range double to int is undefined. 3.0 passes as 3, while 3.5 is refused.
    int integer(const json& v, const std::string& where, const char* key, int lo, int hi) const {
        double d = number(v, where, key);
        if (d != std::floor(d) || d < lo || d > hi)
            fail(where, std::string("\"") + key + "\" must be a whole number from " +
                            std::to_string(lo) + " to " + std::to_string(hi));
        return int(d);
    }

    // Takes three or four whole numbers from 0 to 255; with three, alpha is 255.
    Color4B color(const json& v, const std::string& where, const char* key) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            fail(where, std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]");
        Color4B c;
        c.r = uint8_t(integer(v[0], where, key, 0, 255));
        c.g = uint8_t(integer(v[1], where, key, 0, 255));
        c.b = uint8_t(integer(v[2], where, key, 0, 255));
        c.a = v.size() == 4 ? uint8_t(integer(v[3], where, key, 0, 255)) : 255;
        return c;
    }

    // Reads a node and, by recursion, its children. `depth` is the level within this file, 0 for
    // the root, while `count` is shared by reference across the whole tree. Both limits are tested
    // before anything else is read, so an oversized file stops the recursion early.
    NodeDesc node(const json& v, const std::string& where, int depth, int& count) const {
        if (depth > SceneFile::kMaxDepth)
            fail(where, "nodes nested deeper than " + std::to_string(SceneFile::kMaxDepth));
        if (++count > SceneFile::kMaxNodes)
            fail(where, "more than " + std::to_string(SceneFile::kMaxNodes) + " nodes");
        if (!v.is_object()) fail(where, "a node must be an object");
        NodeDesc d;
        // Type and name are looked up ahead of the loop because the JSON object iterates in key
        // order, not file order, and the messages for the other keys need the name.
        std::string type = v.contains("type") ? string(v["type"], where, "type") : "node";
        static const std::map<std::string, NodeType> kTypes = {
            {"node", NodeType::Node},         {"sprite", NodeType::Sprite},
            {"particle", NodeType::Particle}, {"bar", NodeType::Bar},
            {"text", NodeType::Text},         {"file", NodeType::File}};
        auto t = kTypes.find(type);
        if (t == kTypes.end()) fail(where, "unknown node type \"" + type + "\"");
        d.type = t->second;
        if (v.contains("name")) d.name = string(v["name"], where, "name");
        // Extends the place with the name when there is one: "root/0" becomes "root/0 ('btn1')",
        // and the children's places build on that.
        std::string here = where + (d.name.empty() ? "" : " ('" + d.name + "')");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const json& val = it.value();
            // Already read above; listed so that they do not end up as unknown keys.
            if (key == "type" || key == "name")
                continue;
            else if (key == "position")
                d.position = pair(val, here, "position");
            else if (key == "anchor")
                d.anchor = pair(val, here, "anchor");
            else if (key == "scale")
                d.scale = pair(val, here, "scale", true);
            else if (key == "size") {
                Vec2 s = pair(val, here, "size");
                if (s.x < 0 || s.y < 0) fail(here, "\"size\" must not be negative");
                d.size = Size(s.x, s.y);
            } else if (key == "rotation")
                d.rotation = float(number(val, here, "rotation"));
            else if (key == "opacity")
                d.opacity = integer(val, here, "opacity", 0, 255);
            else if (key == "visible")
                d.visible = boolean(val, here, "visible");
            else if (key == "z")
                d.z = integer(val, here, "z", -100000, 100000);
            else if (key == "globalZ")
                d.globalZ = float(number(val, here, "globalZ"));
            else if (key == "tag")
                d.tag = integer(val, here, "tag", -1000000, 1000000);
            else if (key == "color") {
                // A fourth component is range-checked and then dropped, because Color3B has no
                // alpha; a node's transparency comes from "opacity". Only "textColor" keeps its
                // alpha.
                Color4B c = color(val, here, "color");
                d.color = Color3B{c.r, c.g, c.b};
            } else if (key == "picture")
                d.picture = string(val, here, "picture");
            else if (key == "file")
                d.file = string(val, here, "file");
            else if (key == "text")
                d.text = string(val, here, "text");
            else if (key == "font")
                d.fontFile = string(val, here, "font");
            else if (key == "fontSize") {
                d.fontSize = float(number(val, here, "fontSize"));
                if (d.fontSize <= 0 || d.fontSize > 1000)
                    fail(here, "\"fontSize\" must be from 0 to 1000");
            } else if (key == "textColor")
                d.textColor = color(val, here, "textColor");
            else if (key == "align")
                d.alignment = integer(val, here, "align", 0, 2);
            else if (key == "midpoint")
                d.midpoint = pair(val, here, "midpoint");
            else if (key == "rate")
                d.rate = pair(val, here, "rate");
            else if (key == "percent")
                d.percent = float(number(val, here, "percent"));
            else if (key == "flipX")
                d.flipX = boolean(val, here, "flipX");
            else if (key == "flipY")
                d.flipY = boolean(val, here, "flipY");
            else if (key == "children") {
                if (!val.is_array()) fail(here, "\"children\" must be an array");
                // The index goes into the child's place, so a fault in an unnamed child can still
                // be found in the file.
                for (std::size_t i = 0; i < val.size(); ++i)
                    d.children.push_back(
                        node(val[i], here + "/" + std::to_string(i), depth + 1, count));
            } else if (key == "comment") {
                // Takes a value of any kind and keeps nothing, which gives files a place for
                // notes.
                continue;
            } else {
                // Refusing unknown keys turns a misspelling such as "postion" into a load error
                // instead of a node left silently at its default.
                fail(here, "unknown key \"" + key + "\"");
            }
        }
        // Can only be tested after the loop, when "file" has had its chance to appear. A sprite or
        // bar without a picture is allowed, as build() has a case for it.
        if ((d.type == NodeType::Particle || d.type == NodeType::File) && d.file.empty())
            fail(here, "a " + type + " node needs a \"file\"");
        return d;
    }

    // Each key is optional: without them the result runs at 60 frames per second, with last frame
    // 0 and no animations or tracks. Unlike node(), this method looks up the keys it knows and
    // passes over others.
    TimelineData* timeline(const json& v) const {
        const std::string where = "timeline";
        if (!v.is_object()) fail(where, "must be an object");
        double fps = v.contains("fps") ? number(v["fps"], where, "fps") : 60.0;
        if (fps <= 0 || fps > 1000) fail(where, "\"fps\" must be from 0 to 1000");
        int last =
            v.contains("lastFrame") ? integer(v["lastFrame"], where, "lastFrame", 0, 10000000) : 0;
        std::vector<AnimationInfo> animations;
        if (v.contains("animations")) {
            const json& list = v["animations"];
            if (!list.is_array()) fail(where, "\"animations\" must be an array");
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::string at = where + "/animations/" + std::to_string(i);
                const json& a = list[i];
                if (!a.is_object() || !a.contains("name") || !a.contains("start") ||
                    !a.contains("end"))
                    fail(at, "an animation needs \"name\", \"start\" and \"end\"");
                AnimationInfo info{string(a["name"], at, "name"),
                                   integer(a["start"], at, "start", 0, 10000000),
                                   integer(a["end"], at, "end", 0, 10000000)};
                // Equal frames pass, so an animation may start and end on frame 10; only an end
                // before the start is refused.
                if (info.endFrame < info.startFrame) fail(at, "\"end\" is before \"start\"");
                animations.push_back(std::move(info));
            }
        }
        std::vector<Track> tracks;
        if (v.contains("tracks")) {
            const json& list = v["tracks"];
            if (!list.is_array()) fail(where, "\"tracks\" must be an array");
            for (std::size_t i = 0; i < list.size(); ++i)
                tracks.push_back(track(list[i], where + "/tracks/" + std::to_string(i)));
        }
        return TimelineData::create(fps, last, std::move(animations), std::move(tracks));
    }

    // Reads one animated property of one node. The property is settled before the keys because it
    // decides what kind of value each keyframe must hold.
    Track track(const json& v, const std::string& where) const {
        if (!v.is_object() || !v.contains("property") || !v.contains("keys"))
            fail(where, "a track needs \"property\" and \"keys\"");
        Track t;
        if (v.contains("node")) t.nodePath = string(v["node"], where, "node");
        std::string prop = string(v["property"], where, "property");
        if (!trackPropertyFromName(prop, t.property))
            fail(where, "unknown property \"" + prop + "\"");
        const json& keys = v["keys"];
        if (!keys.is_array()) fail(where, "\"keys\" must be an array");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string at = where + "/keys/" + std::to_string(i);
            const json& k = keys[i];
            if (!k.is_object() || !k.contains("frame") || !k.contains("value"))
                fail(at, "a keyframe needs \"frame\" and \"value\"");
            Keyframe key;
            key.frame = integer(k["frame"], at, "frame", 0, 10000000);
            const json& val = k["value"];
            // The type stored must follow the property: a pair for position and scale, a float for
            // rotation and opacity, a bool for visibility, a string for a picture. Opacity is
            // checked as a whole number from 0 to 255 and then kept as a float.
            switch (t.property) {
                case TrackProperty::Position:
                    key.value = pair(val, at, "value");
                    break;
                case TrackProperty::Scale:
                    key.value = pair(val, at, "value", true);
                    break;
                case TrackProperty::Rotation:
                    key.value = float(number(val, at, "value"));
                    break;
                case TrackProperty::Opacity:
                    key.value = float(integer(val, at, "value", 0, 255));
                    break;
                case TrackProperty::Visible:
                    key.value = boolean(val, at, "value");
                    break;
                case TrackProperty::Picture:
                    key.value = string(val, at, "value");
                    break;
            }
            if (k.contains("ease")) {
                std::string name = string(k["ease"], at, "ease");
                // Without an "ease" key the keyframe keeps the default easing it was constructed
                // with.
                if (!easingFromName(name, key.easing)) fail(at, "unknown easing \"" + name + "\"");
            }
            // The order is strict, so a repeated frame is refused as well: 10 then 11 passes, 10
            // then 10 fails. Keys are not sorted here; the file must list them in order.
            if (!t.keys.empty() && t.keys.back().frame >= key.frame)
                fail(at, "keyframes must be in increasing frame order");
            t.keys.push_back(std::move(key));
        }
        return t;
    }

  private:
    std::string file_;
};

// --- Documents ---------------------------------------------------------------------------------

std::map<std::string, std::shared_ptr<const Document>>& cache() {
    // Keyed by the name exactly as given, so two spellings of one path are read and stored
    // separately. The map has no lock of its own.
    static std::map<std::string, std::shared_ptr<const Document>> c;
    return c;
}

// Parses and checks one text without touching the cache. It either returns a complete document or
// throws.
std::shared_ptr<const Document> parseDocument(const std::string& name, const std::string& text) {
    // The false argument makes the library return a discarded value on bad input instead of
    // throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        try {
            json again = json::parse(text);
            (void)again;
        } catch (const json::parse_error& e) {
            // A number too large for a double, such as 1e999, raises json::out_of_range instead,
            // which is no parse_error and goes on to the std::exception handlers of the loading
            // methods.
            throw SceneError{name + ": not valid JSON (" + std::string(e.what()) + ")"};
        }
        throw SceneError{name + ": not valid JSON"};
    }
    Reader reader(name);
    if (!doc.is_object() || !doc.contains("root"))
        reader.fail("top level", "needs an object with \"root\"");
    auto out = std::make_shared<Document>();
    int count = 0;
    out->root = reader.node(doc["root"], "root", 0, count);
    // A file without a timeline gets an empty one, so loadTimeline can use the pointer without
    // testing for that case.
    out->timeline = doc.contains("timeline") ? reader.timeline(doc["timeline"])
                                             : TimelineData::create(60, 0, {}, {});
    return out;
}

// Gives the cached document or reads and parses the file. Scenes asked for by path and files
// nested inside them both come through here, so a nested file used ten times is parsed once.
std::shared_ptr<const Document> loadDocument(const std::string& name) {
    auto& c = cache();
    auto it = c.find(name);
    if (it != c.end()) return it->second;
    ResourceBytes file = readResource(name, SceneFile::kMaxFileBytes);
    if (!file.ok) throw SceneError{name + ": " + file.error};
    std::shared_ptr<const Document> doc = parseDocument(name, file.bytes);
    // Reached only after a successful parse. A failed load leaves no entry, so the next call tries
    // the file again.
    c[name] = doc;
    return doc;
}

// --- Building nodes ----------------------------------------------------------------------------

struct BuildState {
    // Names the chain of files from the requested one to the innermost. The cycle check searches
    // it, and the error messages take their file names from its ends.
    std::vector<std::string> files;  // nested files being built, outermost first
    // Runs on across nested files, whereas the depth in Reader::node starts again at 0 for each
    // file.
    int depth = 0;
    int nodes = 0;  // nodes built so far, nested files included
};

// Sets only what the description gives. The z order is not among them: addChildren passes it to
// addChild, so the z of a file's root node has no effect.
void applyCommon(Node* n, const NodeDesc& d) {
    if (!d.name.empty()) n->setName(d.name);
    if (d.size) n->setContentSize(*d.size);
    if (d.anchor) n->setAnchorPoint(*d.anchor);
    if (d.position) n->setPosition(*d.position);
    if (d.scale) n->setScale(d.scale->x, d.scale->y);
    if (d.rotation) n->setRotation(*d.rotation);
    if (d.opacity) n->setOpacity(uint8_t(*d.opacity));
    if (d.visible) n->setVisible(*d.visible);
    if (d.globalZ) n->setGlobalZOrder(*d.globalZ);
    if (d.tag) n->setTag(*d.tag);
    if (d.color) n->setColor(*d.color);
}

// Declared ahead because build() and addChildren() call each other.
Node* build(const NodeDesc& d, BuildState& state);

void addChildren(Node* n, const NodeDesc& d, BuildState& state) {
    // Children are added in file order, with z 0 where none is given.
    for (const NodeDesc& c : d.children) {
        Node* child = build(c, state);
        n->addChild(child, c.z.value_or(0));
    }
}

Node* build(const NodeDesc& d, BuildState& state) {
    // Each file is bounded on its own; a file that nests another many times over, which
    // nests another again, multiplies them, so the built tree has a bound of its own.
    if (++state.nodes > SceneFile::kMaxExpandedNodes) {
        throw SceneError{state.files.front() + ": more than " +
                         std::to_string(SceneFile::kMaxExpandedNodes) +
                         " nodes once its nested files are expanded (the limit was passed in " +
                         state.files.back() + ")"};
    }
    // A file node uses two levels, its own and that of the nested root: with the scene's root at
    // 1, a file node below it is at 2 and the nested root at 3.
    if (++state.depth > SceneFile::kMaxDepth) {
        --state.depth;
        throw SceneError{state.files.back() + ": nodes nested deeper than " +
                         std::to_string(SceneFile::kMaxDepth) + " (through nested files)"};
    }
    Node* n = nullptr;
    switch (d.type) {
        case NodeType::Node:
            n = Node::create();
            break;
        case NodeType::Sprite: {
            Sprite* s = d.picture.empty() ? Sprite::create() : Sprite::create(d.picture);
            s->setFlippedX(d.flipX);
            s->setFlippedY(d.flipY);
            n = s;
            break;
        }
        case NodeType::Bar: {
            ProgressTimer* bar = ProgressTimer::create(
                d.picture.empty() ? Sprite::create() : Sprite::create(d.picture));
            bar->setMidpoint(d.midpoint);
            bar->setBarChangeRate(d.rate);
            bar->setPercentage(d.percent);
            n = bar;
            break;
        }
        case NodeType::Text: {
            Label* label = Label::createWithFont(d.text, d.fontFile, d.fontSize);
            if (d.textColor) label->setTextColor(*d.textColor);
            label->setAlignment(d.alignment);
            n = label;
            break;
        }
        case NodeType::Particle:
            n = ParticleSystem::create(d.file);
            break;
        case NodeType::File: {
            // The list holds only files still being built, so the same file may appear twice side
            // by side. A cycle is a name already in the chain: if a nests b and b nests a, the
            // message ends in "a -> b -> a". Without this test the recursion would run on until
            // the depth limit stopped it.
            if (std::find(state.files.begin(), state.files.end(), d.file) != state.files.end()) {
                std::string chain;
                for (const auto& f : state.files) chain += f + " -> ";
                --state.depth;
                throw SceneError{state.files.back() + ": nested files form a cycle: " + chain +
                                 d.file};
            }
            // The local shared_ptr keeps the description alive while it is being walked, whatever
            // happens to the cache entry.
            std::shared_ptr<const Document> nested = loadDocument(d.file);
            state.files.push_back(d.file);
            // The nested root itself becomes this node, with no wrapper around it, and then goes
            // through the common steps below a second time.
            n = build(nested->root, state);
            // An exception skips this line, which leaves the chain as it was; the whole state is
            // discarded with that load.
            state.files.pop_back();
            break;
        }
    }
    // For a file node this comes after the nested root's own settings, so the outer description
    // wins where it says something. If the nested root has opacity 100 and the file node gives
    // 200, the result is 200; if it gives none, 100 stays.
    applyCommon(n, d);
    // Children listed on a file node are added after those the nested root already has.
    addChildren(n, d, state);
    --state.depth;
    return n;
}

}  // namespace

namespace {

/// Builds the tree of the document that `load` gives, or an empty node and the error.
template <class Load>
SceneLoadResult buildChecked(const std::string& name, Load load) {
    // `load` is called inside the try block, so faults in reading, parsing and building all end in
    // the same kind of result.
    SceneLoadResult result;
    try {
        std::shared_ptr<const Document> doc = load();
        BuildState state;
        // Puts the outermost file into the chain first, so a file that nests itself is caught at
        // its first reference.
        state.files.push_back(name);
        result.node = build(doc->root, state);
        // Set only once the whole tree is built; a throw at an earlier point leaves it false.
        result.ok = true;
    } catch (const SceneError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        // SceneError does not derive from std::exception, so each needs its own handler. Library
        // messages do not carry the scene's name, which is added here.
        result.error = name + ": " + e.what();
    }
    if (!result.ok) {
        logError("scene file %s; an empty node stands in", result.error.c_str());
        // Replaces the result with a plain node, so callers that ignore `ok` still have something
        // to add to their tree.
        result.node = Node::create();
    }
    return result;
}

}  // namespace

// Builds new nodes on each call, while the parsed document is reused from the cache.
SceneLoadResult SceneFile::loadNodeChecked(const std::string& path) {
    return buildChecked(path, [&] { return loadDocument(path); });
}

// Drops the error text and the `ok` flag; a failure then shows only in the log.
Node* SceneFile::loadNode(const std::string& path) {
    return loadNodeChecked(path).node;
}

// `name` serves the messages and the cycle check and is not opened as a file. The text itself is
// not cached, but files nested in it are loaded and cached as usual.
SceneLoadResult SceneFile::loadNodeFromText(const std::string& name, const std::string& text) {
    return buildChecked(name, [&] { return parseDocument(name, text); });
}

// Uses the timeline of the named file only; those of files nested in it are not merged in.
// Repeated calls share one TimelineData while the document stays cached.
Timeline* SceneFile::loadTimeline(const std::string& path) {
    try {
        std::shared_ptr<const Document> doc = loadDocument(path);
        return Timeline::create(doc->timeline.get());
    } catch (const SceneError& e) {
        logError("scene file %s; an empty timeline stands in", e.message.c_str());
    } catch (const std::exception& e) {
        logError("scene file %s: %s; an empty timeline stands in", path.c_str(), e.what());
    }
    // Reached only after one of the handlers above has logged the fault.
    return Timeline::create(nullptr);
}

void SceneFile::clearCache() {
    // The next load of a name reads its file again. A document still held through a shared_ptr
    // elsewhere lives on until that holder lets go.
    cache().clear();
}

}  // namespace engine
