/*
 * Boils up to three language requests down to one spoken code with a log text for the reason, then
 * turns that code into search folders. The codes listed by spokenLanguages() are what a request is
 * checked against, and kDefaultLanguage is the way out of each failed check.
 */
#include "app/language.h"

#include <algorithm>

#include "engine/core/printable.h"
#include "engine/services/locale.h"

namespace salon {

const std::vector<std::string>& spokenLanguages() {
    static const std::vector<std::string> languages = {"en", "es", "fr", "de", "pt"};
    return languages;
}

SpokenLanguage chooseLanguage(const std::string& option, const std::string& stored, const std::string& locale) {
    // Array order is precedence. The loop returns at the first non-empty entry, so an unspoken
    // option with the locale "de_DE" gives English, not German.
    const struct {
        const std::string& value;
        const char* what;
    } sources[] = {{option, "the option"}, {stored, "the setting"}, {locale, "the locale"}};
    for (const auto& source : sources) {
        if (source.value.empty()) continue;
        // The locale comes from the environment, the setting from a file: neither reaches the
        // log as raw bytes.
        const std::string why = std::string(source.what) + " '" + engine::printable(source.value) + "'";
        const std::string code = engine::languageOfLocale(source.value);
        const auto& spoken = spokenLanguages();
        if (std::find(spoken.begin(), spoken.end(), code) != spoken.end()) return {code, why};
        return {kDefaultLanguage, why + (code.empty() ? ", which names no language" : ", a language the game does not speak")};
    }
    return {kDefaultLanguage, "nothing asked for another"};
}

std::vector<std::string> languageFolders(const std::string& code) {
    if (code == kDefaultLanguage) return {};
    const std::string folder = "languages/" + code + "/";
    return {folder, folder + "sounds/"};
}

}  // namespace salon
