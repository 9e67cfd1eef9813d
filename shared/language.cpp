/*
 * Decides which language the game speaks and puts that language's folders first in the file
 * search. chooseLanguage weighs the option, the stored setting and the locale, and returns a code
 * with the reason for it. speakLanguage applies a code and remembers it for currentLanguage. The
 * two do not call each other, so the caller hands the code on.
 */
#include "shared/language.h"

#include <algorithm>

#include "engine/assets/file_lookup.h"
#include "engine/core/printable.h"
#include "engine/services/locale.h"

namespace salon {

const std::vector<std::string>& spokenLanguages() {
    // gameText uses these positions as column numbers, so a new language needs a column at the
    // same place in its rows.
    static const std::vector<std::string> languages = {"en", "es", "fr", "de", "pt"};
    return languages;
}

bool speaks(const std::string& code) {
    const auto& spoken = spokenLanguages();
    return std::find(spoken.begin(), spoken.end(), code) != spoken.end();
}

SpokenLanguage chooseLanguage(const std::string& option, const std::string& stored,
                              const std::string& locale) {
    const struct {
        const std::string& value;
        const char* what;
    } sources[] = {{option, "the option"}, {stored, "the setting"}};
    // The first source that is not empty decides, even when its language is not spoken: an option
    // naming Italian gives the default without a look at the setting or the locale.
    for (const auto& source : sources) {
        if (source.value.empty()) continue;
        // The locale comes from the environment, the setting from a file: neither reaches the
        // log as raw bytes.
        const std::string why =
            std::string(source.what) + " '" + engine::printable(source.value) + "'";
        const std::string code = engine::languageOfLocale(source.value);
        if (speaks(code)) return {code, why};
        return {kDefaultLanguage, why + (code.empty() ? ", which names no language"
                                                      : ", a language the game does not speak")};
    }
    // The locale is a list in order of preference (LANGUAGE's entries, then the locale): the
    // first the game speaks wins.
    const std::vector<std::string> wanted = engine::localePreferences(locale);
    if (wanted.empty()) return {kDefaultLanguage, "nothing asked for another"};
    // Unlike the sources above, an entry that is not spoken is passed over: Italian followed by
    // French gives "fr".
    for (const std::string& entry : wanted) {
        const std::string code = engine::languageOfLocale(entry);
        if (speaks(code)) return {code, "the locale '" + engine::printable(entry) + "'"};
    }
    const std::string why = "the locale '" + engine::printable(locale) + "'";
    // Reached when no entry is spoken; it only picks the wording of the reason.
    const bool named = std::any_of(wanted.begin(), wanted.end(), [](const std::string& e) {
        return !engine::languageOfLocale(e).empty();
    });
    return {kDefaultLanguage,
            why + (named ? ", a language the game does not speak" : ", which names no language")};
}

std::vector<std::string> languageFolders(const std::string& code) {
    // The default language has no folder of its own, so its files are found through the ordinary
    // search paths.
    if (code == kDefaultLanguage) return {};
    const std::string folder = "languages/" + code + "/";
    return {folder, folder + "sounds/"};
}

namespace {
std::string& current() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::string code = kDefaultLanguage;
    return code;
}
}  // namespace

const std::string& currentLanguage() {
    return current();
}

void speakLanguage(const std::string& code, engine::FileLookup& files) {
    const std::string chosen = speaks(code) ? code : kDefaultLanguage;
    std::vector<std::string> folders = languageFolders(chosen);
    // Folders of the language spoken before are dropped and the other paths follow in their old
    // order. Going from "es" to "fr" leaves languages/fr/ and languages/fr/sounds/ in front, and
    // repeated calls do not lengthen the list.
    for (const std::string& folder : files.searchPaths())
        if (folder.rfind(kLanguagesFolder, 0) != 0) folders.push_back(folder);
    files.setSearchPaths(folders);
    current() = chosen;
}

}  // namespace salon
