#pragma once
// One game at a time with a data folder. The first launch holds a lock on "salon.lock" in
// the folder for as long as it runs (the kernel lets it go when the process ends or dies,
// however it dies); a second launch finds it held, asks the holder to bring its window to
// the front and ends without touching the folder.
//
//   InstanceLock lock = InstanceLock::take(dataFolder);
//   if (lock.state() == InstanceLock::State::HeldElsewhere) { lock.askHolderToShow(); return 0; }
//   ... every frame: if (InstanceLock::showRequested()) raise the window;

#include <sys/types.h>

#include <string>

namespace salon {

class InstanceLock {
  public:
    enum class State {
        Held,           ///< this process holds the lock
        HeldElsewhere,  ///< another process holds it: the game is already open
        Failed,         ///< the lock file cannot be opened or locked (see error())
    };

    /// Takes the lock of `dataFolder` (an existing folder; with or without a trailing '/').
    static InstanceLock take(const std::string& dataFolder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    ~InstanceLock();  ///< lets the lock go

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    /// The process that holds the lock (HeldElsewhere; 0 when the kernel cannot say, as from
    /// another process namespace).
    pid_t holder() const { return holder_; }
    /// Asks the holder to show its window (a SIGUSR1, which the holder's lock turned into a
    /// request). False when there is no holder this process may signal.
    bool askHolderToShow() const;

    /// True once after another launch asked this process to show its window.
    static bool showRequested();

  private:
    InstanceLock(State state, int fd, pid_t holder, std::string error)
        : state_(state), fd_(fd), holder_(holder), error_(std::move(error)) {}

    State state_;
    int fd_;
    pid_t holder_;
    std::string error_;
};

/// The one line a second launch prints.
std::string alreadyOpenMessage(const std::string& dataFolder, bool asked);

}  // namespace salon
