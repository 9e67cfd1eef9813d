/*
 * Runs this same program again as a child, collects what it prints through a pipe, and condenses
 * several such runs into a median. The start time handed to each child comes from the monotonic
 * clock, which parent and child share, so the child can subtract it directly. PlayerHome supplies
 * environment entries that runChild puts ahead of the inherited ones.
 */
#include "bench/game/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench/game/bench_session.h"
#include "player/core/player_options.h"
#include "player/desktop/desktop_player.h"

extern char** environ;

namespace bench {

std::string runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::vector<std::string>& launcher) {
    int out[2];
    if (::pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> copies = args;
    // Under a launcher, /proc/self/exe would name the launcher itself: the program's own path.
    std::error_code ec;
    copies.insert(copies.begin(),
                  launcher.empty() ? std::string("/proc/self/exe")
                                   : std::filesystem::read_symlink("/proc/self/exe", ec).string());
    copies.insert(copies.begin(), launcher.begin(), launcher.end());
    // These pointers refer into copies, so all insertions have to be done before they are taken.
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopies = env;
    std::vector<char*> envp;
    for (std::string& e : envCopies) envp.push_back(e.data());
    // The inherited entries come last: getenv returns the first match, so the caller's values win.
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    int spawned =
        launcher.empty()
            ? posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data())
            : posix_spawnp(&pid, launcher[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write end must also close before the loop below, since read reports end of file
    // only once no write end is open.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(out[0]);
    // Waiting comes after the pipe is drained; a child blocked on a full pipe would never exit.
    if (spawned == 0) ::waitpid(pid, nullptr, 0);
    return text;
}

double medianOfChildren(const std::vector<std::string>& args, int runs,
                        const std::vector<std::string>& env) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        char start[64];
        std::snprintf(start, sizeof start, "%.9f", monotonicSeconds());
        std::vector<std::string> withStart = args;
        withStart.push_back(start);
        // A child that prints nothing counts as 0 and sorts to the front.
        values.push_back(std::atof(runChild(withStart, env).c_str()));
    }
    std::sort(values.begin(), values.end());
    // Needs at least one run. With four, index 2 picks the upper of the middle two.
    return values[values.size() / 2];
}

int runPlayerWindow(int width, int height) {
    salon::PlayerOptions o;
    o.resources = std::string(SALON_SOURCE_DIR) + "/resources";
    o.width = width;
    o.height = height;
    o.sizeGiven = true;
    std::fclose(stderr);
    return salon::runDesktop(o);
}

long peakRssKiB() {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib;
}

PlayerHome::PlayerHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "salon-bench-XXXXXX").string();
    // mkdtemp fills in the pattern in place; on failure path_ stays empty and the destructor
    // removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

PlayerHome::~PlayerHome() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> PlayerHome::env() const {
    return {"HOME=" + path_, "XDG_DATA_HOME=" + path_ + "/data",
            "XDG_STATE_HOME=" + path_ + "/state", "XDG_CONFIG_HOME=" + path_ + "/config"};
}

}  // namespace bench
