/*
 * Checks how the state of the recording services is turned into JSON: settings from an in-memory
 * store, audio events and calls to the host. Each test fills a service through its ordinary calls
 * and compares the JSON made from it.
 */
#include "engine/headless/services_report.h"

#include <gtest/gtest.h>

#include "engine/headless/memory_settings_storage.h"

namespace engine {
namespace {

TEST(ServicesReport, SettingsKeepTheirTypes) {
    SettingsStore store(std::make_unique<MemorySettingsStorage>());
    store.setBool("soundState", false);
    store.setInt("levelCount", 3);
    store.setString("gameName0", "Pony");
    // JSON values compare by type as well as content, so false stored as 0 or 3 stored as "3"
    // would fail. The order of the keys does not matter.
    EXPECT_EQ(
        settingsToJson(store),
        nlohmann::json::parse(R"({"soundState": false, "levelCount": 3, "gameName0": "Pony"})"));
}

TEST(ServicesReport, NonUtf8SettingDumpsWithReplacement) {
    SettingsStore store(std::make_unique<MemorySettingsStorage>());
    // The byte 0xFF cannot occur in UTF-8. The length 4 counts that byte and the three characters
    // after it.
    store.setString("raw", std::string("\xff<a>", 4));
    // By default dump() throws on invalid UTF-8; the replace handler substitutes the bad byte and
    // keeps the rest.
    std::string text =
        settingsToJson(store).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_NE(text.find("<a>"), std::string::npos);
}

TEST(ServicesReport, AudioEventsCarryTheFieldsOfTheirKind) {
    RecordingAudio audio;
    EffectId id = audio.playEffect("sounds/camera.mp3", false, 1.f, 0.f, 1.f);
    audio.stopAllEffects();
    nlohmann::json j = audioEventsToJson(audio.takeEvents());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["event"], "effectPlay");
    EXPECT_EQ(j[0]["path"], "sounds/camera.mp3");
    EXPECT_EQ(j[0]["id"], id);
    // Stopping everything concerns no single effect, so the object holds the event name and no
    // path or id.
    EXPECT_EQ(j[1], nlohmann::json({{"event", "effectStopAll"}}));
}

TEST(ServicesReport, HostCallsListArgumentsAndResults) {
    RecordingHost host;
    host.answer("getUniqueID", "()Ljava/lang/String;", std::string("abc"));
    // No answer was set for this method, so the call is still listed, with found = false and a
    // signature built from its int argument.
    host.callVoidInt("showAd", 2);
    host.callString("getUniqueID");
    nlohmann::json j = hostCallsToJson(host.takeCalls());
    EXPECT_EQ(j[0], nlohmann::json::parse(
                        R"({"method":"showAd","signature":"(I)V","args":[2],"found":false})"));
    EXPECT_EQ(j[1]["result"], "abc");
}

}  // namespace
}  // namespace engine
