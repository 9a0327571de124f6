// Finding a station or hut by the name the user typed: the list name exactly,
// letter case disregarded, or else the one name that is the text once case
// and accents are folded (NameMatchKey). When that fails the closest list
// names are offered; when several names fold alike, they are listed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/names.hpp"

namespace pendlix::cli {

struct NameMatch {
  int position = -1;                     // list position; -1 when unknown or ambiguous
  bool ambiguous = false;                // several names equal the text, case (or accents) folded
  std::vector<std::string> suggestions;  // closest names (or the clashing ones), list order kept
};

NameMatch MatchName(const NameIndex& names, std::string_view text);
// The same on a list looked up once.
NameMatch MatchName(const std::vector<std::string>& names, std::string_view text);

// "unknown station "X"; closest: A, B" / "ambiguous hut "x": a, A". `what` is
// "station" or "hut".
std::string DescribeFailedMatch(const NameMatch& m, std::string_view what, std::string_view text);

// The text with malformed UTF-8 bytes replaced by U+FFFD, so that echoing
// user input keeps the output valid UTF-8.
std::string SafeUtf8(std::string_view text);

}  // namespace pendlix::cli
