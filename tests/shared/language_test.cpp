// The language the game speaks: which one a launch chooses, the search folders that put its
// lines in front while every other name (and a line it lacks) is found as before, and the
// make-up's first minute heard in each language from that language's files.

#include "shared/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/makeup/game_play_scene_make_up.h"
#include "engine/assets/file_lookup.h"
#include "engine/core/sprite.h"
#include "engine/headless/recording_audio.h"
#include "engine/services/launch_options.h"
#include "engine/services/locale.h"
#include "engine/services/mp3_length.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "engine/services/settings_store.h"
#include "menus/zintaro_policy.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/plays/makeup_play.h"
#include "tests/game/support/voice_lines.h"

namespace game::test {
namespace {

using namespace engine;

// The order matters: the launch tests compare the game's whole search path with this list, so a
// folder added or moved there must be changed here too.
const std::vector<std::string> kGameFolders = {"Armatures/", "misc/",     "scenes/",
                                               "sounds/",    "starsPop/", "promotion/"};

// An empty source passes the choice on to the next, but one that is given ends the search even
// when its language is not spoken. So option "it" with "fr" stored gives "en", not "fr".
TEST(LanguageChoiceTest, TheFirstSourceGivenDecidesAndWhatTheGameDoesNotSpeakIsEnglish) {
    const struct {
        const char *option, *stored, *locale, *code;
    } cases[] = {
        {"", "", "de_DE.UTF-8", "de"},
        {"", "", "pt_BR", "pt"},
        {"", "", "fr_CA.UTF-8", "fr"},
        {"", "", "es-419", "es"},
        {"", "", "en_GB.UTF-8", "en"},
        {"", "", "C", "en"},
        {"", "", "C.UTF-8", "en"},
        {"", "", "", "en"},
        {"", "", "#!garbage", "en"},
        {"", "", "it_IT.UTF-8", "en"},
        {"", "fr", "de_DE.UTF-8", "fr"},
        {"es", "fr", "de_DE.UTF-8", "es"},
        {"pt_BR.UTF-8", "", "", "pt"},
        {"it", "fr", "de_DE.UTF-8", "en"},
        {"", "klingon", "de_DE", "en"},
        {"EN", "", "pt_BR", "en"},
        {"", "DE", "", "de"},
    };
    for (const auto& c : cases) {
        const SpokenLanguage spoken = chooseLanguage(c.option, c.stored, c.locale);
        EXPECT_EQ(spoken.code, c.code) << "option '" << c.option << "', stored '" << c.stored
                                       << "', locale '" << c.locale << "': " << spoken.why;
        // A reason is expected in every case, including those that fall back to English.
        EXPECT_FALSE(spoken.why.empty());
    }
    EXPECT_EQ(chooseLanguage("", "", "it_IT.UTF-8").why,
              "the locale 'it_IT.UTF-8', a language the game does not speak");
}

// Sets (or, with nullptr, unsets) an environment variable for one test and puts it back.
class ScopedVariable {
  public:
    // The old value is copied into a string before the variable changes, because setenv may
    // invalidate what getenv returned. The name is kept only as a pointer, so it must outlive this
    // object; string literals do.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        // The flag tells a variable that was set but empty from one that was not set at all, which
        // an empty string alone could not.
        if (hadOld_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// Within the environment, LANGUAGE is tried first as a list, then LC_ALL, LC_MESSAGES and LANG. An
// unspoken entry in LANGUAGE is skipped, so "it:sv:fr_CA" reaches French, whereas an LC_ALL of "C"
// ends the search with English although LANG says German.
TEST(LanguageChoiceTest, TheEnvironmentTheSettingAndTheOptionChooseAsGnuRanksThem) {
    const struct {
        const char *language, *all, *messages, *lang, *stored, *option, *code;
    } cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "", "", "de"},
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "", "", "fr"},
        {nullptr, "es_MX.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "", "", "es"},
        {"pt_BR:fr", "es_ES.UTF-8", nullptr, "de_DE.UTF-8", "", "", "pt"},
        {"it:sv:fr_CA", nullptr, nullptr, "de_DE.UTF-8", "", "",
         "fr"},                                                 // the first the game speaks
        {"it", nullptr, nullptr, "de_DE.UTF-8", "", "", "de"},  // none in LANGUAGE: the locale
        {"it", nullptr, nullptr, "sv_SE.UTF-8", "", "", "en"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "", "", "pt"},
        {nullptr, nullptr, nullptr, "es_AR.UTF-8", "", "", "es"},
        {nullptr, nullptr, nullptr, "es_419", "", "", "es"},
        {nullptr, "C", nullptr, "de_DE.UTF-8", "", "", "en"},  // LC_ALL decides over LANG
        {nullptr, nullptr, nullptr, nullptr, "", "", "en"},
        {"de", nullptr, nullptr, "fr_FR.UTF-8", "es", "", "es"},    // the stored language wins
        {"de", nullptr, nullptr, "fr_FR.UTF-8", "es", "pt", "pt"},  // --language over both
        {"de", nullptr, nullptr, "fr_FR.UTF-8", "", "fr", "fr"},
    };
    for (const auto& c : cases) {
        // All four variables are set or unset in each case, so the settings of the machine running
        // the test cannot leak in. They are put back at the end of each pass through the loop.
        ScopedVariable language("LANGUAGE", c.language), all("LC_ALL", c.all),
            messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        // The locale has to be read while the four guards above are alive.
        const SpokenLanguage spoken = chooseLanguage(c.option, c.stored, engine::systemLocale());
        EXPECT_EQ(spoken.code, c.code)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)")
            << " LC_ALL=" << (c.all ? c.all : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)") << " stored '" << c.stored << "' option '"
            << c.option << "': " << spoken.why;
    }
}

TEST(LanguageChoiceTest, EveryLanguageButEnglishHasItsFolders) {
    EXPECT_TRUE(languageFolders("en").empty());
    EXPECT_EQ(languageFolders("de"),
              (std::vector<std::string>{"languages/de/", "languages/de/sounds/"}));
    // The default language is expected at the front of the list, not merely somewhere in it.
    EXPECT_EQ(spokenLanguages().front(), kDefaultLanguage);
    for (const std::string& code : spokenLanguages()) {
        // English has no folders, so calling front() on its empty list below would be undefined.
        if (code == kDefaultLanguage) continue;
        // This looks in the real resources of the source tree, so a language added to the list
        // without its folder fails here.
        const std::string folder =
            std::string(SALON_SOURCE_DIR) + "/resources/" + languageFolders(code).front();
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

// A small pack: two lines, of which German says one, and a picture that is no line.
class LanguageFoldersTest : public ::testing::Test {
  protected:
    // Anything left in the folder is removed first, so that a stray file cannot satisfy a lookup.
    // Each file holds its own path as its text.
    void SetUp() override {
        std::filesystem::remove_all(root);
        for (const char* file :
             {"sounds/hello.mp3", "sounds/tool/speaking/1.mp3", "sounds/bye.mp3", "misc/hello.png",
              "languages/de/sounds/hello.mp3", "languages/de/sounds/tool/speaking/1.mp3"}) {
            std::filesystem::create_directories((root / file).parent_path());
            // The temporary stream closes at the end of this statement, so the file is complete
            // before any lookup.
            std::ofstream(root / file) << file;
        }
        files.setResourceRoot(root.string());
        // The writable folder lies inside the root, so TearDown removes it together with the pack.
        files.setWritableDirectory((root / "data").string());
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Builds the path from the language's folders followed by the game's. It replaces the previous
    // path, so one test can switch languages several times.
    void useLanguage(const std::string& code) {
        std::vector<std::string> folders = languageFolders(code);
        folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
        files.setSearchPaths(folders);
    }
    std::string keyOf(const std::string& name) { return files.find(name).key; }

    // The process id keeps test processes running at the same time from deleting each other's
    // pack.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("salon-languages-" + std::to_string(::getpid()));
    FileLookup files;
};

// Two German folders are needed because lines are named in two ways. "sounds/hello.mp3" is found
// under languages/de/, and the bare "hello.mp3" under languages/de/sounds/. A name in neither goes
// on to the game's folders.
TEST_F(LanguageFoldersTest, TheLanguagesLineComesFirstAndALineItLacksIsEnglish) {
    useLanguage("de");
    const struct {
        const char *name, *key;
    } hits[] = {
        {"sounds/hello.mp3", "languages/de/sounds/hello.mp3"},
        {"hello.mp3", "languages/de/sounds/hello.mp3"},  // a bare name, as the main menu says it
        {"tool/speaking/1.mp3", "languages/de/sounds/tool/speaking/1.mp3"},
        {"sounds/tool/speaking/1.mp3", "languages/de/sounds/tool/speaking/1.mp3"},
        {"sounds/bye.mp3", "sounds/bye.mp3"},  // German lacks it: English speaks
        {"bye.mp3", "sounds/bye.mp3"},
        {"hello.png", "misc/hello.png"},  // no line: where it always was
    };
    for (const auto& h : hits) EXPECT_EQ(keyOf(h.name), h.key) << h.name;
    // French has no folder at all here: every line is English.
    useLanguage("fr");
    EXPECT_EQ(keyOf("sounds/hello.mp3"), "sounds/hello.mp3");
    EXPECT_EQ(keyOf("hello.mp3"), "sounds/hello.mp3");
    useLanguage("en");
    // For English the path is exactly the game's folders, with nothing left over from the French
    // one.
    EXPECT_EQ(files.searchPaths(), kGameFolders);
    EXPECT_EQ(keyOf("hello.mp3"), "sounds/hello.mp3");
}

class LanguageLaunchTest : public GameTest {
  protected:
    // The launch options outlive a single test, so they are reset here to keep one test's language
    // out of the next.
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }
    // The options must be in place before launch(), which chooses the language from them. An empty
    // option leaves the choice to the stored setting and then to the locale.
    void launchIn(const std::string& option, const std::string& locale) {
        LaunchOptions options;
        options.language = option;
        options.locale = locale;
        setLaunchOptions(options);
        launch();
    }
    // The path a launch in this language should end up with; for "en" it is just the game's
    // folders.
    std::vector<std::string> searchPathOf(const std::string& code) {
        std::vector<std::string> folders = languageFolders(code);
        folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
        return folders;
    }
};

TEST_F(LanguageLaunchTest, TheOptionPutsItsFolderInFrontOfTheSearchPath) {
    // The locale names another spoken language on purpose, so that German can only have come from
    // the option.
    launchIn("de", "fr_FR.UTF-8");
    EXPECT_EQ(FileLookup::instance().searchPaths(), searchPathOf("de"));
    EXPECT_TRUE(log.contains("salon: speaking de (from the option 'de')"));
}

TEST_F(LanguageLaunchTest, TheStoredSettingComesBeforeTheLocale) {
    // The setting has to be stored before the launch, because that is when it is read.
    Services::settings().setString("language", "pt");
    launchIn("", "es_ES.UTF-8");
    EXPECT_EQ(FileLookup::instance().searchPaths(), searchPathOf("pt"));
}

// Follows one choice through three stages: the tap on the flag, the next spoken line in the same
// run, and the settings read back from disk. The Spanish locale makes sure that German cannot come
// from anywhere but the flag.
TEST_F(LanguageLaunchTest, AFlagOfThePrivacyPanelSpeaksTheNextLineAndIsKeptForTheNextLaunch) {
    for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
    launchIn("", "es_ES.UTF-8");
    ASSERT_TRUE(settle("MainMenu", 5.0));
    driver.advance(3.0);
    zintaroPolicy* panel = zintaroPolicy::createzintaroPolicy(nullptr, mainLayer());
    mainLayer()->addChild(panel, 3);
    panel->showpolicyBg();
    const Size size = panel->flagOf("de")->getContentSize();
    // The middle of the flag is converted from its own coordinates to world space, so the tap
    // follows the flag if the layout moves. The cross below is tapped at a fixed point, which must
    // be changed along with the layout.
    driver.tap(panel->flagOf("de")->convertToWorldSpace({size.width / 2, size.height / 2}));
    driver.tap({890.f, 552.f});  // the cross
    EXPECT_TRUE(Services::settings().getBool("privacyload", false));

    // The watch starts only now, after the main menu has spoken, so the first sound it holds
    // should be the make-up's opening line.
    VoiceWatch watch(*this);
    leaveFor(&GamePlaySceneMakeUp::scene);
    ASSERT_TRUE(settle("GamePlaySceneMakeUp", 1.0));
    driver.advance(2.0);
    ASSERT_FALSE(watch.sounds().empty());
    // The name of the sound is the same in every language; only the file it resolves to differs,
    // which the next check looks at.
    EXPECT_EQ(watch.sounds().front(), "sounds/makeUp/speaking/start.mp3");
    EXPECT_EQ(FileLookup::instance().find(watch.sounds().front()).key,
              "languages/de/sounds/makeUp/speaking/start.mp3");

    // The next launch, on the same data folder and the same Spanish locale, speaks German.
    Services::settings().flushIfDirty();
    // A second store reads the data folder afresh, so the check passes only if the choice reached
    // the disk. That is why the settings are flushed first.
    const SettingsStore stored(std::make_unique<FileSettingsStorage>(dataDir()));
    EXPECT_EQ(stored.getString("language", ""), "de");
    EXPECT_EQ(chooseLanguage("", stored.getString("language", ""), "es_ES.UTF-8").code, "de");
}

TEST_F(LanguageLaunchTest, TheLocaleDecidesWhenNothingElseIsGiven) {
    launchIn("", "es_ES.UTF-8");
    EXPECT_EQ(FileLookup::instance().searchPaths(), searchPathOf("es"));
}

// "C" names no language, so the path must hold the game's folders alone, without a language folder
// in front.
TEST_F(LanguageLaunchTest, TheCLocaleSpeaksEnglish) {
    launchIn("", "C");
    EXPECT_EQ(FileLookup::instance().searchPaths(), kGameFolders);
}

// The main menu's welcome and the make-up's hair chain, heard in one language.
class MakeUpInEveryLanguage : public LanguageLaunchTest,
                              public ::testing::WithParamInterface<std::string> {};

// Runs once for each spoken language, given as the launch option with an empty locale. The names
// heard must not depend on the language, while the files behind them must.
TEST_P(MakeUpInEveryLanguage, TheFirstMinuteSpeaksFromTheLanguagesFiles) {
    const std::string code = GetParam();
    for (const char* m : {"loadAd", "showAd", "hideAd"}) services->host().answer(m, "(I)V");
    // The watch has to exist before the launch, or it would miss the menu's welcome, which is
    // expected as the first sound.
    VoiceWatch watch(*this);
    launchIn(code, "");
    ASSERT_TRUE(settle("MainMenu", 5.0));
    driver.advance(3.0);
    leaveFor(&GamePlaySceneMakeUp::scene);
    ASSERT_TRUE(settle("GamePlaySceneMakeUp", 1.0));
    // Both the length of the hair chain and the full minute are counted from this moment.
    const double start = driver.virtualTime();
    driver.advance(1.1);
    EXPECT_TRUE(makeup::playHair(*this, 0));
    // The hair chain takes about half a minute; the categories wait for the child after it.
    EXPECT_GT(driver.virtualTime() - start, 30.0);
    // Tops the time up to one minute in all: if the chain ended after 35 seconds, 25 more are
    // played.
    driver.advance(60.0 - (driver.virtualTime() - start));

    // The same lines in every language, each from the language's own file.
    const std::vector<std::string> heard = watch.sounds();
    // This must be an ASSERT, since the lines below read the first three entries by index.
    ASSERT_GE(heard.size(), 6u);
    EXPECT_EQ(heard.front(), "sounds/welcome.mp3");
    EXPECT_EQ(heard[1], "sounds/makeUp/speaking/start.mp3");
    EXPECT_EQ(heard[2], "sounds/makeUp/speaking/comb.mp3");
    // English lines lie directly in the pack, so their keys have no folder in front.
    const std::string folder = code == kDefaultLanguage ? "" : "languages/" + code + "/";
    for (const std::string& sound : heard) {
        const ResolvedFile file = FileLookup::instance().find(sound);
        // A bare name is expected under sounds/, and a name with a slash is taken as a full path.
        // In German, "hello.mp3" should resolve to "languages/de/sounds/hello.mp3".
        EXPECT_EQ(file.key,
                  folder + (sound.find('/') == std::string::npos ? "sounds/" + sound : sound))
            << sound;
    }
    EXPECT_EQ(watch.overlaps(), "");

    // The music made room for each line, for as long as the language's file speaks.
    auto& audio = dynamic_cast<RecordingAudio&>(Services::audio());
    int on = 0, off = 0;
    for (const AudioEvent& e : audio.events()) {
        if (e.kind == AudioEvent::Kind::DuckOn) {
            ++on;
            // The length is taken from the file the name resolves to in this language, so ducking
            // for the length of the English line would fail where the two differ.
            EXPECT_DOUBLE_EQ(e.seconds, mp3Seconds(FileLookup::instance().find(e.path).fullPath))
                << e.path;
            // Each duck must have ended before the next begins: at the third DuckOn exactly two
            // DuckOff events must have been seen.
            EXPECT_EQ(on, off + 1) << "a second duckOn before the duckOff at " << e.path;
        }
        if (e.kind == AudioEvent::Kind::DuckOff) ++off;
    }
    EXPECT_GE(on, 1);
    // One DuckOff may be missing, because the last line can still be speaking when the minute
    // ends.
    EXPECT_GE(off, on - 1);
}

// The language code becomes the test's name suffix. gtest allows only letters, digits and
// underscores there and needs the suffixes to be unique, so a code such as "pt-BR" would not do.
INSTANTIATE_TEST_SUITE_P(Languages, MakeUpInEveryLanguage, ::testing::ValuesIn(spokenLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game::test
