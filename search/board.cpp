#include "search/board.hpp"

#include <string>

#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "search/connection.hpp"

namespace pendlix {

Terminus TerminusOf(const Dataset& data, RecordNo r) {
  // A course's records are consecutive and only its last stop has no
  // departure; the table ends with a last stop.
  std::size_t i = static_cast<std::size_t>(r.v) + 1;
  while (i < data.stops.size() && data.stops[i].departure != 0) ++i;
  if (i >= data.stops.size()) return {};
  return {data.stops[i].station, Clock{data.stops[i].arrival}};
}

RecordNo EnterBoardWindow(SearchState& state, const Query& query, StationNo station) {
  state.SetTravelDate(query.date);
  const Dataset& d = state.Data();
  state.SetWindow(WindowStartOf(query.from), query.to);
  state.vars.currentStation = station;
  if (!state.Timetable().HasSlot(station)) return RecordNo{0};
  const RecordNo head = d.Station(station).firstDeparture;
  return state.vars.wrap ? state.FirstDepartureInWrappedWindow(head)
                         : state.FirstDepartureInWindow(head);
}

void ShowDepartureBoard(SearchState& state, const Query& query, StationNo station,
                        OutputSink& out) {
  const Dataset& d = state.Data();
  RecordNo r = EnterBoardWindow(state, query, station);
  if (!state.Timetable().HasSlot(station)) return;
  out.Line(StationName(d, station) + ", ab");
  while (r.v != 0) {
    const StopRecord& s = d.Stop(r);
    const Terminus end = TerminusOf(d, r);
    std::string line = FormatClock(Clock{s.departure}) + " nach " + StationName(d, end.station) + " (" +
                       FormatClock(end.arrival) + ") " + CourseText(d, s.course);
    // At a joined station: the stop it leaves from, where that is not the station's name.
    if (const std::string stop = OtherStopName(d, r, true); !stop.empty()) {
      line.append(", ab ").append(kStopQuoteStart).append(stop).append(kQuoteEnd);
    }
    out.Line(line);
    r = state.NextDepartureInWindow(r);
  }
  out.Line(kResultEndLine);
}

}  // namespace pendlix
