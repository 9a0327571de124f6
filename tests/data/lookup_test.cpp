#include "data/lookup.hpp"

#include <gtest/gtest.h>

#include "data/clock.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

using test::LoadFixture;

std::string TextOf(const Dataset& d, std::uint16_t c) {
  return CourseText(d, CourseNo{c});
}

TEST(CourseText, TextsOfTheFixture) {
  const Dataset d = LoadFixture("textpool");
  const struct {
    std::uint16_t course;
    std::string text;
  } cases[] = {
      {0, ""},                                          // slot 0
      {4, "tgl Zug R98"},                               // 6 characters in row 0, 5 in row 1
      {5, ""},                                          // no stop records
      {6, ""},                                          // empty text
      {10, "tgl Bus 590"},                              // ends at character 255 of row 1
      {11, "Sa/So/Ft Bus 4194 Sölden-Ötztal Bahnhof"},  // Windows-1252 letters as UTF-8
      {15, "Mo-Fr bis 11.4., ab 2.11.25 Bus 341"},      // 1 character in row 2, 34 in row 3
      {16, "tgl Zug S5"},                               // in the last row, which is not full
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(d, c.course), c.text) << "course " << c.course;
}

// The text words of course 1 set by hand, read against the rows of the fixture.
// Row 3 holds 44 characters: "o-Fr bis 11.4., ab 2.11.25 Bus 341tgl Zug S5".
TEST(CourseText, PackingRuleOnEveryEdge) {
  Dataset d = LoadFixture("textpool");
  const struct {
    std::uint16_t length, row, start;
    std::string text;
    const char* why;
  } cases[] = {
      {5, 3, 40, "ug S5", "ends at the row's count"},
      {10, 3, 41, "g S5", "never beyond the row's count"},
      {3, 3, 45, "", "start past the count"},
      {3, 3, 0, "o-F", "a start below 1 counts as 1"},
      {10, 3, 250, "", "runs on from the last row: nothing past the pool"},
      {5, 2, 1, "Sa/So", "plain first part"},
      {2, 2, 255, "Mo", "run-on of one character"},
      {4, 7, 1, "", "row outside the pool"},
  };
  for (const auto& c : cases) {
    d.courses[1] = {d.courses[1].firstStop, c.length, c.row, c.start};
    EXPECT_EQ(TextOf(d, 1), c.text) << c.why;
  }
}

TEST(CourseText, RunOnThresholdDoesNotDependOnTheRowCount) {
  Dataset d = LoadFixture("textpool");
  // Row 0 now holds only 200 characters: course 4 (start 250, 11 characters)
  // loses its first part but still takes the first 5 characters of row 1.
  d.textPool[0][0] = 200;
  EXPECT_EQ(TextOf(d, 4), "g R98");
  // Course 10 ends at character 255 of row 1 and takes nothing from row 2.
  d.textPool[1][0] = 250;
  EXPECT_EQ(TextOf(d, 10), "tgl Bu");
}

TEST(StationName, NamesAndMappings) {
  const Dataset d = LoadFixture("equal_departures");
  // Station 3 is listed at position 0; 4 is unlisted with departures; 6 is free.
  const struct {
    std::uint16_t station;
    std::string name;
    bool listed;
  } cases[] = {
      {0, "Abtenau", false}, {1, "Bad Ischl", true}, {2, "Hallstatt", true}, {3, "Abtenau", true},
      {4, "Abtenau", false}, {5, "Gosau", true},     {6, "Abtenau", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StationName(d, StationNo{c.station}), c.name) << "station " << c.station;
    EXPECT_EQ(IsListedStation(d, StationNo{c.station}), c.listed) << "station " << c.station;
  }
  EXPECT_EQ(StationName(d, kStationOutsideTable), "Kein Ort");

  const std::pair<int, std::uint16_t> positions[] = {{0, 3}, {1, 1}, {2, 5},
                                                     {3, 2}, {4, 0}, {-1, 0}};
  for (auto [position, station] : positions) {
    EXPECT_EQ(StationOfListPosition(d, position), StationNo{station}) << "position " << position;
  }
}

TEST(HutLookups, EdgesOfHutInStoredAndResetForm) {
  Dataset d = LoadFixture("huts");
  const std::pair<std::uint16_t, EdgeRange> expected[] = {
      {0, {0, 3}}, {1, {0, 0}}, {2, {3, 7}}, {3, {7, 10}}, {4, {10, 12}}};
  auto checkAll = [&](const char* form) {
    for (const auto& [hut, range] : expected) {
      const EdgeRange got = EdgesOfHut(d, hut);
      if (range.empty()) {
        EXPECT_TRUE(got.empty()) << form << " hut " << hut;
      } else {
        EXPECT_EQ(got.begin, range.begin) << form << " hut " << hut;
        EXPECT_EQ(got.end, range.end) << form << " hut " << hut;
      }
    }
  };
  checkAll("stored");
  // The hut search's reset turns every 0 but the one in edge 0 into 0xFFFF.
  for (std::size_t e = 1; e < d.hutEdges.size(); ++e) {
    if (d.hutEdges[e].firstEdgeOfHut.v == 0) d.hutEdges[e].firstEdgeOfHut = EdgeNo::None();
  }
  checkAll("reset");
  EXPECT_EQ(HutNameOfNode(d, NodeNo{7001}), "Arthur-von-Schmid-Haus");
}

TEST(Clock, MinutesAndText) {
  const struct {
    std::uint16_t value, minutes;
    std::string text;
  } cases[] = {{0, 0, "00:00"},       {1, 1, "00:01"},        {5, 5, "00:05"},
               {1618, 978, "16:18"},  {2017, 1217, "20:17"},  {2359, 1439, "23:59"},
               {2400, 1440, "24:00"}, {10000, 6000, "100:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(MinutesOfDay(c.value), c.minutes) << c.value;
    EXPECT_EQ(FormatClock(Clock{c.value}), c.text) << c.value;
  }
  EXPECT_EQ(MinutesOfDay(65535), 39335);
}

// HHMM digits do not add as numbers: 23:50 + 20 min is 00:10, not 23:70.
TEST(Clock, MinutesLaterCrossMidnightByTheClock) {
  const struct {
    std::uint16_t clock;
    std::int32_t minutes;
    std::uint16_t later;
    DayCount midnights;
  } cases[] = {{2350, 20, 10, 1}, {2359, 1, 0, 1},  {1245, 15, 1300, 0},
               {0, 0, 0, 0},      {800, 2885, 805, 2}, {2400, 0, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Clock{c.clock} + Minutes{c.minutes}, Clock{c.later}) << c.clock << " + " << c.minutes;
    EXPECT_EQ(MidnightsPassed(Clock{c.clock}, Minutes{c.minutes}), c.midnights) << c.clock;
  }
  // Times of the day before, as the latest departures count them back.
  EXPECT_EQ(ClockOf(Minutes{-10}), Clock{2350});
  EXPECT_EQ(ClockOf(Minutes{-1440 - 60}), Clock{2300});
}

}  // namespace
}  // namespace pendlix
