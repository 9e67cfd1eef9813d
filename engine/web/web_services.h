#pragma once
// The browser's backends, gathered for Services::install: settings in the writable folder on
// IndexedDB, Web Audio, fetch for requests and downloads (downloads confined to the writable
// folder), links in a new tab, a device without accelerometer and a host method table for the
// web player's host shell to fill. The frame reader is the renderer's, set by the caller.
//
//   ServiceBackends b = webServiceBackends("/data/");
//   b.frameReader = ...;   // reads the WebGL canvas
//   Services::install(std::move(b));

#include <string>

#include "engine/services/services.h"

namespace engine {

ServiceBackends webServiceBackends(const std::string& writableDirectory);

}  // namespace engine
