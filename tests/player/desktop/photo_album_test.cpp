/*
 * Checks how photos are saved as PNG files in an album folder. photoFileName makes a name from a
 * time, and keepPhoto creates the folder, writes the picture under that name and returns the path,
 * or an empty string with an error. The tests use a fixed time and a scratch folder, so names are
 * predictable and clashes can be forced.
 */
#include "player/desktop/photo_album.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/services/file_operations.h"
#include "tests/player/support/scratch_dir.h"

namespace salon {
namespace {

// A white, opaque 4x2 picture in which just the first pixel's red varies, so pictures made with
// different values give files that differ.
engine::FrameImage picture(std::uint8_t red) {
    engine::FrameImage image;
    image.width = 4;
    image.height = 2;
    image.rgba.assign(4 * 2 * 4, 255);
    image.rgba[0] = red;
    return image;
}

// Reads in binary so that PNG bytes arrive unchanged; a file that can't be opened gives an empty
// string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// 2026-12-24 15:45:01 local time.
std::time_t christmasEve() {
    // Years count from 1900 and months from 0, so 11 is December. The -1 lets mktime work out
    // daylight saving, so the local time reads back the same in whatever zone the test runs.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_hour = 15;
    t.tm_min = 45;
    t.tm_sec = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(PhotoAlbum, NamedByTheLocalTime) {
    EXPECT_EQ(photoFileName(christmasEve()), "salon-20261224-154501.png");
}

TEST(PhotoAlbum, PhotosOfTheSameSecondNeverReplaceEachOther) {
    test::ScratchDir dir;
    std::string folder = dir.file("Pictures/Salon/"), error;
    // The same second is passed three times, so the plain name is free just once and the later
    // photos get -2 and -3.
    std::string first = keepPhoto(picture(1), folder, christmasEve(), error);
    std::string second = keepPhoto(picture(2), folder, christmasEve(), error);
    std::string third = keepPhoto(picture(3), folder, christmasEve(), error);
    EXPECT_EQ(first, folder + "salon-20261224-154501.png") << error;
    EXPECT_EQ(second, folder + "salon-20261224-154501-2.png");
    EXPECT_EQ(third, folder + "salon-20261224-154501-3.png");
    // Differing bytes show that the second photo did not overwrite the first.
    EXPECT_NE(contents(first), contents(second));
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(contents(first).substr(1, 3), "PNG");
    // Nothing else is left in the folder (no temporary files).
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        // The temporary names start with a dot but may end in .png, so the extension check alone
        // would let one through.
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    EXPECT_EQ(files, 3);
}

// Links planted at the album's temporary names (the one of older builds, the first this
// program tries) are never written through; what they point at stays as it was.
TEST(PhotoAlbum, ALinkAtTheTemporaryNameIsRefused) {
    test::ScratchDir dir;
    std::string folder = dir.file("Pictures/Salon/"), error;
    std::filesystem::create_directories(folder);
    // Both names must be worked out before keepPhoto runs, since the links have to be in place
    // when it picks its temporary name.
    const std::string planted[] = {folder + ".salon-photo-" + std::to_string(::getpid()) + ".png",
                                   engine::temporaryNameFor(folder + ".salon-photo.png", ".tmp")};
    for (int i = 0; i < 2; ++i) {
        std::string target = dir.file("precious-" + std::to_string(i));
        std::ofstream(target) << "the parent's own file";
        std::filesystem::create_symlink(target, planted[i]);
    }
    std::string kept = keepPhoto(picture(1), folder, christmasEve(), error);
    ASSERT_EQ(kept, folder + "salon-20261224-154501.png") << error;
    // The photo must still be saved: meeting a planted link costs it a name, not the picture.
    EXPECT_EQ(contents(kept).rfind("\x89PNG", 0), 0u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(contents(dir.file("precious-" + std::to_string(i))), "the parent's own file");
        // The links themselves must also survive, neither removed nor replaced by the photo.
        EXPECT_TRUE(std::filesystem::is_symlink(planted[i]));
    }
}

TEST(PhotoAlbum, AFileInTheWayOfTheFolderFailsClearly) {
    test::ScratchDir dir;
    dir.write("Pictures", "not a folder");
    std::string error;
    // A regular file stands where the parent folder should be, so the folder can't be made. The
    // error must name the path in the way.
    EXPECT_EQ(keepPhoto(picture(1), dir.file("Pictures/Salon"), christmasEve(), error), "");
    EXPECT_NE(error.find("Pictures"), std::string::npos) << error;
    EXPECT_EQ(keepPhoto(engine::FrameImage{}, dir.file("ok"), christmasEve(), error), "")
        << "an empty picture";
}

}  // namespace
}  // namespace salon
