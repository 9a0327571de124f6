// The fast pick against the literal walk where changes between the stops of
// a joined station need their change time: random timetables whose stations
// are given random members and change times.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/check.hpp"
#include "tests/search/differential.hpp"
#include "tests/search/random_timetable.hpp"

namespace pendlix {
namespace {

// About one station in three becomes a joined station of 2 to 4 members.
// Change times fall on the timetable's 5-minute steps as often as not, so
// that a departure exactly at the change time is common; some changes are
// forbidden. Most records keep one member for arrival and departure.
void JoinRandomly(std::mt19937& rng, Dataset& d) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr std::uint16_t kMinutes[] = {0, 1, 4, 5, 10, 15, 30, kChangeForbidden};
  d.members = {};
  for (std::uint32_t s = 1; s < d.stations.size(); ++s) {
    if (pick(0, 2) != 0) continue;
    JoinedStation j;
    j.station = StationNo{s};
    const int k = pick(2, 4);
    for (int m = 1; m <= k; ++m) j.members.push_back(m == 1 ? "Stop" : "Stop " + std::to_string(m));
    for (int a = 0; a < k; ++a) {
      for (int b = 0; b < k; ++b) {
        const std::uint16_t minutes = kMinutes[pick(0, 7)];
        j.changeMinutes.push_back(a == b && pick(0, 3) != 0 ? 0 : minutes);
      }
    }
    d.members.stations.push_back(std::move(j));
  }
  d.members.records.assign(d.stops.size(), RecordMembers{});
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    const JoinedStation* j = JoinedStationOf(d, d.stops[r].station);
    if (j == nullptr) continue;
    const int k = static_cast<int>(j->MemberCount());
    const auto arrival = static_cast<std::uint16_t>(pick(1, k));
    const auto departure = pick(0, 2) == 0 ? static_cast<std::uint16_t>(pick(1, k)) : arrival;
    d.members.records[r] = {arrival, departure};
  }
}

TEST(FastPick, SameAsReferenceAtJoinedStations) {
  for (const bool dated : {false, true}) {
    int journeys = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      std::mt19937 rng(seed + 300);
      test::RandomTimetableSize size;
      size.stations = 12 + static_cast<int>(seed) * 3;
      size.courses = 60 + static_cast<int>(seed) * 25;
      Dataset d = test::RandomTimetable(rng, size);
      JoinRandomly(rng, d);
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
