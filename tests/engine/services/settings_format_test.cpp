/*
 * Checks the text form of saved settings: encodeSettings turns a map into lines, and
 * decodeSettings gives back either the map or an error text. The map from sample() is encoded and
 * then read back whole, cut short, with one bit flipped or with random edits, while withValidEnd()
 * puts a correct checksum under bodies written by hand. A result without values is a rejection,
 * and handEdited marks a text accepted without its end line.
 */
#include "engine/services/settings_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace engine::detail {
namespace {

SettingsMap sample() {
    SettingsMap m;
    m["soundState"] = true;
    m["touchState"] = false;
    m["levelCount"] = 3;
    // The string type is spelled out because a bare literal is a pointer, and a pointer converts
    // to bool.
    m["gameName0"] = std::string("Pony Salon");
    return m;
}

TEST(SettingsFormat, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

struct RoundTripCase {
    const char* name;
    std::string key;
    SettingValue value;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTripCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFormatRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsFormatRoundTrip, ValueComesBackExactly) {
    SettingsMap in = sample();
    // No case uses a key of sample(), so the map holds five entries and the text must have seven
    // line feeds: one for the header, five for the entries and one for the end line.
    in[GetParam().key] = GetParam().value;
    std::string text = encodeSettings(in);
    DecodedSettings out = decodeSettings(text);
    ASSERT_TRUE(out.values) << out.error << "\n" << text;
    EXPECT_EQ(*out.values, in);
    // One entry per line: nothing in a key or value may break the line structure.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(in.size() + 2));
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. ZeroByte passes its length, 5, because a string built from the literal alone would
// stop at the zero and keep just "ab".
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFormatRoundTrip,
    ::testing::Values(RoundTripCase{"EmptyString", "empty", std::string()},
                      RoundTripCase{"Spaces", "spaced", std::string("  two  spaces  ")},
                      RoundTripCase{"Percent", "pct", std::string("100% and %41 literally")},
                      RoundTripCase{"Newlines", "feed", std::string("<name>\nA\r\n</name>\n")},
                      RoundTripCase{"ZeroByte", "zero", std::string("ab\0cd", 5)},
                      RoundTripCase{"NonAscii", "utf8", std::string("caf\xc3\xa9 \xff\xfe")},
                      RoundTripCase{"LooksLikeEndLine", "trap", std::string("\nend 0 00000000\n")},
                      RoundTripCase{"KeyWithSpaceAndNewline", "a key\nwith", 7},
                      RoundTripCase{"IntMin", "min", INT_MIN},
                      RoundTripCase{"IntMax", "max", INT_MAX},
                      RoundTripCase{"BoolTrue", "t", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFormat, EmptyStoreRoundTrips) {
    DecodedSettings out = decodeSettings(encodeSettings({}));
    ASSERT_TRUE(out.values) << out.error;
    EXPECT_TRUE(out.values->empty());
}

// A cut inside a line is damage; a cut after a whole line, before the end line, leaves a file
// as one edited by hand, holding the lines before the cut.
TEST(SettingsFormat, EveryTruncationInsideALineIsRejected) {
    std::string text = encodeSettings(sample());
    // Five lengths end just after a line feed: after the header and after each of the four
    // entries. The full text is left out by the loop bound, and length 0 must be rejected.
    for (std::size_t len = 0; len < text.size(); ++len) {
        if (len > 0 && text[len - 1] == '\n') {
            DecodedSettings out = decodeSettings(std::string_view(text).substr(0, len));
            ASSERT_TRUE(out.values) << "a cut after a whole line at " << len << ": " << out.error;
            EXPECT_TRUE(out.handEdited);
            for (const auto& [key, value] : *out.values) EXPECT_EQ(sample().at(key), value) << key;
            continue;
        }
        DecodedSettings out = decodeSettings(std::string_view(text).substr(0, len));
        EXPECT_FALSE(out.values) << "a file cut to " << len << " of " << text.size()
                                 << " bytes was accepted";
        EXPECT_FALSE(out.error.empty());
    }
}

TEST(SettingsFormat, EveryFlippedByteIsRejected) {
    std::string text = encodeSettings(sample());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string damaged = text;
        // One bit changes, so a digit can stay a digit: the level count 3 (0x33) becomes 7 (0x37),
        // still a valid int, and only the checksum can tell.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x04);
        EXPECT_FALSE(decodeSettings(damaged).values) << "flip at byte " << i << " was accepted";
    }
}

// Builds a file whose checksum is right but whose body is `body`, to reach the checks that
// come after the checksum would have caught random damage.
std::string withValidEnd(const std::string& body, std::size_t count) {
    // The checksum covers the header and the body but not the end line, so it is taken before that
    // line is added. The count is written as given, which lets WrongCount claim 2 entries for one
    // line. The body must bring its own last line feed.
    std::string text = "salon-settings 1\n" + body;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc32(text));
    return text + "end " + std::to_string(count) + " " + hex + "\n";
}

struct BadFileCase {
    const char* name;
    std::string text;
    const char* errorPart;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFormatBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SettingsFormatBadFile, IsRejectedWithAReason) {
    DecodedSettings out = decodeSettings(GetParam().text);
    EXPECT_FALSE(out.values);
    EXPECT_NE(out.error.find(GetParam().errorPart), std::string::npos) << out.error;
}

// In the other cases with an end line the count matches the body, so the count is not what gets
// them rejected. 2147483648 is INT_MAX plus one, and the two spaces in "b  1" enclose an empty
// key.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFormatBadFile,
    ::testing::Values(
        BadFileCase{"Empty", "", "not a settings file"},
        BadFileCase{"OtherFormat", "<?xml version=\"1.0\"?>\n", "not a settings file"},
        BadFileCase{"WrongCount", withValidEnd("b a 1\n", 2), "entry count"},
        BadFileCase{"DuplicateKey", withValidEnd("b a 1\ni a 2\n", 2), "twice"},
        BadFileCase{"BoolNotZeroOrOne", withValidEnd("b a 2\n", 1), "bool"},
        BadFileCase{"IntOverflow", withValidEnd("i a 2147483648\n", 1), "int"},
        BadFileCase{"IntWithJunk", withValidEnd("i a 12x\n", 1), "int"},
        BadFileCase{"UnknownType", withValidEnd("f a 1.5\n", 1), "unknown entry type"},
        BadFileCase{"CutEscape", withValidEnd("s a ab%4\n", 1), "escape"},
        BadFileCase{"BadEscape", withValidEnd("s a %zz\n", 1), "escape"},
        BadFileCase{"RawControlByte", withValidEnd("s a a\tb\n", 1), "escape"},
        BadFileCase{"EmptyKey", withValidEnd("b  1\n", 1), "key"},
        BadFileCase{"NoValue", withValidEnd("b key\n", 1), "no value"},
        BadFileCase{"TextAfterEnd", withValidEnd("b a 1\n", 1) + "b c 1\n", "after"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFormat, RandomDamageNeverCrashesAndOnlyCanonicalTextIsAccepted) {
    std::string text = encodeSettings(sample());
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the size: an insert then appends, while the overwrite and the
            // erase skip it.
            std::size_t at = rng() % (damaged.size() + 1);
            switch (rng() % 3) {
                case 0:
                    if (at < damaged.size()) damaged[at] = static_cast<char>(rng());
                    break;
                case 1:
                    damaged.insert(at, 1, static_cast<char>(rng()));
                    break;
                default:
                    if (at < damaged.size()) damaged.erase(at, 1 + rng() % 8);
                    break;
            }
        }
        DecodedSettings out = decodeSettings(damaged);
        // Acceptance alone is no failure, since an overwrite can put back the same byte and leave
        // the text whole.
        if (out.values && out.handEdited) {
            // Only a file whose end line the damage took away reads as edited by hand.
            EXPECT_EQ(damaged.find("\nend "), std::string::npos) << damaged;
        } else if (out.values) {
            EXPECT_EQ(encodeSettings(*out.values), damaged) << "accepted a non-canonical file";
        }
    }
}

}  // namespace
}  // namespace engine::detail
