/*
 * Turns station, course and hut numbers into texts, and list positions or typed names back into
 * stations. The stations table serves two purposes: a slot's nameIndex leads from station to name,
 * while stationOfName, read at a list position, leads from name to station. Course texts are
 * joined as raw bytes and converted afterwards.
 */
#include "data/lookup.hpp"

#include <algorithm>

#include "data/cp1252.hpp"
#include "data/names.hpp"

namespace pendlix {

std::string_view StationNameView(const Dataset& d, StationNo s) {
  // Tested first, since this value has no slot to read.
  if (s == kStationOutsideTable) return kNoPlaceName;
  const std::uint32_t index = d.Station(s).nameIndex;
  return d.stationNames[index];
}

std::string StationName(const Dataset& d, StationNo s) { return std::string(StationNameView(d, s)); }

namespace {

// Characters of `row` from 1-based position `start`, at most `count`, never
// beyond the row's own character count.
void AppendRowPart(std::string& out, const TextRow& row, std::size_t start, std::size_t count) {
  // Byte 0 holds the row's character count, so a 1-based position is also the byte's offset in the
  // row.
  const std::size_t have = row[0];
  if (have == 0) return;
  if (start < 1) start = 1;
  if (start > have) return;
  const std::size_t n = std::min(count, have - start + 1);
  out.append(reinterpret_cast<const char*>(row.data()) + start, n);
}

}  // namespace

std::string CourseTextBytes(const Dataset& d, CourseNo c) {
  const CourseSlot& slot = d.Course(c);
  const std::size_t n = slot.textLength, r = slot.textRow, s = slot.textStart;
  std::string bytes;
  if (r < d.textPool.size()) AppendRowPart(bytes, d.textPool[r], s, n);
  // Rows hold at most 255 characters, so the run-on threshold is fixed at 256.
  if (s + n > kTextRowBytes && r + 1 < d.textPool.size()) {
    // With textStart 250 and textLength 20, a full row gives the 6 characters at 250 to 255 and
    // the next row the remaining 14.
    AppendRowPart(bytes, d.textPool[r + 1], 1, s + n - kTextRowBytes);
  }
  return bytes;
}

std::string CourseText(const Dataset& d, CourseNo c) {
  const std::string bytes = CourseTextBytes(d, c);
  return Cp1252ToUtf8(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool IsListedStation(const Dataset& d, StationNo s) {
  const std::uint32_t index = d.Station(s).nameIndex;
  // Stations may share a name entry; only the one that the entry points back to is listed.
  return index < d.stationNames.size() && d.stations[index].stationOfName == s;
}

StationNo StationOfListPosition(const Dataset& d, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= d.stationNames.size()) return StationNo{0};
  return d.stations[static_cast<std::size_t>(position)].stationOfName;
}

StationNo StationOfListedName(const Dataset& d, std::string_view name) {
  const auto& names = d.stationNames;
  const auto at = std::find_if(names.begin(), names.end(),
                               [&](const std::string& n) { return SameTextIgnoringCase(n, name); });
  // Position -1 stands for no match and comes back as StationNo{0}.
  return StationOfListPosition(d, at == names.end() ? -1 : static_cast<int>(at - names.begin()));
}

const std::string& HutNameOfNode(const Dataset& d, NodeNo n) { return d.hutNames[d.HutOfNode(n)]; }

EdgeRange EdgesOfHut(const Dataset& d, std::uint32_t hut) {
  if (hut >= d.hutEdges.size()) return {};
  const std::uint32_t first = d.hutEdges[hut].firstEdgeOfHut.v;
  // A stored 0 means no edges, except for hut 0, whose edges can really begin there.
  if (first == EdgeNo::None().v || (first == 0 && hut != 0)) return {};
  const NodeNo node = d.NodeOfHut(hut);
  std::uint32_t end = first;
  while (end < d.hutEdges.size() && d.hutEdges[end].from == node) ++end;
  // A hut's edges must lie side by side, as the scan stops at the first edge from another node. If
  // hut 0 has none, it stops at once and the range is empty.
  return {first, end};
}

}  // namespace pendlix
