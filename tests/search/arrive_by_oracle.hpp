// The arrive-by answer worked out from forward searches alone: of the
// departures at the start station, the latest t whose earliest arrival (the
// forward search's best destination arrival from a window of exactly t) is
// by the time asked. Slow and plain, to check the backward scan against.
#pragma once

#include <optional>

#include "search/arrive_by.hpp"

namespace pendlix::test {

// `query` carries start, destination, arriveBy, overnight, date and the
// strike option. Runs forward searches on
// `state` (which resets struck marks unless the strike option is set).
std::optional<ScanMinutes> LatestDepartureByForwardSearches(SearchState& state,
                                                            const Query& query);

}  // namespace pendlix::test
