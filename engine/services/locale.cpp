/*
 * Reduces locale names to a language code and gathers the user's preferences from the environment.
 * systemLocale() joins its entries with ':' and localePreferences() splits such a list again; a
 * caller then passes single entries to languageOfLocale().
 */
#include "engine/services/locale.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

// Plain ASCII ranges, so the answer does not depend on the C locale in force.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAlphanumeric(char c) {
    return isLetter(c) || (c >= '0' && c <= '9');
}

}  // namespace

std::string languageOfLocale(const std::string& locale) {
    // language[_REGION][.encoding][@modifier]; a browser writes language[-REGION].
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Compared after the encoding is cut off, so "C.UTF-8" names no language either.
    if (name == "C" || name == "POSIX") return "";
    const std::size_t cut = name.find_first_of("_-");
    const std::string language = name.substr(0, cut);
    if (language.size() < 2 || language.size() > 3) return "";
    for (char c : language)
        if (!isLetter(c)) return "";
    if (cut != std::string::npos) {
        const std::string region = name.substr(cut + 1);
        if (region.empty()) return "";
        for (char c : region)
            if (!isAlphanumeric(c)) return "";
    }
    std::string out;
    for (char c : language) out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return out;
}

std::string systemLocale() {
    std::string out;
    for (const std::string& entry :
         localePreferences(std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : ""))
        out += (out.empty() ? "" : ":") + entry;
    // An empty variable counts as unset and the next one is tried. LANGUAGE "fr::de" with only
    // LANG "es" set gives "fr:de:es".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return out + (out.empty() ? "" : ":") + value;
    }
    return out;
}

std::vector<std::string> localePreferences(const std::string& locales) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= locales.size()) {
        // find() gives npos after the last ':', and min() turns that into the end of the list.
        const std::size_t end = std::min(locales.find(':', start), locales.size());
        if (end > start) out.push_back(locales.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace engine
