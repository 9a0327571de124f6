// Strong 32-bit numbers for the tables, so that a station number cannot be
// passed where a record number is expected. Each wraps exactly one uint32_t.
//
// A data set of the built-in kind numbers everything below 65536 and keeps its
// hut nodes at 7000 + k; a wide data set may number every table up to the
// limits in dataset.hpp and stores its own hut-node base. Only the numbering
// is wide: clock values, minute values, distances and climbs stay 16-bit words.
#pragma once

#include <compare>
#include <cstdint>

namespace pendlix {

template <class Tag>
struct Index {
  std::uint32_t v = 0;

  constexpr Index() = default;
  constexpr explicit Index(std::uint32_t value) : v(value) {}

  friend constexpr bool operator==(Index, Index) = default;
  friend constexpr auto operator<=>(Index, Index) = default;
};

using StationNo = Index<struct StationTag>;  // slot of the StationTable; 0 = none
using CourseNo = Index<struct CourseTag>;    // slot of the CourseTable; 0 = none
using RecordNo = Index<struct RecordTag>;    // stop record; 0 = the sentinel / none
using EdgeNo = Index<struct EdgeTag>;        // walking edge; kNoEdge = none
using NodeNo = Index<struct NodeTag>;        // station below the hut-node base, hut k at base + k

static_assert(sizeof(StationNo) == 4 && sizeof(RecordNo) == 4 && sizeof(EdgeNo) == 4);

// "None" for the 16-bit values: arrival and distance labels, and the 16-bit
// form of an edge or station number in a version-1 file.
inline constexpr std::uint16_t kNone16 = 0xFFFF;
inline constexpr std::uint32_t kNone32 = 0xFFFFFFFF;
// Hut-node base of every version-1 data set, and the default of the text form.
inline constexpr std::uint32_t kHutNodeBase = 7000;
inline constexpr EdgeNo kNoEdge{kNone32};
inline constexpr StationNo kNoStation{kNone32};  // only meaningful to StationName

// Node numbering against a data set's hut-node base (Dataset::hutNodeBase).
constexpr bool IsHutNode(NodeNo n, std::uint32_t base) { return n.v >= base; }
constexpr std::uint32_t HutOfNode(NodeNo n, std::uint32_t base) { return n.v - base; }
constexpr NodeNo NodeOfHut(std::uint32_t hut, std::uint32_t base) { return NodeNo{base + hut}; }
constexpr StationNo StationOfNode(NodeNo n) { return StationNo{n.v}; }

}  // namespace pendlix
