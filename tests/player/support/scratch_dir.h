#pragma once
// A new empty folder for one test, removed with everything in it when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace salon::test {

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "salon-player-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        EXPECT_FALSE(path_.empty()) << "no scratch folder";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// Writes `text` to the file `name` (its folder must exist).
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
    }

  private:
    std::string path_;
};

}  // namespace salon::test
