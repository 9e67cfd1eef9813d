/*
 * Makes a uniquely named directory, resolves its path once and builds every later path by
 * appending to that string. Failures to make the directory, write a file or create a link are
 * reported as test failures.
 */
#include "tests/engine/assets/support/temp_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine::test {

TempTree::TempTree() {
    // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
    // name.
    std::string pattern = ::testing::TempDir() + "salon-assets-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a scratch directory from " << pattern;
    // Links in the temp path are resolved, so the prefix is already canonical; the final slash
    // lets `at` simply concatenate.
    path_ = std::filesystem::weakly_canonical(pattern).string() + "/";
}

TempTree::~TempTree() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempTree::write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file(at(relative));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
}

void TempTree::mkdirs(const std::string& relative) const {
    std::filesystem::create_directories(at(relative));
}

void TempTree::symlink(const std::string& relative, const std::string& target) const {
    std::filesystem::path link(at(relative));
    std::filesystem::create_directories(link.parent_path());
    if (::symlink(target.c_str(), link.c_str()) != 0) ADD_FAILURE() << "cannot link " << link;
}

}  // namespace engine::test
