// The fast pick against the literal walk where changes between the stops of
// a joined station need their change time: random timetables whose stations
// are given random members and change times.
#include <gtest/gtest.h>

#include <random>

#include "data/check.hpp"
#include "tests/search/differential.hpp"
#include "tests/search/random_timetable.hpp"

namespace pendlix {
namespace {

TEST(FastPick, SameAsReferenceAtJoinedStations) {
  for (const bool dated : {false, true}) {
    int journeys = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      std::mt19937 rng(seed + 300);
      test::RandomTimetableSize size;
      size.stations = 12 + static_cast<int>(seed) * 3;
      size.courses = 60 + static_cast<int>(seed) * 25;
      Dataset d = test::RandomTimetable(rng, size);
      test::JoinRandomly(rng, d);
      std::vector<CheckFailure> failures;
      CheckStationMembers(d, failures);
      ASSERT_TRUE(failures.empty()) << failures.front().ToString();
      journeys += test::RunBothPicks(d, seed * 7927, 150, dated);
      if (HasFailure()) return;
    }
    EXPECT_GT(journeys, dated ? 200 : 400) << "most random searches should print a journey";
  }
}

}  // namespace
}  // namespace pendlix
