/*
 * Checks the make-up variant of the decoration grid, where a touch on a thumbnail applies the
 * picture without any dragging. Folders 0 to 2 change their target at once, while folder 3, the
 * lens, sends a flying copy first. In both cases the gate closes with the pick and opens some time
 * later, so the tests advance the clock in steps that lie on either side of the expected moment.
 * Reading soundsStarted() empties the record, which is why it is often called just before the step
 * being counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/particle_system.h"
#include "engine/core/sprite.h"
#include "tests/activities/decoration/support/grid_layers.h"

namespace game::test {
namespace {

using namespace engine;

Vec2 worldOf(const Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

/// Voice lines started from `folder` with a number in [low, high].
int voicesFrom(const std::vector<std::string>& sounds, const std::string& folder, int low,
               int high) {
    int count = 0;
    for (const std::string& s : sounds) {
        // Sounds from other folders are passed over, so the caller may hand in the whole record.
        if (!startsWith(s, folder)) continue;
        // The number is read up to the first character that is no digit: "4.mp3" gives 4. A name
        // that doesn't start with a number would throw and fail the test.
        int k = std::stoi(s.substr(folder.size()));
        EXPECT_GE(k, low) << s;
        EXPECT_LE(k, high) << s;
        EXPECT_EQ(s.substr(s.size() - 4), ".mp3") << s;
        ++count;
    }
    return count;
}

int countOf(const std::vector<std::string>& sounds, const std::string& path) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
}

class MakeUpGridTest : public GameTest {
  protected:
    // The assertions stop the set-up if the layer never arrives, before its grid is touched.
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
        leaveFor([] { return MakeUpGridLayer::scene(); });
        ASSERT_TRUE(settle("MakeUpGridLayer", 1.0));
        layer = dynamic_cast<MakeUpGridLayer*>(mainLayer());
        ASSERT_NE(layer, nullptr);
        grid = layer->grid.get();
        driver.advance(0.6);  // the exit dialog opened the gate on entry; let the intro sounds pass
        soundsStarted();
    }

    void pressCategory(int index) { driver.tap(worldOf(grid->categoryButtons[index])); }
    void tapThumbnail(int row, int column) {
        driver.tap(worldOf(grid->thumbnail(grid->currentFolder, row, column)));
    }

    /// (folder, tag) of every visible thumbnail.
    std::vector<std::pair<int, int>> visibleThumbnails() const {
        // Tags run from 0 to 11 in every folder, so the folder is needed to tell two thumbnails
        // apart.
        std::vector<std::pair<int, int>> out;
        for (int f = 0; f < grid->table.folderCount; ++f)
            for (Sprite* t : grid->thumbnails[f])
                if (t->isVisible()) out.emplace_back(f, t->getTag());
        return out;
    }
    // The three pairs a visible row must give, in the order visibleThumbnails() finds them: row(3,
    // 2) is tags 6, 7 and 8 of folder 3.
    std::vector<std::pair<int, int>> row(int folder, int r) const {
        return {{folder, 3 * r}, {folder, 3 * r + 1}, {folder, 3 * r + 2}};
    }

    MakeUpGridLayer* layer = nullptr;
    DecorationGrid* grid = nullptr;
};

// A scene file that lacks a node would otherwise show up later as a null pointer in some other
// test.
TEST_F(MakeUpGridTest, SceneFileCarriesEveryNodeAndThumbnail) {
    EXPECT_FALSE(log.contains("decoration grid:"))
        << "a node the grid needs is missing from makeUp.csb";
    ASSERT_NE(grid->gridPanel, nullptr);
    EXPECT_FALSE(grid->gridPanel->isVisible());
    ASSERT_EQ(grid->categoryButtons.size(), 4u);
    for (Node* b : grid->categoryButtons) EXPECT_NE(b, nullptr);
    for (Sprite* t : grid->applyTargets) EXPECT_NE(t, nullptr);
    EXPECT_NE(grid->sparkle, nullptr);
    EXPECT_EQ(grid->gridFolders, (std::vector<std::string>{"makeUp/item_0/", "makeUp/item_1/",
                                                           "makeUp/item_2/", "makeUp/item_3/"}));
    for (int f = 0; f < 4; ++f) {
        // Four rows of three. Thumbnail 7 shows "8.png", as files count from 1, and stands at slot
        // 7 % 3 = 1, a place it shares with 1, 4 and 10.
        ASSERT_EQ(grid->thumbnails[f].size(), 12u);
        for (int n = 0; n < 12; ++n) {
            Sprite* t = grid->thumbnails[f][n];
            EXPECT_EQ(t->getParent(), grid->gridPanel);
            EXPECT_EQ(t->getLocalZOrder(), 3);
            EXPECT_EQ(t->getTag(), n);
            EXPECT_EQ(t->getPicturePath(), "makeUp/item_" + std::to_string(f) + "/small/" +
                                               std::to_string(n + 1) + ".png");
            EXPECT_EQ(t->getPosition(), grid->table.slotPositions[n % 3]);
            EXPECT_NE(t->getTexture(), nullptr) << t->getPicturePath();
            EXPECT_FALSE(t->isVisible());
        }
    }
}

TEST_F(MakeUpGridTest, ClosedGridIgnoresThumbnailAndArrowPlaces) {
    // The places are worked out before the taps; the nodes have positions even while the panel is
    // hidden.
    const Vec2 up = worldOf(grid->upArrow), down = worldOf(grid->downArrow);
    const Vec2 thumb = worldOf(grid->thumbnail(0, 0, 1));
    for (Vec2 p : {up, down, thumb}) driver.tap(p);
    EXPECT_EQ(grid->currentRow, 0);
    EXPECT_TRUE(layer->calls.beforePicks.empty());
    EXPECT_TRUE(visibleThumbnails().empty());
    EXPECT_EQ(countOf(soundsStarted(), "sounds/selection.mp3"), 0);
    for (const DecorationGrid::Began& b : layer->calls.began) EXPECT_FALSE(b.handled);
}

// Paging runs through four rows and wraps at both ends, and the row reached is kept when another
// category opens.
TEST_F(MakeUpGridTest, CategoryOpensItsFolderOnTheSharedRowAndPagingWraps) {
    pressCategory(1);
    EXPECT_TRUE(grid->gridPanel->isVisible());
    EXPECT_EQ(layer->calls.categories, std::vector<int>{1});
    EXPECT_EQ(visibleThumbnails(), row(1, 0));
    ASSERT_FALSE(layer->calls.began.empty());
    EXPECT_TRUE(layer->calls.began.back().handled);
    EXPECT_FALSE(layer->calls.began.back().claimed);
    EXPECT_EQ(countOf(soundsStarted(), "sounds/selection.mp3"), 1);

    // "down" on the first row shows the last; "up" on the last shows the first.
    driver.tap(worldOf(grid->downArrow));
    EXPECT_EQ(grid->currentRow, 3);
    EXPECT_EQ(visibleThumbnails(), row(1, 3));
    driver.tap(worldOf(grid->upArrow));
    EXPECT_EQ(grid->currentRow, 0);
    EXPECT_EQ(visibleThumbnails(), row(1, 0));
    // Once round: four taps upward come back to the row they started from.
    for (int expected : {1, 2, 3, 0}) {
        driver.tap(worldOf(grid->upArrow));
        EXPECT_EQ(grid->currentRow, expected);
        EXPECT_EQ(visibleThumbnails(), row(1, expected));
    }
    // One tap down, one up and four more up make six. The category's own sound was already taken
    // from the record above, and unlike in the kitchen the arrows are heard here.
    EXPECT_EQ(countOf(soundsStarted(), "sounds/selection.mp3"), 6);

    // Moves to row 2, a row that folder 3 could not show if it opened on its own first row.
    driver.tap(worldOf(grid->upArrow));
    driver.tap(worldOf(grid->upArrow));
    pressCategory(3);
    EXPECT_EQ(grid->currentFolder, 3);
    EXPECT_EQ(grid->currentRow, 2);
    EXPECT_EQ(visibleThumbnails(), row(3, 2));
}

// A thumbnail in a folder whose picture is put on without a flight; row and column count from 0.
struct SwapCase {
    int folder;
    int row;
    int column;
};

class MakeUpGridSwapTest : public MakeUpGridTest, public ::testing::WithParamInterface<SwapCase> {};

// Everything visible happens on the touch down; the release adds nothing, and only the gate takes
// time.
TEST_P(MakeUpGridSwapTest, PickPutsThePictureOnAtOnceWithTheGateClosedHalfASecond) {
    const SwapCase c = GetParam();
    Sprite* target = grid->applyTargets[c.folder];
    pressCategory(c.folder);
    // The grid starts on row 0, so this many taps upward lead to the wanted row.
    for (int r = 0; r < c.row; ++r) driver.tap(worldOf(grid->upArrow));
    soundsStarted();
    // Compared after the pick: an unchanged count shows that no flying sprite of any name was
    // added to the layer.
    const std::size_t layerChildren = layer->getChildrenCount();

    driver.touchDown(worldOf(grid->thumbnail(c.folder, c.row, c.column)));
    // Row 3, column 1 gives index 10 and thus "11.png".
    const int index = c.row * 3 + c.column;
    const std::string picture =
        "makeUp/item_" + std::to_string(c.folder) + "/" + std::to_string(index + 1) + ".png";
    EXPECT_EQ(grid->pickedIndex, index);
    EXPECT_EQ(layer->calls.beforePicks, (std::vector<std::pair<int, int>>{{c.folder, index}}));
    EXPECT_EQ(target->getPicturePath(), picture);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(target->getOpacity(), 0);  // stays to be rubbed in
    EXPECT_EQ(layer->getChildByName("flySprite"), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), layerChildren);
    EXPECT_FALSE(grid->gridPanel->isVisible());
    EXPECT_TRUE(visibleThumbnails().empty());
    EXPECT_TRUE(layer->calls.began.back().claimed);
    EXPECT_FALSE(flag("touchState", true));
    driver.touchUp(worldOf(grid->thumbnail(c.folder, c.row, c.column)));

    std::vector<std::string> sounds = soundsStarted();
    EXPECT_EQ(countOf(sounds, "star-particles-2.mp3"), 1);
    EXPECT_EQ(voicesFrom(sounds, "sounds/dressUp/speaking/", 1, 5), 1);

    // Together with the next wait this encloses the half second: still closed after 0.35 s, open
    // after a further 0.2 s.
    driver.advance(0.35);
    EXPECT_FALSE(flag("touchState", true));
    driver.tap(worldOf(grid->categoryButtons[c.folder]));  // ignored while the gate is closed
    EXPECT_FALSE(grid->gridPanel->isVisible());
    driver.advance(0.2);
    EXPECT_TRUE(flag("touchState", false));
}

// Folder 3 is left out because its pick flies; the rows include the first and the last.
INSTANTIATE_TEST_SUITE_P(FoldersZeroToTwo, MakeUpGridSwapTest,
                         ::testing::Values(SwapCase{0, 0, 0}, SwapCase{1, 1, 2},
                                           SwapCase{2, 3, 1}));

// Follows the lens pick along its time line: start, mid-flight, arrival, and the later opening of
// the gate.
TEST_F(MakeUpGridTest, LensPickFliesASmallCopyToTheLensIn07Seconds) {
    Sprite* lens = grid->applyTargets[3];
    const std::string before = lens->getPicturePath();
    auto* shine = dynamic_cast<ParticleSystem*>(grid->sparkle);
    ASSERT_NE(shine, nullptr);
    pressCategory(3);
    driver.tap(worldOf(grid->upArrow));
    soundsStarted();

    Sprite* thumb = grid->thumbnail(3, 1, 2);
    // The copy is a child of the layer, so both ends of its path are converted to the layer's
    // space before distances are measured.
    const Vec2 from = layer->convertToNodeSpace(worldOf(thumb));
    const Vec2 to = layer->convertToNodeSpace(worldOf(lens));
    driver.touchDown(worldOf(thumb));
    auto* fly = dynamic_cast<Sprite*>(layer->getChildByName("flySprite"));
    ASSERT_NE(fly, nullptr);
    // Row 1, column 2 is index 5. The copy uses the full picture, scaled down to 0.3, and not the
    // file from the "small" folder.
    EXPECT_EQ(fly->getPicturePath(), "makeUp/item_3/6.png");
    EXPECT_EQ(fly->getLocalZOrder(), 5);
    EXPECT_LT(fly->getPosition().distance(from), 40.f);  // one frame of an eased start
    EXPECT_NEAR(fly->getScaleX(), 0.3f, 0.02f);
    EXPECT_EQ(lens->getPicturePath(), before);
    EXPECT_FALSE(flag("touchState", true));
    driver.touchUp(worldOf(thumb));

    driver.advance(0.3);
    // The same sprite is still under way, away from both ends, and the lens keeps its old picture
    // until the arrival.
    ASSERT_EQ(layer->getChildByName("flySprite"), fly);
    EXPECT_GT(fly->getPosition().distance(from), 1.f);
    EXPECT_GT(fly->getPosition().distance(to), 1.f);
    EXPECT_EQ(lens->getPicturePath(), before);
    // Taking the first voice line off the record here lets the second one be counted alone after
    // the arrival.
    EXPECT_EQ(voicesFrom(soundsStarted(), "sounds/dressUp/speaking/", 1, 9), 1);  // the pick's

    driver.advance(0.4);  // 0.7 s after the pick
    EXPECT_EQ(layer->getChildByName("flySprite"), nullptr);
    EXPECT_EQ(lens->getPicturePath(), "makeUp/item_3/6.png");
    EXPECT_EQ(lens->getOpacity(), 255);
    EXPECT_TRUE(lens->isVisible());
    EXPECT_TRUE(shine->isVisible());
    EXPECT_TRUE(shine->isActive());
    EXPECT_EQ(voicesFrom(soundsStarted(), "sounds/dressUp/speaking/", 1, 9), 1);  // the arrival's

    // The gate outlasts the flight: it is still closed 0.4 s after the arrival and opens before
    // 1.25 s.
    driver.advance(0.4);  // 1.1 s
    EXPECT_FALSE(flag("touchState", true));
    driver.advance(0.15);  // 1.25 s
    EXPECT_TRUE(flag("touchState", false));
}

}  // namespace
}  // namespace game::test
