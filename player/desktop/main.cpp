// salon: the desktop player, or with --headless the scripted runner.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "player/core/player_options.h"
#include "player/desktop/desktop_player.h"
#include "player/desktop/settings_command.h"
#include "player/runner/headless_runner.h"

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails with EFBIG, which every writer handles
    // as a full disk, instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (salon::isSettingsCommand(args))
        return salon::runSettingsCommand(args, std::cout, std::cerr);
    salon::PlayerOptions options;
    std::string error;
    if (!salon::parsePlayerOptions(args, options, error)) {
        std::cerr << "salon: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << salon::playerUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "salon " << SALON_VERSION << '\n';
        return 0;
    }
    return options.headless ? salon::runHeadless(options) : salon::runDesktop(options);
}
