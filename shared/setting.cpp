/*
 * Gives the accessors that name no store the engine's own.
 */
#include "shared/setting.h"

#include "engine/services/services.h"

namespace salon::settings {

engine::SettingsStore& store() {
    return engine::Services::settings();
}

}  // namespace salon::settings
