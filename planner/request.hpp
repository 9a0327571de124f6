// What a front end hands to the planner: the inputs of one search or board as
// its form holds them (list positions, the name chosen in hut mode, the time
// fields as typed). A front end reads its controls (or its command line) into
// a SearchRequest and applies no rule of the search itself; the planner
// resolves it into a Query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/dataset.hpp"
#include "search/query.hpp"

#include "data/quantities.hpp"
#include "planner/station_reserve.hpp"

namespace pendlix {

struct SearchRequest {
  int start = -1;  // position in the station list ("Startort"), -1 = none chosen

  // "alle Zielorte anzeigen": the destination is a position in the station
  // list, -1 = none chosen.
  int destination = -1;

  // "nur zur Hütte": the destination box lists only the stations the hut
  // search found, so the destination is the name chosen there (empty = none),
  // not a list position. `hut` is the position in the hut list, -1 = none.
  bool hutMode = false;
  int hut = -1;
  std::string destinationName;

  Clock from{0};                // "Zeit" as its HHMM digits
  Clock to{2400};               // "Zeitbis"
  bool fastest = false;         // "den schnellsten suchen"
  bool overnight = false;       // "warten über Mitternacht"
  bool nextDeparture = false;   // "nächste Abfahrt"
  bool strikeNonDaily = false;  // "nicht tgl"-Kurs streichen

  // The travel date (day number since 1970-01-01, see data/date.hpp; none =
  // the timetable as it stands, and always so on a data set without calendar)
  // and whether the walk up to the hut is timed ("Gehzeit anzeigen").
  std::optional<DayNumber> date;
  bool walkTime = false;

  // "Ankunft bis": instead of the departure window, the latest connection
  // that arrives by this clock value on the travel day; the window,
  // "den schnellsten suchen" and "nächste Abfahrt" play no part then.
  std::optional<Clock> arriveBy;

  // The way back only: the reserve at the station before the connection home
  // leaves (see kMaxStationReserve for its range).
  Minutes stationReserve = kDefaultStationReserve;
};

// The query of `request` outside hut mode: the stations at its list
// positions (0 where a position names none), the rest as it stands. In hut
// mode the planner resolves the destination from the chosen name instead.
Query QueryOf(const Dataset& d, const SearchRequest& request);
// The same with the destination already resolved.
Query QueryOf(const Dataset& d, const SearchRequest& request, StationNo destination);

}  // namespace pendlix
