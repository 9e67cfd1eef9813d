// Contract tests of the menus' part of the pack: the activity selection ("Selection.csb", its
// four button files and seven character files) and the level-complete popup
// ("levelUpMenu.csb"), the particle systems of the activity frame and the sounds these screens
// play. They check what the game relies on: the names it looks up, the frames it pauses on,
// where its touches land, the state it sets that the timelines must leave alone, poses the
// animations come back to, and how long the animations it waits for take.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/assets/resource_contract.h"
#include "engine/assets/scene_contract.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/timeline.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "tests/resources/support/pack_fixture.h"

namespace engine {
// Readable test parameters in the test runner's messages.
void PrintTo(const SceneContract& contract, std::ostream* out) {
    *out << contract.file;
}
}  // namespace engine

namespace engine::test {
namespace {

std::string numbered(const std::string& prefix, int n, const std::string& suffix = "") {
    return prefix + std::to_string(n) + suffix;
}

/// A test name from a file name ("Select1.csb" -> "Select1_csb").
std::string testName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

// --- Names, animations and frames the game uses ---------------------------------------------

std::vector<SceneContract> menuContracts() {
    std::vector<SceneContract> contracts;
    // The selection screen: its root timeline is paused on frame 0 when the screen is built and
    // plays "duck" once the buttons are armed; the buttons and characters are looked up by name.
    SceneContract selection;
    selection.file = "Selection.csb";
    for (int n = 1; n <= 4; ++n) selection.nodes.push_back(numbered("select", n));
    for (int n = 1; n <= 7; ++n) selection.nodes.push_back(numbered("char", n));
    selection.nodes.push_back("apppromotionbtn");
    selection.animations = {"duck"};
    selection.frames = {0};
    contracts.push_back(selection);
    // Each button's own timeline: paused on frame 0, then "blink" looping.
    for (int n = 1; n <= 4; ++n)
        contracts.push_back({numbered("Select", n, ".csb"), {}, {"blink"}, {0}, {}});
    // Each character's timeline: "ani1" played once in the idle loop.
    for (int n = 1; n <= 7; ++n)
        contracts.push_back({numbered("selecChar", n, ".csb"), {}, {"ani1"}, {}, {}});
    // The popup: its buttons, the ribbon pair under "popup", the particle systems it restarts.
    SceneContract popup;
    popup.file = "levelUpMenu.csb";
    popup.nodes = {"home",       "replay",      "next",   "moreGames", "popup",
                   "popup/Text", "popup/Text1", "heart0", "heart1",    "star"};
    popup.animations = {"ToyRewardGiven", "TextAni"};
    popup.types = {{"heart0", "particle"}, {"heart1", "particle"}, {"star", "particle"}};
    contracts.push_back(popup);
    return contracts;
}

class MenuSceneFile : public PackTest, public ::testing::WithParamInterface<SceneContract> {};

TEST_P(MenuSceneFile, HoldsWhatTheGameLooksUp) {
    SceneCheck check = checkSceneContract(GetParam());
    EXPECT_TRUE(check.ok()) << check.message();
}

TEST_P(MenuSceneFile, EveryPictureAndParticleItNamesIsInThePack) {
    RefPtr<Node> root(SceneFile::loadNode(GetParam().file));
    std::vector<std::string> names;
    std::vector<Node*> open{root.get()};
    while (!open.empty()) {
        Node* n = open.back();
        open.pop_back();
        if (auto* sprite = dynamic_cast<Sprite*>(n)) names.push_back(sprite->getPicturePath());
        if (auto* particles = dynamic_cast<ParticleSystem*>(n))
            names.push_back(particles->getFilePath());
        for (Node* child : n->getChildren()) open.push_back(child);
    }
    ResourceCheck check = checkResourcesResolve(files, names);
    EXPECT_TRUE(check.ok()) << GetParam().file << ": " << check.message();
}

INSTANTIATE_TEST_SUITE_P(MenuResources, MenuSceneFile, ::testing::ValuesIn(menuContracts()),
                         [](const auto& info) { return testName(info.param.file); });

// --- Sounds and shared pictures the screens play and show ------------------------------------

using MenuResources = PackTest;

TEST_F(MenuResources, SoundsAndPicturesTheScreensNameAreInThePack) {
    ResourceCheck check = checkResourcesResolve(
        files,
        {// selection: the intro's voice, every button's pop; its home button and top strip
         "sounds/game-mode-choose.mp3", "sounds/selection.mp3", "home.png", "black.png",
         // popup: falling sparkles at the start, the cheer when the stars burst
         "sounds/when-sparkles-drop.mp3", "sounds/congratulation.mp3",
         // activity frame: the end of an activity, the kitchen's last burst, the camera
         "sounds/star-particles-2.mp3", "sounds/completion.mp3", "sounds/camera.mp3",
         "particles/DressUpEnd.plist", "particles/explosion.plist", "particles/tinyExp.plist"});
    EXPECT_TRUE(check.ok()) << check.message();
}

// --- Particle systems ------------------------------------------------------------------------

struct ParticleCase {
    std::string file;
    bool burst;  // true: a burst that ends by itself; false: a trail that emits until stopped
};

void PrintTo(const ParticleCase& c, std::ostream* out) {
    *out << c.file;
}

class MenuParticles : public PackTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(MenuParticles, LoadWithTheirPicture) {
    const ParticleCase& c = GetParam();
    RefPtr<ParticleSystem> system(ParticleSystem::create(c.file));
    ASSERT_TRUE(system->isLoaded()) << c.file;
    const ParticleConfig& config = system->getConfig();
    EXPECT_GT(config.maxParticles, 0) << c.file;
    EXPECT_GT(config.life, 0.0) << c.file;
    ASSERT_FALSE(config.textureFile.empty()) << c.file << " names no picture";
    std::string folder = c.file.substr(0, c.file.rfind('/') + 1);
    ResourceCheck picture = checkResourcesResolve(files, {folder + config.textureFile});
    EXPECT_TRUE(picture.ok()) << c.file << ": " << picture.message();
}

TEST_P(MenuParticles, BurstsEndByThemselvesAndTrailsKeepGoing) {
    const ParticleCase& c = GetParam();
    Layer* layer = runSceneWithLayer();
    ParticleSystem* system = ParticleSystem::create(c.file);
    system->setPosition({480, 320});
    layer->addChild(system);
    const ParticleConfig& config = system->getConfig();
    if (c.burst) {
        ASSERT_GT(config.duration, 0.0) << c.file << " must stop emitting by itself";
        driver.advance(config.duration + 0.1);
        EXPECT_FALSE(system->isActive()) << c.file << " still emits after its burst";
        EXPECT_GE(system->getParticleCount(), 10u) << c.file << " fizzles instead of bursting";
        driver.advance(config.life + config.lifeVar + 0.1);
        EXPECT_EQ(system->getParticleCount(), 0u) << c.file << " leaves particles behind";
    } else {
        EXPECT_LT(config.duration, 0.0) << c.file << " must emit until the game stops it";
        driver.advance(3.0);
        EXPECT_TRUE(system->isActive()) << c.file;
        EXPECT_GT(system->getParticleCount(), 0u) << c.file;
    }
}

INSTANTIATE_TEST_SUITE_P(MenuResources, MenuParticles,
                         ::testing::Values(ParticleCase{"particles/DressUpEnd.plist", true},
                                           ParticleCase{"particles/explosion.plist", true},
                                           ParticleCase{"particles/tinyExp.plist", false},
                                           ParticleCase{"particles/levelUpHearts.plist", true},
                                           ParticleCase{"particles/levelUpStars.plist", true}),
                         [](const auto& info) { return testName(info.param.file); });

// --- Poses -----------------------------------------------------------------------------------

struct Pose {
    std::string path;
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    bool visible;
};

std::vector<Pose> poseOf(Node* root) {
    std::vector<Pose> pose;
    std::vector<std::pair<Node*, std::string>> open{{root, ""}};
    while (!open.empty()) {
        auto [n, path] = open.back();
        open.pop_back();
        pose.push_back({path, n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(),
                        n->getOpacity(), n->isVisible()});
        for (Node* child : n->getChildren())
            open.push_back(
                {child, path.empty() ? child->getName() : path + "/" + child->getName()});
    }
    return pose;
}

/// Every difference between two poses of one tree, one per line; empty when they match.
std::string differences(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    std::ostringstream out;
    auto near = [](float x, float y, float tolerance) { return std::fabs(x - y) <= tolerance; };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const Pose& p = a[i];
        const Pose& q = b[i];
        const std::string name = p.path.empty() ? "(root)" : p.path;
        if (!near(p.position.x, q.position.x, 0.05f) || !near(p.position.y, q.position.y, 0.05f))
            out << name << ": position (" << p.position.x << ", " << p.position.y << ") vs ("
                << q.position.x << ", " << q.position.y << ")\n";
        if (!near(p.scaleX, q.scaleX, 0.002f) || !near(p.scaleY, q.scaleY, 0.002f))
            out << name << ": scale (" << p.scaleX << ", " << p.scaleY << ") vs (" << q.scaleX
                << ", " << q.scaleY << ")\n";
        float turn = std::fmod(std::fabs(p.rotation - q.rotation), 360.f);
        if (std::min(turn, 360.f - turn) > 0.05f)
            out << name << ": rotation " << p.rotation << " vs " << q.rotation << "\n";
        if (std::abs(p.opacity - q.opacity) > 1)
            out << name << ": opacity " << p.opacity << " vs " << q.opacity << "\n";
        if (p.visible != q.visible)
            out << name << ": visible " << p.visible << " vs " << q.visible << "\n";
    }
    return out.str();
}

/// A freshly built tree of `file`, posed at `frame` of its own timeline (or as built for -1).
std::vector<Pose> poseAt(const std::string& file, int frame) {
    RefPtr<Node> root(SceneFile::loadNode(file));
    RefPtr<Timeline> timeline(SceneFile::loadTimeline(file));
    timeline->startWithTarget(root.get());
    if (frame >= 0) timeline->gotoFrameAndPause(frame);
    return poseOf(root.get());
}

std::optional<AnimationInfo> animationOf(const std::string& file, const std::string& name) {
    RefPtr<Timeline> timeline(SceneFile::loadTimeline(file));
    const AnimationInfo* info = timeline->getAnimationInfo(name);
    if (!info) return std::nullopt;
    return *info;
}

struct AnimationCase {
    std::string file;
    std::string animation;
};

std::string caseName(const AnimationCase& c) {
    return testName(c.file + "_" + c.animation);
}

void PrintTo(const AnimationCase& c, std::ostream* out) {
    *out << c.file << " " << c.animation;
}

// Played once and held: a greeting must start and end in the pose the file is built in, so a
// character neither jumps when its greeting starts nor stays frozen mid-wave after it.
class MenuGreeting : public PackTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(MenuGreeting, StartsAndEndsAtRest) {
    const AnimationCase& c = GetParam();
    std::optional<AnimationInfo> info = animationOf(c.file, c.animation);
    ASSERT_TRUE(info) << c.file << " has no " << c.animation;
    std::vector<Pose> rest = poseAt(c.file, -1);
    EXPECT_EQ(differences(rest, poseAt(c.file, info->startFrame)), "")
        << c.file << " jumps when " << c.animation << " starts";
    EXPECT_EQ(differences(rest, poseAt(c.file, info->endFrame)), "")
        << c.file << " does not come back to rest after " << c.animation;
}

std::vector<AnimationCase> greetings() {
    std::vector<AnimationCase> cases;
    for (int n = 1; n <= 7; ++n) cases.push_back({numbered("selecChar", n, ".csb"), "ani1"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MenuResources, MenuGreeting, ::testing::ValuesIn(greetings()),
                         [](const auto& info) { return caseName(info.param); });

// Played looping: the last frame must match the first, or the loop visibly jumps each turn.
class MenuLoop : public PackTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(MenuLoop, WrapsWithoutAJump) {
    const AnimationCase& c = GetParam();
    std::optional<AnimationInfo> info = animationOf(c.file, c.animation);
    ASSERT_TRUE(info) << c.file << " has no " << c.animation;
    ASSERT_LT(info->startFrame, info->endFrame) << c.file << " " << c.animation << " is empty";
    EXPECT_EQ(differences(poseAt(c.file, info->startFrame), poseAt(c.file, info->endFrame)), "")
        << c.file << " " << c.animation << " jumps where it wraps";
}

std::vector<AnimationCase> loops() {
    std::vector<AnimationCase> cases{{"Selection.csb", "duck"}, {"levelUpMenu.csb", "TextAni"}};
    for (int n = 1; n <= 4; ++n) cases.push_back({numbered("Select", n, ".csb"), "blink"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MenuResources, MenuLoop, ::testing::ValuesIn(loops()),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(MenuResources, PopupLoopPicksUpWhereTheCelebrationEnds) {
    std::optional<AnimationInfo> celebration = animationOf("levelUpMenu.csb", "ToyRewardGiven");
    std::optional<AnimationInfo> loop = animationOf("levelUpMenu.csb", "TextAni");
    ASSERT_TRUE(celebration && loop);
    EXPECT_EQ(differences(poseAt("levelUpMenu.csb", celebration->endFrame),
                          poseAt("levelUpMenu.csb", loop->startFrame)),
              "");
}

// --- How long the animations the game waits for take ------------------------------------------

struct TimingCase {
    AnimationCase animation;
    double mostSeconds;  // the game moves on (or plays it again) after this long
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    PrintTo(c.animation, out);
    *out << " within " << c.mostSeconds << " s";
}

class MenuTiming : public PackTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(MenuTiming, FinishesBeforeTheGameMovesOn) {
    const TimingCase& c = GetParam();
    RefPtr<Timeline> timeline(SceneFile::loadTimeline(c.animation.file));
    const AnimationInfo* info = timeline->getAnimationInfo(c.animation.animation);
    ASSERT_NE(info, nullptr);
    double seconds = (info->endFrame - info->startFrame) / timeline->getFps();
    EXPECT_LE(seconds, c.mostSeconds + 0.5 / timeline->getFps())
        << c.animation.file << " " << c.animation.animation << " would be cut short";
}

std::vector<TimingCase> timings() {
    // The popup's buttons work, and "TextAni" replaces the celebration, 0.33 + 0.15 + 1.0 s
    // after it starts. Character 3 greets in both halves of the idle loop, 3.333 s apart.
    std::vector<TimingCase> cases{{{"levelUpMenu.csb", "ToyRewardGiven"}, 1.48}};
    for (int n = 1; n <= 7; ++n)
        cases.push_back({{numbered("selecChar", n, ".csb"), "ani1"}, 3.333});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MenuResources, MenuTiming, ::testing::ValuesIn(timings()),
                         [](const auto& info) { return caseName(info.param.animation); });

// --- State the game sets and the timelines must leave alone ----------------------------------

struct OwnedState {
    std::string file;
    std::string path;
    bool visible;
    float scale = -1.f;  // -1: the game does not set it
    int opacity = -1;
};

void PrintTo(const OwnedState& s, std::ostream* out) {
    *out << s.file << " " << s.path;
}

class MenuOwnedState : public PackTest, public ::testing::WithParamInterface<OwnedState> {};

TEST_P(MenuOwnedState, SurvivesEveryFrameOfTheTimeline) {
    const OwnedState& s = GetParam();
    RefPtr<Node> root(SceneFile::loadNode(s.file));
    RefPtr<Timeline> timeline(SceneFile::loadTimeline(s.file));
    timeline->startWithTarget(root.get());
    Node* n = root->findByPath(s.path);
    ASSERT_NE(n, nullptr) << s.file << " has no " << s.path;
    n->setVisible(s.visible);
    if (s.scale >= 0) n->setScale(s.scale);
    if (s.opacity >= 0) n->setOpacity(uint8_t(s.opacity));
    for (int frame = 0; frame <= timeline->getData()->lastFrame(); ++frame) {
        timeline->gotoFrameAndPause(frame);
        ASSERT_EQ(n->isVisible(), s.visible) << s.path << " at frame " << frame;
        if (s.scale >= 0) {
            ASSERT_FLOAT_EQ(n->getScaleX(), s.scale) << s.path << " at frame " << frame;
        }
        if (s.opacity >= 0) {
            ASSERT_EQ(n->getOpacity(), s.opacity) << s.path << " at frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuResources, MenuOwnedState,
    ::testing::Values(
        // hidden when the selection is built
        OwnedState{"Selection.csb", "apppromotionbtn", false, -1.f, 0},
        // hidden and shrunk to nothing when the popup is built
        OwnedState{"levelUpMenu.csb", "moreGames", false, 0.f},
        // after the last activity: the crown ribbon instead of the stars, and no next button
        OwnedState{"levelUpMenu.csb", "popup/Text", false},
        OwnedState{"levelUpMenu.csb", "popup/Text1", true},
        OwnedState{"levelUpMenu.csb", "next", false}),
    [](const auto& info) { return testName(info.param.file + "_" + info.param.path); });

// --- Where the touches land ------------------------------------------------------------------

Rect boxOfPicture(const std::string& picture, Vec2 at) {
    RefPtr<Sprite> sprite(Sprite::create(picture));
    sprite->setPosition(at);
    return sprite->getBoundingBox();
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.minX() << ", " << r.minY() << ", " << r.size.width << " x " << r.size.height
        << "]";
    return out.str();
}

TEST_F(MenuResources, SelectionButtonsAreBigSeparateAndClearOfTheScreensOwnButtons) {
    RefPtr<Node> root(SceneFile::loadNode("Selection.csb"));
    // The game adds the root as it is: its space is the layer's, where touches are tested.
    ASSERT_EQ(root->getNodeToParentTransform().tx, 0.f);
    ASSERT_EQ(root->getNodeToParentTransform().ty, 0.f);
    ASSERT_EQ(root->getScaleX(), 1.f);
    const Rect playArea(0, 0, 860,
                        544);  // below the banner's strip, left of the top buttons' column
    const std::vector<std::pair<std::string, Rect>> others{
        {"home", boxOfPicture("home.png", {470, 35})},
        {"sound", boxOfPicture("soundOn.png", {540, 35})}};
    std::vector<Rect> buttons;
    for (int n = 1; n <= 4; ++n) {
        Node* button = root->findByPath(numbered("select", n));
        ASSERT_NE(button, nullptr);
        Rect box = button->getBoundingBox();
        EXPECT_GE(box.size.width, 150.f) << "select" << n << " " << describe(box);
        EXPECT_GE(box.size.height, 150.f) << "select" << n << " " << describe(box);
        EXPECT_TRUE(inside(box, playArea)) << "select" << n << " " << describe(box);
        for (const auto& [name, other] : others)
            EXPECT_FALSE(box.intersectsRect(other)) << "select" << n << " overlaps " << name;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_FALSE(box.intersectsRect(buttons[i]))
                << "select" << n << " overlaps select" << i + 1;
        buttons.push_back(box);
    }
    // Hidden, but a tap on its place must reach it.
    Rect promotion = root->findByPath("apppromotionbtn")->getBoundingBox();
    EXPECT_GT(promotion.size.width, 0.f);
    EXPECT_GT(promotion.size.height, 0.f);
    EXPECT_TRUE(inside(promotion, Rect(0, 0, 960, 640))) << describe(promotion);
}

TEST_F(MenuResources, PopupButtonsAreOnScreenWhereTheGameTestsThem) {
    RefPtr<Node> root(SceneFile::loadNode("levelUpMenu.csb"));
    RefPtr<Timeline> timeline(SceneFile::loadTimeline("levelUpMenu.csb"));
    timeline->startWithTarget(root.get());
    // Placed as the game places it, the root's space is the popup layer's: the game tests the
    // touches in the one against the boxes in the other.
    root->setPosition({480, 320});
    root->setAnchorPoint({0.5f, 0.5f});
    root->setScale(1.f);
    AffineTransform toLayer = root->getNodeToParentTransform();
    EXPECT_NEAR(toLayer.tx, 0.f, 1e-3f) << "the root does not span the design area";
    EXPECT_NEAR(toLayer.ty, 0.f, 1e-3f) << "the root does not span the design area";
    // Once the celebration is over the buttons must be shown, on screen and apart.
    timeline->gotoFrameAndPause(timeline->getAnimationInfo("ToyRewardGiven")->endFrame);
    const Rect screen(0, 0, 960, 544);  // the banner's strip is not the popup's
    std::vector<std::pair<std::string, Rect>> seen;
    for (const char* name : {"home", "replay", "next"}) {
        Node* button = root->findByPath(name);
        ASSERT_NE(button, nullptr) << name;
        Rect box = button->getBoundingBox();
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_GE(box.size.width, 60.f) << name << " " << describe(box);
        EXPECT_TRUE(inside(box, screen)) << name << " " << describe(box);
        for (const auto& [other, otherBox] : seen)
            EXPECT_FALSE(box.intersectsRect(otherBox)) << name << " overlaps " << other;
        seen.push_back({name, box});
    }
}

}  // namespace
}  // namespace engine::test
