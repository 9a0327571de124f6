// The fast pick against the walk of the whole OpenList on random timetables.
#include "tests/search/differential.hpp"

#include <gtest/gtest.h>

#include <random>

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

}  // namespace
}  // namespace pendlix
