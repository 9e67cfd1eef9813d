#pragma once
// The language the game speaks. Its voice lines keep their sound names in every language:
// English's are the pack's own ("sounds/welcome.mp3"), each other language's lie in a folder of
// its own ("languages/de/sounds/welcome.mp3") that start-up puts in front of the search path,
// so a line the language lacks is heard in English.
//
// Which language: the one asked for this launch (--language, or the web page's "language"),
// else the setting "language" (a host, or a hand in settings.txt, chooses it for every launch),
// else the system's locale (LANG, LC_MESSAGES; the browser's navigator.language). The first of
// them that is given decides; one the game does not speak gives English.
//
//   SpokenLanguage spoken = chooseLanguage(options.language, stored, options.locale);
//   for (const std::string& f : languageFolders(spoken.code)) files.addSearchPath(f);

#include <string>
#include <vector>

namespace salon {

/// The settings key of the stored language ("de"; empty or absent: the system's).
inline constexpr const char* kLanguageSetting = "language";
/// The language every line exists in, and the one the game falls back to.
inline constexpr const char* kDefaultLanguage = "en";

/// The languages the game speaks, English first.
const std::vector<std::string>& spokenLanguages();

/// The outcome of choosing: the language and where the choice came from, for the log.
struct SpokenLanguage {
    std::string code;  ///< one of spokenLanguages()
    std::string why;   ///< "the option 'de'", "the locale 'pt_BR.UTF-8'", ...
};

/// Chooses among the launch's option, the stored setting and the locale (each may be empty,
/// a language code or a locale such as "de_DE.UTF-8" or "pt-BR").
SpokenLanguage chooseLanguage(const std::string& option, const std::string& stored, const std::string& locale);

/// The search folders of `code`'s lines, to stand in front of the game's folders: none for
/// English, {"languages/de/", "languages/de/sounds/"} for German (the second for bare names
/// such as "welcome.mp3").
std::vector<std::string> languageFolders(const std::string& code);

}  // namespace salon
