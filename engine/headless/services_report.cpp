/*
 * Turns recorded events, host calls, links, settings and the link gate's state into JSON values.
 * The functions keep no state and consume nothing: the caller picks the slice to report, for
 * instance by taking only the new events first. Fields that do not apply are left out instead of
 * being filled with defaults, so a reader has to test for a key before using it.
 */
#include "engine/headless/services_report.h"

#include <cmath>

namespace engine {
namespace {

nlohmann::json hostValueToJson(const HostValue& value) {
    // The case numbers are positions in the HostValue variant and have to match its order of
    // types, or std::get throws. Any other position, the empty one included, becomes null.
    switch (value.index()) {
        case 1:
            return std::get<int>(value);
        case 2:
            return std::get<bool>(value);
        case 3:
            return std::get<std::string>(value);
        default:
            return nullptr;
    }
}

}  // namespace

nlohmann::json settingsToJson(const SettingsStore& store) {
    // Starts as an object so that an empty store gives {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const SettingsEntry& e : store.entries()) {
        // Visiting assigns the value with its own type, so a bool comes out as true and not as 1.
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    }
    return out;
}

nlohmann::json audioEventsToJson(const std::vector<AudioEvent>& events) {
    nlohmann::json out = nlohmann::json::array();
    for (const AudioEvent& e : events) {
        nlohmann::json j = {{"event", audioEventKindName(e.kind)}};
        // Picks the fields by kind, because an AudioEvent has every field and those unused by its
        // kind hold only defaults. A new kind needs a case here, or it is reported with its name
        // alone.
        switch (e.kind) {
            case AudioEvent::Kind::MusicPlay:
                j["path"] = e.path;
                j["loop"] = e.loop;
                j["found"] = e.found;
                break;
            case AudioEvent::Kind::MusicStop:
                j["path"] = e.path;
                break;
            case AudioEvent::Kind::MusicVolume:
                j["volume"] = e.volume;
                break;
            case AudioEvent::Kind::EffectPlay:
                j["path"] = e.path;
                j["loop"] = e.loop;
                j["pitch"] = e.pitch;
                j["pan"] = e.pan;
                j["gain"] = e.gain;
                j["id"] = e.id;
                j["found"] = e.found;
                break;
            case AudioEvent::Kind::EffectPause:
            case AudioEvent::Kind::EffectResume:
            case AudioEvent::Kind::EffectStop:
                j["id"] = e.id;
                j["path"] = e.path;
                break;
            case AudioEvent::Kind::EffectStopAll:
            case AudioEvent::Kind::HoldAll:
            case AudioEvent::Kind::ReleaseAll:
                break;
            case AudioEvent::Kind::DuckOn:
                j["path"] = e.path;
                j["id"] = e.id;
                // Stays -1 when the line's length is unknown.
                j["seconds"] = e.seconds;
                break;
            case AudioEvent::Kind::DuckOff:
                j["path"] = e.path;
                j["id"] = e.id;
                break;
        }
        out.push_back(std::move(j));
    }
    return out;
}

nlohmann::json hostCallsToJson(const std::vector<HostCall>& calls) {
    nlohmann::json out = nlohmann::json::array();
    for (const HostCall& c : calls) {
        nlohmann::json args = nlohmann::json::array();
        for (const HostValue& v : c.arguments) args.push_back(hostValueToJson(v));
        nlohmann::json j = {
            {"method", c.name}, {"signature", c.signature}, {"args", args}, {"found", c.found}};
        // Position 0 means no value was returned, and then the key is absent.
        if (c.result.index() != 0) j["result"] = hostValueToJson(c.result);
        out.push_back(std::move(j));
    }
    return out;
}

nlohmann::json linksToJson(const std::vector<std::string>& links) {
    // The library converts the vector to an array; an empty one gives [].
    return links;
}

namespace {
// Rounds to three decimals to keep the report short and steady: 1.23456 becomes 1234.56, then
// 1235, then 1.235.
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
nlohmann::json boxToJson(const Rect& r) {
    // Gives the minimum corner and then the size, not two corners.
    return {round3(r.minX()), round3(r.minY()), round3(r.size.width), round3(r.size.height)};
}
}  // namespace

nlohmann::json linkGateToJson(const LinkGateState& gate) {
    if (!gate.shown) return {{"shown", false}};
    nlohmann::json out{{"shown", true},
                       {"locked", gate.locked},
                       {"lockedFor", round3(gate.lockedFor)},
                       {"link", gate.link},
                       {"cancel", boxToJson(gate.cancel)}};
    // While the gate is locked, the question, answer and choices are all absent, so a reader waits
    // for "locked" to turn false before looking for a choice.
    if (!gate.locked) {
        out["question"] = gate.question;
        out["answer"] = gate.answer;
        out["typed"] = gate.typed;
        nlohmann::json choices = nlohmann::json::array();
        // The x and y are the middle of the box: one starting at 100 with width 50 gives x 125.
        for (const auto& c : gate.choices)
            choices.push_back({{"value", c.value},
                               {"x", round3(c.box.midX())},
                               {"y", round3(c.box.midY())},
                               {"box", boxToJson(c.box)}});
        out["choices"] = std::move(choices);
    }
    return out;
}

}  // namespace engine
