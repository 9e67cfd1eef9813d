#pragma once
// The language the game speaks. Its voice lines keep their sound names in every language:
// English's are the pack's own ("sounds/welcome.mp3"), each other language's lie in a folder of
// its own ("languages/de/sounds/welcome.mp3") that start-up puts in front of the search path,
// so a line the language lacks is heard in English.
//
// Which language: the one asked for this launch (--language, or the web page's "language"),
// else the setting "language" (keys::language; the privacy panel's flags, a host, or a hand in
// settings.txt choose it for every launch), else the system's locale: GNU's list LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG (engine::systemLocale; the browser's navigator.language), whose first
// entry the game speaks wins. The option or the setting, when given, decides alone; one the game
// does not speak gives English.
//
//   SpokenLanguage spoken = chooseLanguage(options.language, stored, options.locale);
//   speakLanguage(spoken.code, FileLookup::instance());   // its folders in front of the path
//   ...
//   speakLanguage("fr", FileLookup::instance());          // a flag tapped: the next line is French

#include <string>
#include <vector>

namespace engine {
class FileLookup;
}

namespace salon {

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
SpokenLanguage chooseLanguage(const std::string& option, const std::string& stored,
                              const std::string& locale);

/// Whether the game speaks `code` (a lower-case code of spokenLanguages()).
bool speaks(const std::string& code);

/// The search folders of `code`'s lines, to stand in front of the game's folders: none for
/// English, {"languages/de/", "languages/de/sounds/"} for German (the second for bare names
/// such as "welcome.mp3").
std::vector<std::string> languageFolders(const std::string& code);

/// The folder under which every language's lines lie.
inline constexpr const char* kLanguagesFolder = "languages/";

/// The language the game speaks now (English until speakLanguage is called).
const std::string& currentLanguage();
/// Speaks `code` from now on (English when the game does not speak it): its folders replace
/// any other language's at the front of `files`' search path, and currentLanguage() says it.
/// The sound names stay the same, so the next line played is heard in `code`.
void speakLanguage(const std::string& code, engine::FileLookup& files);

}  // namespace salon
