// The "Suchen" operation: input checks, earliest-arrival search, the journey
// rebuilt as a value, then the itinerary text appended to the result box and
// the closing "------". What a shown journey carries over to the next search
// is the caller's to apply (ApplyCarryOver; the planner does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/output_sink.hpp"
#include "search/query.hpp"
#include "search/search_state.hpp"

namespace pendlix {

inline constexpr std::string_view kNoStartMessage = "Ungültige Eingabe: Startort!";
inline constexpr std::string_view kNoDestinationMessage = "Ungültige Eingabe: Zielort!";
inline constexpr std::string_view kSameStationMessage = "Ungültige Eingabe: Startort=Zielort!";
inline constexpr std::string_view kNoConnectionMessage = "Es existiert keine (weitere) Verbindung!";
inline constexpr std::string_view kResultEndLine = "------";
// Lines of an itinerary at a joined station: the walk of a change from one
// member stop to another, and the stop where the journey starts or ends
// when its name is not the station's. Each ends with the stop's name in „“.
inline constexpr std::string_view kWalkLineStart = "Fußweg ca. ";
inline constexpr std::string_view kWalkLineMiddle = " Min zur Haltestelle „";
inline constexpr std::string_view kStopQuoteStart = "„";
inline constexpr std::string_view kStopLineStart = "Haltestelle „";
inline constexpr std::string_view kQuoteEnd = "“";

// One leg of a journey: a ride on one course, from boarding to alighting.
struct Leg {
  StationNo from;
  Clock departure;
  CourseNo course;
  StationNo to;
  Clock arrival;
  RecordNo boarding;   // the records of the departure and the arrival,
  RecordNo alighting;  // for the stops of a joined station
};

// A journey as the search found it, legs in travel order (never empty).
struct Journey {
  std::vector<Leg> legs;
  Minutes travelMinutes;   // from the first departure to the last arrival
  bool allDaily = true;    // every leg's ride runs every day
  RecordNo latestNonDaily; // the last departure that does not, 0 = none
  // Searched on a date: days from the query's date to the day the first
  // leg leaves (1 when it leaves after midnight, past the window's start).
  std::optional<std::int32_t> daysAfterRequestDate;
};

// The itinerary text of `journey`: "ab" and "an" lines per leg, then the
// travel time line (lines end in CR LF, the last one without).
std::string FormatJourney(const Dataset& d, const Journey& journey);

// What a shown journey carries over to the next search: its latest
// non-daily departure is struck ("nicht tgl"-Kurs streichen), and "nächste
// Abfahrt" goes on after its first departure, on the day it left. The
// planner applies it to the journeys it shows; the search only reads it.
void ApplyCarryOver(SearchState& state, const Journey& journey);

// What follows a printed journey before the end line: the walk up to the hut
// in hut mode. The planner supplies it; the search knows nothing of huts.
class JourneyAddendum {
 public:
  virtual void Append(const Journey& journey, StationNo destination, OutputSink& out) = 0;

 protected:
  ~JourneyAddendum() = default;
};

// A journey found as the result box shows it: the itinerary, what
// `addendum` (when given) appends for `destination`, and the end line.
void PrintJourney(const Dataset& d, const Journey& journey, StationNo destination,
                  OutputSink& out, JourneyAddendum* addendum);

// Checks `query`, searches with `state` (reading the struck marks and the
// last departure shown that earlier journeys carried over) and reports
// through `out`. `addendum`, when given, appends its lines after a journey. Returns
// the journey shown, none after a message; what it carries over is not yet
// applied (ApplyCarryOver).
std::optional<Journey> FindConnection(SearchState& state, const Query& query, OutputSink& out,
                                      JourneyAddendum* addendum = nullptr);

// The input checks of FindConnection: whether the query's stations make a
// route; false after the message (no start, no destination, the same station
// twice).
bool CheckStations(const PreparedTimetable& timetable, const Query& query, OutputSink& out);
// The first of them alone, where the start is all there is to check (the way
// back from a hut, whose stations the hut search gives).
bool CheckStart(const PreparedTimetable& timetable, StationNo start, OutputSink& out);

// The search of FindConnection without its text: the best destination arrival
// (minutes from the window start, 2 more for every change), none when there
// is no connection or the stations are not valid. Prints nothing, strikes
// nothing and leaves the last departure shown alone; the work words and the
// struck marks are reset as for FindConnection.
std::optional<std::uint16_t> EarliestArrivalValue(SearchState& state, const Query& query);

}  // namespace pendlix
