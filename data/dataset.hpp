// The tables of a data set: station slots, course slots, stop records, the
// course text pool, the two name lists and the walking edges. Table numbers
// are 32-bit, clock values, minutes, distances and climbs 16-bit words. The
// searches only read them: their work words live in their own states.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "data/geometry.hpp"
#include "data/quantities.hpp"
#include "data/station_members.hpp"
#include "data/types.hpp"

namespace pendlix {

// Station s describes itself in firstDeparture and nameIndex; stationOfName
// describes list position s.
struct StationSlot {
  RecordNo firstDeparture;  // head of the departure chain, 0 = no departures
  std::uint32_t nameIndex;  // list position of this station's name, 0 when it has none
  StationNo stationOfName;  // station whose name stands at list position (slot number)
};

struct CourseSlot {
  RecordNo firstStop;        // first stop record; 0 in slot 0
  std::uint16_t textLength;  // characters of the course text
  std::uint32_t textRow;     // pool row where the text begins
  std::uint16_t textStart;   // 1-based position in that row, 0 when there is no text
};

struct StopRecord {
  // static words
  CourseNo course;
  StationNo station;
  std::uint16_t arrival;    // HHMM, 0 at a course's first stop
  std::uint16_t departure;  // HHMM, 0 at a course's last stop
  RecordNo nextDeparture;   // later departure at the same station, 0 = end of chain
  RecordNo prevDeparture;   // earlier departure, 0 = head of the chain
  std::uint16_t daily;      // 1 when the ride to the next stop runs every day
  // The connection search keeps its work words in its own state (SearchState).
};

struct HutEdge {
  // static words
  NodeNo from;                // the hut the edge belongs to (>= hut-node base)
  NodeNo to;                  // station number or hut node at the other end
  std::uint16_t distance;     // tenths of a kilometre
  std::uint16_t descent;      // metres down walking from `to` to `from`
  std::uint16_t ascent;       // metres up walking from `to` to `from`
  EdgeNo firstEdgeOfHut;      // in edge k: first edge of hut k (not a property of this edge)
  // The hut search keeps its labels of the edges in its own state (HutSearch).
};

// The rows are kept in memory as these structs, members in the order of the
// table columns; the files never map onto them (binary_form.hpp decodes word
// by word).
static_assert(std::is_standard_layout_v<StationSlot> && sizeof(StationSlot) == 12);
static_assert(std::is_standard_layout_v<CourseSlot> && sizeof(CourseSlot) == 16);
static_assert(std::is_standard_layout_v<StopRecord> && sizeof(StopRecord) == 24);
static_assert(std::is_standard_layout_v<HutEdge> && sizeof(HutEdge) == 20);

inline constexpr std::size_t kTextRowBytes = 256;  // byte 0 = count, bytes 1..255 = Windows-1252
using TextRow = std::array<std::uint8_t, kTextRowBytes>;

// Limits of the numbering. Well above a national timetable of a day (a few
// million stop records, tens of thousands of stations) and far below the
// 32-bit "none" values, so no count can reach them.
inline constexpr std::size_t kMaxStationSlots = 1u << 20;
inline constexpr std::size_t kMaxRecords = 1u << 24;  // records 0..kMaxRecords-1
inline constexpr std::size_t kMaxCourseSlots = 1u << 22;
inline constexpr std::size_t kMaxEdges = 1u << 22;
inline constexpr std::size_t kMaxTextRows = 1u << 22;
inline constexpr std::size_t kMaxHuts = 1u << 20;
inline constexpr std::size_t kMaxStationNameLength = 35;  // characters
// Data sets imported from timetables keep longer names whole; the check
// accepts station names up to this length.
inline constexpr std::size_t kMaxImportedStationNameLength = 60;
inline constexpr std::size_t kMaxHutNameLength = 39;

// What a data set says about itself. Empty for a data set that does not say.
// One timetable feed a data set was imported from, for the opening text.
struct FeedInfo {
  std::string name;      // as given to the import, e.g. "gtfs-zug-2021.zip"
  std::string validity;  // the feed's service period, e.g. "13.12.20-11.12.21"
  std::string source;    // its publisher, e.g. "SBB, http://www.sbb.ch/"; may be empty
  friend bool operator==(const FeedInfo&, const FeedInfo&) = default;
};
inline constexpr std::size_t kMaxFeedInfos = 255;  // more feeds than any set is made of

struct DatasetInfo {
  std::string name;      // display name, e.g. "Schweiz (SBB) 2021"
  std::string validity;  // free text, e.g. "10.12.24-14.12.25"
  std::vector<FeedInfo> feeds;  // in the order imported; empty for a set not imported from feeds
  friend bool operator==(const DatasetInfo&, const DatasetInfo&) = default;
};

// The days on which each course runs, for a data set imported from a
// timetable with a calendar. Calendar day d is the date firstDay + d.
inline constexpr std::uint32_t kMaxCalendarDays = 1100;  // three years and some
struct CourseCalendar {
  DayNumber firstDay;          // the date of calendar day 0
  std::uint32_t dayCount = 0;  // 0: no calendar, every course runs whenever it is asked
  // BytesPerCourse() bytes for every course slot; bit (d % 8) of byte d / 8 is
  // set when the course runs on day d (its first departure falls on that day).
  std::vector<std::uint8_t> runs;

  bool Empty() const { return dayCount == 0; }
  // For a checked calendar (first day within the date years, at most
  // kMaxCalendarDays days), so the sum fits.
  DayNumber LastDay() const { return firstDay + static_cast<DayCount>(dayCount) - 1; }
  // The calendar day of a date. A date far from the calendar gives a day
  // still outside it but near enough that the searches' day sums (a few days
  // on or back) cannot overflow; the difference itself is taken in 64 bits.
  CalendarDay DayOf(DayNumber date) const {
    constexpr std::int64_t kFar = 4 * std::int64_t{kMaxCalendarDays};
    const std::int64_t index = std::int64_t{date.v} - firstDay.v;
    return CalendarDay{static_cast<std::int32_t>(index < -kFar ? -kFar : index > kFar ? kFar : index)};
  }
  DayNumber DateOf(CalendarDay day) const { return firstDay + day.v; }
  bool Contains(CalendarDay day) const { return static_cast<std::uint32_t>(day.v) < dayCount; }
  std::size_t BytesPerCourse() const { return (dayCount + 7) / 8; }
  // False for a day outside the calendar.
  bool RunsOn(CourseNo c, CalendarDay day) const {
    if (!Contains(day)) return false;
    const auto d = static_cast<std::uint32_t>(day.v);
    const unsigned byte = runs[c.v * BytesPerCourse() + d / 8];
    return ((byte >> (d % 8)) & 1u) != 0;
  }
  // For a day of the calendar.
  void SetRuns(CourseNo c, CalendarDay day) {
    const auto d = static_cast<std::uint32_t>(day.v);
    runs[c.v * BytesPerCourse() + d / 8] |= static_cast<std::uint8_t>(1u << (d % 8));
  }
  friend bool operator==(const CourseCalendar&, const CourseCalendar&) = default;
};

struct Dataset {
  std::vector<StationSlot> stations;      // slot 0 holds no station
  std::vector<CourseSlot> courses;        // slot 0 holds no course
  std::vector<StopRecord> stops;          // record 0 is the all-zero sentinel
  std::vector<TextRow> textPool;
  std::vector<std::string> stationNames;  // UTF-8, list order
  std::vector<std::string> hutNames;      // UTF-8, list order; hut k = node hutNodeBase + k
  std::vector<HutEdge> hutEdges;
  // Node numbers from here on are huts; every station slot lies below it.
  std::uint32_t hutNodeBase = kHutNodeBase;
  DatasetInfo info;
  CourseCalendar calendar;
  WalkGeometry geometry;  // where things lie; empty unless built from map data
  StationMembers members;  // stops of joined stations; empty unless imported with joins

  StationSlot& Station(StationNo s) { return stations[s.v]; }
  const StationSlot& Station(StationNo s) const { return stations[s.v]; }
  CourseSlot& Course(CourseNo c) { return courses[c.v]; }
  const CourseSlot& Course(CourseNo c) const { return courses[c.v]; }
  StopRecord& Stop(RecordNo r) { return stops[r.v]; }
  const StopRecord& Stop(RecordNo r) const { return stops[r.v]; }
  HutEdge& Edge(EdgeNo e) { return hutEdges[e.v]; }
  const HutEdge& Edge(EdgeNo e) const { return hutEdges[e.v]; }

  bool IsHutNode(NodeNo n) const { return pendlix::IsHutNode(n, hutNodeBase); }
  std::uint32_t HutOfNode(NodeNo n) const { return pendlix::HutOfNode(n, hutNodeBase); }
  NodeNo NodeOfHut(std::uint32_t hut) const { return pendlix::NodeOfHut(hut, hutNodeBase); }

  // Stop records 1..RecordCount() are stops; record 0 is the sentinel.
  std::uint32_t RecordCount() const {
    return stops.empty() ? 0 : static_cast<std::uint32_t>(stops.size() - 1);
  }
  std::uint32_t EdgeCount() const { return static_cast<std::uint32_t>(hutEdges.size()); }
};

}  // namespace pendlix
