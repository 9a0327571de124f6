// Turning table numbers into display texts and walking the static structure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/dataset.hpp"

namespace pendlix {

inline constexpr std::string_view kNoPlaceName = "Kein Ort";

// Name list entry at nameIndex(s); kStationOutsideTable gives "Kein Ort". A station without a
// name of its own shows the first name of the list. Callers pass 0..slots-1 or kStationOutsideTable.
std::string StationName(const Dataset& d, StationNo s);
// The same text without a copy; valid as long as the data set's names are.
std::string_view StationNameView(const Dataset& d, StationNo s);

// The course's display text, UTF-8. See CourseTextBytes for the packing rule.
std::string CourseText(const Dataset& d, CourseNo c);

// The raw Windows-1252 bytes of a course text: the first part from row textRow at
// textStart (at most textLength characters, never past the row's count), and,
// when textStart + textLength > 256, the first textStart + textLength - 256
// characters of the next row by the same rule. Never reads a row past the pool.
std::string CourseTextBytes(const Dataset& d, CourseNo c);

// stationOfName(nameIndex(s)) == s.
bool IsListedStation(const Dataset& d, StationNo s);

// The station a selection at list position i stands for; StationNo{0} outside the list.
StationNo StationOfListPosition(const Dataset& d, int position);

// The station of the first list entry with the text `name` in any letter
// case, as a station box looks a typed or chosen text up; StationNo{0} when
// no entry has it.
StationNo StationOfListedName(const Dataset& d, std::string_view name);

// Hut name of a hut node (>= the hut-node base).
const std::string& HutNameOfNode(const Dataset& d, NodeNo n);

// Edges [begin, end) of hut k, read through firstEdgeOfHut of edge k. Handles
// both the stored form (0 for a hut without edges, except hut 0) and the form
// after the hut search's reset (EdgeNo::None()). Empty range when the hut has none.
struct EdgeRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool empty() const { return begin == end; }
};
EdgeRange EdgesOfHut(const Dataset& d, std::uint32_t hut);

}  // namespace pendlix
