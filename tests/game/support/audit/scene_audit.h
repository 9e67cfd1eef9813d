#pragma once
// Watches scene changes and checks, on the first frame after each one has settled, that
// nothing of the scenes before outlives them:
//   - every listener tied to a node is tied to a node of the running scene, and each scene
//     keeps the same number of fixed-priority listeners every time it runs;
//   - every running action belongs to a node of the running scene;
//   - every node alive is part of the running scene;
//   - every texture alive is held by the texture cache or by a node of the running scene,
//     and no picture only the scene before used is still cached.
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
    /// Scenes checked so far.
    int audited() const { return audited_; }

private:
    void onFrameStart();
    void audit(engine::Scene* scene);
    void fault(const std::string& scene, const std::string& what);

    engine::Director& director_;
    int hook_ = 0;
    bool wasInTransition_ = false;
    bool hadScene_ = false;
    int audited_ = 0;
    std::vector<std::string> faults_;
    std::set<std::string> previousPictures_;
    std::string previousName_;
    std::map<std::string, std::size_t> fixedListeners_;  // by scene name, from its first run
};

}  // namespace game::test
