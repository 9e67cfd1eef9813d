#pragma once
// One typed value of the settings store and its key, as listed for reports and saved to disk.

#include <string>
#include <variant>

namespace engine {

/// The three kinds of value the settings store holds.
enum class SettingType { Bool, Int, String };

/// Name of a type as it appears in reports and messages ("bool", "int", "string").
const char* settingTypeName(SettingType type);

/// A stored value: exactly one of bool, int or string.
using SettingValue = std::variant<bool, int, std::string>;

/// The type held by `value`.
SettingType settingTypeOf(const SettingValue& value);

/// One key with its value, as returned by SettingsStore::entries().
struct SettingsEntry {
    std::string key;     ///< the key as written by the game
    SettingValue value;  ///< the current value

    /// The type of `value`.
    SettingType type() const { return settingTypeOf(value); }
    bool operator==(const SettingsEntry&) const = default;
};

}  // namespace engine
