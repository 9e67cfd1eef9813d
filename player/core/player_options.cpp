/*
 * Turns the command line of the desktop player and headless runner into a PlayerOptions, and holds
 * the help text. parsePlayerOptions walks the arguments once, storing each option and checking its
 * value on the spot where it has a rule. Rules about which options go together wait until the walk
 * is done, so the order of the arguments does not matter to them. The first fault ends the parse
 * with a message in error, and whatever was stored up to then stays in the struct.
 */
#include "player/core/player_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/services/locale.h"

namespace salon {
namespace {

// Leaves out untouched on failure. The whole text must be used up, so "720x2" fails at the x. An
// empty text needs its own test, because strtol then stops at the terminator just as it does after
// a good number.
bool toInt(const std::string& s, int lo, int hi, int& out) {
    // strtol sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

// Unlike toInt, this writes out even when it returns false, so the value must not be used after a
// failure. strtod also reads words such as "inf" and "nan", which isfinite turns away; "-5" parses
// but fails the last test, while "0" and "2.5" pass.
bool toSeconds(const std::string& s, double& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && errno != ERANGE && std::isfinite(out) && out >= 0;
}

}  // namespace

// The limits and defaults quoted here, such as 960x640 and seed 1, are plain text that nothing
// ties to PlayerOptions or to the checks below, so a change there needs the same change here.
std::string playerUsage() {
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the text must not contain that pair.
    return R"(usage: salon [options]
       salon --headless [--script FILE] [--report FILE] [options]
       salon [--data DIR] --set KEY=VALUE ... | --get KEY | --list

Plays the salon game in a window (the fingers of a touch screen or the mouse = fingers,
Escape or Backspace = back key, F11 or Alt+Enter = fullscreen), or runs it headless on a
virtual clock from a script (the runner's guide: /usr/share/doc/salon/runner.md, or
docs/runner.md in the sources). One game at a time plays with a data folder: a second
launch brings the open window to the front.

options:
  --headless            run without a window, driven by a script
  --script FILE         headless: read commands from FILE (default: standard input)
  --report FILE         headless: write report lines to FILE (default: standard output);
                        with --input: the feed's dump lines go to FILE
  --resources DIR       the asset pack (default: PREFIX/share/salon beside the installed
                        program, else resources/ of the source tree it was built from)
  --data DIR            writable directory: settings, downloaded pictures, screenshot
                        (default: $XDG_DATA_HOME/salon, i.e. ~/.local/share/salon;
                        headless: ./salon-data)
  --promo-base URL      address of the promotion server (default: the one built in, if
                        any; headless: none). Without one the game asks nothing and the
                        more-games screen shows its placeholders
  --promo-sample        serve the sample feeds on 127.0.0.1 and use them (./play does)
  --host-shell          headless: the desktop player's host shell plays the host, so its
                        banner and interstitial are drawn and answer taps and the back key
  --privacy-url URL     address of the privacy page (default: served with the sample feeds)
  --no-parental-gate    for this launch, links out of the game (store, web, ads) open at
                        once, without the grown-ups' question (salon --set parentalGate=false
                        turns it off for every launch)
  --seed N              headless: the seed of the game's random numbers, 0 to 4294967295
                        (default 1, so every run meets the same questions and lines; the
                        players draw a seed from the system at every launch)
  --language CODE       for this launch, the language the game speaks: en, es, fr, de or
                        pt (a locale such as pt_BR.UTF-8 is taken too; one the game does
                        not speak gives English). Without it: the setting "language" in
                        settings.txt, else LC_ALL, LC_MESSAGES or LANG
  --size WxH            window size in pixels (default: the size it had last time, at
                        first 960x640)
  --fullscreen          start filling the screen (F11 or Alt+Enter switches back)
  --fit whole|exact     whole (default): the game keeps its proportions, centred, the
                        rest in the salon's colour; exact: stretched over the window
  --quit-after SECONDS  end the app after SECONDS (for unattended runs)
  --input FILE          feed the window timed mouse, finger and key events, as SDL events:
                        lines of wait SECONDS, tap X Y, down/move/up X Y (design units),
                        finger down/move/up ID X Y, key back, key backspace, background,
                        foreground, screenshot FILE (the window's frame), dump (a state
                        line to --report), resize W H, fullscreen, close (for unattended
                        runs and tests)
  --set KEY=VALUE       change a setting in settings.txt through the game's own store (with
                        the game closed), e.g. --set soundState=false; may be repeated
  --get KEY             print a setting's value (exit status 1 when it is not set)
  --list                print every setting as KEY=VALUE
  --verbose             also log the details (debug lines), for finding a fault
  --version             the version of the game
  --help                this text

Where the desktop player keeps things (XDG base directories):
  $XDG_DATA_HOME/salon      settings, downloaded pictures, the last screenshot (~/.local/share/salon)
  $XDG_STATE_HOME/salon     the log, salon.log, and the one before it, salon.log.1, each
                            at most 1 MiB (~/.local/state/salon)
  $XDG_CONFIG_HOME/salon    the window's size and fullscreen state, window.txt (~/.config/salon)
  XDG_PICTURES_DIR/Salon    every photo of the camera button, salon-YYYYMMDD-HHMMSS.png
                            (~/Pictures/Salon)
Without HOME, the home folder is the account's. Headless runs keep everything in the
--data folder and log to standard error. Removing the game leaves these folders; delete
them to remove what it kept.

environment:
  HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_CONFIG_HOME, XDG_PICTURES_DIR
                        the places above
  LC_ALL, LC_MESSAGES, LANG
                        the language, when neither --language nor the setting names one
  SALON_LOG_LEVEL       debug, info, warning or error: the log's level (default info;
                        --verbose makes it debug)
)";
}

// Writes only the fields of the options it meets, so o must arrive holding its defaults; when an
// option is repeated, the last one wins. --help and --version just set flags, so a bad option
// after them still fails the parse.
bool parsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& o,
                        std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as an option. A text beginning with "--" counts as a missing value:
        // "--script --report" fails, naming --script. A single dash passes, which lets "-" stand
        // for standard input; "-5" passes too and is left to the option's own check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--promo-sample")
            o.promoSample = true;
        else if (a == "--no-parental-gate")
            o.parentalGate = false;
        else if (a == "--host-shell")
            o.hostShell = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--report") {
            if (!value(o.report)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--input") {
            if (!value(o.input)) return false;
        } else if (a == "--data") {
            if (!value(o.data)) return false;
        } else if (a == "--fit") {
            std::string s;
            if (!value(s)) return false;
            if (!parseFitMode(s, o.fit)) {
                error = "--fit must be whole or exact, not '" + s + "'";
                return false;
            }
        } else if (a == "--language") {
            if (!value(o.language)) return false;
            // Only tests that the text maps to a language; what is stored is the text as it was
            // typed.
            if (engine::languageOfLocale(o.language).empty()) {
                error = "--language must be a language code such as de or pt_BR, not '" +
                        o.language + "'";
                return false;
            }
        } else if (a == "--promo-base") {
            if (!value(o.promoBase)) return false;
            // rfind starting at 0 can match only at the very beginning, which makes this a prefix
            // test. It is case-sensitive, and an empty value fails it too.
            if (o.promoBase.rfind("https://", 0) != 0 && o.promoBase.rfind("http://", 0) != 0) {
                error = "--promo-base must be an http:// or https:// address, not '" + o.promoBase +
                        "'";
                return false;
            }
        } else if (a == "--privacy-url") {
            if (!value(o.privacyUrl)) return false;
            if (o.privacyUrl.rfind("https://", 0) != 0 && o.privacyUrl.rfind("http://", 0) != 0) {
                error = "--privacy-url must be an http:// or https:// address, not '" +
                        o.privacyUrl + "'";
                return false;
            }
        } else if (a == "--size") {
            std::string s;
            if (!value(s)) return false;
            // Splits at the first x: "1280x720" gives "1280" and "720". "x720" leaves an empty
            // width and "1280x720x2" leaves "720x2" as the height, and toInt refuses both.
            std::size_t x = s.find('x');
            if (x == std::string::npos || !toInt(s.substr(0, x), 64, 16384, o.width) ||
                !toInt(s.substr(x + 1), 64, 16384, o.height)) {
                error = "--size must be WIDTHxHEIGHT in pixels (64 to 16384), not '" + s + "'";
                return false;
            }
            o.sizeGiven = true;
        } else if (a == "--seed") {
            std::string s;
            if (!value(s)) return false;
            errno = 0;
            char* end = nullptr;
            unsigned long n = std::strtoul(s.c_str(), &end, 10);
            // strtoul accepts a minus sign and wraps the result: with a 64-bit long,
            // "-18446744073709551615" would come out as 1. Asking for a digit first shuts out
            // signs and leading blanks. Where long has 32 bits the comparison can never be true,
            // and ERANGE catches the overflow instead.
            if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0])) || *end != '\0' ||
                errno == ERANGE || n > 4294967295ul) {
                error = "--seed must be a whole number from 0 to 4294967295, not '" + s + "'";
                return false;
            }
            o.seed = unsigned(n);
            o.seedGiven = true;
        } else if (a == "--quit-after") {
            std::string s;
            if (!value(s)) return false;
            if (!toSeconds(s, o.quitAfter)) {
                error = "--quit-after must be a number of seconds, not '" + s + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "' (see salon --help)";
            return false;
        }
    }
    // From here on the checks see the final values, so "--input f --headless" fails just as the
    // other order does. An option given an empty text looks the same here as one not given.
    if (o.headless && !o.input.empty()) {
        error = "--input belongs to desktop runs; headless runs take --script";
        return false;
    }
    if (o.headless && o.fullscreen) {
        error = "--fullscreen belongs to desktop runs";
        return false;
    }
    // seedGiven is needed because "--seed 1" leaves the same number as the default, so the value
    // alone could not show that the option was used.
    if (!o.headless && (!o.script.empty() || o.hostShell || o.seedGiven)) {
        error = "--script, --host-shell and --seed belong to --headless runs";
        return false;
    }
    // Kept apart from the check above because a window run may have --report, provided --input is
    // there to produce the dump lines.
    if (!o.headless && !o.report.empty() && o.input.empty()) {
        error = "--report belongs to --headless runs and to --input feeds (their dump lines)";
        return false;
    }
    return true;
}

}  // namespace salon
