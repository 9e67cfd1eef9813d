// The settings save on the real file system, watched by strace: the new file's bytes are synced
// to disk (fsync of its own descriptor) before the rename puts it in place, and the folder is
// synced after the rename. The recorder in settings_file_test.cpp checks the order of the calls
// the storage makes; this checks that they reach the kernel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

/// One system call of the trace: its name, its arguments as written and its result.
struct Call {
    std::string name;
    std::string args;
    long result = -1;
    std::string line;
};

std::vector<Call> readTrace(const std::string& path) {
    std::vector<Call> calls;
    std::ifstream in(path);
    // "1234  openat(AT_FDCWD, "/tmp/x/settings.txt.tmp", O_WRONLY|O_CREAT, 0666) = 3": the
    // process id, the call's name, its arguments and, after the last " = ", its result (strace
    // pads short calls with spaces before it).
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('(');
        const size_t equals = line.rfind(" = ");
        const size_t close = equals == std::string::npos ? equals : line.rfind(')', equals);
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        size_t nameStart = line.find_last_of(" ]", open);
        nameStart = nameStart == std::string::npos || nameStart > open ? 0 : nameStart + 1;
        Call c{line.substr(nameStart, open - nameStart), line.substr(open + 1, close - open - 1), 0,
               line};
        try {
            c.result = std::stol(line.substr(equals + 3));
        } catch (const std::exception&) {
            continue;  // "= ?" of a call cut short
        }
        calls.push_back(c);
    }
    return calls;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

/// A path as a shell word (the test's own temporary folder; quoted all the same).
std::string shellWord(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class SettingsSaveOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v strace >/dev/null 2>&1") != 0)
            FAIL() << "strace is missing (tools/deps.sh build installs it)";
        // LeakSanitizer cannot run under ptrace: the sanitizer build's probe does without it.
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -e "
            "trace=open,openat,close,fsync,fdatasync,rename,renameat,renameat2 -o " +
            shellWord(trace()) + " " + shellWord(SETTINGS_SAVE_PROBE) + " " +
            shellWord(dir.path()) + " 2>" + shellWord(dir.file("probe.err"));
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n"
                                                   << test::readFile(dir.file("probe.err"));
        calls = readTrace(trace());
        ASSERT_FALSE(calls.empty()) << "strace wrote no calls to " << trace();
    }
    std::string trace() const { return traceDir.file("trace.txt"); }
    std::string settings() const { return dir.file("settings.txt"); }
    /// The temporary file's name starts so; the rest makes it unique (the process id).
    std::string temporaryPrefix() const { return dir.file("settings.txt.tmp"); }
    /// The trace, for failure messages.
    std::string listing() const {
        std::ostringstream out;
        for (const Call& c : calls) out << "  " << c.line << "\n";
        return out.str();
    }
    /// The first call at or after `from` that `match` accepts, or calls.size().
    template <class Match>
    size_t find(size_t from, Match match) const {
        for (size_t i = from; i < calls.size(); ++i)
            if (match(calls[i])) return i;
        return calls.size();
    }
    static bool isOpenOf(const Call& c, const std::string& path) {
        return (c.name == "openat" || c.name == "open") && c.result >= 0 &&
               c.args.find(quoted(path) + ",") != std::string::npos;
    }
    /// A file created (O_CREAT) under a name that starts with `prefix`; its whole name in `name`.
    static bool isCreationUnder(const Call& c, const std::string& prefix, std::string& name) {
        if ((c.name != "openat" && c.name != "open") || c.result < 0 ||
            c.args.find("O_CREAT") == std::string::npos)
            return false;
        const std::string start = "\"" + prefix;
        const size_t at = c.args.find(start);
        if (at == std::string::npos) return false;
        const size_t end = c.args.find('"', at + 1);
        if (end == std::string::npos) return false;
        name = c.args.substr(at + 1, end - at - 1);
        return true;
    }
    static bool isSyncOf(const Call& c, long fd) {
        return (c.name == "fsync" || c.name == "fdatasync") && c.result == 0 &&
               c.args == std::to_string(fd);
    }

    test::TempDir dir;       // the settings folder
    test::TempDir traceDir;  // kept apart, so the trace's own file is not in the folder synced
    std::vector<Call> calls;
};

TEST_F(SettingsSaveOnDisk, TheFileIsSyncedThenRenamedThenItsFolderIsSynced) {
    std::string temporary;
    const size_t opened =
        find(0, [&](const Call& c) { return isCreationUnder(c, temporaryPrefix(), temporary); });
    ASSERT_LT(opened, calls.size())
        << "no temporary file " << temporaryPrefix() << "* was created:\n"
        << listing();
    const long file = calls[opened].result;

    const size_t closed = find(opened + 1, [&](const Call& c) {
        return c.name == "close" && c.args == std::to_string(file);
    });
    const size_t synced = find(opened + 1, [&](const Call& c) { return isSyncOf(c, file); });
    ASSERT_LT(synced, closed) << "the temporary file (descriptor " << file
                              << ") was not synced before it was closed:\n"
                              << listing();

    const size_t renamed = find(synced + 1, [&](const Call& c) {
        return c.name.rfind("rename", 0) == 0 && c.result == 0 &&
               c.args.find(engine::quoted(temporary)) != std::string::npos &&
               c.args.find(quoted(settings())) != std::string::npos;
    });
    ASSERT_LT(renamed, calls.size())
        << "no rename of " << temporary << " to " << settings() << " after its sync:\n"
        << listing();

    const size_t folderOpened =
        find(renamed + 1, [&](const Call& c) { return isOpenOf(c, dir.path()); });
    ASSERT_LT(folderOpened, calls.size())
        << "the folder " << dir.path() << " was not opened after the rename:\n"
        << listing();
    const long folder = calls[folderOpened].result;
    const size_t folderSynced =
        find(folderOpened + 1, [&](const Call& c) { return isSyncOf(c, folder); });
    EXPECT_LT(folderSynced, calls.size())
        << "the folder (descriptor " << folder << ") was not synced after the rename:\n"
        << listing();
    EXPECT_NE(test::readFile(settings()).find("soundState"), std::string::npos)
        << test::readFile(settings());
}

}  // namespace
}  // namespace engine
