#pragma once
// The measures that need a fresh process (cold start, peak memory) run this program again in
// a child mode and read what it prints.

#include <string>
#include <vector>

namespace bench {

/// Runs this program again with `args` (and `env` added to the environment, "NAME=value"
/// each) and returns what it printed on its standard output.
std::string runChild(const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

/// The median of `runs` children started with `args` and the start time as the last
/// argument, each printing the seconds from that time to a point of its own.
double medianOfChildren(const std::vector<std::string>& args, int runs,
                        const std::vector<std::string>& env = {});

/// The peak resident set of this program image, in KiB. (getrusage's figure would not do:
/// Linux carries it over an exec, so a child would report its parent's peak.)
long peakRssKiB();

}  // namespace bench
