#pragma once
// Watches scene changes and checks, at the end of the frame in which each one settles, that
// nothing of the scenes before outlives them:
//   - every listener tied to a node is tied to a node of the running scene, and each scene
//     keeps the same number of fixed-priority listeners every time it runs;
//   - every running action belongs to a node of the running scene;
//   - every node alive is part of the running scene;
//   - every texture alive is held by the texture cache or by a node of the running scene;
//   - no picture only the scene before used is still cached (listed apart, as lingering: a
//     picture an overlay loaded on a scene already on its way out stays cached, not leaked,
//     until the next scene is built).
//
//   SceneAudit audit(director);     // watches from the next frame on
//   ... play ...
//   EXPECT_EQ(audit.faults(), std::vector<std::string>{});
//
// Director::reset() drops frame hooks: call attach() again after one.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Director;
class Scene;
}  // namespace engine

namespace game::test {

class SceneAudit {
  public:
    explicit SceneAudit(engine::Director& director);
    ~SceneAudit();
    SceneAudit(const SceneAudit&) = delete;
    SceneAudit& operator=(const SceneAudit&) = delete;

    /// Installs the frame hook (again, after a director reset) and forgets the scene before.
    void attach();
    /// Checks the running scene now.
    void auditNow();

    /// One line per fault found, naming the scene.
    const std::vector<std::string>& faults() const { return faults_; }
    /// Pictures of a scene before still in the cache, one line each.
    const std::vector<std::string>& lingering() const { return lingering_; }
    /// Scenes checked so far.
    int audited() const { return audited_; }

  private:
    void onFrameEnd();
    void audit(engine::Scene* scene);
    void fault(const std::string& scene, const std::string& what);

    engine::Director& director_;
    int hook_ = 0;
    bool wasInTransition_ = false;
    bool hadScene_ = false;
    int audited_ = 0;
    std::vector<std::string> faults_;
    std::vector<std::string> lingering_;
    std::set<std::string> previousPictures_;
    std::string previousName_;
    std::map<std::string, std::size_t> fixedListeners_;  // by scene name, from its first run
};

}  // namespace game::test
