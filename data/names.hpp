// The one name order of station and hut lists (and of the sorted destination
// box): letter case disregarded, umlauts and accented letters as the plain
// letter, ß as ss, hyphens ignored, blanks and other punctuation before any
// letter, and a name that is the beginning of another first.
#pragma once

#include <string>
#include <string_view>

namespace pendlix {

// The byte string whose plain lexicographic order is the name order.
std::string NameSortKey(std::string_view utf8);

// <0, 0 or >0. Two different names may compare equal (e.g. "Gössl", "Gößl").
int CompareNames(std::string_view a, std::string_view b);

inline bool NameLess(std::string_view a, std::string_view b) { return CompareNames(a, b) < 0; }

// Same text when letter case is disregarded (ASCII and Latin-1 letters:
// "ötztal" equals "Ötztal"), accents still count.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace pendlix
