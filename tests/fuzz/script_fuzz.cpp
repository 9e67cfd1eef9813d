// Feeds arbitrary bytes to the headless runner's script parser and to the desktop player's
// input feed, which reads the same lines: both must accept or refuse with a message naming a
// line, and every command they accept must hold values the runner can carry out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "player/desktop/input_feed.h"
#include "player/runner/script.h"

namespace {

void check(const salon::ScriptCommand& c) {
    using Kind = salon::ScriptCommand::Kind;
    if (c.line < 1) std::abort();
    if (!std::isfinite(c.a.x) || !std::isfinite(c.a.y) || !std::isfinite(c.b.x) ||
        !std::isfinite(c.b.y))
        std::abort();
    if (c.kind == Kind::Wait && !(c.seconds >= 0 && c.seconds <= salon::kMaxWaitSeconds))
        std::abort();
    if (c.kind == Kind::Rub && (c.count < 0 || c.count > salon::kMaxRubMoves)) std::abort();
    if (c.kind == Kind::Screenshot &&
        (c.file.empty() || c.file.find_first_of(" \t\r\n") != std::string::npos))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    salon::ParsedScript script = salon::parseScript(text);
    if (!script.ok() && script.error.rfind("line ", 0) != 0) std::abort();
    int previous = 0;
    for (const salon::ScriptCommand& c : script.commands) {
        check(c);
        if (c.line <= previous) std::abort();
        previous = c.line;
    }

    std::istringstream in(text);
    std::vector<salon::FeedEvent> events;
    std::string error;
    if (!salon::parseInputFeed(in, events, error) && error.rfind("line ", 0) != 0) std::abort();
    double last = 0;
    for (const salon::FeedEvent& e : events) {
        if (!std::isfinite(e.at) || e.at < last) std::abort();
        last = e.at;
    }
    return 0;
}
