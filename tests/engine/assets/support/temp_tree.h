#pragma once
// A scratch directory for asset tests: files, folders and links are made under it and the
// whole tree is removed when the object dies.

#include <string>

namespace engine::test {

class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    /// Absolute path of the scratch directory, ending with '/'.
    const std::string& path() const { return path_; }
    /// Absolute path of `relative` inside the tree.
    std::string at(const std::string& relative) const { return path_ + relative; }
    /// Writes `content` to `relative`, creating its folders.
    void write(const std::string& relative, const std::string& content) const;
    /// Creates the folder `relative` and its parents.
    void mkdirs(const std::string& relative) const;
    /// Makes `relative` a symbolic link to `target` (written as given).
    void symlink(const std::string& relative, const std::string& target) const;

  private:
    std::string path_;
};

}  // namespace engine::test
