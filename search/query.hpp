// One search or board as the search takes it: stations, clock values and a
// day. The planner resolves what a front end's form holds (list positions,
// the name chosen in hut mode) into a Query; the search checks it, searches
// and prints through an OutputSink.
#pragma once

#include <cstdint>
#include <optional>

#include "data/quantities.hpp"
#include "data/types.hpp"

namespace pendlix {

struct Query {
  // The stations of the route; 0 = none chosen, which the search reports
  // ("Ungültige Eingabe: …") as it does a number that names no station.
  StationNo start;
  StationNo destination;

  Clock from{0};                // the departure window ("Zeit")
  Clock to{2400};               // ("Zeitbis")
  bool fastest = false;         // "den schnellsten suchen"
  bool overnight = false;       // "warten über Mitternacht"
  bool nextDeparture = false;   // "nächste Abfahrt": the window opens after the departure shown last
  bool strikeNonDaily = false;  // "nicht tgl"-Kurs streichen

  // The travel date; none = the timetable as it stands, and always so on a
  // data set without calendar.
  std::optional<DayNumber> date;

  // "Ankunft bis": the latest connection arriving by this clock value on the
  // travel day; the window, `fastest` and `nextDeparture` play no part then.
  std::optional<Clock> arriveBy;
};

// The options of the user's departure window ("den schnellsten suchen",
// "nächste Abfahrt") play no part where the window is not the user's: with
// an arrive-by time, and in a window the search sets itself (the departure
// an arrive-by scan found, the arrival at a station after a walk).
inline void ClearWindowOptions(Query& query) {
  query.fastest = false;
  query.nextDeparture = false;
}

}  // namespace pendlix
