#pragma once
// The language a locale names: the system's (LC_ALL, LC_MESSAGES, LANG, as POSIX ranks them)
// or a browser's ("pt-BR"). Only the language part counts; the region, the encoding and the
// modifier are dropped, and the C and POSIX locales name no language.
//
//   languageOfLocale("de_DE.UTF-8");   // "de"
//   languageOfLocale("pt-BR");         // "pt"
//   languageOfLocale("C");             // "" (no language: the caller's default)
//   std::string locale = systemLocale();   // "de_DE.UTF-8", or "" when none is set

#include <string>

namespace engine {

/// The lower-case language code (two or three letters) that `locale` names, or "" when it
/// names none: empty, "C", "POSIX", or not of the form language[_REGION][.encoding][@modifier].
std::string languageOfLocale(const std::string& locale);
/// The locale messages are shown in: the first of LC_ALL, LC_MESSAGES and LANG that is set
/// and not empty, or "".
std::string systemLocale();

}  // namespace engine
