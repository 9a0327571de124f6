// The tables of a data set: station slots, course slots, stop records, the
// course text pool, the two name lists and the walking edges. Each table row is
// a run of unsigned 16-bit words; the static words come from the data set, the
// work words (stop words 7-12, edge words 6-8) belong to the searches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "data/types.hpp"

namespace pendlix {

// Words 0 and 1 describe station s; word 2 describes list position s.
struct StationSlot {
  RecordNo firstDeparture;  // head of the departure chain, 0 = no departures
  std::uint16_t nameIndex;  // list position of this station's name, 0 when it has none
  StationNo stationOfName;  // station whose name stands at list position (slot number)
};

struct CourseSlot {
  RecordNo firstStop;        // first stop record; slot 0 keeps the search's init marker here
  std::uint16_t textLength;  // characters of the course text
  std::uint16_t textRow;     // pool row where the text begins
  std::uint16_t textStart;   // 1-based position in that row, 0 when there is no text
};

struct StopRecord {
  // static words 0-6
  CourseNo course;
  StationNo station;
  std::uint16_t arrival;    // HHMM, 0 at a course's first stop
  std::uint16_t departure;  // HHMM, 0 at a course's last stop
  RecordNo nextDeparture;   // later departure at the same station, 0 = end of chain
  RecordNo prevDeparture;   // earlier departure, 0 = head of the chain
  std::uint16_t daily;      // 1 when the ride to the next stop runs every day
  // work words 7-12, owned by the connection search
  std::uint16_t bestArrival;
  CourseNo prevCourse;
  std::uint16_t settled;
  std::uint16_t struck;
  std::uint16_t waitSum;
  RecordNo openNext;
};

struct HutEdge {
  // static words 0-5
  NodeNo from;                // the hut the edge belongs to (>= 7000)
  NodeNo to;                  // station number or hut node at the other end
  std::uint16_t distance;     // tenths of a kilometre
  std::uint16_t descent;      // metres down walking from `to` to `from`
  std::uint16_t ascent;       // metres up walking from `to` to `from`
  EdgeNo firstEdgeOfHut;      // in edge k: first edge of hut k (not a property of this edge)
  // work words 6-8, owned by the hut search
  std::uint16_t bestDistance;
  EdgeNo prevEdge;
  std::uint16_t done;
};

static_assert(std::is_standard_layout_v<StationSlot> && sizeof(StationSlot) == 3 * 2);
static_assert(std::is_standard_layout_v<CourseSlot> && sizeof(CourseSlot) == 4 * 2);
static_assert(std::is_standard_layout_v<StopRecord> && sizeof(StopRecord) == 13 * 2);
static_assert(std::is_standard_layout_v<HutEdge> && sizeof(HutEdge) == 9 * 2);

inline constexpr std::size_t kTextRowBytes = 256;  // byte 0 = count, bytes 1..255 = Windows-1252
using TextRow = std::array<std::uint8_t, kTextRowBytes>;

// Limits of the 16-bit numbering that every data set must respect.
inline constexpr std::size_t kMaxStationSlots = kHutNodeBase;  // station numbers below 7000
inline constexpr std::size_t kMaxRecords = 65535;              // records 0..65534
inline constexpr std::size_t kMaxCourseSlots = 65535;
inline constexpr std::size_t kMaxEdges = 65535;                // 0xFFFF means "no edge"
inline constexpr std::size_t kMaxTextRows = 65535;             // textRow is one 16-bit word
inline constexpr std::size_t kMaxHuts = 65535 - kHutNodeBase;
inline constexpr std::size_t kMaxStationNameLength = 35;       // characters, built-in list
// Data sets imported from timetables keep longer names whole; the check
// accepts station names up to this length.
inline constexpr std::size_t kMaxImportedStationNameLength = 60;
inline constexpr std::size_t kMaxHutNameLength = 39;

struct Dataset {
  std::vector<StationSlot> stations;      // slot 0 holds no station
  std::vector<CourseSlot> courses;        // slot 0 holds no course
  std::vector<StopRecord> stops;          // record 0 is the all-zero sentinel
  std::vector<TextRow> textPool;
  std::vector<std::string> stationNames;  // UTF-8, list order
  std::vector<std::string> hutNames;      // UTF-8, list order; hut k = node 7000 + k
  std::vector<HutEdge> hutEdges;

  StationSlot& Station(StationNo s) { return stations[s.v]; }
  const StationSlot& Station(StationNo s) const { return stations[s.v]; }
  CourseSlot& Course(CourseNo c) { return courses[c.v]; }
  const CourseSlot& Course(CourseNo c) const { return courses[c.v]; }
  StopRecord& Stop(RecordNo r) { return stops[r.v]; }
  const StopRecord& Stop(RecordNo r) const { return stops[r.v]; }
  HutEdge& Edge(EdgeNo e) { return hutEdges[e.v]; }
  const HutEdge& Edge(EdgeNo e) const { return hutEdges[e.v]; }

  // Stop records 1..RecordCount() are stops; record 0 is the sentinel.
  std::uint16_t RecordCount() const {
    return stops.empty() ? 0 : static_cast<std::uint16_t>(stops.size() - 1);
  }
  std::uint16_t EdgeCount() const { return static_cast<std::uint16_t>(hutEdges.size()); }
};

}  // namespace pendlix
