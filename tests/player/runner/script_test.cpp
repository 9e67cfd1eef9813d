/*
 * Checks the script parser on text alone, with no engine running. A single line gives a command,
 * nothing, or an error that starts with its line number; a whole buffer gives the commands up to
 * the first bad line. The line number is passed in by the caller for a single line and counted by
 * the parser for a buffer.
 */
#include <gtest/gtest.h>

#include "player/runner/script.h"

namespace salon {
namespace {

TEST(Script, CommandsParseWithTheirArguments) {
    // Leading blanks and the trailing comment must drop out, and the 7 must come back in the
    // command, for later messages to name the line. The five numbers are two points and a count.
    ParsedLine p = parseScriptLine("  rub 100 200 300.5 -4 25   # scrub", 7);
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_TRUE(p.command);
    EXPECT_EQ(p.command->kind, ScriptCommand::Kind::Rub);
    EXPECT_EQ(p.command->a, engine::Vec2(100, 200));
    EXPECT_EQ(p.command->b, engine::Vec2(300.5f, -4));
    EXPECT_EQ(p.command->count, 25);
    EXPECT_EQ(p.command->line, 7);

    struct Case {
        const char* text;
        ScriptCommand::Kind kind;
    };
    for (const Case& c :
         {Case{"wait 3.5", ScriptCommand::Kind::Wait}, Case{"tap 1 2", ScriptCommand::Kind::Tap},
          Case{"down 1 2", ScriptCommand::Kind::Down}, Case{"move 1 2", ScriptCommand::Kind::Move},
          Case{"up 1 2", ScriptCommand::Kind::Up}, Case{"key back", ScriptCommand::Kind::Key},
          Case{"background", ScriptCommand::Kind::Background},
          Case{"foreground", ScriptCommand::Kind::Foreground},
          Case{"screenshot out/a.png", ScriptCommand::Kind::Screenshot},
          Case{"dump", ScriptCommand::Kind::Dump}}) {
        ParsedLine line = parseScriptLine(c.text, 1);
        ASSERT_TRUE(line.ok() && line.command) << c.text << ": " << line.error;
        EXPECT_EQ(line.command->kind, c.kind) << c.text;
    }
    // "back" and "backspace" are separate names, so a key has to be matched as a whole word and
    // not by its beginning.
    EXPECT_EQ(parseScriptLine("key backspace", 1).command->key, engine::KeyCode::Backspace);
    EXPECT_DOUBLE_EQ(parseScriptLine("wait 3.5", 1).command->seconds, 3.5);
}

TEST(Script, BlankLinesAndCommentsAreNothing) {
    for (const char* text : {"", "   ", "# only a comment", "\t# indented comment", "\r"}) {
        ParsedLine p = parseScriptLine(text, 1);
        // A line can be fine and still hold no command, so a caller has to test `command` as well
        // as `ok`. The lone "\r" is what a blank line of a CRLF file leaves after the split at
        // "\n".
        EXPECT_TRUE(p.ok()) << text;
        EXPECT_FALSE(p.command) << text;
    }
}

TEST(Script, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The number rows differ in kind. Some are not plain decimals to their last character, such as
    // `1x`, `1e` or `0x10`; 1e400 overflows a double; 1e300 fits a double but no float; -2000000
    // fits both and is still refused as a coordinate. A day has 86400 s, so a wait of 100000 is
    // too long. A backslash in the input comes back as \x5c, so it cannot be mistaken for the
    // start of an escape.
    const Case cases[] = {
        {"tap 10", "line 4: tap needs X and Y"},
        {"wait -1", "line 4: wait: -1 s is negative"},
        {"frobnicate", "line 4: unknown command 'frobnicate'"},
        {"wait soon", "line 4: wait: 'soon' is not a number"},
        {"wait nan", "line 4: wait: 'nan' is not a number"},
        {"wait 1e400", "line 4: wait: '1e400' is not a number"},
        {"tap 1 2 3", "line 4: tap needs X and Y"},
        {"tap 1x 2", "line 4: tap: X and Y must be numbers"},
        {"rub 1 2 3 4 2.5", "line 4: rub: N must be a whole number"},
        {"rub 1 2 3 4 -1", "line 4: rub: N must be a whole number"},
        {"key enter", "line 4: key: unknown key 'enter'"},
        {"dump now", "line 4: dump takes no arguments"},
        {"screenshot", "line 4: screenshot needs one file name"},
        {"wait 100000", "line 4: wait: 100000 s is longer than a day"},
        {"tap 1e300 0", "line 4: tap: X and Y must be numbers"},  // no float holds it
        {"up 0 -2000000", "line 4: up: X and Y must be numbers"},
        {"rub 0 0 1e39 0 3", "line 4: rub: the coordinates must be numbers"},
        {"wait 0x10", "line 4: wait: '0x10' is not a number"},  // strtod would read 16
        {"wait inf", "line 4: wait: 'inf' is not a number"},
        {"wait .", "line 4: wait: '.' is not a number"},
        {"wait 1e", "line 4: wait: '1e' is not a number"},
        {"tap 0x1p3 0", "line 4: tap: X and Y must be numbers"},
        {"rub 0 0 1 1 0x10", "line 4: rub: N must be a whole number"},
        // Bytes of a binary file come back escaped, never raw to the terminal.
        {"\x1b[2J\x7f\xff", "line 4: unknown command '\\x1b[2J\\x7f\\xff'"},
        {"key \x07\\", "line 4: key: unknown key '\\x07\\x5c'"},
        {"screenshot a\x1b]0;b.png",
         "line 4: screenshot: the file name 'a\\x1b]0;b.png' holds control bytes"},
    };
    for (const Case& c : cases) {
        ParsedLine p = parseScriptLine(c.text, 4);
        EXPECT_FALSE(p.ok()) << c.text;
        EXPECT_FALSE(p.command) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the error may go on after the expected text.
        EXPECT_EQ(p.error.rfind(c.message, 0), 0u) << c.text << " gave: " << p.error;
    }
}

TEST(Script, WholeBufferParsesLineByLineAndStopsAtTheFirstBadLine) {
    ParsedScript good = parseScript("wait 1\r\n# comment\n\ntap 1 2\ndump");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[2].kind, ScriptCommand::Kind::Dump);  // the last line has no newline
    EXPECT_EQ(good.commands[2].line, 5);

    ParsedScript bad = parseScript("tap 1 2\nwait\ndump\n");
    EXPECT_EQ(bad.error, "line 2: wait needs one number of seconds");
    // The tap before the bad line is kept, and the dump after it is never parsed.
    EXPECT_EQ(bad.commands.size(), 1u);

    EXPECT_TRUE(parseScript("").commands.empty());
    int lines = 0;
    // The comma counts the line and then returns true, which asks for the next one. The text gives
    // "a", an empty line and "b".
    forEachScriptLine("a\n\nb\n", [&](std::string_view, int) { return ++lines, true; });
    EXPECT_EQ(lines, 3);  // as std::getline: no line after the last newline
}

}  // namespace
}  // namespace salon
