/*
 * Runs resource names through a FileLookup, sorts the failures into missing and refused names, and
 * words them as one message. Such names can come from parseResourceList, which splits a text into
 * lines.
 */
#include "engine/assets/resource_contract.h"

namespace engine {

std::string ResourceCheck::message() const {
    if (ok()) return {};
    std::string out = std::to_string(missing.size() + refused.size()) + " of " +
                      std::to_string(checked) + " resources do not resolve:\n";
    for (const std::string& name : missing) out += "  missing: '" + name + "'\n";
    for (const std::string& name : refused) out += "  refused: '" + name + "'\n";
    return out;
}

ResourceCheck checkResourcesResolve(const FileLookup& files,
                                    const std::vector<std::string>& names) {
    ResourceCheck check;
    // Goes on after a failure so that one run reports them all; a name listed twice is checked and
    // counted twice.
    for (const std::string& name : names) {
        ++check.checked;
        ResolvedFile r = files.find(name);
        if (r.found) continue;
        (r.refused ? check.refused : check.missing).push_back(name);
    }
    return check;
}

std::vector<std::string> parseResourceList(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const char* blanks = " \t\r";
        std::size_t first = line.find_first_not_of(blanks);
        if (first != std::string::npos) {
            line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
            if (line[0] != '#') names.push_back(line);
        }
        // Steps past the newline. For a last line without one, `end` is text.size(), so `start`
        // becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return names;
}

}  // namespace engine
