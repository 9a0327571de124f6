#include "cli/time_arg.hpp"

#include <algorithm>

namespace pendlix::cli {
namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint16_t DigitsValue(std::string_view s) {
  unsigned v = 0;
  for (char c : s) v = v * 10 + static_cast<unsigned>(c - '0');
  return static_cast<std::uint16_t>(v);  // at most four digits: 9999
}

}  // namespace

std::optional<std::uint16_t> ParseTimeArg(std::string_view text) {
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const auto hours = text.substr(0, colon), minutes = text.substr(colon + 1);
    if (hours.size() < 1 || hours.size() > 2 || minutes.size() != 2) return std::nullopt;
    if (!AllDigits(hours) || !AllDigits(minutes)) return std::nullopt;
    return static_cast<std::uint16_t>(DigitsValue(hours) * 100 + DigitsValue(minutes));
  }
  // One to four digits, read as the time field reads the text the window
  // stores for it: filled from the right, "0" is 00:00 and "45" is 00:45.
  if (text.empty() || text.size() > 4 || !AllDigits(text)) return std::nullopt;
  return DigitsValue(text);
}

}  // namespace pendlix::cli
