// The arrive-by answer worked out from forward searches alone, on a
// timetable whose times all lie on a grid of `grid` minutes: two arrivals
// differ by a whole step, more than the 2 minutes per change the forward
// search adds, so its best journey from a departure is the one arriving
// earliest, then with the fewest changes, and its value tells both. Of the
// departures at the start station, the latest from which that journey
// arrives by the time asked. Slow and plain, to check the backward scan.
#pragma once

#include <optional>

#include "search/arrive_by.hpp"

namespace pendlix::test {

struct ForwardAnswer {
  ScanMinutes departure = 0;
  ScanMinutes arrival = 0;  // of the journey arriving earliest from `departure`
  int changes = 0;          // ... and of those with the fewest changes
};

// `query` carries start, destination, arriveBy, overnight, date and the
// strike option. Runs forward searches on `state` (which resets struck marks
// unless the strike option is set). Journeys of `grid` / 2 changes or more
// would be misread.
std::optional<ForwardAnswer> LatestDepartureByForwardSearches(SearchState& state,
                                                              const Query& query, int grid);

}  // namespace pendlix::test
