/*
 * Makes random data sets for search tests and, as a second step, gives some of their stations
 * member stops. All randomness comes from the caller's generator, so adding, dropping or
 * reordering a draw changes what a seed yields from there on. Course times run as plain minutes
 * that may pass 1440 and turn into HHMM only when stored in a stop. JoinRandomly sizes its tables
 * by the finished stations and stop records, so it has to run after RandomTimetable.
 */
#include "tests/search/random_timetable.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/search/fixture.hpp"

namespace pendlix::test {

namespace {

// Accepts minutes past the end of the day: 1445 wraps to 5 and is stored as 5, while 605 becomes
// 1005.
std::uint16_t ClockOf(int minutes) {
  const int m = minutes % 1440;
  // A stop record cannot hold 00:00 (0 means no time); such stops move to 00:01.
  const int t = (m / 60) * 100 + m % 60;
  return static_cast<std::uint16_t>(t == 0 ? 1 : t);
}

}  // namespace

Dataset RandomTimetable(std::mt19937& rng, const RandomTimetableSize& size) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::string> names;
  for (int s = 1; s <= size.stations; ++s) names.push_back("Ort " + std::to_string(s));
  const int ends = 2;  // stations that only terminate courses
  std::vector<CourseSpec> courses;
  for (int c = 0; c < size.courses; ++c) {
    CourseSpec spec;
    const bool daily = pick(0, 3) != 0;
    spec.text = (daily ? "tgl " : "Mo-Fr ") + std::string(pick(0, 1) ? "Zug " : "Bus ") +
                std::to_string(c + 1);
    std::vector<int> stations;
    for (int s = 1; s <= size.stations - ends; ++s) stations.push_back(s);
    std::shuffle(stations.begin(), stations.end(), rng);
    const int stops = pick(2, size.maxStops);
    // Cutting a shuffled list keeps the stations of a course distinct. This needs maxStops to be
    // at most stations - 2; a longer resize would append station 0.
    stations.resize(static_cast<std::size_t>(stops));
    if (pick(0, 5) == 0) stations.back() = size.stations - pick(0, ends - 1);
    // Busy mornings and evenings, and some courses around midnight.
    int t = pick(0, 4) == 0 ? pick(270, 287) * 5 : pick(0, 287) * 5;
    // Replaces the start drawn above, which still uses up its draws. With grid 60 the starts are
    // 5, 65, ... 1385; the offset of 5 keeps times off midnight, which ClockOf would shift by a
    // minute.
    if (size.grid > 0) t = 5 + pick(0, 1440 / size.grid - 1) * size.grid;
    for (int k = 0; k < stops; ++k) {
      StopSpec stop{static_cast<std::uint16_t>(stations[static_cast<std::size_t>(k)]), 0, 0, 1};
      if (k > 0) stop.arrival = ClockOf(t);
      if (k + 1 < stops) {
        if (size.grid > 0) {
          t += pick(0, 3) == 0 ? size.grid : 0;
          stop.departure = ClockOf(t);
          t += pick(0, 4) * size.grid;
        } else {
          t += pick(0, 3) == 0 ? pick(0, 2) : 0;  // some stops last a few minutes
          stop.departure = ClockOf(t);
          t += pick(0, 12) * 5 + pick(0, 1);
        }
      }
      stop.daily = static_cast<std::uint16_t>(daily ? pick(0, 9) != 0 : pick(0, 4) == 0);
      spec.stops.push_back(stop);
    }
    courses.push_back(spec);
  }
  return BuildTimetable(names, courses);
}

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
        // The table is k by k, row by row. Three of four diagonal entries become 0, yet their
        // minutes are drawn all the same.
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

}  // namespace pendlix::test
