// One game at a time with a data folder: a second process finds the lock held and learns who
// holds it, the holder hears its request to show the window, and the lock goes when the
// holder lets it go or dies. Record locks belong to processes, so the other launches here
// are forked children.

#include "player/core/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/player/support/scratch_dir.h"

namespace salon {
namespace {

using test::ScratchDir;

// What a child's launch found, as its exit code.
enum ChildSaw { kHeld = 10, kHeldElsewhereByParent = 11, kHeldElsewhereAndAsked = 12, kOther = 13 };

// Runs the body in a forked process and returns its exit code, or -1 if a signal ended it. The
// child leaves through _exit, so it never returns into the test runner or runs its exit handlers.
// Locks made inside the body are destroyed when the body returns, before the exit.
int inChild(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays the other launch and reports the first thing that settles its case. It must run directly
// in a child of the lock's holder, because the holder it reads is compared with its parent's
// process id. Without ask it stops before sending a request.
int secondLaunch(const std::string& folder, bool ask) {
    InstanceLock lock = InstanceLock::take(folder);
    if (lock.state() == InstanceLock::State::Held) return kHeld;
    if (lock.state() != InstanceLock::State::HeldElsewhere) return kOther;
    if (lock.holder() != ::getppid()) return kOther;
    if (!ask) return kHeldElsewhereByParent;
    return lock.askHolderToShow() ? kHeldElsewhereAndAsked : kOther;
}

// The request comes from another process and may arrive late, so this polls for up to 200 times 5
// ms, about one second. The call that returns true also uses the request up.
bool waitForShowRequest() {
    for (int i = 0; i < 200; ++i) {
        if (InstanceLock::showRequested()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(InstanceLock, ASecondLaunchFindsTheLockHeldByTheFirst) {
    ScratchDir dir;
    {
        InstanceLock first = InstanceLock::take(dir.path());
        ASSERT_EQ(first.state(), InstanceLock::State::Held) << first.error();
        EXPECT_TRUE(std::filesystem::exists(dir.file("salon.lock")));
        // The folder is given with a trailing slash here and without one above; both spellings
        // must lead to the same lock.
        EXPECT_EQ(inChild([&] { return secondLaunch(dir.path() + "/", false); }),
                  kHeldElsewhereByParent);
    }
    // The first ended: the next launch plays.
    EXPECT_EQ(inChild([&] { return secondLaunch(dir.path(), false); }), kHeld);
}

TEST(InstanceLock, TheSecondLaunchAsksTheFirstToShowItsWindowOnce) {
    ScratchDir dir;
    InstanceLock first = InstanceLock::take(dir.path());
    ASSERT_EQ(first.state(), InstanceLock::State::Held);
    // Requests are kept for the whole process, not per lock, so any left from before are used up
    // first.
    while (InstanceLock::showRequested()) {
    }
    EXPECT_EQ(inChild([&] { return secondLaunch(dir.path(), true); }), kHeldElsewhereAndAsked);
    EXPECT_TRUE(waitForShowRequest()) << "the request did not arrive";
    EXPECT_FALSE(InstanceLock::showRequested()) << "one request is seen once";
}

TEST(InstanceLock, TheLockGoesWhenTheHolderDies) {
    ScratchDir dir;
    // The pipe makes the parent wait: its read returns only after the child has tried to take the
    // lock and written the outcome, y or n.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        InstanceLock lock = InstanceLock::take(dir.path());
        char c = lock.state() == InstanceLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // The child must never leave this loop, or it would run the rest of the test as a second
        // copy.
        for (;;) ::pause();  // until killed
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(c, 'y');
    {
        InstanceLock whileAlive = InstanceLock::take(dir.path());
        EXPECT_EQ(whileAlive.state(), InstanceLock::State::HeldElsewhere);
        EXPECT_EQ(whileAlive.holder(), holder);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The holder was killed outright, so no destructor gave the lock back; the system dropped it
    // with the process. Waiting for the child first makes sure that it is gone by now.
    InstanceLock afterDeath = InstanceLock::take(dir.path());
    EXPECT_EQ(afterDeath.state(), InstanceLock::State::Held);
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockIsAnErrorNamingIt) {
    ScratchDir dir;
    // The parent folder does not exist and is not created, so the lock fails. That is a state
    // apart from HeldElsewhere, and with no holder to reach, asking returns false.
    InstanceLock lock = InstanceLock::take(dir.file("missing/folder"));
    EXPECT_EQ(lock.state(), InstanceLock::State::Failed);
    EXPECT_NE(lock.error().find("missing/folder/salon.lock"), std::string::npos) << lock.error();
    EXPECT_FALSE(lock.askHolderToShow());
}

TEST(InstanceLock, TheLineSaysTheGameIsAlreadyOpen) {
    EXPECT_EQ(alreadyOpenMessage("/home/kim/.local/share/salon/", true),
              "the game is already open with the data folder '/home/kim/.local/share/salon/'; its "
              "window is "
              "brought to the front");
    // The flag only decides whether the clause about the window is added; the folder is quoted as
    // given.
    EXPECT_EQ(alreadyOpenMessage("d/", false),
              "the game is already open with the data folder 'd/'");
}

}  // namespace
}  // namespace salon
