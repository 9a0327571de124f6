// The batch protocol: one command a line from `in`, each answered on `out` by
// the lines it produced, each information message as "! " + text, and "%%".
// A faulty line is answered by "! " + the error and "%%"; the run goes on.
// Blank lines and comment lines get no answer.
#pragma once

#include <iosfwd>

#include "cli/session.hpp"

namespace pendlix::cli {

inline constexpr std::string_view kBatchEnd = "%%";
inline constexpr std::string_view kBatchMessagePrefix = "! ";

// Runs every line of `in` in `session`; returns the number of commands answered.
int RunBatchLines(Session& session, std::istream& in, std::ostream& out);

}  // namespace pendlix::cli
