/*
 * Feeds the data set checker good and damaged data sets and compares the failure lines it returns.
 * Fixtures must pass without a line, while copies with one table entry, link, size or calendar
 * spoilt must give a line naming the table, the index and the rule that is broken. Later tests
 * build their input by hand: calendars at the edges of the date range, tables larger than the
 * numbering allows, and a data set with nothing in it. Two tests bypass the checker and exercise
 * the calendar's own date arithmetic. The message texts are matched literally, so rewording one in
 * the checker means changing it here too.
 */
#include "data/check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>

#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

using test::CheckLines;
using test::LoadFixture;

// Ends each line with a newline and gives "" for an empty list. Comparing the result with ""
// therefore tests for no failures and, when there are some, prints them in the test output, which
// a bare test for emptiness would not do.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(CheckDataset, AcceptsEveryFixture) {
  for (const auto& name : test::kFixtureNames) {
    EXPECT_EQ(Joined(CheckLines(LoadFixture(name))), "") << name;
  }
}

// A calendar of `days` days from `firstDay` on which every course runs.
void GiveCalendar(Dataset& d, std::int32_t firstDay, std::uint32_t days) {
  // The day count has to be set before the bytes are sized, because BytesPerCourse depends on it.
  // Filling with 0xFF also sets the bits after the last day in a partly used byte, for example
  // seven of the eight for a calendar of one day; the checker accepts those. The courses must be
  // loaded already, as their number fixes the length of the run table.
  d.calendar.firstDay = DayNumber{firstDay};
  d.calendar.dayCount = days;
  d.calendar.runs.assign(d.calendar.BytesPerCourse() * d.courses.size(), 0xFF);
}

// One way to spoil a fixture: breakIt edits a loaded copy in place, and what only labels the case
// in the test output.
struct BrokenCase {
  const char* what;
  const char* fixture;
  std::function<void(Dataset&)> breakIt;
  const char* expected;  // one of the failure lines starts with this
};

// Each case aims at one rule, with record numbers that hold for its fixture alone. In
// equal_departures the chain of station 1 passes through records 8, 5 and 2 by rising departure:
// linking 8 straight to 2 leaves record 5 out of the chain, and linking 2 back to 8 closes a loop.
// Times are HHMM numbers, so 650 is 06:50 and 660 is no time. In huts the node numbers of huts
// start at 7000, so node 7001 is hut 1. Changing a fixture can shift these numbers and make a case
// miss its rule.
TEST(CheckDataset, RejectsBrokenCopiesWithTheRightMessage) {
  const BrokenCase cases[] = {
      {"chain out of order", "equal_departures",
       [](Dataset& d) { d.stops[8].departure = 650; },  // 06:50 is now ahead of record 5's 06:40
       "StopTable 5: chain out of order"},
      {"bad back link", "equal_departures",
       [](Dataset& d) { d.stops[5].prevDeparture = RecordNo{0}; }, "StopTable 5: bad back link"},
      {"record missing from its chain", "equal_departures",
       [](Dataset& d) { d.stops[8].nextDeparture = RecordNo{2}; },  // skips record 5
       "StopTable 5: departure is not in the chain of station 1"},
      {"chain loops", "equal_departures",
       [](Dataset& d) { d.stops[2].nextDeparture = RecordNo{8}; },
       "StopTable 8: chain of station 1 loops back"},
      {"chain through another station", "equal_departures",
       [](Dataset& d) { d.stations[1].firstDeparture = RecordNo{1}; },
       "StopTable 1: stands in the chain of station 1 but is at station 3"},
      {"course run not consecutive", "textpool",
       [](Dataset& d) { d.stops[5].course = d.stops[6].course = CourseNo{1}; },
       "StopTable 5: course run not consecutive"},
      {"course runs not ascending", "textpool",
       [](Dataset& d) {
         // Records 1 and 2 trade course numbers with records 3 and 4. Each course still has its
         // two records side by side, so only the order is wrong: the number falls from 2 to 1 at
         // record 3, where the failure is expected.
         d.stops[1].course = d.stops[2].course = CourseNo{2};
         d.stops[3].course = d.stops[4].course = CourseNo{1};
       },
       "StopTable 3: course runs not ascending"},
      {"last stop with a departure", "equal_departures",
       [](Dataset& d) { d.stops[3].departure = 745; },
       "StopTable 3: last stop of course 1 has a departure"},
      {"first stop with an arrival", "equal_departures",
       [](Dataset& d) { d.stops[1].arrival = 630; },
       "StopTable 1: first stop of course 1 has an arrival"},
      {"arrival 0 inside a course", "past_midnight", [](Dataset& d) { d.stops[2].arrival = 0; },
       "StopTable 2: arrival 0 at an intermediate stop"},
      {"last stop linked", "equal_departures",
       [](Dataset& d) { d.stops[3].prevDeparture = RecordNo{1}; },
       "StopTable 3: last stop has chain links"},
      {"last stop daily", "equal_departures", [](Dataset& d) { d.stops[3].daily = 1; },
       "StopTable 3: last stop has daily 1"},
      {"one-stop course", "textpool", [](Dataset& d) { d.stops[2].course = CourseNo{2}; },
       "StopTable 1: course 1 has only one stop"},
      {"invalid clock value", "past_midnight", [](Dataset& d) { d.stops[6].arrival = 660; },
       "StopTable 6: arrival 660 is not a valid HHMM time"},
      {"course lasting a day", "past_midnight", [](Dataset& d) { d.stops[4].arrival = 2300; },
       "StopTable 1: times of course 1 fall back more than once"},
      {"course calls twice at a station", "equal_departures",
       [](Dataset& d) { d.stops[3].station = StationNo{3}; },
       "StopTable 3: course 1 calls at station 3 twice"},
      {"sentinel not zero", "huts", [](Dataset& d) { d.stops[0].daily = 1; },
       "StopTable 0: sentinel record 0 must be all 0"},
      {"table ends inside a course", "huts", [](Dataset& d) { d.stops.pop_back(); },
       "StopTable 5: the last record of the table is not a last stop"},
      {"firstStop not the first record", "textpool",
       [](Dataset& d) { d.courses[3].firstStop = RecordNo{6}; },
       "CourseTable 3: firstStop 6 is not the course's first record 5"},
      {"firstStop of a course without records", "textpool",
       [](Dataset& d) { d.courses[5].firstStop = RecordNo{9}; },
       "CourseTable 5: firstStop 9, but the course has no records"},
      {"name list out of order", "equal_departures",
       [](Dataset& d) { d.stationNames[1] = "Zell am See"; },
       "StationNameList 2: name list out of order"},
      {"names equal but for case", "huts", [](Dataset& d) { d.hutNames[3] = "ERICHHÜTTE"; },
       "HutNameList 3: name \"ERICHHÜTTE\" is not unique"},
      {"name too long, even for an imported list", "equal_departures",
       [](Dataset& d) {
         // The limit counts characters, not bytes: the "ä" counts once, which makes 71, though it
         // takes two bytes in UTF-8.
         d.stationNames[3] =
             "Hallstatt Lahn Schiffstation Markt Ost am Hallstätter See, Anlegestelle";
       },
       "StationNameList 3: name \"Hallstatt Lahn Schiffstation Markt Ost am Hallstätter See, "
       "Anlegestelle\" has 71 characters, at most 60"},
      {"stationOfName not one-to-one", "equal_departures",
       [](Dataset& d) { d.stations[2].stationOfName = d.stations[1].stationOfName; },
       "StationTable 2: stationOfName not one-to-one"},
      {"nameIndex not the inverse", "equal_departures",
       [](Dataset& d) { d.stations[1].nameIndex = 3; },
       "StationTable 1: nameIndex 3, but stationOfName of position 1"},
      {"nameIndex outside the list", "equal_departures",
       [](Dataset& d) { d.stations[6].nameIndex = 40; },
       "StationTable 6: nameIndex 40 lies outside"},
      {"text words outside the pool", "textpool", [](Dataset& d) { d.courses[16].textLength = 20; },
       "CourseTable 16: text words lie outside the pool"},
      {"pool bytes after the count", "textpool", [](Dataset& d) { d.textPool[3][200] = 'x'; },
       "CourseTextPool 3: byte 200 after the count 44 is not 0"},
      {"control character in the pool", "textpool", [](Dataset& d) { d.textPool[0][3] = '\t'; },
       "CourseTextPool 0: character 3 is not a printable"},
      {"edge groups out of order", "huts",
       [](Dataset& d) { std::swap(d.hutEdges[2], d.hutEdges[3]); },
       "HutEdgeTable 3: edge groups out of order"},
      {"firstEdgeOfHut wrong", "huts", [](Dataset& d) { d.hutEdges[2].firstEdgeOfHut = EdgeNo{4}; },
       "HutEdgeTable 2: firstEdgeOfHut 4, but the edges of hut 2 start at 3"},
      {"firstEdgeOfHut for a hut without edges", "huts",
       [](Dataset& d) { d.hutEdges[1].firstEdgeOfHut = EdgeNo{3}; },
       "HutEdgeTable 1: firstEdgeOfHut 3, but hut 1 has no edges"},
      {"edge to a hut without edges", "huts", [](Dataset& d) { d.hutEdges[1].to = NodeNo{7001}; },
       "HutEdgeTable 1: leads to hut 1, which has no edges"},
      {"edge from a station", "huts", [](Dataset& d) { d.hutEdges[11].from = NodeNo{1}; },
       "HutEdgeTable 11: from 1 is not a hut node"},
      {"edge to station 0", "huts", [](Dataset& d) { d.hutEdges[9].to = NodeNo{0}; },
       "HutEdgeTable 9: to 0 is not a station number"},
      {"edge to its own hut", "huts", [](Dataset& d) { d.hutEdges[9].to = NodeNo{7003}; },
       "HutEdgeTable 9: leads back to its own hut"},
      {"fewer edges than huts", "huts", [](Dataset& d) { d.hutEdges.resize(4); },
       "HutEdgeTable 4: 5 huts need at least as many edges"},
      {"calendar beginning before the date years", "equal_departures",
       [](Dataset& d) { GiveCalendar(d, -2147464855, 7); },
       "CourseTable 0: calendar: first day -2147464855 (days since 1970-01-01) is not a date of "
       "the years 1900 to 2199"},
      {"calendar beginning after the date years", "equal_departures",
       [](Dataset& d) { GiveCalendar(d, 84006, 7); },  // 2199-12-31 is day 84005
       "CourseTable 0: calendar: first day 84006"},
      {"first day without days", "equal_departures",
       [](Dataset& d) { d.calendar.firstDay = DayNumber{20000}; },
       "CourseTable 0: calendar: first day 20000 given without days"},
      {"calendar too long", "equal_departures",
       [](Dataset& d) { GiveCalendar(d, 20000, kMaxCalendarDays + 1); },
       "CourseTable 0: calendar: 1101 days, at most 1100"},
  };
  // Every case starts from a freshly loaded fixture, so no damage carries over to the next one.
  // One edit may break several rules at once; it is enough that any of the lines starts with the
  // expected text.
  for (const auto& c : cases) {
    Dataset d = LoadFixture(c.fixture);
    c.breakIt(d);
    const auto lines = CheckLines(d);
    bool found = false;
    for (const auto& l : lines) found = found || l.starts_with(c.expected);
    EXPECT_TRUE(found) << c.what << ": expected \"" << c.expected << "\" among\n" << Joined(lines);
  }
}

// Only the first day has to lie in the years 1900 to 2199. The second calendar starts on the last
// permitted day and, with 1100 days, runs on to day 84005 + 1099 = 85104, and is still accepted.
TEST(CheckDataset, CalendarAtTheEdgesOfTheDateYearsIsAccepted) {
  for (const auto& [first, days] : {std::pair{-25567, 1u},                  // 1900-01-01
                                   std::pair{84005, kMaxCalendarDays}}) {  // 2199-12-31
    Dataset d = LoadFixture("equal_departures");
    GiveCalendar(d, first, days);
    EXPECT_EQ(Joined(CheckLines(d)), "") << first;
  }
}

// Day indices of any date against any first day: the difference is taken in
// 64 bits, and a far date stays far without wrapping round into the calendar.
// A course runs on the days of the calendar only: the day before the first
// and the day after the last are no days of it, whatever the bytes hold.
TEST(CourseCalendar, RunsOnlyOnItsOwnDays) {
  // Two course slots of two bytes each are filled with ones, and course 1 reads the second pair.
  // Day 20009 has index 9, whose bit is set in the partly used second byte, so RunsOn can answer
  // false only by comparing the index with the day count. Day 19999 gives index -1, which must be
  // refused before it is used to find a byte. DateOf has to undo DayOf for these outside indices
  // as well.
  CourseCalendar cal;
  cal.firstDay = DayNumber{20000};
  cal.dayCount = 9;  // two bytes per course, the second one partly unused
  cal.runs.assign(2 * cal.BytesPerCourse(), 0xFF);
  const CourseNo course{1};
  EXPECT_EQ(cal.LastDay(), DayNumber{20008});
  for (const auto& [date, runs] : {std::pair{19999, false}, std::pair{20000, true},
                                   std::pair{20008, true}, std::pair{20009, false}}) {
    const CalendarDay day = cal.DayOf(DayNumber{date});
    EXPECT_EQ(day.v, date - 20000);
    EXPECT_EQ(cal.RunsOn(course, day), runs) << date;
    EXPECT_EQ(cal.DateOf(day), DayNumber{date});
  }
}

TEST(CourseCalendar, DayOfFarDatesNeitherOverflowsNorWraps) {
  CourseCalendar cal;
  cal.dayCount = 7;
  // The first pair differs by 18793 + 2147464855 = 2147483648, one more than 32 bits can hold, and
  // would wrap to a negative index. The second differs by -4294967295, which would wrap to 1, a
  // day inside this calendar of seven. Sign 0 marks the near date, whose index must be exact. The
  // smallest int is written as a subtraction because 2147483648 is no int literal, and the tuples
  // must all have the same type.
  for (const auto& [first, date, sign] :
       {std::tuple{-2147464855, 18793, 1}, std::tuple{2147483647, -2147483647 - 1, -1},
        std::tuple{20000, 20003, 0}}) {
    cal.firstDay = DayNumber{first};
    const std::int32_t index = cal.DayOf(DayNumber{date}).v;
    if (sign == 0) {
      EXPECT_EQ(index, 3);
    } else {
      EXPECT_EQ(index > 0 ? 1 : -1, sign) << first << " " << date;
      // Far dates need no exact index, only one more than 2200 days from zero on the right side.
      // The value is widened first because the absolute value of the smallest 32-bit number does
      // not fit in 32 bits.
      EXPECT_GT(std::abs(std::int64_t{index}), std::int64_t{kMaxCalendarDays} * 2);
    }
  }
}

TEST(CheckDataset, RefusesTablesBeyondTheNumbering) {
  Dataset d = LoadFixture("huts");
  // The base is raised along with the station slots, since otherwise they would also reach into
  // the hut nodes and add a line of their own. Exactly two lines are expected, so the blank slots
  // and the repeated edges used as padding must not be reported one by one.
  d.hutNodeBase = kMaxStationSlots + 1;
  d.stations.resize(kMaxStationSlots + 1);
  d.hutEdges.resize(kMaxEdges + 1, d.hutEdges.back());
  const auto lines = CheckLines(d);
  ASSERT_EQ(lines.size(), 2u) << Joined(lines);
  EXPECT_EQ(lines[0],
            "StationTable 1048577: 1048577 station slots, at most 1048576 fit the numbering");
  EXPECT_EQ(lines[1], "HutEdgeTable 4194305: 4194305 edges, at most 4194304 fit the numbering");
}

TEST(CheckDataset, StationsMustLieBelowTheHutNodeBase) {
  Dataset d = LoadFixture("huts");
  // Station slots and huts share one range of node numbers, with the huts starting at the base. A
  // base one below the slot count gives the last station slot the same number as hut 0. A base
  // equal to the slot count is still allowed, as the test above relies on.
  d.hutNodeBase = static_cast<std::uint32_t>(d.stations.size() - 1);
  const auto lines = CheckLines(d);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].find("reach the hut-node base") != std::string::npos) << Joined(lines);
}

// The tables that must have a slot 0 and the station name list are all reported in one pass, in
// this order, instead of stopping at the first. Having no huts, edges or calendar is no failure,
// so the full text is compared to show that nothing else is reported.
TEST(CheckDataset, EmptyTablesAreRefusedNotRead) {
  const auto lines = CheckLines(Dataset{});
  EXPECT_EQ(Joined(lines),
            "StationTable 0: slot 0 is missing\n"
            "CourseTable 0: slot 0 is missing\n"
            "StopTable 0: sentinel record 0 is missing\n"
            "StationNameList 0: the list is empty\n");
}

}  // namespace
}  // namespace pendlix
