/*
 * At the end of a director frame, picks out the one in which a scene first runs with no fade left
 * and compares what is alive in the process with what that scene's tree reaches. One walk of the
 * tree gives the node list that the listener, action, node and texture checks all measure against.
 * Findings become text lines and nothing here fails a test itself. The pictures and name of the
 * audited scene are kept as the baseline for the next audit.
 */
#include "tests/game/support/audit/scene_audit.h"

#include <unordered_set>

#include "engine/assets/particle_system.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "engine/core/progress_timer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace game::test {

using namespace engine;

namespace {

/// The scene's nodes: its tree, and the sprites a progress bar draws without making them
/// children.
void collect(Node* node, std::vector<Node*>& out) {
    // The bar's sprite has to be in the list: it is a live node, so leaving it out would make the
    // node count report it as alive outside the scene.
    out.push_back(node);
    if (auto* bar = dynamic_cast<ProgressTimer*>(node))
        if (bar->getSprite()) collect(bar->getSprite(), out);
    for (Node* child : node->getChildren()) collect(child, out);
}

// The name also keys fixedListeners_, so scenes without a layer share one entry there.
std::string nameOf(Scene* scene) {
    for (Node* child : scene->getChildren())
        if (dynamic_cast<Layer*>(child)) return child->className();
    return "(scene without a layer)";
}

Texture* textureOf(Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return sprite->getTexture();
    if (auto* particles = dynamic_cast<ParticleSystem*>(node)) return particles->getTexture();
    return nullptr;
}

}  // namespace

SceneAudit::SceneAudit(Director& director) : director_(director) {
    attach();
}

// The hook captures this, so it must be gone before the object is.
SceneAudit::~SceneAudit() {
    director_.removeFrameHook(hook_);
}

// Takes out its own hook before adding one, so a repeated call does not audit each frame twice.
// Clearing hadScene_ makes the next scene seen without a fade count as the first one. Faults,
// lingering lines, the audit count and the listener baselines are kept.
void SceneAudit::attach() {
    director_.removeFrameHook(hook_);
    hook_ = director_.addFrameHook(FramePhase::End, [this] { onFrameEnd(); });
    wasInTransition_ = false;
    hadScene_ = false;
    previousPictures_.clear();
    previousName_.clear();
}

void SceneAudit::onFrameEnd() {
    Scene* scene = director_.getRunningScene();
    bool inTransition = director_.isInTransition();
    // The frame in which a fade ended (the scene before has been destroyed) or the first
    // scene came in. No input has reached the new scene yet: the fade kept it away.
    if (scene && !inTransition && (wasInTransition_ || !hadScene_)) audit(scene);
    // Updated after the check, which compares this frame with the one before: the first frame
    // without a fade audits, the next one finds both flags settled and does not.
    wasInTransition_ = inTransition;
    hadScene_ = scene != nullptr;
}

void SceneAudit::auditNow() {
    if (Scene* scene = director_.getRunningScene()) audit(scene);
}

void SceneAudit::fault(const std::string& scene, const std::string& what) {
    faults_.push_back(scene + " (after " + (previousName_.empty() ? "none" : previousName_) +
                      "): " + what);
}

void SceneAudit::audit(Scene* scene) {
    ++audited_;
    const std::string name = nameOf(scene);
    std::vector<Node*> nodes;
    collect(scene, nodes);
    const std::unordered_set<const Node*> inScene(nodes.begin(), nodes.end());

    std::size_t fixed = 0, stray = 0;
    for (EventListener* l : director_.eventDispatcher().registeredListeners()) {
        if (!l->getNode())
            ++fixed;
        else if (!inScene.count(l->getNode()))
            ++stray;
    }
    if (stray) fault(name, std::to_string(stray) + " listener(s) tied to nodes outside the scene");
    // emplace leaves an existing entry alone, so the count of the first run stays the baseline.
    // With 2 then and 3 now, the line reads 3 fixed-priority listener(s), 2 on its first run.
    auto known = fixedListeners_.emplace(name, fixed);
    if (!known.second && known.first->second != fixed)
        fault(name, std::to_string(fixed) + " fixed-priority listener(s), " +
                        std::to_string(known.first->second) + " on its first run");

    std::size_t actionsOnScene = 0;
    for (Node* n : nodes) actionsOnScene += director_.actionManager().numberOfActions(n);
    std::size_t actions = director_.actionManager().totalActions();
    if (actions != actionsOnScene)
        fault(name,
              std::to_string(actions - actionsOnScene) + " action(s) on nodes outside the scene");

    // The live count covers the whole process, and the list includes the scene node itself, so the
    // two match exactly when nothing else is alive.
    if (Node::liveNodeCount() != long(nodes.size()))
        fault(name, std::to_string(Node::liveNodeCount() - long(nodes.size())) +
                        " node(s) alive outside the scene");

    TextureCache& cache = TextureCache::instance();
    std::unordered_set<Texture*> used;
    std::set<std::string> pictures;
    for (Node* n : nodes)
        if (Texture* t = textureOf(n)) {
            used.insert(t);
            pictures.insert(t->path());
        }
    // A texture the scene draws but the cache does not hold under its path is legitimately alive
    // too. With 10 cached and 2 such textures, 12 are expected, and 13 alive gives one fault.
    long outsideCache = 0;
    for (Texture* t : used)
        if (cache.cachedTexture(t->path()) != t) ++outsideCache;
    long expected = long(cache.textureCount()) + outsideCache;
    if (Texture::liveCount() != expected)
        fault(name, std::to_string(Texture::liveCount() - expected) +
                        " texture(s) alive that neither the cache nor the scene holds");
    for (const std::string& path : previousPictures_)
        if (!pictures.count(path) && cache.cachedTexture(path))
            lingering_.push_back(name + " (after " + previousName_ + "): " + path +
                                 " is still cached");
    // Replaced only once the checks are done, because fault() and the lingering lines name the
    // previous scene.
    previousPictures_ = std::move(pictures);
    previousName_ = name;
}

}  // namespace game::test
