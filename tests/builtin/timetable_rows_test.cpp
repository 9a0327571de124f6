// The telling rows of the built-in timetable: station and name words, course
// slots and texts, stop records with their chain links, and the stated
// figures of the whole data set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/builtin.hpp"
#include "data/lookup.hpp"
#include "data/stats.hpp"

namespace pendlix {
namespace {

// The data set is loaded at the first call and then shared by the tests of this process; being
// const, it cannot carry changes from one test into the next.
const Dataset& Builtin() {
  static const Dataset d = LoadBuiltinDataset();
  return d;
}

struct StationRow {
  std::uint16_t station, firstDeparture, nameIndex;
  const char* shown;
};

TEST(BuiltinTimetable, StationRows) {
  const auto& d = Builtin();
  for (const auto& r : std::vector<StationRow>{{0, 0, 0, "Abtenau"},
                                               {1, 18861, 297, "Mönichkirchen"},
                                               {2, 10965, 179, "Huben"},
                                               {4, 0, 0, "Abtenau"},
                                               {10, 7867, 519, "Wien HauptBf"},
                                               {60, 0, 390, "Salzburg"},
                                               {496, 14524, 0, "Abtenau"},
                                               {548, 10562, 520, "Wien Meidling"},
                                               {563, 19050, 0, "Abtenau"}}) {
    SCOPED_TRACE(r.station);
    const auto& slot = d.Station(StationNo{r.station});
    // Station 60 is left out of this comparison, so the 0 in its row is no expectation.
    if (r.station != 60) {
      EXPECT_EQ(slot.firstDeparture.v, r.firstDeparture);
    }
    EXPECT_EQ(slot.nameIndex, r.nameIndex);
    EXPECT_EQ(StationName(d, StationNo{r.station}), r.shown);
  }
  EXPECT_EQ(StationName(d, kStationOutsideTable), "Kein Ort");
  const std::vector<std::pair<int, std::uint16_t>> positions = {
      {0, 496}, {1, 584}, {2, 144}, {297, 1}, {390, 60}, {519, 10}, {520, 548}, {545, 203}};
  for (auto [position, station] : positions) {
    EXPECT_EQ(StationOfListPosition(d, position).v, station) << position;
  }
  // stationOfName is indexed by list position although it lies in the station slots; from position
  // 546 on it has to be 0, which does not count as a listed station.
  for (std::size_t i = 546; i < d.stations.size(); ++i)
    EXPECT_EQ(d.stations[i].stationOfName.v, 0) << i;
  // Stations 0, 4 and 563 have nameIndex 0 and show Abtenau just as 496 does, but position 0 leads
  // back to 496, so of these four it alone is listed.
  EXPECT_TRUE(IsListedStation(d, StationNo{496}));
  for (std::uint16_t s : {std::uint16_t{0}, std::uint16_t{4}, std::uint16_t{563}})
    EXPECT_FALSE(IsListedStation(d, StationNo{s})) << s;
}

// textRow, textStart and textLength locate the text in the pool; starts count from 1, so the 13
// characters of course 1 fill 1 to 13 and course 2 begins at 14.
struct CourseRow {
  std::uint16_t course, firstStop, textLength, textRow, textStart;
  const char* text;  // nullptr: not quoted
};

TEST(BuiltinTimetable, CourseRowsAndTexts) {
  const auto& d = Builtin();
  for (const auto& r :
       std::vector<CourseRow>{{0, 0, 0, 0, 0, ""},
                              {1, 1, 13, 0, 1, "Mo-Fr Bus 952"},
                              {2, 4, 13, 0, 14, "tgl Zug RJ631"},
                              {20, 76, 11, 0, 250, "tgl Zug R98"},
                              {36, 129, 35, 1, 255, "Mo-Fr bis 11.4., ab 2.11.25 Bus 341"},
                              {93, 0, 0, 0, 0, ""},
                              {709, 3547, 11, 45, 245, "tgl Bus 590"},
                              {815, 4143, 0, 0, 0, ""},
                              {5231, 21410, 21, 347, 123, nullptr}}) {
    SCOPED_TRACE(r.course);
    const auto& slot = d.Course(CourseNo{r.course});
    EXPECT_EQ(slot.firstStop.v, r.firstStop);
    EXPECT_EQ(slot.textLength, r.textLength);
    EXPECT_EQ(slot.textRow, r.textRow);
    EXPECT_EQ(slot.textStart, r.textStart);
    if (r.text != nullptr) {
      EXPECT_EQ(CourseText(d, CourseNo{r.course}), r.text);
    }
  }
  EXPECT_EQ(CourseText(d, CourseNo{180}), "tgl Zug NJ40294");
  EXPECT_EQ(d.Course(CourseNo{180}).firstStop.v, 888);
  // Element 0 is not text, as starts count from 1: in row 347 it equals the end of the text of
  // course 5231, 123 + 21 - 1 = 143.
  EXPECT_EQ(d.textPool[347][0], 143);
}

// Times are clock digits, 1618 for 16:18; next and prev are record numbers in the departure chain
// of the station, with 0 for no neighbour.
struct StopRow {
  std::uint16_t record, course, station, arrival, departure, next, prev, daily;
};

TEST(BuiltinTimetable, StopRecordsAndChainLinks) {
  const auto& d = Builtin();
  // Records 4 and 14 are the ends of course 2: no arrival at the first stop, no departure at the
  // last, which has no chain links either. Records 10965 and 8662 point at each other, next
  // against prev.
  for (const auto& r : std::vector<StopRow>{{0, 0, 0, 0, 0, 0, 0, 0},
                                            {4, 2, 10, 0, 1618, 479, 4121, 1},
                                            {5, 2, 548, 1625, 1625, 17330, 19934, 1},
                                            {14, 2, 21, 2046, 0, 0, 0, 0},
                                            {888, 180, 191, 0, 2017, 0, 0, 1},
                                            {889, 180, 326, 305, 325, 13845, 4037, 1},
                                            {10965, 2524, 2, 640, 640, 8662, 0, 0},
                                            {8662, 1926, 2, 640, 640, 4553, 10965, 1}}) {
    SCOPED_TRACE(r.record);
    const auto& s = d.Stop(RecordNo{r.record});
    EXPECT_EQ(s.course.v, r.course);
    EXPECT_EQ(s.station.v, r.station);
    EXPECT_EQ(s.arrival, r.arrival);
    EXPECT_EQ(s.departure, r.departure);
    EXPECT_EQ(s.nextDeparture.v, r.next);
    EXPECT_EQ(s.prevDeparture.v, r.prev);
    EXPECT_EQ(s.daily, r.daily);
  }
  // The links named above stand at the same station, on the right side in time.
  auto at = [&](std::uint16_t r) { return d.Stop(RecordNo{r}); };
  EXPECT_EQ(at(479).station.v, 10);
  // Equal times are allowed, since chain neighbours may leave in the same minute, as records 10965
  // and 8662 do at 640.
  EXPECT_GE(at(479).departure, 1618);
  EXPECT_EQ(at(4121).station.v, 10);
  EXPECT_LE(at(4121).departure, 1618);
  EXPECT_EQ(at(17330).station.v, 548);
  EXPECT_EQ(at(19934).station.v, 548);
  EXPECT_EQ(at(13845).station.v, 326);
  EXPECT_EQ(at(4037).station.v, 326);
  EXPECT_LT(at(4037).departure, 325);
  EXPECT_EQ(at(4553).station.v, 2);
  // The last record closes a course.
  EXPECT_EQ(d.RecordCount(), 21411);
  EXPECT_EQ(at(21411).departure, 0);
  // Record 888 has neither next nor prev, so the chain of station 191 begins and ends with it.
  EXPECT_EQ(d.Station(StationNo{191}).firstDeparture.v, 888);
}

// Finds the course by its text, not its number, and compares the daily flag stop by stop. A flag
// describes the ride onward from its stop: Unzmarkt, the last before Neumarkt, has 1, but Neumarkt
// has 0 since the part to Friesach is not daily.
TEST(BuiltinTimetable, MuerzRegionalIsDailyFromBruckToUnzmarkt) {
  const auto& d = Builtin();
  for (std::size_t c = 1; c < d.courses.size(); ++c) {
    if (CourseText(d, CourseNo{static_cast<std::uint32_t>(c)}) !=
        "Mo-Sa;Bruck-Neumarkt tgl; Zug R1707")
      continue;
    std::string daily;
    for (auto r = d.courses[c].firstStop.v; d.Stop(RecordNo{r}).course.v == c; ++r) {
      daily += StationName(d, d.Stop(RecordNo{r}).station) + "=" +
               std::to_string(d.Stop(RecordNo{r}).daily) + " ";
      // Departure 0 marks the last stop; leaving here keeps the loop from reading past the final
      // record if the course is the last one.
      if (d.Stop(RecordNo{r}).departure == 0) break;
    }
    EXPECT_EQ(
        daily,
        "Mürzzuschlag=0 Langenwang=0 Krieglach=0 Mitterdorf-Veitsch=0 Wartberg=0 Kindberg=0 "
        "Kapfenberg=0 "
        "Bruck a.d. Mur=1 Leoben=1 St. Michael=1 Knittelfeld=1 Zeltweg=1 Judenburg=1 Unzmarkt=1 "
        "Neumarkt=0 Friesach=0 ");
    return;
  }
  // Without this a changed course text would let the test pass with nothing compared.
  FAIL() << "course R1707 not found";
}

// data/builtin/stated_figures.tsv: every figure it names exists and holds.
TEST(BuiltinTimetable, EveryStatedFigureHolds) {
  auto figures = ComputeStats(Builtin());
  const auto stated = ParseStatedFigures(BuiltinStatedFigures(), "built-in stated figures");
  // ApplyStated enters the stated values into figures, so it has to run before the loop below.
  EXPECT_EQ(ApplyStated(figures, stated), std::vector<std::string>{});
  std::size_t compared = 0;
  std::string differing;
  for (const auto& f : figures) {
    compared += f.stated.has_value();
    if (f.Differs()) differing += FormatFigure(f) + "\n";
  }
  EXPECT_EQ(differing, "");
  EXPECT_EQ(compared, figures.size());  // the list leaves none of the figures out
}

}  // namespace
}  // namespace pendlix
