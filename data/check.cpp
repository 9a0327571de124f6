/*
 * Walks the tables of a Dataset and collects a CheckFailure for each broken rule instead of
 * stopping at the first. CheckDataset makes one Checker for the call, and its Run goes from the
 * table sizes through names, texts, courses, stops, departure chains and hut edges to the walk
 * geometry and station members. The size check must pass first, because the later methods use
 * stored numbers as indexes and rely on it for slot 0 and for the columns that share a row. After
 * that the methods run regardless of what earlier ones found, so each tests the indexes it follows
 * itself.
 */
#include "data/check.hpp"

#include <array>
#include <string_view>

#include "data/clock.hpp"
#include "data/cp1252.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "data/names.hpp"

namespace pendlix {
namespace {

// Table names as they appear in the failures. Calendar failures are filed under the course table,
// since the calendar holds one block of days per course slot.
constexpr const char* kStations = "StationTable";
constexpr const char* kCourses = "CourseTable";
constexpr const char* kStops = "StopTable";
constexpr const char* kPool = "CourseTextPool";
constexpr const char* kStationNames = "StationNameList";
constexpr const char* kHutNames = "HutNameList";
constexpr const char* kEdges = "HutEdgeTable";

// Takes the unsigned sizes and table numbers of the messages. The calendar's first day can lie
// before 1970 and so be negative, which is why its messages call std::to_string directly: here it
// would turn into a huge number.
std::string N(std::size_t v) {
  return std::to_string(v);
}

// HHMM as a plain decimal number: 2359 passes, 1260 fails on its minutes and 2400 on its hours. 0
// passes too, but in a stop record 0 means that there is no time, so callers test for it first.
bool ValidClock(std::uint16_t v) {
  return v / 100 < 24 && v % 100 < 60;
}

// Holds the state of one check: the data set, by reference, and the failures found so far. Run
// moves the list out, so a Checker is good for one run.
class Checker {
 public:
  explicit Checker(const Dataset& d) : d_(d) {}

  std::vector<CheckFailure> Run() {
    // With a bad size the result holds the size failures alone; no other rule has been looked at
    // then.
    if (!Sizes()) return std::move(out_);
    // The built-in list keeps to kMaxStationNameLength; imported lists may
    // use the longer limit, and nothing here tells the two apart.
    Names(d_.stationNames, kStationNames, kMaxImportedStationNameLength);
    Names(d_.hutNames, kHutNames, kMaxHutNameLength);
    StationNames();
    TextPool();
    Courses();
    Stops();
    if (!ChainsSound()) Chains();
    Edges();
    // These two append to the same list. They also run when earlier methods have reported
    // failures, so of the rules above they can count only on those of Sizes.
    CheckWalkGeometry(d_, out_);
    CheckStationMembers(d_, out_);
    return std::move(out_);
  }

 private:
  // The number is mostly the position of the row at fault. Some size rules pass the size of the
  // table instead, and rules about a whole table pass 0.
  void Fail(const char* table, std::size_t number, std::string rule) {
    out_.push_back({table, number, std::move(rule)});
  }

  // Table sizes first: everything after this indexes with table numbers.
  bool Sizes() {
    // Compared with the size at the end, this tells whether this method added a failure. All sizes
    // are tested before returning, so one run names every bad size.
    const std::size_t before = out_.size();
    auto atMost = [&](const char* table, std::size_t have, std::size_t max, const char* what) {
      if (have > max) {
        Fail(table, have,
             N(have) + " " + what + ", at most " + N(max) + " fit the numbering");
      }
    };
    atMost(kStations, d_.stations.size(), kMaxStationSlots, "station slots");
    atMost(kCourses, d_.courses.size(), kMaxCourseSlots, "course slots");
    atMost(kStops, d_.stops.size(), kMaxRecords, "records");
    atMost(kPool, d_.textPool.size(), kMaxTextRows, "rows");
    atMost(kHutNames, d_.hutNames.size(), kMaxHuts, "huts");
    atMost(kEdges, d_.hutEdges.size(), kMaxEdges, "edges");
    if (d_.stations.empty()) Fail(kStations, 0, "slot 0 is missing");
    if (d_.courses.empty()) Fail(kCourses, 0, "slot 0 is missing");
    if (d_.stops.empty()) Fail(kStops, 0, "sentinel record 0 is missing");
    // StationName shows position nameIndex, and unnamed stations show position 0.
    if (d_.stationNames.empty()) Fail(kStationNames, 0, "the list is empty");
    // The order of the names has no table of its own: the station at name position i is stored in
    // station slot i. More names than slots would leave positions without a place, and
    // StationNames would index past the stations.
    if (d_.stationNames.size() > d_.stations.size()) {
      Fail(kStationNames, d_.stationNames.size(),
           N(d_.stationNames.size()) + " names but only " + N(d_.stations.size()) +
               " station slots to hold stationOfName");
    }
    // Station numbers and hut nodes share the node numbering.
    if (d_.hutNodeBase < d_.stations.size()) {
      Fail(kStations, d_.stations.size(),
           N(d_.stations.size()) + " station slots reach the hut-node base " + N(d_.hutNodeBase));
    }
    // Keeps hut numbers clear of the 32-bit "none". With at most kMaxHuts huts, the highest node
    // is hutNodeBase + kMaxHuts - 1, which stays below kNone32 under this rule.
    if (d_.hutNodeBase > kNone32 - kMaxHuts) {
      Fail(kHutNames, 0, "hut-node base " + N(d_.hutNodeBase) + " leaves no room for hut nodes");
    }
    const CourseCalendar& cal = d_.calendar;
    // The first day is stored as a bare day number; outside the years a date
    // can be typed in it would never match a travel day, and the text form
    // could not write it back.
    if (!cal.Empty() && !InDateYears(cal.firstDay.v)) {
      Fail(kCourses, 0,
           "calendar: first day " + std::to_string(cal.firstDay.v) +
               " (days since 1970-01-01) is not a date of the years " + N(kFirstDateYear) + " to " +
               N(kLastDateYear));
    }
    // An absent calendar has a single form, with first day 0, so that a stray date without days is
    // not carried along unnoticed.
    if (cal.Empty() && cal.firstDay != DayNumber{0}) {
      Fail(kCourses, 0,
           "calendar: first day " + std::to_string(cal.firstDay.v) +
               " given without days (must be 0)");
    }
    // The byte count is compared only once the day count is within its limit. Slot 0 has its block
    // as well: 10 days take 2 bytes per course, so 100 slots need 200 bytes. Without days the
    // block is 0 bytes long and runs must be empty.
    if (cal.dayCount > kMaxCalendarDays) {
      Fail(kCourses, 0, "calendar: " + N(cal.dayCount) + " days, at most " + N(kMaxCalendarDays));
    } else if (cal.runs.size() != cal.BytesPerCourse() * d_.courses.size()) {
      Fail(kCourses, 0, "the calendar has " + N(cal.runs.size()) + " bytes of days, not " +
                            N(cal.BytesPerCourse()) + " for each course slot");
    }
    // As with the station names, the first edge of hut h is stored in edge row h, so there must be
    // a row for each hut even if some huts have no edges.
    if (!d_.hutNames.empty() && d_.hutEdges.size() < d_.hutNames.size()) {
      Fail(kEdges, d_.hutEdges.size(),
           N(d_.hutNames.size()) + " huts need at least as many edges to hold firstEdgeOfHut");
    }
    return out_.size() == before;
  }

  // Checks each name by itself and then against the one before it. In a strictly ascending list
  // equal names would be neighbours, so comparing neighbours covers order and uniqueness in a
  // single pass.
  void Names(const std::vector<std::string>& names, const char* table, std::size_t maxLength) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      const auto length = Utf8Length(name);
      if (!length) {
        Fail(table, i, "name is not valid UTF-8");
        continue;
      }
      if (name.empty()) Fail(table, i, "name is empty");
      if (*length > maxLength) {
        Fail(table, i,
             "name \"" + name + "\" has " + N(*length) + " characters, at most " + N(maxLength) +
                 " are allowed");
      }
      for (char raw : name) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // count as below 0x20 without this cast, refusing every name with an umlaut.
        const auto ch = static_cast<unsigned char>(raw);
        if (ch < 0x20 || ch == 0x7F) {
          Fail(table, i, "name holds a control character");
          break;
        }
      }
      if (i == 0) continue;
      const std::string& prev = names[i - 1];
      const int c = CompareNames(prev, name);
      // Names that differ only in case count as duplicates even if CompareNames puts one before
      // the other, so this test comes before the one for order.
      if (c == 0 || SameTextIgnoringCase(prev, name)) {
        Fail(table, i,
             "name \"" + name + "\" is not unique: it compares equal to \"" + prev +
                 "\" at position " + N(i - 1));
      } else if (c > 0) {
        Fail(table, i,
             "name list out of order: \"" + name + "\" must come before \"" + prev +
                 "\" at position " + N(i - 1));
      }
    }
  }

  // Checks that nameIndex (station to position) and stationOfName (position to station) are
  // inverse to each other. The first loop goes through the positions and the second through the
  // stations, because either direction can be wrong while the other looks right.
  void StationNames() {
    const std::size_t names = d_.stationNames.size();
    // SIZE_MAX marks a station that no position has named yet; 0 would not do, as it is a real
    // position.
    std::vector<std::size_t> positionOf(d_.stations.size(), SIZE_MAX);
    for (std::size_t i = 0; i < d_.stations.size(); ++i) {
      const StationNo s = d_.stations[i].stationOfName;
      if (i >= names) {
        if (s.v != 0) Fail(kStations, i, "stationOfName beyond the name list must be 0");
        continue;
      }
      if (s.v == 0 || s.v >= d_.stations.size()) {
        Fail(kStations, i,
             "stationOfName " + N(s.v) + " of position " + N(i) + " is not a station number");
        continue;
      }
      if (positionOf[s.v] != SIZE_MAX) {
        Fail(kStations, i,
             "stationOfName not one-to-one: station " + N(s.v) + " also stands at position " +
                 N(positionOf[s.v]));
        continue;
      }
      positionOf[s.v] = i;
      if (d_.stations[s.v].nameIndex != i) {
        Fail(kStations, s.v,
             "nameIndex " + N(d_.stations[s.v].nameIndex) + ", but stationOfName " +
                 "of position " + N(i) + " names this station");
      }
    }
    for (std::size_t s = 0; s < d_.stations.size(); ++s) {
      const std::uint32_t index = d_.stations[s].nameIndex;
      if (index >= names) {
        Fail(kStations, s, "nameIndex " + N(index) + " lies outside the name list");
      } else if (index != 0 && d_.stations[index].stationOfName.v != s) {
        Fail(kStations, s,
             "nameIndex " + N(index) + " is not 0, yet position " + N(index) + " names station " +
                 N(d_.stations[index].stationOfName.v));
      }
    }
  }

  // Byte 0 of a row is its character count and the text starts at byte 1. The bytes behind the
  // text must be 0, so a text has one stored form. Each of the two loops reports only its first
  // bad byte in a row.
  void TextPool() {
    for (std::size_t r = 0; r < d_.textPool.size(); ++r) {
      const TextRow& row = d_.textPool[r];
      const std::size_t count = row[0];
      for (std::size_t k = 1; k <= count; ++k) {
        const std::uint8_t ch = row[k];
        // Control characters and the five bytes Windows-1252 leaves undefined
        // cannot be shown, nor written to the text form.
        if (ch < 0x20 || ch == 0x7F || ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 ||
            ch == 0x9D) {
          Fail(kPool, r, "character " + N(k) + " is not a printable Windows-1252 character");
          break;
        }
      }
      for (std::size_t k = count + 1; k < kTextRowBytes; ++k) {
        if (row[k] != 0) {
          Fail(kPool, r, "byte " + N(k) + " after the count " + N(count) + " is not 0");
          break;
        }
      }
    }
  }

  void Courses() {
    const CourseSlot& zero = d_.courses[0];
    if (zero.firstStop.v != 0 || zero.textLength != 0 || zero.textRow != 0 || zero.textStart != 0) {
      Fail(kCourses, 0, "slot 0 holds no course and must be all 0");
    }
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const CourseSlot& slot = d_.courses[c];
      // A course without text passes whatever its textRow and textStart hold, as no text is looked
      // up for it here.
      if (slot.textLength == 0) continue;
      if (slot.textStart < 1 || slot.textStart >= kTextRowBytes) {
        Fail(kCourses, c, "textStart " + N(slot.textStart) + " is not a position from 1 to 255");
        continue;
      }
      // Fetches the text through CourseTextBytes and compares lengths, so the rules for walking
      // the pool are not repeated here.
      const std::size_t got = CourseTextBytes(d_, CourseNo{static_cast<std::uint32_t>(c)}).size();
      if (got != slot.textLength) {
        Fail(kCourses, c,
             "text words lie outside the pool: textLength " + N(slot.textLength) + " from row " +
                 N(slot.textRow) + " position " + N(slot.textStart) + " gives only " + N(got) +
                 " characters");
      }
    }
  }

  // One pass over the records: course runs, first and last stops, times.
  void Stops() {
    const StopRecord& zero = d_.stops[0];
    if (zero.course.v != 0 || zero.station.v != 0 || zero.arrival != 0 || zero.departure != 0 ||
        zero.nextDeparture.v != 0 || zero.prevDeparture.v != 0 || zero.daily != 0) {
      Fail(kStops, 0, "sentinel record 0 must be all 0");
    }
    // First record of each course, with 0 for none yet. Record 0 is the sentinel and can never
    // start a run, so 0 is free for this.
    std::vector<std::size_t> runStart(d_.courses.size(), 0);
    std::size_t r = 1;
    std::uint32_t prevCourse = 0;
    while (r < d_.stops.size()) {
      const std::uint32_t c = d_.stops[r].course.v;
      // The run is the stretch [r, end) of records with the same course number. It holds at least
      // record r, so the outer loop moves forward even over bad records.
      std::size_t end = r;
      while (end < d_.stops.size() && d_.stops[end].course.v == c) ++end;
      if (c == 0 || c >= d_.courses.size()) {
        for (std::size_t k = r; k < end; ++k) {
          Fail(kStops, k, "course " + N(c) + " is not a course number");
        }
      } else if (runStart[c] != 0) {
        // A second run of a course is reported but not passed to Run, and runStart keeps the first
        // one, which is what firstStop is compared with below.
        Fail(kStops, r,
             "course run not consecutive: course " + N(c) + " already has records from " +
                 N(runStart[c]));
      } else {
        if (c < prevCourse) {
          Fail(kStops, r,
               "course runs not ascending: course " + N(c) + " after course " + N(prevCourse));
        }
        runStart[c] = r;
        Run(c, r, end);
        prevCourse = c;
      }
      r = end;
    }
    if (d_.stops.size() > 1 && d_.stops.back().departure != 0) {
      Fail(kStops, d_.stops.size() - 1, "the last record of the table is not a last stop");
    }
    // A course slot without records is allowed, but its firstStop must then be 0, which is also
    // what runStart still holds for it.
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const std::uint32_t first = d_.courses[c].firstStop.v;
      if (first != runStart[c]) {
        Fail(kCourses, c,
             runStart[c] == 0
                 ? "firstStop " + N(first) + ", but the course has no records"
                 : "firstStop " + N(first) + " is not the course's first record " + N(runStart[c]));
      }
    }
  }

  // Records [begin, end) of course c.
  void Run(std::uint32_t c, std::size_t begin, std::size_t end) {
    const std::size_t last = end - 1;
    // A lone record would be first and last stop at once, and the rules for the two contradict
    // each other, so nothing more is checked for it.
    if (begin == last) {
      Fail(kStops, begin, "course " + N(c) + " has only one stop");
      return;
    }
    std::vector<std::uint16_t> times;  // departure, arrival, departure, ..., arrival
    for (std::size_t r = begin; r < end; ++r) {
      const StopRecord& s = d_.stops[r];
      if (s.station.v == 0 || s.station.v >= d_.stations.size()) {
        Fail(kStops, r, "station " + N(s.station.v) + " is not a station number");
      }
      // Compares with each earlier stop of the course, so the work grows with the square of its
      // length. Station 0 is left out, having just been reported as no station number.
      for (std::size_t k = begin; k < r; ++k) {
        if (d_.stops[k].station == s.station && s.station.v != 0) {
          Fail(kStops, r,
               "course " + N(c) + " calls at station " + N(s.station.v) + " twice (also record " +
                   N(k) + ")");
          break;
        }
      }
      if (s.arrival != 0 && !ValidClock(s.arrival)) {
        Fail(kStops, r, "arrival " + N(s.arrival) + " is not a valid HHMM time");
      }
      if (s.departure != 0 && !ValidClock(s.departure)) {
        Fail(kStops, r, "departure " + N(s.departure) + " is not a valid HHMM time");
      }
      if (s.daily > 1) Fail(kStops, r, "daily " + N(s.daily) + " is neither 0 nor 1");
      if (r == begin) {
        if (s.arrival != 0) Fail(kStops, r, "first stop of course " + N(c) + " has an arrival");
        if (s.departure == 0) Fail(kStops, r, "first stop of course " + N(c) + " has no departure");
      } else if (r == last) {
        if (s.arrival == 0) Fail(kStops, r, "last stop of course " + N(c) + " has no arrival");
        if (s.departure != 0) {
          Fail(kStops, r, "last stop of course " + N(c) + " has a departure");
        }
        if (s.nextDeparture.v != 0 || s.prevDeparture.v != 0) {
          Fail(kStops, r, "last stop has chain links");
        }
        if (s.daily != 0) Fail(kStops, r, "last stop has daily 1");
      } else {
        if (s.arrival == 0) Fail(kStops, r, "arrival 0 at an intermediate stop");
        if (s.departure == 0) Fail(kStops, r, "departure 0 at an intermediate stop");
      }
      // Missing times are left out, as a 0 among them would look like a passage of midnight.
      if (r != begin && s.arrival != 0) times.push_back(s.arrival);
      if (r != last && s.departure != 0) times.push_back(s.departure);
    }
    // Times of day along a course may fall back once, where it passes midnight,
    // and it must end before the time it started, or it would last a day or more.
    int wraps = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
      if (times[i] < times[i - 1]) ++wraps;
    }
    // 2350, 0010, 0500 falls back once and ends before 2350, so it passes. 0800, 2300, 0100, 0900
    // also falls back once but ends after 0800, more than a day later, and is refused. One fall
    // needs two entries, so front and back exist whenever they are read.
    if (wraps > 1 || (wraps == 1 && times.back() >= times.front())) {
      Fail(kStops, begin,
           "times of course " + N(c) + " fall back more than once: it would last 24 hours or more");
    }
  }

  // True when Chains would find nothing. Walks many chains at once: each step
  // loads a record that lies anywhere in the table, and the loads of the
  // chains in turn overlap instead of waiting one for the other. A table that
  // breaks a rule is walked again by Chains, for its messages in chain order.
  bool ChainsSound() const {
    if (d_.stations[0].firstDeparture.v != 0) return false;
    std::vector<bool> inChain(d_.stops.size(), false);
    // One chain in progress: its station, the record to visit next, and the record and departure
    // visited before it. prev 0 at the start demands that the head of a chain has prevDeparture 0.
    struct Cursor {
      std::size_t station = 0, record = 0, prev = 0;
      std::uint16_t prevTime = 0;
    };
    constexpr std::size_t kWays = 16;
    std::array<Cursor, kWays> ways{};
    std::size_t nextStation = 1;
    auto start = [&](Cursor& c) {
      for (; nextStation < d_.stations.size(); ++nextStation) {
        const std::size_t head = d_.stations[nextStation].firstDeparture.v;
        if (head != 0) {
          // The increment has to happen here: the return skips the one in the loop, and the next
          // cursor would otherwise walk the same station again.
          c = {nextStation++, head, 0, 0};
          return true;
        }
      }
      return false;
    };
    std::size_t active = 0;
    while (active < kWays && start(ways[active])) ++active;
    std::size_t walked = 0;
    while (active > 0) {
      for (std::size_t k = 0; k < active;) {
        Cursor& c = ways[k];
        const std::size_t r = c.record;
        if (r >= d_.stops.size()) return false;
        const StopRecord& rec = d_.stops[r];
        // The inChain test also guarantees an end: each step marks a new record, so even a looping
        // chain stops after at most as many steps as there are records. Equal departure times in a
        // row are allowed.
        if (rec.station.v != c.station || inChain[r] || rec.departure == 0 ||
            rec.prevDeparture.v != c.prev || rec.departure < c.prevTime) {
          return false;
        }
        inChain[r] = true;
        ++walked;
        c.prev = r;
        c.prevTime = rec.departure;
        c.record = rec.nextDeparture.v;
        // At the end of a chain the cursor takes up the next station with departures. When none is
        // left, the last active cursor moves into this place, and k stays put so that the moved
        // one gets its turn in this round.
        if (c.record == 0 && !start(c)) {
          c = ways[--active];
          continue;
        }
        // The link has not been checked yet, so it must not be used as an index here. A bad one is
        // refused when this cursor has its next turn.
        if (c.record < d_.stops.size()) __builtin_prefetch(&d_.stops[c.record]);
        ++k;
      }
    }
    // Each record walked once and with a departure: all of them were walked
    // exactly when the counts agree.
    std::size_t departures = 0;
    for (std::size_t r = 1; r < d_.stops.size(); ++r) departures += d_.stops[r].departure != 0;
    return walked == departures;
  }

  // The slow walk, one station after the other, that words the failures. It gives up a chain where
  // following it makes no sense: outside the table, at another station or in a loop. After a
  // missing departure, a bad back link or a wrong order it goes on and can report more.
  void Chains() {
    if (d_.stations[0].firstDeparture.v != 0) {
      Fail(kStations, 0, "slot 0 holds no station and must have no departures");
    }
    std::vector<bool> inChain(d_.stops.size(), false);
    for (std::size_t s = 1; s < d_.stations.size(); ++s) {
      std::size_t r = d_.stations[s].firstDeparture.v;
      std::size_t prev = 0;
      std::uint16_t prevTime = 0;
      while (r != 0) {
        if (r >= d_.stops.size()) {
          Fail(kStations, s, "chain leads to record " + N(r) + " outside the table");
          break;
        }
        const StopRecord& rec = d_.stops[r];
        if (rec.station.v != s) {
          Fail(kStops, r,
               "stands in the chain of station " + N(s) + " but is at station " + N(rec.station.v));
          break;
        }
        // The station was tested just before, so a marked record can only come from this same
        // walk, which means a loop and not a record shared with another station.
        if (inChain[r]) {
          Fail(kStops, r, "chain of station " + N(s) + " loops back to this record");
          break;
        }
        inChain[r] = true;
        if (rec.departure == 0) Fail(kStops, r, "record without departure stands in a chain");
        if (rec.prevDeparture.v != prev) {
          Fail(kStops, r,
               "bad back link: prevDeparture " + N(rec.prevDeparture.v) +
                   ", the chain comes from " + N(prev));
        }
        if (rec.departure < prevTime) {
          Fail(kStops, r,
               "chain out of order: departure " + N(rec.departure) + " after " + N(prevTime) +
                   " at record " + N(prev));
        }
        prevTime = rec.departure;
        prev = r;
        r = rec.nextDeparture.v;
      }
    }
    // Finds departures that no walk reached. Where a chain was given up, the records behind the
    // break turn up here too, so one bad link can bring many failures.
    for (std::size_t r = 1; r < d_.stops.size(); ++r) {
      if (d_.stops[r].departure != 0 && !inChain[r]) {
        Fail(kStops, r, "departure is not in the chain of station " + N(d_.stops[r].station.v));
      }
    }
  }

  void Edges() {
    const std::size_t huts = d_.hutNames.size();
    const std::size_t edges = d_.hutEdges.size();
    // First edge of each hut, or SIZE_MAX for a hut without edges. It is filled completely before
    // the second loop, because an edge may lead to a hut whose group comes later.
    std::vector<std::size_t> firstOf(huts, SIZE_MAX);
    for (std::size_t e = 0; e < edges; ++e) {
      const HutEdge& edge = d_.hutEdges[e];
      if (!d_.IsHutNode(edge.from) || d_.HutOfNode(edge.from) >= huts) {
        Fail(kEdges, e, "from " + N(edge.from.v) + " is not a hut node");
        continue;
      }
      // Ascending from-nodes keep the edges of a hut together, so the first edge is enough to find
      // the group. Edges refused here or above do not count as the start of one.
      if (e > 0 && edge.from.v < d_.hutEdges[e - 1].from.v) {
        Fail(kEdges, e,
             "edge groups out of order: from " + N(edge.from.v) + " after " +
                 N(d_.hutEdges[e - 1].from.v));
        continue;
      }
      const std::size_t hut = d_.HutOfNode(edge.from);
      if (firstOf[hut] == SIZE_MAX) firstOf[hut] = e;
      if (edge.distance == kNone16) Fail(kEdges, e, "distance 65535 means none");
    }
    for (std::size_t e = 0; e < edges; ++e) {
      const HutEdge& edge = d_.hutEdges[e];
      if (!d_.IsHutNode(edge.to)) {
        if (edge.to.v == 0 || edge.to.v >= d_.stations.size()) {
          Fail(kEdges, e, "to " + N(edge.to.v) + " is not a station number");
        }
      } else if (d_.HutOfNode(edge.to) >= huts) {
        Fail(kEdges, e, "to " + N(edge.to.v) + " is not a hut node");
      } else if (edge.to == edge.from) {
        Fail(kEdges, e, "leads back to its own hut");
      } else if (firstOf[d_.HutOfNode(edge.to)] == SIZE_MAX) {
        Fail(kEdges, e, "leads to hut " + N(d_.HutOfNode(edge.to)) + ", which has no edges");
      }
      // Row e plays two parts: it is edge e, and it holds the first edge of hut e. If hut 0 has
      // edges 0 to 2 and hut 1 starts at 3, row 1 stores 3, whichever hut edge 1 belongs to. A
      // stored 0 is right for hut 0 and for a hut without edges.
      const std::size_t stored = edge.firstEdgeOfHut.v;
      if (e >= huts) {
        if (stored != 0) Fail(kEdges, e, "firstEdgeOfHut beyond the huts must be 0");
      } else if (firstOf[e] == SIZE_MAX) {
        if (stored != 0) {
          Fail(kEdges, e, "firstEdgeOfHut " + N(stored) + ", but hut " + N(e) + " has no edges");
        }
      } else if (stored != firstOf[e]) {
        Fail(kEdges, e,
             "firstEdgeOfHut " + N(stored) + ", but the edges of hut " + N(e) + " start at " +
                 N(firstOf[e]));
      }
    }
  }

  // Not a copy, so the data set must outlive the Checker and stay unchanged during the run.
  const Dataset& d_;
  std::vector<CheckFailure> out_;
};

}  // namespace

// Gives for example "StopTable 12: daily 2 is neither 0 nor 1".
std::string CheckFailure::ToString() const {
  return table + " " + std::to_string(number) + ": " + rule;
}

// An empty result means that no rule was found broken. Otherwise the failures stand in the order
// of the checks, not sorted by table or row.
std::vector<CheckFailure> CheckDataset(const Dataset& d) {
  return Checker(d).Run();
}

}  // namespace pendlix
