#pragma once
// The services' parts of the runner's state report, as JSON values:
//
//   sources.settings = [] { return settingsToJson(Services::settings()); };
//   sources.audio    = [&] { return audioEventsToJson(services.audio().takeEvents()); };
//   sources.host     = [&] { return hostCallsToJson(services.host().takeCalls()); };
//   sources.urls     = [&] { return linksToJson(services.links().takeOpened()); };
//   sources.gate     = [] { return linkGateToJson(linkGate() ? linkGate()->state() :
//   LinkGateState{}); };
//
// Strings are passed on as they are stored; a store may hold bytes that are not UTF-8 (a raw
// feed body), so dump the report with nlohmann::json::error_handler_t::replace.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_host.h"
#include "engine/services/link_gate.h"
#include "engine/services/settings_store.h"

namespace engine {

/// Every key of the store with its typed value: {"soundState": true, "levelCount": 3, ...}.
nlohmann::json settingsToJson(const SettingsStore& store);
/// One object per event: {"event": "effectPlay", "path": ..., "id": ..., ...}; only the fields
/// that belong to the event's kind are present.
nlohmann::json audioEventsToJson(const std::vector<AudioEvent>& events);
/// One object per call: {"method": "loadAd", "signature": "(I)V", "args": [2], "found": true}
/// and "result" when the method returned a value.
nlohmann::json hostCallsToJson(const std::vector<HostCall>& calls);
/// The links as an array of strings.
nlohmann::json linksToJson(const std::vector<std::string>& links);
/// What a link gate shows: {"shown": false} when nothing, else "locked", "lockedFor",
/// "link", "cancel" ([x, y, width, height] in design space) and, while a question shows,
/// "question" ("7 + 5"), "answer" (12) and "choices" ([{"value", "x", "y", "box"}], x and y
/// the centre to tap).
nlohmann::json linkGateToJson(const LinkGateState& gate);

}  // namespace engine
