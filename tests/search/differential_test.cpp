// The fast pick against the walk of the whole OpenList on random timetables.
#include "tests/search/differential.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/search/fixture.hpp"
#include "tests/search/random_timetable.hpp"

namespace pendlix {
namespace {

TEST(FastPick, SameTextAndWorkWordsAsReferenceOnRandomTimetables) {
  int journeys = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    test::RandomTimetableSize size;
    size.stations = 12 + static_cast<int>(seed) * 3;
    size.courses = 60 + static_cast<int>(seed) * 25;
    const Dataset d = test::RandomTimetable(rng, size);
    journeys += test::RunBothPicks(d, seed * 7919, 150);
    if (HasFailure()) return;
  }
  EXPECT_GT(journeys, 600) << "most random searches should print a journey";
}

// The same on a random calendar, with random travel dates: the day of each
// leg must come out alike whichever record the pick settles.
TEST(FastPick, SameTextAndWorkWordsAsReferenceOnRandomDates) {
  int journeys = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed + 100);
    test::RandomTimetableSize size;
    size.stations = 12 + static_cast<int>(seed) * 3;
    size.courses = 60 + static_cast<int>(seed) * 25;
    const Dataset d = test::RandomTimetable(rng, size);
    journeys += test::RunBothPicks(d, seed * 104729, 150, /*dated=*/true);
    if (HasFailure()) return;
  }
  EXPECT_GT(journeys, 250) << "most dated searches should still print a journey";
}

// A line of stations on which nearly every ride is followed by a wait into
// the next morning: with "warten über Mitternacht" the values of a long
// journey pass 65535 and wrap. Several courses per step, some riding on over
// two steps, give each station several arrivals, so that the walk after
// settling has earlier labels to compare with on both sides of the wrap.
Dataset DayLongLine(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto clock = [](int minutes) {
    return static_cast<std::uint16_t>((minutes / 60) * 100 + minutes % 60);
  };
  const int stations = 160;
  std::vector<std::string> names;
  for (int s = 1; s <= stations; ++s) names.push_back("Halt " + std::to_string(s));
  std::vector<test::CourseSpec> courses;
  for (int s = 1; s < stations; ++s) {
    for (int k = 0; k < 4; ++k) {
      test::CourseSpec c;
      c.text = "tgl Bus " + std::to_string(courses.size() + 1);
      int t = pick(60, 83) * 5;  // 05:00 to 06:55
      const int last = s + 2 <= stations && pick(0, 2) == 0 ? s + 2 : s + 1;
      for (int at = s; at <= last; ++at) {
        test::StopSpec stop{static_cast<std::uint16_t>(at), 0, 0, 1};
        if (at > s) stop.arrival = clock(t);
        if (at < last) {
          stop.departure = clock(t);
          t += pick(12, 100) * 5;
        }
        c.stops.push_back(stop);
      }
      courses.push_back(c);
    }
  }
  return test::BuildTimetable(names, courses);
}

TEST(FastPick, SameTextAndWorkWordsAsReferenceWhereValuesWrap) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    std::mt19937 rng(seed + 200);
    const Dataset d = DayLongLine(rng);
    test::RunBothPicks(d, seed * 31337, 120);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace pendlix
