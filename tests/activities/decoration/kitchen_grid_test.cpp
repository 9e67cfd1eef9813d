/*
 * Drives the drag-and-drop decoration grid of the kitchen through simulated touches and checks its
 * state, pictures, sounds and the touch gate. The fixture enters a small test layer, which holds
 * the grid and records its callbacks in `calls`. A typical test opens a category, presses a
 * thumbnail, drags the preview and then advances time past the flight or the way home. Sounds are
 * read with soundsStarted(), which also empties the record, so a call whose result is dropped
 * marks where counting begins.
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

// A node's position is in its parent's space, so the parent does the conversion; the node must
// have one.
Vec2 worldOf(const Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

int countOf(const std::vector<std::string>& sounds, const std::string& path) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), path));
}

int countStarting(const std::vector<std::string>& sounds, const std::string& prefix) {
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const std::string& s) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        return s.rfind(prefix, 0) == 0;
    }));
}

class KitchenGridTest : public GameTest {
  protected:
    // Enters the layer by way of the main menu, then waits out the entry and drops its sounds, so
    // a test starts with a closed grid and an empty sound record.
    void SetUp() override {
        GameTest::SetUp();
        launchToMainMenu();
        leaveFor([] { return KitchenGridLayer::scene(); });
        ASSERT_TRUE(settle("KitchenGridLayer", 1.0));
        layer = dynamic_cast<KitchenGridLayer*>(mainLayer());
        ASSERT_NE(layer, nullptr);
        grid = layer->grid.get();
        driver.advance(0.6);
        soundsStarted();
    }

    // Folders 3 to 5 have their buttons in place only at the soup frame of the timeline, so that
    // jump must come before the tap. The grid keeps its row between categories, hence the loop on
    // currentRow instead of a fixed number of taps. With two rows it taps at most once; a row
    // other than 0 or 1 would never end it.
    void openCategory(int folder, int row) {
        if (folder >= 3) layer->showSoupButtons();
        driver.tap(worldOf(grid->categoryButtons[folder]));
        while (grid->currentRow != row) driver.tap(worldOf(grid->upArrow));
    }
    /// Touches the thumbnail down and keeps the finger there.
    Vec2 pickDown(int folder, int row, int column) {
        openCategory(folder, row);
        // Drops the sound of opening the category, so the caller counts only what the pick itself
        // starts.
        soundsStarted();
        Vec2 at = worldOf(grid->thumbnail(folder, row, column));
        driver.touchDown(at);
        return at;
    }
    // Looks through all folders, though a tag is only the index within its folder. A result of {0,
    // 1, 2} therefore also shows that no second folder is visible, since its tags would be added
    // to the list.
    std::vector<int> visibleTags() const {
        std::vector<int> out;
        for (const auto& folder : grid->thumbnails)
            for (Sprite* t : folder)
                if (t->isVisible()) out.push_back(t->getTag());
        return out;
    }

    KitchenGridLayer* layer = nullptr;
    DecorationGrid* grid = nullptr;
};

TEST_F(KitchenGridTest, SceneFileCarriesEveryNodeAndThumbnail) {
    // The grid logs under this prefix when it misses a node, so a clean log covers nodes that are
    // not checked one by one below.
    EXPECT_FALSE(log.contains("decoration grid:"))
        << "a node the grid needs is missing from level4.csb";
    ASSERT_NE(grid->dragPreview, nullptr);
    ASSERT_NE(grid->dropZone, nullptr);
    ASSERT_NE(grid->dropMarker, nullptr);
    EXPECT_FALSE(grid->dragPreview->isVisible());
    EXPECT_FALSE(grid->dropMarker->isVisible());
    EXPECT_FALSE(grid->gridPanel->isVisible());
    EXPECT_EQ(grid->dropMarkerPosition, grid->dropMarker->getPosition());
    ASSERT_EQ(grid->categoryButtons.size(), 6u);
    for (Node* b : grid->categoryButtons) EXPECT_NE(b, nullptr);
    for (Sprite* t : grid->applyTargets) EXPECT_NE(t, nullptr);
    ASSERT_EQ(grid->thumbnails.size(), 6u);
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(grid->gridFolders[f], "deco/item_" + std::to_string(f) + "/");
        ASSERT_EQ(grid->thumbnails[f].size(), 6u);
        for (int n = 0; n < 6; ++n) {
            // Two rows share three slots: thumbnails 1 and 4 both stand at slot 1, and visibility
            // decides which one is seen.
            EXPECT_EQ(grid->thumbnails[f][n]->getPosition(), grid->table.slotPositions[n % 3]);
            EXPECT_NE(grid->thumbnails[f][n]->getTexture(), nullptr)
                << grid->thumbnails[f][n]->getPicturePath();
        }
    }
}

TEST_F(KitchenGridTest, CategoryIsNotClaimedAndBothArrowsAlternateTheTwoRowsSilently) {
    auto* trail = dynamic_cast<ParticleSystem*>(layer->getChildByName("trailParticle"));
    ASSERT_NE(trail, nullptr);
    // Shown by hand first, so that the check below proves the press hides it rather than finding
    // it hidden anyway.
    grid->dropMarker->setVisible(true);
    driver.touchDown(worldOf(grid->categoryButtons[2]));
    EXPECT_FALSE(trail->isActive());
    EXPECT_FALSE(grid->dropMarker->isVisible());
    ASSERT_FALSE(layer->calls.began.empty());
    // Handled but not claimed makes the layer return false from onTouchBegan, so the press acts at
    // once and no drag follows it.
    EXPECT_TRUE(layer->calls.began.back().handled);
    EXPECT_FALSE(layer->calls.began.back().claimed);
    driver.touchUp(worldOf(grid->categoryButtons[2]));
    EXPECT_EQ(grid->currentFolder, 2);
    EXPECT_EQ(visibleTags(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"sounds/selection.mp3"});

    // With two rows either arrow just flips the row. From row 0 the five taps give 1, 0, 1, 0, 1,
    // and the last part of the test relies on ending at row 1.
    for (Node* arrow :
         {grid->upArrow, grid->upArrow, grid->downArrow, grid->downArrow, grid->upArrow}) {
        const int before = grid->currentRow;
        driver.tap(worldOf(arrow));
        EXPECT_EQ(grid->currentRow, 1 - before);
        EXPECT_EQ(visibleTags(),
                  before == 0 ? (std::vector<int>{3, 4, 5}) : (std::vector<int>{0, 1, 2}));
    }
    EXPECT_TRUE(soundsStarted().empty());

    // The row belongs to the grid and not to a folder, so folder 0 opens on its second row, tags 3
    // to 5.
    driver.tap(worldOf(grid->categoryButtons[0]));
    EXPECT_EQ(grid->currentRow, 1);
    EXPECT_EQ(visibleTags(), (std::vector<int>{3, 4, 5}));
}

TEST_F(KitchenGridTest, ClosedGridIgnoresThumbnailAndArrowPlaces) {
    // Taps the places where the hidden nodes stand; a hit test that ignored the closed panel would
    // react here.
    for (Node* n : {static_cast<Node*>(grid->thumbnail(0, 0, 0)), grid->upArrow, grid->downArrow})
        driver.tap(worldOf(n));
    EXPECT_EQ(grid->currentRow, 0);
    EXPECT_FALSE(grid->itemPicked);
    EXPECT_FALSE(grid->dragPreview->isVisible());
    EXPECT_TRUE(soundsStarted().empty());
    for (const DecorationGrid::Began& b : layer->calls.began) EXPECT_FALSE(b.handled);
}

// One pick and the pictures it must lead to. The index within the folder is row * 3 + n - 1 and
// the file number is one more: row 1, n 3 gives index 5 and "6.png".
struct DropCase {
    int folder;
    int row;
    int n;  // 1-based within the row
    int pickedIndex;
    const char* preview;
    const char* applied;
};

// Googletest finds this by argument lookup and prints the applied picture as the parameter in its
// output.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.applied;
}

class KitchenGridDropTest : public KitchenGridTest,
                            public ::testing::WithParamInterface<DropCase> {};

// Follows one drag from press to burst. The drop is decided by the move that reaches the drop
// zone, not by the release; the picture changes only when the flying copy lands.
TEST_P(KitchenGridDropTest, PreviewDraggedOntoTheDishAppliesTheFullPicture) {
    const DropCase c = GetParam();
    Sprite* target = grid->applyTargets[c.folder];
    // The case counts from 1 within the row, the helper from 0.
    const Vec2 at = pickDown(c.folder, c.row, c.n - 1);
    EXPECT_TRUE(grid->itemPicked);
    EXPECT_TRUE(grid->itemDragging);
    EXPECT_EQ(grid->pickedIndex, c.pickedIndex);
    EXPECT_EQ(grid->pickedFolder, c.folder);
    EXPECT_EQ(grid->dragPreview->getPicturePath(), c.preview);
    EXPECT_TRUE(grid->dragPreview->isVisible());
    EXPECT_EQ(worldOf(grid->dragPreview), at);
    EXPECT_TRUE(grid->dropMarker->isVisible());
    // The pick closes the panel, which leaves the dish free for the drag.
    EXPECT_FALSE(grid->gridPanel->isVisible());
    EXPECT_TRUE(layer->calls.began.back().claimed);
    std::vector<std::string> sounds = soundsStarted();
    EXPECT_EQ(countOf(sounds, "sounds/selection.mp3"), 1);
    EXPECT_EQ(countStarting(sounds, "sounds/DressUp/speaking/"), 1);

    // A short move that stays off the drop zone must apply nothing.
    driver.touchMove({at.x + 60, at.y - 20});
    EXPECT_TRUE(layer->calls.applied.empty());
    driver.touchMove(worldOf(grid->dropZone));
    EXPECT_EQ(layer->calls.applied, (std::vector<std::pair<int, int>>{{c.folder, c.pickedIndex}}));
    EXPECT_FALSE(grid->itemPicked);
    EXPECT_FALSE(grid->itemDragging);
    EXPECT_FALSE(grid->dropMarker->isVisible());
    // The hook has already reported the item, but the dish still shows its old picture while the
    // copy is in flight.
    EXPECT_NE(target->getPicturePath(), c.applied);
    driver.touchUp(worldOf(grid->dropZone));  // nothing left to release
    EXPECT_TRUE(flag("touchState", false));

    // Lasts as long as the flight, after which the full picture replaces the small preview.
    driver.advance(0.4);
    EXPECT_EQ(target->getPicturePath(), c.applied);
    EXPECT_TRUE(target->isVisible());
    EXPECT_FALSE(grid->dragPreview->isVisible());
    // The flying copy has landed on the marker and hidden; it goes with the burst.
    Node* flight = grid->dragPreview->getParent()->getChildByName(DecorationGrid::kFlightName);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getPosition(), grid->dropMarkerPosition);
    EXPECT_FALSE(flight->isVisible());
    // Drops the sounds of the flight, so the counts below belong to the burst that follows the
    // landing.
    soundsStarted();
    driver.advance(0.55);
    sounds = soundsStarted();
    EXPECT_EQ(countOf(sounds, "sounds/completion.mp3"), 1);
    EXPECT_EQ(countStarting(sounds, "sounds/expressions/"), 1);
    auto* burst = dynamic_cast<ParticleSystem*>(layer->findDescendant("burstParticle"));
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, KitchenGridDropTest,
    ::testing::Values(DropCase{0, 0, 1, 0, "deco/item_0/small/1.png", "deco/item_0/1.png"},
                      DropCase{2, 1, 3, 5, "deco/item_2/small/6.png", "deco/item_2/6.png"},
                      DropCase{4, 1, 1, 3, "deco/item_4/small/4.png", "deco/item_4/4.png"},
                      DropCase{3, 0, 2, 1, "deco/item_3/small/2.png", "deco/item_3/2.png"}));

// The flight runs on a copy of its own, so its landing must neither hide nor move the preview that
// the second pick is already using.
TEST_F(KitchenGridTest, APickDuringThePreviousOnesFlightStaysUnderTheFinger) {
    Sprite* first = grid->applyTargets[0];
    Sprite* second = grid->applyTargets[1];
    pickDown(0, 0, 0);
    driver.touchMove(worldOf(grid->dropZone));
    driver.touchUp(worldOf(grid->dropZone));
    ASSERT_EQ(layer->calls.applied.size(), 1u);

    // While the first flies (0.4 s), the child opens the next category and takes a picture.
    const Vec2 at = pickDown(1, 0, 1);
    // Guards the timing the test rests on: if the flight took no longer than 0.2 s, the second
    // pick might come after the landing and the overlap would go untested.
    ASSERT_LT(driver.framesFor(0.2), driver.framesFor(DecorationGrid::kDropSeconds));
    EXPECT_TRUE(grid->itemDragging);
    const Vec2 held{at.x + 40, at.y + 10};
    // Holding for 0.6 s spans the end of the 0.4 s flight, so the landing happens while the
    // preview is being watched. The assertions stop at the first bad frame.
    for (int f = 0; f < driver.framesFor(0.6); ++f) {
        driver.touchMove(held);
        ASSERT_TRUE(grid->dragPreview->isVisible()) << "frame " << f;
        ASSERT_EQ(worldOf(grid->dragPreview), held) << "frame " << f;
    }
    EXPECT_EQ(grid->dragPreview->getPicturePath(), "deco/item_1/small/2.png");
    EXPECT_EQ(first->getPicturePath(), "deco/item_0/1.png");

    driver.touchMove(worldOf(grid->dropZone));
    driver.touchUp(worldOf(grid->dropZone));
    driver.advance(0.5);
    // Both items are reported once and in the order they were dropped.
    EXPECT_EQ(layer->calls.applied, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(second->getPicturePath(), "deco/item_1/2.png");
    EXPECT_EQ(first->getPicturePath(), "deco/item_0/1.png");
    // By now the second burst is over too, and no flying copy may be left under that name.
    driver.advance(0.6);
    EXPECT_EQ(grid->dragPreview->getParent()->getChildByName(DecorationGrid::kFlightName), nullptr);
}

// Once the preview enters the band at the top it stays where it is, even when the finger comes
// back down, and only the release ends the drag.
TEST_F(KitchenGridTest, TopBandFreezesThePreviewUntilTheReleaseSendsItHome) {
    const Vec2 at = pickDown(1, 0, 0);
    driver.touchMove({at.x + 40, 600});
    const Vec2 frozen = grid->dragPreview->getPosition();
    EXPECT_GE(frozen.y, 544.f);
    // The points lie inside the band, on the drop zone and low on the screen; crossing the zone
    // while frozen must not apply the item.
    for (Vec2 p : {Vec2{300, 620}, worldOf(grid->dropZone), Vec2{120, 400}}) {
        driver.touchMove(p);
        EXPECT_EQ(grid->dragPreview->getPosition(), frozen);
    }
    EXPECT_TRUE(layer->calls.applied.empty());
    EXPECT_TRUE(grid->itemDragging);
    soundsStarted();

    driver.touchUp({120, 400});
    EXPECT_FALSE(grid->itemPicked);
    EXPECT_FALSE(grid->itemDragging);
    EXPECT_FALSE(grid->dropMarker->isVisible());
    EXPECT_FALSE(flag("touchState", true));
    EXPECT_TRUE(grid->dragPreview->isVisible());
    // Lying at neither end shows that the preview travels home instead of jumping, and the gate is
    // closed for that time.
    const Vec2 midway = grid->dragPreview->getPosition();
    EXPECT_NE(midway, frozen);
    EXPECT_NE(midway, DecorationGrid::kPreviewHome);
    // The release also silences running effects. That is a stop event and not a started sound, so
    // the raw audio events are searched for it.
    bool stoppedAll = false;
    for (const AudioEvent& e : services->audio().takeEvents())
        stoppedAll = stoppedAll || e.kind == AudioEvent::Kind::EffectStopAll;
    EXPECT_TRUE(stoppedAll);

    // The way home is over within this time: the preview hides and the gate opens again.
    driver.advance(0.25);
    EXPECT_EQ(grid->dragPreview->getPosition(), DecorationGrid::kPreviewHome);
    EXPECT_FALSE(grid->dragPreview->isVisible());
    EXPECT_TRUE(flag("touchState", false));
    EXPECT_TRUE(layer->calls.applied.empty());
}

TEST_F(KitchenGridTest, ReleaseAwayFromTheDishAppliesNothing) {
    Sprite* target = grid->applyTargets[0];
    const std::string before = target->getPicturePath();
    const Vec2 at = pickDown(0, 1, 1);
    driver.touchMove({at.x + 30, at.y + 30});
    driver.touchUp({at.x + 30, at.y + 30});
    // Longer than the way home and also than a drop with its burst (0.4 + 0.55 s), so an item
    // applied late would be noticed.
    driver.advance(1.5);
    EXPECT_EQ(target->getPicturePath(), before);
    EXPECT_FALSE(grid->dragPreview->isVisible());
    EXPECT_EQ(grid->dragPreview->getPosition(), DecorationGrid::kPreviewHome);
    EXPECT_TRUE(layer->calls.applied.empty());
    EXPECT_TRUE(flag("touchState", false));

    // The next pick starts afresh from the grid.
    pickDown(0, 1, 2);
    // Row 1, column 2 gives index 1 * 3 + 2 = 5, so nothing of the abandoned pick remains.
    EXPECT_TRUE(grid->itemDragging);
    EXPECT_EQ(grid->pickedIndex, 5);
}

}  // namespace
}  // namespace game::test
