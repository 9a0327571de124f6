// The benchmarks' floor must be right, or every ratio to it is meaningless:
// earliest arrivals on a hand-built set with changes and on the fixture
// whose night train passes midnight.
#include "bench/floor/connection_scan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

struct Call {
  std::uint16_t station, arrival, departure;  // HHMM, 0 = none
};

// Stations 1..stations, courses in the given order, records course after course.
Dataset Build(std::size_t stations, const std::vector<std::vector<Call>>& courses) {
  Dataset d;
  d.stations.resize(stations + 1);
  d.courses.resize(courses.size() + 1);
  d.stops.resize(1);
  for (std::size_t c = 0; c < courses.size(); ++c) {
    for (const Call& call : courses[c]) {
      StopRecord r{};
      r.course = CourseNo{static_cast<std::uint32_t>(c + 1)};
      r.station = StationNo{call.station};
      r.arrival = call.arrival;
      r.departure = call.departure;
      d.stops.push_back(r);
    }
  }
  return d;
}

struct Case {
  std::string what;
  std::uint16_t from, to;
  std::uint32_t windowStart, windowEnd;  // minutes
  std::optional<std::uint32_t> arrival;  // minutes
};

void Expect(const Dataset& d, const std::vector<Case>& cases) {
  ConnectionScan scan(d);
  // Twice in a row: the second round shows that each query starts clean.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(scan.EarliestArrival(StationNo{c.from}, StationNo{c.to}, c.windowStart,
                                     c.windowEnd),
                c.arrival)
          << c.what << " (round " << round << ")";
    }
  }
}

TEST(ConnectionScan, ChangesRidesAndTheWindow) {
  // A=1 B=2 C=3 D=4 E=5.
  const Dataset d = Build(5, {
                                 {{1, 0, 800}, {2, 830, 831}, {3, 930, 0}},  // A-B-C direct
                                 {{2, 0, 840}, {4, 900, 0}},                 // B-D
                                 {{4, 0, 900}, {3, 910, 0}},                 // D-C, change in 0 min
                                 {{1, 0, 700}, {5, 710, 711}, {2, 845, 0}},  // A-E-B, late at B
                             });
  EXPECT_EQ(ConnectionScan(d).ConnectionCount(), 6u);
  Expect(d, {
                {"two changes beat staying on", 1, 3, 8 * 60, 8 * 60, 9 * 60 + 10},
                {"staying on the course through B", 1, 2, 8 * 60, 8 * 60, 8 * 60 + 30},
                {"the 08:00 lies outside the window, the 07:00 misses B", 1, 3, 7 * 60,
                 7 * 60 + 30, std::nullopt},
                {"the window's start is a lower bound", 1, 5, 7 * 60 + 1, 9 * 60, std::nullopt},
                {"the 07:00 is the earliest to B within a wide window", 1, 2, 0, 1440,
                 8 * 60 + 30},
                {"no course leaves C", 3, 1, 0, 1440, std::nullopt},
                {"start and destination the same", 2, 2, 600, 700, 600},
            });
}

TEST(ConnectionScan, NightTrainPastMidnight) {
  // Station 2 Innsbruck, 1 Salzburg, 3 Linz, 4 Wien Westbf. The night train
  // leaves Innsbruck 22:50, is at Linz 23:59/00:01 and in Wien at 02:15;
  // course 3 leaves Linz at 00:10, course 2 at 06:47.
  const Dataset d = test::LoadFixture("past_midnight");
  Expect(d, {
                {"through midnight", 2, 4, 22 * 60, 23 * 60, 1440 + 2 * 60 + 15},
                {"before midnight", 2, 3, 22 * 60, 23 * 60, 23 * 60 + 59},
                {"departure before the window", 2, 1, 22 * 60 + 51, 1440, std::nullopt},
                {"the day's first course", 3, 1, 0, 1440, 110},
                {"a later window", 3, 1, 5 * 60, 1440, 8 * 60},
                {"no course to Innsbruck", 4, 2, 0, 1440, std::nullopt},
            });
}

}  // namespace
}  // namespace pendlix
