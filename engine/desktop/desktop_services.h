#pragma once
// The real backends of the desktop, gathered for Services::install: settings in a file of the
// writable directory, HTTP and downloads on libcurl (downloads confined to the writable
// directory), links through xdg-open, a device without accelerometer, and a host method table
// for the player's host shell to fill. Audio is left to the caller (the SDL backend lives in
// engine/sdl).
//
//   ServiceBackends b = desktopServiceBackends(dataDir);
//   b.audio = std::make_unique<SdlAudio>(resolver);
//   Services::install(std::move(b));

#include <string>

#include "engine/services/services.h"

namespace engine {

/// Backends for a desktop run whose writable directory is `writableDirectory`.
ServiceBackends desktopServiceBackends(const std::string& writableDirectory);

}  // namespace engine
