// The departure board: every departure of one station inside the window of
// the time fields, with the terminus of its course and the course text.
#pragma once

#include <cstdint>

#include "search/request.hpp"
#include "search/search_state.hpp"

namespace pendlix {

inline constexpr std::uint16_t kDepartureBoardKey = 117;  // virtual-key code of F6

struct Terminus {
  StationNo station;
  std::uint16_t arrival = 0;  // HHMM
};

// The last stop of the course of departure record r: the first record after r
// whose departure is 0.
Terminus TerminusOf(const Dataset& data, RecordNo r);

// A key pressed in a station box: sets the window variables from the
// request's time fields for every key; writes the board of `station` only for
// F6. "nächste Abfahrt" plays no part here.
void ShowDepartureBoard(SearchState& state, const SearchRequest& request, std::uint16_t keyCode,
                        StationNo station, OutputSink& out);

}  // namespace pendlix
