#pragma once
// The measures that need a fresh process (cold start, peak memory) run this program again in
// a child mode and read what it prints.

#include <string>
#include <vector>

namespace bench {

/// Runs this program again with `args` (and `env` added to the environment, "NAME=value"
/// each) and returns what it printed on its standard output. With a `launcher` (a command
/// and its arguments, looked up on PATH: xvfb-run ...), the program runs under it.
std::string runChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::vector<std::string>& launcher = {});

/// The median of `runs` children started with `args` and the start time as the last
/// argument, each printing the seconds from that time to a point of its own.
double medianOfChildren(const std::vector<std::string>& args, int runs,
                        const std::vector<std::string>& env = {});

/// The peak resident set of this program image, in KiB. (getrusage's figure would not do:
/// Linux carries it over an exec, so a child would report its parent's peak.)
long peakRssKiB();

/// The desktop player in this process (a window child): a width x height window on the
/// repository's pack, its standard error closed (the player's complaints, no sound device,
/// are not the table's). Returns the player's exit code.
int runPlayerWindow(int width, int height);

/// A home of its own for the desktop player's children (HOME and the XDG folders): its
/// settings, log and window.txt go there, not to the user's folders. Removed with the object.
class PlayerHome {
  public:
    PlayerHome();
    ~PlayerHome();
    PlayerHome(const PlayerHome&) = delete;
    PlayerHome& operator=(const PlayerHome&) = delete;
    /// The environment that points a child at this home.
    std::vector<std::string> env() const;

  private:
    std::string path_;
};

}  // namespace bench
