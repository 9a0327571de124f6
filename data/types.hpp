// Strong 16-bit numbers for the tables, so that a station number cannot be
// passed where a record number is expected. Each wraps exactly one uint16_t.
#pragma once

#include <compare>
#include <cstdint>

namespace pendlix {

template <class Tag>
struct Index16 {
  std::uint16_t v = 0;

  constexpr Index16() = default;
  constexpr explicit Index16(std::uint16_t value) : v(value) {}

  friend constexpr bool operator==(Index16, Index16) = default;
  friend constexpr auto operator<=>(Index16, Index16) = default;
};

using StationNo = Index16<struct StationTag>;  // slot of the StationTable; 0 = none
using CourseNo = Index16<struct CourseTag>;    // slot of the CourseTable; 0 = none
using RecordNo = Index16<struct RecordTag>;    // stop record; 0 = the sentinel / none
using EdgeNo = Index16<struct EdgeTag>;        // walking edge; 0xFFFF = none
using NodeNo = Index16<struct NodeTag>;        // station below 7000, hut k at 7000 + k

static_assert(sizeof(StationNo) == 2 && sizeof(RecordNo) == 2 && sizeof(EdgeNo) == 2);

inline constexpr std::uint16_t kNone16 = 0xFFFF;  // "none" for edges, distances, arrivals
inline constexpr std::uint16_t kHutNodeBase = 7000;
inline constexpr EdgeNo kNoEdge{kNone16};
inline constexpr StationNo kNoStation{kNone16};  // only meaningful to StationName

constexpr bool IsHutNode(NodeNo n) { return n.v >= kHutNodeBase; }
constexpr std::uint16_t HutOfNode(NodeNo n) { return static_cast<std::uint16_t>(n.v - kHutNodeBase); }
constexpr NodeNo NodeOfHut(std::uint16_t hut) {
  return NodeNo{static_cast<std::uint16_t>(kHutNodeBase + hut)};
}
constexpr StationNo StationOfNode(NodeNo n) { return StationNo{n.v}; }

}  // namespace pendlix
