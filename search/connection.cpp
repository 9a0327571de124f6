/*
 * Checks a query's stations, runs the earliest-arrival search with FastWalks and turns the journey
 * found into itinerary text. FindConnection and EarliestArrivalValue share RunEarliestArrival and
 * overwrite the work words of the state they are given. Neither calls ApplyCarryOver, so the
 * caller must do so before a "nächste Abfahrt" query, which reads what it stores.
 */
#include "search/connection.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "search/earliest_arrival.hpp"

namespace pendlix {

namespace {
using earliest::RunEarliestArrival;
using earliest::SearchDateOf;
using earliest::SearchResult;

// What is wrong with the query's stations as a route, none when nothing is.
std::optional<std::string_view> StationProblem(const PreparedTimetable& t, const Query& query) {
  // The order picks the message: two equal but invalid stations report the start, not
  // Startort=Zielort.
  if (!t.IsStation(query.start)) return kNoStartMessage;
  if (!t.IsStation(query.destination)) return kNoDestinationMessage;
  if (query.start == query.destination) return kSameStationMessage;
  return std::nullopt;
}

}  // namespace

// After the arrival at `arrival`, before the boarding at `boarding` at the
// same station: the walk, where the two use different stops of a joined
// station; empty otherwise.
std::string WalkLine(const Dataset& d, RecordNo arrival, RecordNo boarding) {
  // Must come before the lookups below, which index this table by record number.
  if (d.members.records.empty()) return {};
  const std::uint16_t from = d.members.records[arrival.v].arrival;
  const std::uint16_t to = d.members.records[boarding.v].departure;
  if (from == to || from == kNoMember || to == kNoMember) return {};
  const JoinedStation* j = JoinedStationOf(d, d.Stop(arrival).station);
  if (j == nullptr) return {};
  return std::string(kWalkLineStart) + std::to_string(j->ChangeMinutes(from, to)) +
         std::string(kWalkLineMiddle) + j->MemberName(to) + std::string(kQuoteEnd);
}

// The stop of a joined station where the journey starts or ends, when its
// name is not the station's; empty otherwise.
std::string StopLine(const Dataset& d, RecordNo r, bool departure) {
  const std::string stop = OtherStopName(d, r, departure);
  return stop.empty() ? stop : std::string(kStopLineStart) + stop + std::string(kQuoteEnd);
}

std::string FormatJourney(const Dataset& d, const Journey& journey) {
  std::string text;
  // Drops empty strings, so WalkLine and StopLine can return nothing without leaving a blank line.
  auto line = [&text](const std::string& l) {
    if (!l.empty()) text.append(l).append(kBlockLineEnd);
  };
  for (std::size_t i = 0; i < journey.legs.size(); ++i) {
    const Leg& leg = journey.legs[i];
    if (i > 0) line(WalkLine(d, journey.legs[i - 1].alighting, leg.boarding));
    line(StationName(d, leg.from) + " ab " + FormatClock(leg.departure) + " " +
         CourseText(d, leg.course));
    if (i == 0) line(StopLine(d, leg.boarding, true));
    line(StationName(d, leg.to) + " an " + FormatClock(leg.arrival));
  }
  // Needs at least one leg; BuildJourney pushes one before it can leave its loop.
  line(StopLine(d, journey.legs.back().alighting, false));
  // Appended directly, as `line` would add a line end. 125 minutes give "2 Std 5 Min.", without
  // zero padding.
  text.append("Fahrzeit: ")
      .append(std::to_string(journey.travelMinutes.v / 60))
      .append(" Std ")
      .append(std::to_string(journey.travelMinutes.v % 60))
      .append(" Min. ")
      .append(journey.allDaily ? "Alle Kurse täglich" : "Nicht alle Kurse täglich");
  return text;
}

void ApplyCarryOver(SearchState& state, const Journey& journey) {
  SearchVariables& v = state.vars;
  // The walk back ended at the first leg's boarding station.
  v.currentStation = journey.legs.front().from;
  // One record at most is struck, even when several legs are not daily.
  if (journey.latestNonDaily.v != 0) state.Strike(journey.latestNonDaily);
  v.lastDepartureShown = journey.legs.front().departure.v;
  // Assigned, not added: the count already runs from the query's own date. After a stored 1, a
  // journey that again leaves past midnight brings 2. An undated search keeps the old value.
  if (journey.daysAfterRequestDate) v.lastDepartureDays = *journey.daysAfterRequestDate;
}

void PrintJourney(const Dataset& d, const Journey& journey, StationNo destination,
                  OutputSink& out, JourneyAddendum* addendum) {
  out.Block(FormatJourney(d, journey));
  if (addendum != nullptr) addendum->Append(journey, destination, out);
  out.Line(kResultEndLine);
}

bool CheckStations(const PreparedTimetable& timetable, const Query& query, OutputSink& out) {
  const std::optional<std::string_view> problem = StationProblem(timetable, query);
  if (problem) out.Message(*problem);
  return !problem;
}

bool CheckStart(const PreparedTimetable& timetable, StationNo start, OutputSink& out) {
  if (timetable.IsStation(start)) return true;
  out.Message(kNoStartMessage);
  return false;
}

std::optional<std::uint16_t> EarliestArrivalValue(SearchState& state, const Query& query) {
  if (StationProblem(state.Timetable(), query)) return std::nullopt;
  // RunEarliestArrival does not set the travel date, so this has to precede it.
  state.SetTravelDate(SearchDateOf(state, query));
  Clock windowStart;
  const SearchResult found = RunEarliestArrival<FastWalks>(state, query, windowStart);
  if (found.bestArrival == kNone16) return std::nullopt;
  // With query.fastest the first pass restarts the clock at each departure: a direct ride 08:10 to
  // 09:00 in a window from 08:00 gives 50, otherwise 60.
  return found.bestArrival;
}

std::optional<Journey> FindConnection(SearchState& state, const Query& query, OutputSink& out,
                                      JourneyAddendum* addendum) {
  // The travel date is set before the stations are checked, so even a rejected query changes it in
  // `state`.
  return earliest::FindConnectionWith<FastWalks>(state, query, out, addendum);
}

}  // namespace pendlix
