#pragma once
// What the desktop player and the headless runner both do before the game starts: the
// resource root and writable directory, the texture cache, the frame hooks of the services,
// and launching the game through its native start hook.

#include <string>

namespace salon {

/// Points the file lookup at `resources` and `data` (created when missing) and installs the
/// texture cache and the resource reader. False with `error` when a folder is unusable.
bool prepareFiles(const std::string& resources, const std::string& data, std::string& error);
/// Network results at the start of every frame, the settings written at its end.
void installServiceFrameHooks();
/// Creates the game's application object through its native start hook and launches it.
bool launchGame(std::string& error);
/// The default resource root: the pack installed beside the program (PREFIX/share/salon for
/// PREFIX/bin/salon), else the pack of the source tree this program was built from.
std::string defaultResourceRoot();
/// The game's icon for the window: the installed one beside the program, else the source
/// tree's. Empty when neither is there.
std::string defaultWindowIcon();
/// The folder holding the running program, without a trailing '/' (empty when unknown).
std::string programFolder();

}  // namespace salon
