#include "tests/search/arrive_by_oracle.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include "data/clock.hpp"
#include "search/connection.hpp"

namespace pendlix::test {

std::optional<ForwardAnswer> LatestDepartureByForwardSearches(SearchState& state,
                                                              const Query& query, int grid) {
  const Dataset& d = state.Data();
  const ScanMinutes deadline = DeadlineOf(query.arriveBy.value_or(Clock{2400}));
  // Every departure time of the start station on the travel day up to the
  // deadline, and with "warten über Mitternacht" those of the evening before
  // that lie less than a day before it.
  std::vector<ScanMinutes> times;
  for (RecordNo r = d.Station(query.start).firstDeparture; r.v != 0; r = d.Stop(r).nextDeparture) {
    const ScanMinutes m = MinutesOfDay(d.Stop(r).departure);
    if (m <= deadline) times.push_back(m);
    if (query.overnight && m > deadline) times.push_back(m - 1440);
  }
  std::sort(times.begin(), times.end(), std::greater<>());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  for (const ScanMinutes t : times) {
    const Query forward = ForwardQueryFor(query, LatestDeparture{t});
    const std::optional<std::uint16_t> value = EarliestArrivalValue(state, forward);
    if (!value) continue;
    // The departure lies on the grid, so the minutes of the ride are whole steps.
    const int penalty = *value % grid;
    const ForwardAnswer answer{t, t + *value - penalty, penalty / 2};
    if (answer.arrival <= deadline) return answer;
  }
  return std::nullopt;
}

}  // namespace pendlix::test
