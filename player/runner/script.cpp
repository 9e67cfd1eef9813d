/*
 * Turns script text into checked commands, one line at a time. parseScript walks the lines, and
 * each one is cut at its comment, split into words and matched by its first word, which decides
 * how many arguments must follow and what range they may have. A line gives a command, an error
 * that names its number, or neither when it is blank. Numbers pass a strict spelling check before
 * they are converted. Nothing is kept between lines, so parseScriptLine also works alone.
 */
#include "player/runner/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/printable.h"

namespace salon {
namespace {

// A carriage return counts as a space, so files with Windows line ends work: " tap  10 20\r" gives
// "tap", "10" and "20".
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        // Trailing spaces leave i equal to start, and no empty word is added.
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// A decimal number as people write one: an optional sign, digits with an optional point,
// an optional exponent. strtod alone would also take hexadecimal ("0x10"), "inf" and "nan".
bool isDecimal(const std::string& word) {
    std::size_t i = 0, n = word.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && word[i] >= '0' && word[i] <= '9') ++i;
        return i - start;
    };
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    std::size_t mantissa = digits();
    if (i < n && word[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Leftover characters fail the word: "12x" stops at 2 of 3.
    return i == n;
}

bool toNumber(const std::string& word, double& out) {
    if (!isDecimal(word)) return false;
    // strtod sets errno on a range error but does not clear it, so an older value would spoil the
    // test below. "1e999" is well spelled and is refused only there.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// Judges the value, not the spelling: "3.0" gives 3 and "1e2" means 100. The range is checked
// before the cast, and `out` is left alone on failure.
bool toCount(const std::string& word, int& out) {
    double d;
    if (!toNumber(word, d) || d != std::floor(d) || d < 0 || d > kMaxRubMoves) return false;
    out = int(d);
    return true;
}

}  // namespace

ParsedLine parseScriptLine(std::string_view text, int lineNumber) {
    ParsedLine result;
    std::size_t hash = text.find('#');
    // The cut is made at the first '#' even inside a word, so a screenshot name cannot contain
    // one.
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    std::vector<std::string> w = splitWords(text);
    if (w.empty()) return result;

    std::string where = "line " + std::to_string(lineNumber) + ": ";
    auto fail = [&](const std::string& message) {
        // The message may quote words from the script, so it goes through printable() before it is
        // shown.
        result.error = where + engine::printable(message);
        return result;
    };
    ScriptCommand c;
    c.line = lineNumber;
    const std::string& verb = w[0];
    // Counts the words after the verb: "tap 10 20" has 2. Each branch checks it before reading
    // w[1] and beyond, and point() relies on that too.
    std::size_t args = w.size() - 1;

    // Points far off the screen are allowed, but only within what a float holds exactly
    // enough to be a place (a larger number would turn into infinity).
    auto point = [&](std::size_t first, engine::Vec2& out) {
        double x, y;
        if (!toNumber(w[first], x) || !toNumber(w[first + 1], y)) return false;
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
        out = {float(x), float(y)};
        return true;
    };

    if (verb == "wait") {
        if (args != 1) return fail("wait needs one number of seconds");
        if (!toNumber(w[1], c.seconds)) return fail("wait: '" + w[1] + "' is not a number");
        if (c.seconds < 0) return fail("wait: " + w[1] + " s is negative");
        if (c.seconds > kMaxWaitSeconds) return fail("wait: " + w[1] + " s is longer than a day");
        c.kind = ScriptCommand::Kind::Wait;
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        if (args != 2) return fail(verb + " needs X and Y");
        if (!point(1, c.a)) return fail(verb + ": X and Y must be numbers from -1e6 to 1e6");
        c.kind = verb == "tap"    ? ScriptCommand::Kind::Tap
                 : verb == "down" ? ScriptCommand::Kind::Down
                 : verb == "move" ? ScriptCommand::Kind::Move
                                  : ScriptCommand::Kind::Up;
    } else if (verb == "rub") {
        if (args != 5) return fail("rub needs X1 Y1 X2 Y2 N");
        // The two points start at words 1 and 3, which leaves word 5 for the count.
        if (!point(1, c.a) || !point(3, c.b))
            return fail("rub: the coordinates must be numbers from -1e6 to 1e6");
        if (!toCount(w[5], c.count))
            return fail("rub: N must be a whole number from 0 to " + std::to_string(kMaxRubMoves));
        c.kind = ScriptCommand::Kind::Rub;
    } else if (verb == "key") {
        if (args != 1 && args != 2) return fail("key needs a key name (back or backspace)");
        if (w[1] == "back")
            c.key = engine::KeyCode::Back;
        else if (w[1] == "backspace")
            c.key = engine::KeyCode::Backspace;
        else
            return fail("key: unknown key '" + w[1] + "' (back or backspace)");
        c.count = 1;
        // toCount allows 0 and goes up to the rub limit, so the key's own bounds are checked again
        // here.
        if (args == 2 && (!toCount(w[2], c.count) || c.count < 1 || c.count > kMaxKeyPresses))
            return fail("key: N must be a whole number of presses from 1 to " +
                        std::to_string(kMaxKeyPresses));
        c.kind = ScriptCommand::Kind::Key;
    } else if (verb == "background" || verb == "foreground" || verb == "dump") {
        if (args != 0) return fail(verb + " takes no arguments");
        c.kind = verb == "background"   ? ScriptCommand::Kind::Background
                 : verb == "foreground" ? ScriptCommand::Kind::Foreground
                                        : ScriptCommand::Kind::Dump;
    } else if (verb == "screenshot") {
        if (args != 1) return fail("screenshot needs one file name (no spaces)");
        for (char ch : w[1]) {
            // Where char is signed, the bytes of a UTF-8 name would be negative and look like
            // control bytes without this cast.
            auto b = static_cast<unsigned char>(ch);
            if (b < 0x20 || b == 0x7F)
                return fail("screenshot: the file name '" + w[1] + "' holds control bytes");
        }
        c.file = w[1];
        c.kind = ScriptCommand::Kind::Screenshot;
    } else {
        return fail("unknown command '" + verb + "'");
    }
    // The command is stored only now, so a line that failed carries an error and no command.
    result.command = c;
    return result;
}

// Numbers lines from 1 and counts empty ones: "a\n\nb" gives three. A newline at the very end adds
// no extra line, and a callback that returns false ends the walk.
void forEachScriptLine(std::string_view text,
                       const std::function<bool(std::string_view, int)>& line) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!line(text.substr(start, end - start), ++number)) return;
        start = end + 1;
    }
}

// Stops at the first bad line. The commands read before it stay in the result, so the error has to
// be looked at before they are used.
ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    forEachScriptLine(text, [&script](std::string_view line, int number) {
        ParsedLine parsed = parseScriptLine(line, number);
        if (!parsed.ok()) {
            script.error = parsed.error;
            return false;
        }
        if (parsed.command) script.commands.push_back(*parsed.command);
        return true;
    });
    return script;
}

}  // namespace salon
