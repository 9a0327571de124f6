// Strong 32-bit numbers for the tables, so that a station number cannot be
// passed where a record number is expected. Each wraps exactly one uint32_t.
//
// A data set of the built-in kind numbers everything below 65536 and keeps its
// hut nodes at 7000 + k; a wide data set may number every table up to the
// limits in dataset.hpp and stores its own hut-node base. Only the numbering
// is wide: clock values, minute values, distances and climbs stay 16-bit words
// (their types are in data/quantities.hpp).
//
// "None" is written X::None() and tested x.IsNone() for every table number.
// The value behind it is what the table stores for "none", which differs per
// table and cannot change without changing the files:
//   StationNo, CourseNo, RecordNo  0        (slot 0 / record 0 hold nothing)
//   EdgeNo                         kNone32  (edge 0 is a real edge)
//   NodeNo                         kNone32  (node 0 is station slot 0)
//   HutNo                          kNone32  (hut 0 is the first of the hut list)
#pragma once

#include <compare>
#include <cstdint>

namespace pendlix {

inline constexpr std::uint32_t kNone32 = 0xFFFFFFFF;

template <class Tag, std::uint32_t kNoneValue>
struct Index {
  std::uint32_t v = 0;

  constexpr Index() = default;
  constexpr explicit Index(std::uint32_t value) : v(value) {}

  static constexpr Index None() { return Index{kNoneValue}; }
  constexpr bool IsNone() const { return v == kNoneValue; }

  friend constexpr bool operator==(Index, Index) = default;
  friend constexpr auto operator<=>(Index, Index) = default;
};

using StationNo = Index<struct StationTag, 0>;  // slot of the StationTable
using CourseNo = Index<struct CourseTag, 0>;    // slot of the CourseTable
using RecordNo = Index<struct RecordTag, 0>;    // stop record; none = the sentinel record
using EdgeNo = Index<struct EdgeTag, kNone32>;  // walking edge
using NodeNo = Index<struct NodeTag, kNone32>;  // station below the hut-node base, hut k at base + k
using HutNo = Index<struct HutTag, kNone32>;    // position in the hut list

static_assert(sizeof(StationNo) == 4 && sizeof(RecordNo) == 4 && sizeof(EdgeNo) == 4);

// "None" for the 16-bit values: arrival and distance labels, and the 16-bit
// form of an edge or station number in a version-1 file.
inline constexpr std::uint16_t kNone16 = 0xFFFF;
// Hut-node base of every version-1 data set, and the default of the text form.
inline constexpr std::uint32_t kHutNodeBase = 7000;
// A station number outside every station table. It is not "none" (slot 0 is
// a slot with a name): only StationName takes it, and names no place.
inline constexpr StationNo kStationOutsideTable{kNone32};

// Node numbering against a data set's hut-node base (Dataset::hutNodeBase).
constexpr bool IsHutNode(NodeNo n, std::uint32_t base) { return n.v >= base; }
constexpr std::uint32_t HutOfNode(NodeNo n, std::uint32_t base) { return n.v - base; }
constexpr NodeNo NodeOfHut(std::uint32_t hut, std::uint32_t base) { return NodeNo{base + hut}; }
constexpr StationNo StationOfNode(NodeNo n) { return StationNo{n.v}; }

}  // namespace pendlix
