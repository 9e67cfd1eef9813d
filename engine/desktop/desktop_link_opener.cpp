#include "engine/desktop/desktop_link_opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

DesktopLinkOpener::DesktopLinkOpener(std::string program) : program_(std::move(program)) {}

std::string DesktopLinkOpener::programPath() const {
    if (program_.empty()) return {};
    if (program_.find('/') != std::string::npos) return isExecutableFile(program_) ? program_ : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program_;
            if (isExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool DesktopLinkOpener::launch(const std::string& link) {
    const std::string url = browserAddress(link);
    if (url.empty()) {
        logWarning("links: '%s' has no page a desktop can open", link.c_str());
        return false;
    }
    if (url != link) logInfo("links: opening '%s' for '%s'", url.c_str(), link.c_str());
    std::string program = programPath();
    if (program.empty()) {
        logWarning("links: %s is not installed; the link '%s' is not opened", program_.c_str(),
                   url.c_str());
        return false;
    }
    // Everything the children need is prepared before fork: after it, in a process with
    // other threads, only async-signal-safe calls are allowed.
    std::string name = program_;
    char* argv[] = {name.data(), const_cast<char*>(url.c_str()), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        logError("links: cannot start %s: %s", program.c_str(), std::strerror(errno));
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        logError("links: cannot start %s: %s", program.c_str(), std::strerror(err));
        return false;
    }
    if (child == 0) {
        // The middle process starts the opener and leaves at once, so the opener is adopted
        // by init and never becomes a zombie of the game.
        ::close(report[0]);
        pid_t opener = ::fork();
        if (opener == 0) {
            ::setsid();
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            // The game's other files and sockets are not the opener's business.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            ::execv(program.c_str(), argv);
            int err = errno;
            ssize_t ignored = ::write(report[1], &err, sizeof err);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without data when exec succeeded (close-on-exec) and carries errno when
    // it failed.
    int execError = 0;
    ssize_t n;
    while ((n = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        logError("links: could not start %s", program.c_str());
        return false;
    }
    if (n > 0) {
        logError("links: cannot run %s: %s", program.c_str(), std::strerror(execError));
        return false;
    }
    return true;
}

}  // namespace engine
