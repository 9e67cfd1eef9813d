/*
 * Reads the settings from the file and from the running store into the same map type, so a test
 * can compare the two directly.
 */
#include "tests/game/faults/support/settings_on_disk.h"

#include <fstream>
#include <sstream>

#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "engine/services/settings_format.h"

namespace game::test {

std::optional<SettingsOnDisk> settingsOnDisk(const std::string& directory) {
    // Binary mode hands the decoder the file's exact bytes, with no line-ending translation.
    std::ifstream in(directory + "/" + engine::FileSettingsStorage::kFileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    engine::detail::DecodedSettings decoded = engine::detail::decodeSettings(bytes.str());
    if (!decoded.values) return std::nullopt;
    return SettingsOnDisk(decoded.values->begin(), decoded.values->end());
}

SettingsOnDisk settingsInMemory() {
    SettingsOnDisk values;
    // Entries are keyed by name, so their order in the store is lost.
    for (const engine::SettingsEntry& e : engine::Services::settings().entries())
        values[e.key] = e.value;
    return values;
}

}  // namespace game::test
