#pragma once
// The language a locale names: the system's (LC_ALL, LC_MESSAGES, LANG, as POSIX ranks them)
// or a browser's ("pt-BR"). Only the language part counts; the region, the encoding and the
// modifier are dropped, and the C and POSIX locales name no language.
//
// The languages a user wants messages in come first as GNU has them: LANGUAGE, a list of
// languages in order of preference ("fr:de_DE:pt"), ahead of the locale. systemLocale() gives
// that list with the locale behind it, separated by ':' ("fr:de_DE:pt:es_ES.UTF-8"); a caller
// takes the first entry it can speak.
//
//   languageOfLocale("de_DE.UTF-8");   // "de"
//   languageOfLocale("pt-BR");         // "pt"
//   languageOfLocale("C");             // "" (no language: the caller's default)
//   std::string locale = systemLocale();   // "fr:de_DE.UTF-8", or "" when nothing is set
//   for (const std::string& entry : localePreferences(locale)) ...   // "fr", "de_DE.UTF-8"

#include <string>
#include <vector>

namespace engine {

/// The lower-case language code (two or three letters) that `locale` names, or "" when it
/// names none: empty, "C", "POSIX", or not of the form language[_REGION][.encoding][@modifier].
std::string languageOfLocale(const std::string& locale);
/// The locales messages may be shown in, the most wanted first: the entries of LANGUAGE, then
/// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, joined by ':'; "" when
/// none is set.
std::string systemLocale();
/// The entries of a ':'-separated list of locales, in order, empty entries left out
/// ("fr::de_DE.UTF-8" gives "fr", "de_DE.UTF-8"; a single locale gives itself).
std::vector<std::string> localePreferences(const std::string& locales);

}  // namespace engine
