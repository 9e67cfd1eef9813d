/*
 * Opens scene files and reduces what they show to values that tests can compare. Opening attaches
 * the timeline to the tree, and moving that timeline to a frame changes the nodes in place. A
 * recursive walk then writes the visible nodes into one string, and two frames count as alike when
 * their strings are equal. Because each probe moves the same shared tree, a string must be taken
 * before the timeline moves on, and the tree stays at the last frame probed.
 */
#include "tests/resources/support/scene_probe.h"

#include <cstdio>
#include <set>

#include "engine/core/sprite.h"

namespace engine::test::probe {

Opened open(const std::string& file) {
    Opened o;
    // The root is held by a RefPtr, while the timeline is kept only as a plain pointer.
    o.root = RefPtr<Node>(SceneFile::loadNode(file));
    o.timeline = SceneFile::loadTimeline(file);
    o.root->runAction(o.timeline);
    return o;
}

Timeline* runOn(const Opened& host, const std::string& path, const std::string& file) {
    Node* n = host.node(path);
    if (!n) return nullptr;
    Timeline* t = SceneFile::loadTimeline(file);
    n->runAction(t);
    return t;
}

Rect worldBox(const Node* n) {
    const Size& s = n->getContentSize();
    return n->getNodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
}

bool shown(const Node* n) {
    // Visibility and scale are checked on the node and up through its parents, so a parent scaled
    // to 0 on one axis hides everything below it. Opacity is read from the node alone.
    for (const Node* p = n; p; p = p->getParent())
        if (!p->isVisible() || p->getScaleX() == 0.f || p->getScaleY() == 0.f) return false;
    return n->getDisplayedOpacity() > 0;
}

bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so boxes that only touch, such as 0..10 and 10..20, do not
    // overlap.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::string describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", r.minX(), r.maxX(), r.minY(),
                  r.maxY());
    return text;
}

std::string looks(Node* n, const std::string& path) {
    // The walk stops at a hidden node, so changes among its children do not alter the string.
    if (!shown(n)) return path + ":hidden;";
    Rect box = worldBox(n);
    char text[160];
    // Rounding to a tenth of a unit and a whole degree keeps tiny numeric drift from counting as a
    // different look.
    std::snprintf(text, sizeof text, "%s:%.1f,%.1f,%.1f,%.1f,%.0f,%u", path.c_str(), box.minX(),
                  box.minY(), box.size.width, box.size.height, n->getRotation(),
                  unsigned(n->getDisplayedOpacity()));
    std::string out = text;
    if (const auto* s = dynamic_cast<const Sprite*>(n)) out += "," + s->getPicturePath();
    out += ";";
    for (Node* c : n->getChildren()) out += looks(c, path + "/" + c->getName());
    return out;
}

int distinctLooks(const Opened& o, const std::string& name) {
    const AnimationInfo* info = o.timeline->getAnimationInfo(name);
    if (!info) return 0;
    std::set<std::string> seen;
    for (int step = 0; step <= 12; ++step) {
        // Multiplying before dividing keeps the steps even and lands on the last frame: 0 to 30
        // gives 0, 2, 5, 7 and so on up to 30.
        o.at(info->startFrame + (info->endFrame - info->startFrame) * step / 12);
        seen.insert(looks(o.root.get()));
    }
    return int(seen.size());
}

bool joinsWithoutJump(const Opened& o, const std::string& from, const std::string& to) {
    const AnimationInfo* last = o.timeline->getAnimationInfo(from);
    const AnimationInfo* next = o.timeline->getAnimationInfo(to);
    if (!last || !next) return false;
    o.at(last->endFrame);
    // The first look must be stored here, since the next move changes the same tree.
    std::string end = looks(o.root.get());
    o.at(next->startFrame);
    return end == looks(o.root.get());
}

}  // namespace engine::test::probe
