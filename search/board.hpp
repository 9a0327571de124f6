// The departure board: every departure of one station inside the window of
// the time fields, with the terminus of its course and the course text.
#pragma once

#include <cstdint>

#include "search/output_sink.hpp"
#include "search/query.hpp"
#include "search/search_state.hpp"

namespace pendlix {

struct Terminus {
  StationNo station;
  Clock arrival;
};

// The last stop of the course of departure record r: the first record after r
// whose departure is 0.
Terminus TerminusOf(const Dataset& data, RecordNo r);

// What any key pressed in a station box does: sets the window variables from
// the window and day of `query` and `station` (the query's own stations play
// no part), and finds the station's first departure in that window; a
// wrapped window with nothing left today turns its wrap off there. Returns
// that departure, 0 when there is none. "nächste Abfahrt" plays no part here.
RecordNo EnterBoardWindow(SearchState& state, const Query& query, StationNo station);

// The departure board of `station` (F6): EnterBoardWindow, then every
// departure in the window with its terminus and course, and the end line.
void ShowDepartureBoard(SearchState& state, const Query& query, StationNo station,
                        OutputSink& out);

}  // namespace pendlix
