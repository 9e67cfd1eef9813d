/*
 * Covers calls from the engine to its host platform, where a method is identified by its name
 * together with a JNI-style signature. The signature parser is tested first, then two hosts:
 * RecordingHost, which gives preset answers and keeps a list of calls, and HostMethodTable, which
 * runs functions defined by the test.
 */
#include "engine/headless/recording_host.h"
#include "engine/services/host_method_table.h"

#include <gtest/gtest.h>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

TEST(HostSignature, ParsesTheSupportedForms) {
    auto voidInt = parseHostSignature("(I)V");
    ASSERT_TRUE(voidInt);
    EXPECT_EQ(voidInt->arguments, std::vector<HostValueType>{HostValueType::Int});
    EXPECT_EQ(voidInt->result, HostValueType::Void);

    auto string = parseHostSignature("()Ljava/lang/String;");
    ASSERT_TRUE(string);
    EXPECT_TRUE(string->arguments.empty());
    EXPECT_EQ(string->result, HostValueType::String);

    // A class name counts as one argument up to its semicolon, so this reads as Z, String and I:
    // three arguments.
    auto mixed = parseHostSignature("(ZLjava/lang/String;I)Z");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->arguments.size(), 3u);
}

// Among these are void as an argument, text after the result type and a class name without its
// semicolon. The whole string has to match, not just its start.
TEST(HostSignature, RejectsMalformedAndUnsupportedForms) {
    for (const char* bad : {"", "I)V", "(I", "(I)", "(V)V", "(J)V", "(I)VV",
                            "(Ljava/lang/Object;)V", "(Ljava/lang/String)V"}) {
        EXPECT_FALSE(parseHostSignature(bad)) << bad;
    }
}

TEST(RecordingHost, ConfiguredMethodsAreFoundAndRecordedWithTheirArguments) {
    RecordingHost host;
    host.answer("loadAd", "(I)V");
    host.answer("getUniqueID", "()Ljava/lang/String;", std::string("device-42"));

    EXPECT_TRUE(host.callVoidInt("loadAd", 2));
    EXPECT_EQ(host.callString("getUniqueID"), std::optional<std::string>("device-42"));

    std::vector<HostCall> calls = host.takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (HostCall{"loadAd", "(I)V", {2}, true, {}}));
    EXPECT_EQ(calls[1].result, HostValue(std::string("device-42")));
    // The first takeCalls() handed the list over and left it empty.
    EXPECT_TRUE(host.takeCalls().empty());
}

TEST(RecordingHost, UnknownMethodIsNotFoundLoggedAndStillRecorded) {
    RecordingHost host;
    host.answer("showAd", "(I)V");
    test::LogCapture log;
    EXPECT_FALSE(host.callVoidInt("hideAd", 1));
    // showAd is set up as (I)V, while callString asks for a method without arguments that returns
    // a string, so the two do not match.
    EXPECT_EQ(host.callString("showAd"), std::nullopt) << "same name, other signature";
    EXPECT_EQ(log.count(LogLevel::Warning, "hideAd(I)V not found"), 1);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_FALSE(host.calls()[0].found);
    EXPECT_EQ(host.calls()[0].arguments, std::vector<HostValue>{1});
}

// A wrong type, a missing argument and a broken signature are each refused with an error before
// the lookup. Unlike a call to an unknown method, they leave no record.
TEST(RecordingHost, ArgumentsThatDoNotMatchTheSignatureNeverReachTheHost) {
    RecordingHost host;
    host.answer("loadAd", "(I)V");
    test::LogCapture log;
    EXPECT_FALSE(host.call("loadAd", "(I)V", {std::string("2")}).found);
    EXPECT_FALSE(host.call("loadAd", "(I)V", {}).found);
    EXPECT_FALSE(host.call("loadAd", "(I", {1}).found);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(log.count(LogLevel::Error, "loadAd"), 3);
}

TEST(RecordingHost, AnswerOfTheWrongTypeIsNotPassedOn) {
    RecordingHost host;
    // The signature promises a string but the answer is an int, so the caller gets nullopt, just
    // as for a method that was not found.
    host.answer("getUniqueID", "()Ljava/lang/String;", 7);
    EXPECT_EQ(host.callString("getUniqueID"), std::nullopt);
}

TEST(HostMethodTable, DefinedMethodsRunWithTheirArguments) {
    HostMethodTable host;
    std::vector<int> placements;
    ASSERT_TRUE(host.define("showAd", "(I)V", [&](const std::vector<HostValue>& args) {
        // std::get throws if the value is not an int, so this relies on the arguments matching
        // (I)V.
        placements.push_back(std::get<int>(args[0]));
        return HostValue{};
    }));
    EXPECT_FALSE(host.define("bad", "(Q)V", {}));
    EXPECT_TRUE(host.callVoidInt("showAd", 1));
    EXPECT_TRUE(host.callVoidInt("showAd", 2));
    EXPECT_EQ(placements, (std::vector<int>{1, 2}));
    host.undefine("showAd", "(I)V");
    EXPECT_FALSE(host.callVoidInt("showAd", 3));
}

}  // namespace
}  // namespace engine
