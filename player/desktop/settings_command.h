#pragma once
// `salon --set KEY=VALUE`, `--get KEY` and `--list`: a parent's way to change or read a setting
// by hand, through the settings store itself, so the file stays one the game reads back (its
// checks, bounds and atomic replacement). With --data DIR the settings of that folder, else
// the desktop player's ($XDG_DATA_HOME/salon).
//
//   salon --set soundState=false --set language=de
//   salon --get levelCount          # prints 3
//   salon --list                    # prints every setting as KEY=VALUE, sorted
//
// A key keeps the type it has; a key not there yet takes the type its value reads as: true or
// false a flag, a whole number a number, anything else text.

#include <iosfwd>
#include <string>
#include <vector>

namespace salon {

/// Whether `args` (without the program name) ask for a settings command.
bool isSettingsCommand(const std::vector<std::string>& args);

/// Runs the settings command of `args`, printing values to `out` and problems to `err`.
/// The exit status: 0 done, 1 a key asked for is not set, 2 bad arguments or a value that does
/// not fit, 3 the settings could not be saved.
int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace salon
