#include "player/core/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace salon {
namespace {

constexpr const char* kLockFile = "salon.lock";

std::atomic<bool> g_showRequested{false};

void onShowRequest(int) {
    g_showRequested.store(true);
}

// The whole file, for writing. Record locks (fcntl), not flock: the kernel tells a second
// launch which process holds one, so the request to show the window goes to that process
// and to no process a file's contents name.
struct flock wholeFile() {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;
    return l;
}

}  // namespace

InstanceLock InstanceLock::take(const std::string& dataFolder) {
    // The request handler is in place before the lock is held: a second launch may signal
    // the moment it sees the lock, and SIGUSR1 would otherwise end this process.
    struct sigaction action {};
    action.sa_handler = onShowRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);

    std::string path = dataFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kLockFile;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return InstanceLock(State::Failed, -1, 0,
                            "cannot open '" + path + "': " + std::strerror(errno));
    struct flock l = wholeFile();
    if (::fcntl(fd, F_SETLK, &l) == 0) return InstanceLock(State::Held, fd, 0, "");
    int why = errno;
    if (why != EACCES && why != EAGAIN) {
        ::close(fd);
        return InstanceLock(State::Failed, -1, 0,
                            "cannot lock '" + path + "': " + std::strerror(why));
    }
    struct flock probe = wholeFile();
    pid_t holder = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? probe.l_pid : 0;
    ::close(fd);
    return InstanceLock(State::HeldElsewhere, -1, holder > 0 ? holder : 0, "");
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      holder_(other.holder_),
      error_(std::move(other.error_)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the record lock go
}

bool InstanceLock::askHolderToShow() const {
    return state_ == State::HeldElsewhere && holder_ > 0 && holder_ != ::getpid() &&
           ::kill(holder_, SIGUSR1) == 0;
}

bool InstanceLock::showRequested() {
    return g_showRequested.exchange(false);
}

std::string alreadyOpenMessage(const std::string& dataFolder, bool asked) {
    return std::string("the game is already open with the data folder '") + dataFolder + "'" +
           (asked ? "; its window is brought to the front" : "");
}

}  // namespace salon
