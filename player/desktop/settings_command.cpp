/*
 * Changes and reads stored settings from the command line. The arguments are first gathered into
 * one Command, whatever their order; then the sets are applied to a SettingsStore one after the
 * other and flushed once. Only after that are the gets and the list printed, so in a mixed command
 * they show the new values. A set that does not fit, or a failed flush, ends the run before
 * anything is printed to `out`.
 */
#include "player/desktop/settings_command.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/services/settings_file.h"
#include "engine/services/settings_store.h"
#include "player/desktop/xdg_places.h"

namespace salon {
namespace {

using engine::SettingsStore;
using engine::SettingType;

struct Command {
    std::string data;
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> gets;
    bool list = false;
};

// On failure `c` may be partly filled, so it must not be used then.
bool parse(const std::vector<std::string>& args, Command& c, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list") {
            c.list = true;
            continue;
        }
        if (a != "--set" && a != "--get" && a != "--data") {
            error = "'" + a + "' does not go with --set, --get and --list (only --data DIR does)";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: `--get --list` asks for a key
        // named "--list" and requests no list.
        const std::string& v = args[++i];
        if (a == "--data") {
            c.data = v;
        } else if (a == "--get") {
            if (v.empty()) return error = "--get needs a key", false;
            c.gets.push_back(v);
        } else {
            // The first '=' splits, so "a=b=c" stores "b=c" under "a". An empty key is refused,
            // but "a=" is a valid empty text.
            std::size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set takes KEY=VALUE, not '" + v + "'";
                return false;
            }
            c.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        }
    }
    return true;
}

// The whole text must be a number that fits an int; `out` is untouched otherwise. The check for
// empty text is needed because strtol would return 0 with `end` at the terminator, which passes
// the test below.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

// Looser than the type guess in setOne: "1" sets a key already known as a flag, but makes a new
// key a number.
bool toBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

// Stores `value` under `key` in the type the key has, or the one the value reads as.
bool setOne(SettingsStore& store, const std::string& key, const std::string& value,
            std::string& error) {
    SettingType type;
    bool known = store.typeOf(key, type);
    bool b = false;
    int n = 0;
    // Only a new key gets its type from the value: "007" becomes the number 7, while "99999999999"
    // does not fit an int and becomes text. For a key that is already a number, the latter is an
    // error.
    if (!known)
        type = value == "true" || value == "false" ? SettingType::Bool
               : toInt(value, n)                   ? SettingType::Int
                                                   : SettingType::String;
    switch (type) {
        case SettingType::Bool:
            if (!toBool(value, b))
                return error = "'" + key + "' is a flag: true or false, not '" + value + "'", false;
            if (!store.setBool(key, b)) return error = "'" + key + "' was not stored", false;
            return true;
        case SettingType::Int:
            if (!toInt(value, n))
                return error = "'" + key + "' is a whole number, not '" + value + "'", false;
            if (!store.setInt(key, n)) return error = "'" + key + "' was not stored", false;
            return true;
        case SettingType::String:
            if (!store.setString(key, value))
                return error = "'" + key + "' was not stored: the value is too long", false;
            return true;
    }
    return false;
}

std::string valueText(const engine::SettingValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* n = std::get_if<int>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

// One line of --list: control bytes (the feeds' texts hold newlines) as %XX.
std::string oneLine(const std::string& text) {
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up are copied unchanged rather
    // than comparing as negative. A newline, 0x0A, gives "%0A".
    static const char hex[] = "0123456789ABCDEF";
    std::string line;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            line.append({'%', hex[c >> 4], hex[c & 15]});
        else
            line += char(c);
    }
    return line;
}

}  // namespace

bool isSettingsCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--set" || a == "--get" || a == "--list") return true;
    return false;
}

int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Command c;
    std::string error;
    if (!parse(args, c, error)) {
        err << "salon: " << error << '\n';
        return 2;
    }
    std::string data = c.data.empty() ? xdgPlaces().data : c.data;
    SettingsStore store(std::make_unique<engine::FileSettingsStorage>(data));
    for (const auto& [key, value] : c.sets) {
        // Stops at the first value that does not fit, before flushIfDirty is reached for the sets
        // already made.
        if (!setOne(store, key, value, error)) {
            err << "salon: " << error << "; nothing was changed\n";
            return 2;
        }
    }
    // A command that only reads never asks for a flush.
    if (!c.sets.empty() && !store.flushIfDirty()) {
        err << "salon: the settings in '" << data << "' could not be saved (see the lines above)\n";
        return 3;
    }
    int status = 0;
    for (const std::string& key : c.gets) {
        bool found = false;
        for (const auto& entry : store.entries()) {
            if (entry.key != key) continue;
            out << valueText(entry.value) << '\n';
            found = true;
        }
        // A missing key sets the status but does not stop the loop: the other keys and the list
        // are still printed.
        if (!found) {
            err << "salon: '" << key << "' is not set\n";
            status = 1;
        }
    }
    if (c.list)
        for (const auto& entry : store.entries())
            out << oneLine(entry.key) << '=' << oneLine(valueText(entry.value)) << '\n';
    return status;
}

}  // namespace salon
