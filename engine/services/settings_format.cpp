/*
 * Turns a map of settings into the text of a settings file and reads such text back, reporting a
 * failure as a message with a line number instead of throwing. Encoding writes a header, one
 * escaped line per entry and a closing line whose checksum covers the bytes before it. Decoding
 * first looks for a line starting with "end ": with one, the strict reader checks count and
 * checksum; without one, the tolerant reader for hand-written text takes over. Both readers pass
 * their entry lines to decodeEntry. The size functions predict the encoder's output without
 * building it, so a change to the line layout has to be made in both.
 */
#include "engine/services/settings_format.h"

#include <array>
#include <charconv>

namespace engine::detail {
namespace {

// The newline is part of the header: the strict reader compares it along with the text, while the
// hand-written reader cuts it off because its lines are already split.
constexpr std::string_view kHeader = "salon-settings 1\n";
constexpr std::string_view kEndPrefix = "end ";
constexpr char kHex[] = "0123456789abcdef";

// Each entry is the effect of one byte value after eight shift steps, so crc32 can take a byte at
// a time. For n = 128, seven plain shifts leave 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative and so count
// them as control bytes. Those bytes stay unescaped, which keeps UTF-8 text readable in the file.
bool needsEscape(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '%';
}

// A newline (0x0A) becomes "%0a", so a key or value can never break its line or add a space that
// the line parser would take for a separator.
void appendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
}

// Upper-case digits are accepted too, although the encoder writes lower case; -1 marks a character
// that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes appendEscaped. Fails on a bad escape or on a byte that should have been escaped.
std::optional<std::string> unescape(std::string_view text, bool spacesAllowed = false) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must be inside the text: "%4" fails here (0 + 2 >= 2), while "%41"
            // passes (2 < 3).
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own increment steps past the last of them.
            i += 2;
        } else if (needsEscape(c) && !(spacesAllowed && (c == ' ' || c == '\t'))) {
            return std::nullopt;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Succeeds when the whole text is one number that fits T. "12x", "+5", " 5" and an overflowing
// number all fail, since from_chars skips no blanks, takes no plus sign and reports a range error.
template <class T>
bool parseNumber(std::string_view text, T& value, int base = 10) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value, base);
    return ec == std::errc() && end == last;
}

DecodedSettings failure(std::size_t line, const std::string& what) {
    return {std::nullopt, "line " + std::to_string(line) + ": " + what};
}

// One entry line ("b soundState 1"). A hand-written line may hold spaces and tabs in its
// string value as they are.
bool decodeEntry(std::string_view line, bool handWritten, std::string& key, SettingValue& value,
                 std::string& problem) {
    // Four characters is the shortest valid entry: "s k " holds the key "k" and an empty string.
    // The comma expressions below set the message and return false in one statement.
    if (line.size() < 4 || line[1] != ' ') return problem = "malformed entry", false;
    char kind = line[0];
    std::string_view body = line.substr(2);
    // The first space ends the key, because a space inside a key is escaped. A later space
    // therefore belongs to the value, which is then judged by the rules of its type.
    std::size_t space = body.find(' ');
    if (space == std::string_view::npos) return problem = "entry has no value", false;
    // Keys are unescaped strictly in hand-written files as well, so a tab in a key is refused
    // there too.
    auto name = unescape(body.substr(0, space));
    if (!name || name->empty()) return problem = "bad key", false;
    key = std::move(*name);
    std::string_view raw = body.substr(space + 1);
    if (kind == 'b') {
        if (raw != "0" && raw != "1") return problem = "bool value is not 0 or 1", false;
        value = (raw == "1");
    } else if (kind == 'i') {
        int n = 0;
        if (!parseNumber(raw, n)) return problem = "int value out of range or not a number", false;
        value = n;
    } else if (kind == 's') {
        auto text = unescape(raw, handWritten);
        if (!text) return problem = "bad escape in string value", false;
        value = std::move(*text);
    } else {
        return problem = std::string("unknown entry type '") + kind + "'", false;
    }
    return true;
}

// A file without its "end" line, as a person writes it: the header may be left out, lines
// may end in CRLF, blank lines and lines starting with '#' are passed over, and a key given
// twice takes its last value. Every line must be whole (end in a newline) and valid, so a file
// cut in the middle of a line is still damaged.
DecodedSettings decodeHandWritten(std::string_view text) {
    SettingsMap values;
    std::size_t pos = 0, lineNo = 0;
    bool anyLine = false;
    while (pos < text.size()) {
        ++lineNo;
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            return failure(lineNo, "last line is cut off (no newline and no \"end\" line)");
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // The carriage return has to go before the header comparison and the value checks, which
        // would otherwise see it as part of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The header is recognised on the first line alone; further down it is parsed as an entry
        // and fails as malformed.
        if (lineNo == 1 && line == kHeader.substr(0, kHeader.size() - 1)) {
            anyLine = true;
            continue;
        }
        // The blank test comes first, so line[0] is not read on an empty line. Skipped lines leave
        // anyLine false, which makes a file of nothing but comments fail at the end.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') continue;
        std::string key, problem;
        SettingValue value;
        if (!decodeEntry(line, true, key, value, problem)) {
            // Nothing has been recognised yet, so the text is probably some other kind of file,
            // and the message says so instead of blaming one entry.
            if (!anyLine)
                problem = "not a settings file (" + problem + ", no \"salon-settings 1\" line)";
            return failure(lineNo, problem);
        }
        values.insert_or_assign(std::move(key), std::move(value));
        anyLine = true;
    }
    if (!anyLine)
        return failure(1, "not a settings file (no \"salon-settings 1\" line and no entries)");
    DecodedSettings decoded{std::move(values), {}};
    decoded.handEdited = true;
    return decoded;
}

// Whether `text` has a line starting with "end ".
bool hasEndLine(std::string_view text) {
    // The first test covers a text that begins with the end line, having no newline before it. An
    // entry cannot be mistaken for it: its second character is a space, and newlines in values are
    // escaped.
    return text.substr(0, kEndPrefix.size()) == kEndPrefix ||
           text.find("\nend ") != std::string_view::npos;
}

}  // namespace

// The table is built on the first call and shared afterwards; initialising a local static is
// thread-safe. Empty input gives 0, as the starting value and the final XOR cancel out.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// An escaped byte takes three bytes instead of one, hence the 2 added: "Pony Salon" has 10 bytes
// and takes 12.
std::size_t encodedTextSize(std::string_view text) {
    std::size_t size = text.size();
    for (char ch : text) size += needsEscape(static_cast<unsigned char>(ch)) ? 2 : 0;
    return size;
}

// For the line "b soundState 1" this gives 2 + 10 + 1 + 1 bytes plus 1 for the value, 15 in total.
std::size_t encodedEntrySize(std::string_view key, const SettingValue& value) {
    std::size_t size = 2 + encodedTextSize(key) + 1 + 1;  // "s ", key, ' ', value, '\n'
    if (std::holds_alternative<bool>(value)) return size + 1;
    if (const int* i = std::get_if<int>(&value)) return size + std::to_string(*i).size();
    return size + encodedTextSize(std::get<std::string>(value));
}

// The 8 is the fixed width of the checksum, with a space before it and a newline after. A count of
// 3 gives 17 + 4 + 1 + 1 + 8 + 1 = 32 bytes.
std::size_t encodedFrameSize(std::size_t count) {
    return kHeader.size() + kEndPrefix.size() + std::to_string(count).size() + 1 + 8 + 1;
}

std::string encodeSettings(const SettingsMap& values) {
    std::string out;
    out.reserve(64 + values.size() * 32);
    out += kHeader;
    for (const auto& [key, value] : values) {
        switch (settingTypeOf(value)) {
            case SettingType::Bool:
                out += "b ";
                break;
            case SettingType::Int:
                out += "i ";
                break;
            case SettingType::String:
                out += "s ";
                break;
        }
        appendEscaped(out, key);
        out += ' ';
        if (const bool* b = std::get_if<bool>(&value)) {
            out += *b ? '1' : '0';
        } else if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else {
            appendEscaped(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    // Taken before the end line is appended, so it covers the same bytes as the decoder's check,
    // which stops at the start of that line.
    std::uint32_t sum = crc32(out);
    char hex[9];
    // Writes the highest four bits first (shift 28 down to 0) and keeps leading zeros, since the
    // decoder insists on exactly eight digits.
    for (int k = 0; k < 8; ++k) hex[k] = kHex[(sum >> (28 - 4 * k)) & 0xF];
    hex[8] = '\0';
    out += kEndPrefix;
    out += std::to_string(values.size());
    out += ' ';
    out += hex;
    out += '\n';
    return out;
}

DecodedSettings decodeSettings(std::string_view text) {
    if (!hasEndLine(text)) return decodeHandWritten(text);
    if (text.substr(0, kHeader.size()) != kHeader) {
        return failure(1, "not a settings file (the first line is not \"salon-settings 1\")");
    }
    SettingsMap values;
    std::size_t pos = kHeader.size();
    std::size_t lineNo = 1;
    while (true) {
        ++lineNo;
        if (pos >= text.size()) return failure(lineNo, "file ends before its \"end\" line");
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) return failure(lineNo, "last line is cut off");
        std::string_view line = text.substr(pos, eol - pos);
        // Remembered because pos moves on to the next line, while the checksum must stop where
        // this line begins.
        std::size_t lineStart = pos;
        pos = eol + 1;

        if (line.substr(0, kEndPrefix.size()) == kEndPrefix) {
            std::string_view rest = line.substr(kEndPrefix.size());
            std::size_t space = rest.find(' ');
            if (space == std::string_view::npos) return failure(lineNo, "malformed \"end\" line");
            std::size_t count = 0;
            std::uint32_t sum = 0;
            std::string_view hex = rest.substr(space + 1);
            // A checksum shortened by a cut would still parse as a smaller number, so its length
            // is checked as well.
            if (!parseNumber(rest.substr(0, space), count) || hex.size() != 8 ||
                !parseNumber(hex, sum, 16)) {
                return failure(lineNo, "malformed \"end\" line");
            }
            // Compared before the checksum so that lost or added lines get the more telling
            // message.
            if (count != values.size()) {
                return failure(lineNo, "entry count " + std::to_string(count) +
                                           " does not match the " + std::to_string(values.size()) +
                                           " entries read");
            }
            if (sum != crc32(text.substr(0, lineStart))) {
                return failure(lineNo, "checksum mismatch (the file was changed or damaged)");
            }
            // The checksum does not cover what follows the end line, so extra text has to be
            // refused separately.
            if (pos != text.size()) return failure(lineNo + 1, "unexpected text after \"end\"");
            return {std::move(values), {}};
        }

        std::string key, problem;
        SettingValue value;
        if (!decodeEntry(line, false, key, value, problem)) return failure(lineNo, problem);
        // The encoder writes from a map and cannot repeat a key, so a repeat is an error here,
        // unlike in a hand-written file.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            return failure(lineNo, "key appears twice");
        }
    }
}

}  // namespace engine::detail
