/*
 * Checks the command line from both ends: argument lists go through parsePlayerOptions into a
 * PlayerOptions and an error text, and the usage text must mention what can be given. Runs come in
 * two kinds, headless and desktop, and several options are accepted in only one of them, so the
 * lists here are chosen to suit their kind. Defaults are checked on a fresh PlayerOptions or after
 * parsing an empty list, which is valid.
 */
#include <gtest/gtest.h>

#include "player/core/player_options.h"

namespace salon {
namespace {

// One long headless launch sets many options at once, so it also shows that they can be combined.
// The options --input and --fullscreen are left out of it because a headless run refuses them;
// they are still looked for in the usage.
TEST(PlayerOptions, EveryOptionIsReadAndTheUsageListsIt) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(parsePlayerOptions({"--headless",
                                    "--script",
                                    "s.txt",
                                    "--report",
                                    "r.jsonl",
                                    "--resources",
                                    "res",
                                    "--data",
                                    "d",
                                    "--promo-base",
                                    "http://127.0.0.1:8080",
                                    "--privacy-url",
                                    "https://example.org/p.html",
                                    "--promo-sample",
                                    "--host-shell",
                                    "--size",
                                    "1280x720",
                                    "--quit-after",
                                    "2.5",
                                    "--no-parental-gate",
                                    "--language",
                                    "pt_BR",
                                    "--seed",
                                    "4294967295"},
                                   o, error))
        << error;
    // Each value differs from the others, so an option stored in the wrong field would show.
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.report, "r.jsonl");
    EXPECT_EQ(o.resources, "res");
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.promoBase, "http://127.0.0.1:8080");
    EXPECT_EQ(o.privacyUrl, "https://example.org/p.html");
    EXPECT_TRUE(o.promoSample);
    EXPECT_TRUE(o.hostShell);
    // The one argument 1280x720 is split into two numbers, and sizeGiven records that it was there
    // at all.
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.5);
    EXPECT_FALSE(o.parentalGate);
    EXPECT_EQ(o.language, "pt_BR");
    // The largest seed accepted, 2 to the power of 32 less 1. One more is refused in the table of
    // bad arguments below.
    EXPECT_EQ(o.seed, 4294967295u);
    // A fresh object, not the parsed one, so these three lines check the values that hold when an
    // option is not given.
    EXPECT_EQ(PlayerOptions{}.seed, 1u) << "the runner's fixed seed: the C library's own start";
    EXPECT_EQ(PlayerOptions{}.language, "") << "no --language: the stored setting, else the locale";
    EXPECT_TRUE(PlayerOptions{}.parentalGate) << "the gate is on unless the launch says otherwise";
    std::string usage = playerUsage();
    // Looks for plain substrings. Beyond the options, the list names the language variable, the
    // folders the player uses and the full screen key.
    for (const char* opt : {"--headless",
                            "--script",
                            "--report",
                            "--resources",
                            "--data",
                            "--promo-base",
                            "--promo-sample",
                            "--host-shell",
                            "--privacy-url",
                            "--size",
                            "--quit-after",
                            "--input",
                            "--fullscreen",
                            "--help",
                            "--no-parental-gate",
                            "--seed",
                            "--fit",
                            "--language",
                            "LANG",
                            "$XDG_DATA_HOME/salon",
                            "$XDG_STATE_HOME/salon",
                            "$XDG_CONFIG_HOME/salon",
                            "XDG_PICTURES_DIR/Salon",
                            "F11"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

TEST(PlayerOptions, VersionAndVerboseAreReadAndListed) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(parsePlayerOptions({}, o, error)) << error;
    EXPECT_FALSE(o.version);
    EXPECT_FALSE(o.verbose) << "the log keeps to information unless told";
    // Parsed into the same object as the empty list, so the change from false to true comes from
    // these two arguments.
    ASSERT_TRUE(parsePlayerOptions({"--version", "--verbose"}, o, error)) << error;
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.verbose);
    std::string usage = playerUsage();
    for (const char* text :
         {"--version", "--verbose", "salon.log.1", "1 MiB", "Removing the game leaves"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    EXPECT_EQ(usage.find("(see docs/runner.md)"), std::string::npos)
        << "a page the package does not install";
}

TEST(PlayerOptions, WindowRunsTakeTheFitTheSampleServerAndAFedReport) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(parsePlayerOptions({}, o, error)) << error;
    EXPECT_EQ(o.fit, FitMode::Whole) << "the game keeps its proportions unless told";
    EXPECT_FALSE(o.promoSample) << "no sample server unless asked for";
    // A report needs either a headless run or an input feed. Here --input is what makes it valid;
    // without it, the same --report is refused in the table of bad arguments. The sample server
    // has no such limit and works in a window too.
    ASSERT_TRUE(parsePlayerOptions(
        {"--fit", "exact", "--promo-sample", "--input", "f.txt", "--report", "r.jsonl"}, o, error))
        << error;
    EXPECT_EQ(o.fit, FitMode::Exact);
    EXPECT_TRUE(o.promoSample);
    EXPECT_EQ(o.report, "r.jsonl");
}

TEST(PlayerOptions, DesktopRunsRememberTheirWindowUnlessTold) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(parsePlayerOptions({}, o, error)) << error;
    // The width and height alone cannot tell a default from a choice, so the separate flag carries
    // that.
    EXPECT_FALSE(o.sizeGiven) << "no --size: the remembered size is used";
    EXPECT_FALSE(o.fullscreen);
    // Full screen and a size do not exclude each other: both are kept.
    ASSERT_TRUE(parsePlayerOptions({"--fullscreen", "--size", "800x600"}, o, error)) << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.sizeGiven);
}

// Every row must be refused with a message that names the trouble.
TEST(PlayerOptions, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows cover several kinds of mistake. A missing value is one, and a following option does
    // not count as the value: in --script --headless, the script has none. A lone -1 does count as
    // a value and is refused for what it is. 10x10 has the right form but is still refused, with
    // the same message as big. The bad seeds are paired with --headless, since without it a seed
    // is refused for the kind of run, as the row with 3 shows.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--data"}, "option --data needs a value"},
        {{"--script", "--headless"}, "option --script needs a value"},
        {{"--promo-base", "file:///etc"}, "--promo-base must be an http:// or https:// address"},
        {{"--privacy-url", "javascript:x"}, "--privacy-url must be an http:// or https:// address"},
        {{"--size", "big"}, "--size must be WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size must be WIDTHxHEIGHT"},
        {{"--quit-after", "-1"}, "--quit-after must be a number of seconds"},
        {{"--script", "x.txt"}, "belong to --headless runs"},
        {{"--host-shell"}, "belong to --headless runs"},
        {{"--seed", "3"}, "belong to --headless runs"},
        {{"--headless", "--seed", "-1"},
         "--seed must be a whole number from 0 to 4294967295, not '-1'"},
        {{"--headless", "--seed", "4294967296"},
         "--seed must be a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--headless", "--seed", "7x"},
         "--seed must be a whole number from 0 to 4294967295, not '7x'"},
        {{"--headless", "--input", "x.txt"}, "--input belongs to desktop runs"},
        {{"--headless", "--fullscreen"}, "--fullscreen belongs to desktop runs"},
        {{"--language"}, "option --language needs a value"},
        {{"--fit", "stretch"}, "--fit must be whole or exact, not 'stretch'"},
        {{"--fit"}, "option --fit needs a value"},
        {{"--report", "r.jsonl"}, "--report belongs to --headless runs and to --input feeds"},
        {{"--language", "C"}, "--language must be a language code such as de or pt_BR, not 'C'"},
        {{"--language", "deutsch!"},
         "--language must be a language code such as de or pt_BR, not 'deutsch!'"},
    };
    for (const Case& c : cases) {
        // New for each row, so nothing set by an earlier row can change the outcome.
        PlayerOptions o;
        std::string error;
        EXPECT_FALSE(parsePlayerOptions(c.args, o, error)) << c.args[0];
        // The message may hold more than the expected text, which is why some rows give only its
        // end, such as the part about headless runs.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace salon
