/*
 * Checks how the user's language is worked out from the environment. systemLocale joins the locale
 * variables into one colon-separated list, localePreferences splits such a list, and
 * languageOfLocale reduces one entry to a bare language code. ScopedVariable lets the tests change
 * the process environment and restores it afterwards.
 */
#include "engine/services/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// The code before the territory, encoding or modifier is returned in lower case, so "FR-ca" gives
// "fr". Codes of two and three letters pass, while "x" and "english" do not. A malformed rest
// spoils the whole name: "de_" and "de_DE UTF-8" give nothing.
TEST(LocaleTest, TheLanguageOfALocale) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"pt_BR", "pt"},
        {"fr_FR@euro", "fr"},
        {"es_ES.ISO-8859-1", "es"},
        {"en_US.utf8", "en"},
        {"de", "de"},
        {"pt-BR", "pt"},
        {"FR-ca", "fr"},
        {"es_419", "es"},
        {"ast_ES.UTF-8", "ast"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"x", ""},
        {"english", ""},
        {"12_DE", ""},
        {"de_", ""},
        {"de_DE UTF-8", ""},
        {"../../etc", ""},
        {"d\xc3\xa9_DE", ""},
        {"_DE.UTF-8", ""},
        {".UTF-8", ""},
        {"@euro", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageOfLocale(c.locale), c.language) << "'" << c.locale << "'";
}

// Sets (or, with nullopt, unsets) an environment variable for one test and puts it back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty optional means the variable was not set, which is different from being set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(LocaleTest, TheSystemLocaleRanksLanguageThenLcAllThenLcMessagesThenLang) {
    // LC_ALL, LC_MESSAGES and LANG yield one value, the first that is not empty. LANGUAGE goes in
    // front of it: "it:de" with LC_ALL "fr_FR.UTF-8" gives "it:de:fr_FR.UTF-8", and LANG is
    // ignored.
    const struct {
        std::optional<std::string> language, all, messages, lang;
        const char* expected;
    } cases[] = {
        {std::nullopt, "fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8"},
        {"", "", "", "pt_BR.UTF-8", "pt_BR.UTF-8"},  // empty is not set
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        {"it:de", "fr_FR.UTF-8", std::nullopt, "es_ES.UTF-8", "it:de:fr_FR.UTF-8"},
        {"pt_PT", std::nullopt, std::nullopt, std::nullopt, "pt_PT"},
        {"::fr::", std::nullopt, std::nullopt, "de_DE",
         "fr:de_DE"},  // empty entries are no entries
    };
    for (const auto& c : cases) {
        // These live for one pass of the loop, so each case starts from the original environment.
        ScopedVariable language("LANGUAGE", c.language), all("LC_ALL", c.all),
            messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(systemLocale(), c.expected);
    }
}

TEST(LocaleTest, APreferenceListSplitsAtColons) {
    EXPECT_EQ(localePreferences("fr::de_DE.UTF-8"),
              (std::vector<std::string>{"fr", "de_DE.UTF-8"}));
    EXPECT_EQ(localePreferences("es_ES.UTF-8"), (std::vector<std::string>{"es_ES.UTF-8"}));
    EXPECT_TRUE(localePreferences("").empty());
    EXPECT_TRUE(localePreferences(":::").empty());
}

}  // namespace
}  // namespace engine
