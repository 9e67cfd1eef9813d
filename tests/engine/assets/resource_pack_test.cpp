// Checks of the committed asset pack in resources/: the shared pieces every scene names are
// there, every picture decodes, every sound is a clean mono MP3, every scene file loads and
// finds its pictures, and the pack stays within its size budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"
#include "engine/assets/png_decoder.h"
#include "engine/assets/resource_contract.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "tests/engine/assets/support/mp3_frames.h"
#include "tests/support/engine_test.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// SALON_SOURCE_DIR must be defined by the build as a string. The tests read the pack in the source
// tree, so the result does not depend on the working directory.
const std::string kPack = std::string(SALON_SOURCE_DIR) + "/resources/";

// The folders the game puts on the search path at start-up, in its order.
const std::vector<std::string> kGameSearchPath = {"Armatures", "misc",     "scenes",
                                                  "sounds",    "starsPop", "promotion"};

// Walks the whole pack and returns the files whose extension equals the given one, dot included.
// Names are relative to the pack with forward slashes on every platform, for example
// "scenes/mainMenu.csb", so they can be passed to read() or to the scene loader and compared with
// literals.
std::vector<std::string> packFiles(const std::string& extension) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kPack))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out.push_back(fs::relative(entry.path(), kPack).generic_string());
    // Directory iteration has no fixed order; sorting makes failures appear in the same order on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives each test a FileLookup set up with the pack as root and the game's search folders, so
// names resolve here through the same folders as in the game.
class ResourcePackTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first; an override that left this call out would skip it
        // without any error.
        EngineTest::SetUp();
        files.setResourceRoot(kPack);
        files.setSearchPaths(kGameSearchPath);
    }
    // The size argument is 32 << 20 = 33,554,432, well above the 12,000,000 bytes allowed for the
    // whole pack, so no file within the budget comes near it.
    ResourceBytes read(const std::string& name) { return files.readFile(name, 32 << 20); }

    FileLookup files;
};

TEST_F(ResourcePackTest, TheSharedPiecesResolveThroughTheGameSearchPath) {
    // Names with a folder are found from the pack root, bare ones through the search folders. The
    // star-particles-2.mp3 sound is listed in both spellings, so both ways of asking for it must
    // keep working.
    ResourceCheck check = checkResourcesResolve(files, {
                                                           "soundOn.png",
                                                           "soundOff.png",
                                                           "home.png",
                                                           "next.png",
                                                           "camera.png",
                                                           "moreGames.png",
                                                           "hand-XS.png",
                                                           "black.png",
                                                           "bg.mp3",
                                                           "sounds/selection.mp3",
                                                           "sounds/camera.mp3",
                                                           "sounds/completion.mp3",
                                                           "sounds/star-particles-2.mp3",
                                                           "star-particles-2.mp3",
                                                           "sounds/expressions/0.mp3",
                                                           "sounds/expressions/1.mp3",
                                                           "sounds/expressions/2.mp3",
                                                           "sounds/expressions/3.mp3",
                                                           "sounds/expressions/4.mp3",
                                                           "sounds/expressions/5.mp3",
                                                           "sounds/expressions/6.mp3",
                                                           "sounds/expressions/7.mp3",
                                                           "sounds/expressions/8.mp3",
                                                           "Armatures/black.csb",
                                                       });
    EXPECT_TRUE(check.ok()) << check.message();
}

// The buttons of the right-hand column stand 80 apart: each picture is the size of its touch area
// (72), so neighbours never meet. The more-games picture is the main menu's round button.
TEST_F(ResourcePackTest, ColumnButtonsAreSeventyTwoUnitsAcrossAndMoreGamesNinety) {
    PngDecoder png;
    for (const char* name :
         {"soundOn.png", "soundOff.png", "home.png", "next.png", "camera.png", "moreGames.png"}) {
        // The conversion to std::string makes this a comparison of text; comparing two const char*
        // values would compare addresses. With 72 units on a pitch of 80, 8 units stay free
        // between neighbours.
        const int side = std::string(name) == "moreGames.png" ? 90 : 72;
        ResourceBytes file = read(name);
        // ASSERT ends the test at the first unreadable file, because the bytes are used right
        // after; the size checks use EXPECT, so one wrong picture does not hide the others.
        ASSERT_TRUE(file.ok) << file.error;
        ImageInfo info;
        std::string error;
        ASSERT_TRUE(png.readInfo(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                 file.bytes.size(), info, error))
            << name << ": " << error;
        EXPECT_EQ(info.width, side) << name;
        EXPECT_EQ(info.height, side) << name;
    }
}

// Reads the header and decodes the full picture separately, then compares the two sizes, so a file
// with a good header but damaged pixel data fails as well.
TEST_F(ResourcePackTest, EveryPictureDecodesAtTheSizeItsHeaderStates) {
    PngDecoder png;
    std::vector<std::string> pictures = packFiles(".png");
    // An empty listing would let the loop pass without checking a single picture.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        ResourceBytes file = read(name);
        ASSERT_TRUE(file.ok) << file.error;
        const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
        ImageInfo info;
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(png.readInfo(data, file.bytes.size(), info, error)) << name << ": " << error;
        ASSERT_TRUE(png.decode(data, file.bytes.size(), image, error)) << name << ": " << error;
        EXPECT_EQ(image.width, info.width) << name;
        EXPECT_EQ(image.height, info.height) << name;
        // Pictures are no larger than the design area they are shown in.
        EXPECT_LE(info.width, 960) << name;
        EXPECT_LE(info.height, 640) << name;
    }
}

// Walks the frames of each MP3 in the pack. The length limits are exclusive and catch sounds that
// are nearly empty or far too long; the music has its own, narrower range in the next test.
TEST_F(ResourcePackTest, EverySoundIsACleanMonoMp3) {
    std::vector<std::string> sounds = packFiles(".mp3");
    ASSERT_FALSE(sounds.empty());
    for (const std::string& name : sounds) {
        ResourceBytes file = read(name);
        ASSERT_TRUE(file.ok) << file.error;
        Mp3Stream mp3 = walkMp3(file.bytes);
        EXPECT_TRUE(mp3.ok) << name << ": " << mp3.error;
        EXPECT_TRUE(mp3.mono) << name;
        EXPECT_GT(mp3.seconds, 0.05) << name;
        EXPECT_LT(mp3.seconds, 45.0) << name;
    }
}

TEST_F(ResourcePackTest, TheMusicIsALoopOfTwentyToFortySeconds) {
    // The bare name goes through the search folders, so this measures the file that a request for
    // "bg.mp3" would get.
    ResourceBytes file = read("bg.mp3");
    ASSERT_TRUE(file.ok) << file.error;
    Mp3Stream mp3 = walkMp3(file.bytes);
    ASSERT_TRUE(mp3.ok) << mp3.error;
    EXPECT_GE(mp3.seconds, 20.0);
    EXPECT_LE(mp3.seconds, 40.0);
}

// Loads each scene file of the pack through the real loader and walks the resulting tree, looking
// for sprites without a texture. The resource reader is replaced for the duration and put back at
// the end, so the checks in between use EXPECT: an ASSERT would return early and skip the restore.
TEST_F(ResourcePackTest, EverySceneFileLoadsAndFindsItsPictures) {
    ResourceReaderFn previous = files.installAsResourceReader();
    // Scene files kept from earlier loads are dropped, so that each one is read again through the
    // reader just installed.
    SceneFile::clearCache();
    TextureCache cache(files);
    // The texture cache reads from the same lookup and must be in place before the first scene
    // loads, since the sprites are expected to have their textures afterwards.
    cache.install();
    std::vector<std::string> scenes = packFiles(".csb");
    // The listing holds at least the scene file of every screen and overlay of the game, so a
    // listing of the wrong folder or none at all cannot pass.
    for (const char* screen :
         {"promotion/loadingSc.csb", "scenes/mainMenu.csb", "scenes/Selection.csb",
          "scenes/makeUp.csb", "scenes/Level2.csb", "scenes/level3.csb", "scenes/level4.csb",
          "scenes/levelUpMenu.csb", "scenes/exitMenu.csb", "scenes/rateusland.csb",
          "promotion/moreappPromotionland.csb"}) {
        // The listed names are compared whole, folder included, so a scene moved to another folder
        // also fails here.
        EXPECT_TRUE(std::find(scenes.begin(), scenes.end(), screen) != scenes.end())
            << screen << " is not listed";
    }
    for (const std::string& name : scenes) {
        SceneLoadResult r = SceneFile::loadNodeChecked(name);
        EXPECT_TRUE(r.ok) << name << ": " << r.error;
        // A std::function is needed because the lambda calls itself by name for the children. The
        // path grows by one node name per level, so a failure tells where in the tree the sprite
        // sits.
        std::function<void(Node*, const std::string&)> visit = [&](Node* n,
                                                                   const std::string& path) {
            // The cast gives null for nodes that are not sprites; those are passed over, but their
            // children are still visited.
            if (auto* s = dynamic_cast<Sprite*>(n)) {
                EXPECT_NE(s->getTexture(), nullptr)
                    << name << ": " << path << " shows the missing picture '" << s->getPicturePath()
                    << "'";
            }
            for (Node* child : n->getChildren()) visit(child, path + "/" + child->getName());
        };
        // The loader returns an empty node rather than null when a file fails, so the walk can go
        // on to the next scene after a failed load.
        visit(r.node, r.node->getName());
    }
    // Later tests must not read through this fixture's lookup, which ends with the test, nor find
    // scene files cached from the pack.
    setResourceReader(previous);
    SceneFile::clearCache();
    cache.removeAllTextures();
}

// Adds up the files of all types, not just those the other tests look at, so a stray large file
// counts too.
TEST_F(ResourcePackTest, ThePackStaysWithinItsSizeBudget) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kPack))
        if (entry.is_regular_file()) total += entry.file_size();
    // The budget is in decimal megabytes: 12,000,000 bytes, less than 12 × 1024 × 1024 =
    // 12,582,912.
    EXPECT_LE(total, std::uintmax_t(12) * 1000 * 1000) << "the whole pack must stay within 12 MB";
}

}  // namespace
}  // namespace engine::test
