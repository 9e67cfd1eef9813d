#pragma once
// What the settings file in a directory holds, read without opening a store on it (a store
// would tidy the directory: remove a temporary file, set a damaged file aside).

#include <map>
#include <optional>
#include <string>

#include "engine/services/settings_value.h"

namespace game::test {

using SettingsOnDisk = std::map<std::string, engine::SettingValue>;

/// The values of `directory`'s "settings.txt", or nothing when it is missing or not a valid
/// settings file.
std::optional<SettingsOnDisk> settingsOnDisk(const std::string& directory);
/// The values the running game's store holds now.
SettingsOnDisk settingsInMemory();

}  // namespace game::test
