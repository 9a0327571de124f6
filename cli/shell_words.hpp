// Splits a batch line into words the way a POSIX shell does for plain words:
// blanks separate, '...' keeps everything literally, "..." keeps blanks and
// lets a backslash escape \ " $ and `, a backslash outside quotes escapes the
// next character, and an unquoted # at the start of a word begins a comment.
// No expansion of any kind takes place.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pendlix::cli {

struct ShellSyntaxError {
  std::string message;
};

std::variant<std::vector<std::string>, ShellSyntaxError> SplitShellWords(std::string_view line);

}  // namespace pendlix::cli
