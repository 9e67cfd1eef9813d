#pragma once
// Checks that the resources a game names exist: each name must resolve through the file
// lookup's search path. Tests use it so that a missing picture, sound or scene file is a
// failing test naming the file, never a silent empty sprite at run time.
//
//   ResourceCheck check = checkResourcesResolve(files, {"bg.mp3", "soundOn.png"});
//   EXPECT_TRUE(check.ok()) << check.message();

#include <string>
#include <vector>

#include "engine/assets/file_lookup.h"

namespace engine {

/// The outcome of checking a list of resource names.
struct ResourceCheck {
    std::vector<std::string> missing;  // names found in no search folder nor the root
    std::vector<std::string> refused;  // names the lookup refuses (for example with "..")
    std::size_t checked = 0;           // names looked at

    /// True when every name resolved.
    bool ok() const { return missing.empty() && refused.empty(); }
    /// One line per failing name saying why, after a count; empty when ok().
    std::string message() const;
};

/// Resolves every name of `names` with `files` (silently) and collects the failures.
ResourceCheck checkResourcesResolve(const FileLookup& files, const std::vector<std::string>& names);

/// The names of a resource list: one per line, surrounding blanks trimmed, blank lines and
/// lines starting with '#' skipped.
std::vector<std::string> parseResourceList(const std::string& text);

}  // namespace engine
