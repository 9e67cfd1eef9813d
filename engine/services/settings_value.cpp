/*
 * Maps a setting's type to its printed name and a stored variant to its type.
 */
#include "engine/services/settings_value.h"

namespace engine {

const char* settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "bool";
        case SettingType::Int:
            return "int";
        case SettingType::String:
            return "string";
    }
    return "?";
}

SettingType settingTypeOf(const SettingValue& value) {
    // The indices follow the order of alternatives in SettingValue, so reordering that variant
    // means changing these cases too.
    switch (value.index()) {
        case 0:
            return SettingType::Bool;
        case 1:
            return SettingType::Int;
        default:
            return SettingType::String;
    }
}

}  // namespace engine
