#pragma once
// A copy of outside text that is safe to print on a terminal or write in the log: bytes
// outside printable ASCII (escape sequences, bytes that are not text) and the backslash become
// \xNN, so no script line, environment variable or file name can move the terminal's cursor,
// change its colours or pass for another log line.
//
//   logInfo("locale '%s'", printable(getenv("LANG")).c_str());

#include <string>
#include <string_view>

namespace engine {

std::string printable(std::string_view text);

}  // namespace engine
