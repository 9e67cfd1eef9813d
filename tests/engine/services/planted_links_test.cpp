// A link planted at the name of a temporary file the game writes (the old fixed names and the
// program's own) never sends the bytes elsewhere: the file is written under a name of its own,
// exclusively, the link is refused with a log line, and what the link points at is untouched.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "engine/headless/headless_network.h"
#include "engine/services/file_operations.h"
#include "engine/services/png_writer.h"
#include "engine/services/settings_file.h"
#include "engine/services/settings_store.h"
#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

using Write = std::function<bool()>;

struct WrittenFile {
    const char* name;    // the file the game writes in the folder
    const char* suffix;  // of its temporary names
    // Readies the writer (a store opens, a task starts) and gives the write to run.
    std::function<Write(const std::string& dir, const std::string& file)> prepare;
    const char* expectedStart;  // what the written file begins with
};

FrameImage twoByTwo() {
    FrameImage image;
    image.width = image.height = 2;
    image.rgba.assign(16, 200);
    return image;
}

const WrittenFile kWrittenFiles[] = {
    {"settings.txt", ".tmp",
     [](const std::string& dir, const std::string&) -> Write {
         auto store = std::make_shared<SettingsStore>(std::make_unique<FileSettingsStorage>(dir));
         return [store] {
             store->setBool("soundState", false);
             return store->flushIfDirty();
         };
     },
     "salon-settings 1\n"},
    {"GalleryImageName.png", ".tmp",
     [](const std::string&, const std::string& file) -> Write {
         return [file] {
             std::string error;
             return writePngFile(file, twoByTwo(), error);
         };
     },
     "\x89PNG"},
    {"moregameName0.jpg", ".part",
     [](const std::string&, const std::string& file) -> Write {
         auto answers = std::make_shared<CannedAnswers>();
         answers->respond("https://promo.test/0.jpg", 200, "picture bytes");
         auto downloader = std::make_shared<CannedDownloader>(answers);
         auto done = std::make_shared<int>(0);
         downloader->setSuccessHandler([done](const DownloadTask&) { *done = 1; });
         downloader->setErrorHandler(
             [done](const DownloadTask&, const DownloadError&) { *done = -1; });
         downloader->start({"https://promo.test/0.jpg", file, "0"});
         return [downloader, done] {
             downloader->pump();
             return *done == 1;
         };
     },
     "picture bytes"},
    {"window.txt", ".tmp",
     [](const std::string&, const std::string& file) -> Write {
         return [file] {
             std::string error;
             return replaceFile(file, "width 960\n", error);
         };
     },
     "width 960\n"},
};

class PlantedLink : public ::testing::TestWithParam<WrittenFile> {
  protected:
    test::TempDir dir, elsewhere;
};

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_P(PlantedLink, IsRefusedAndWhatItPointsAtStaysAsItWas) {
    const WrittenFile& c = GetParam();
    const std::string file = dir.file(c.name);
    Write write = c.prepare(dir.path(), file);
    // Links at the fixed name of older builds and at the first name this program tries.
    const std::string planted[] = {file + c.suffix, temporaryNameFor(file, c.suffix)};
    const std::string targets[] = {elsewhere.file("precious-1"), elsewhere.file("precious-2")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(test::writeFile(targets[i], "the parent's own file"));
        ASSERT_EQ(::symlink(targets[i].c_str(), planted[i].c_str()), 0);
    }
    test::LogCapture log;
    ASSERT_TRUE(write());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(test::readFile(targets[i]), "the parent's own file") << planted[i];
        EXPECT_TRUE(isLink(planted[i])) << planted[i] << " is still the link, untouched";
    }
    EXPECT_EQ(test::readFile(file).rfind(c.expectedStart, 0), 0u) << "the file itself was written";
    EXPECT_FALSE(isLink(file));
    EXPECT_EQ(
        log.count(LogLevel::Warning, "refused to write through the link at '" + planted[1] + "'"),
        1);
    // Nothing else is left in the folder: the two links and the file.
    EXPECT_EQ(dir.list().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedLink, ::testing::ValuesIn(kWrittenFiles),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Past a link at its first name, a writer takes a name of its own with a serial number; a
// name that is taken is never opened again.
TEST(CreateBeside, TakesANameOfItsOwnPastALink) {
    test::TempDir dir, elsewhere;
    const std::string file = dir.file("settings.txt");
    ASSERT_TRUE(test::writeFile(elsewhere.file("target"), "kept"));
    ASSERT_EQ(::symlink(elsewhere.file("target").c_str(), temporaryNameFor(file, ".tmp").c_str()),
              0);
    std::string temp;
    FILE* f = createBeside(posixFileOperations(), file, ".tmp", temp);
    ASSERT_NE(f, nullptr) << "another name of its own is taken";
    std::fclose(f);
    EXPECT_NE(temp, temporaryNameFor(file, ".tmp"));
    EXPECT_EQ(temp.rfind(temporaryNameFor(file, ".tmp") + "-", 0), 0u) << temp;
    EXPECT_EQ(test::readFile(elsewhere.file("target")), "kept");
    errno = 0;
    EXPECT_EQ(posixFileOperations().create(temp), nullptr)
        << "an existing file is never opened again";
    EXPECT_EQ(errno, EEXIST);
}

}  // namespace
}  // namespace engine
