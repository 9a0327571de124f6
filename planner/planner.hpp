// One planner session: the data set, its prepared timetable, the search
// states and the hut search, alive as long as a window is open or a
// command-line run lasts. The
// window, pendlix-cli, the tests and the benchmarks all search through it, so
// the rules that sit between the inputs and the search live here once: when
// "Ankunft bis" means the way back, which station the destination is in hut
// mode, when the walk up to the hut follows a journey, and what carries over
// from one search to the next (struck marks, the last departure shown, the
// value of the last hut search).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/dataset.hpp"
#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"
#include "huts/walk_gpx.hpp"
#include "search/arrive_by.hpp"
#include "planner/request.hpp"
#include "search/output_sink.hpp"
#include "search/search_state.hpp"
#include "search/timetable.hpp"

namespace pendlix {

inline constexpr std::string_view kNoPlaceFoundMessage = "Kein Ort gefunden!";

// The two station boxes; a key pressed in one of them can show its station's
// departure board.
enum class StationBox { Start, Destination };

// The first line of every block of a dated search or board:
// "Reisetag: Sonntag, 16.02.2025".
std::string DayLine(DayNumber day);

class Planner {
 public:
  // `decimalSeparator` is used for walking distances.
  explicit Planner(Dataset data, std::string decimalSeparator = ",");
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // Switches to another data set: a new search state (built on the first
  // search) and hut search, so the struck marks, the last departure shown and
  // the last hut search start afresh.
  void Open(Dataset data);
  // Starts afresh on the data set open now, as Open on it fresh from its file
  // would (see SearchState::StartAfresh), keeping what the search built from
  // its tables: a new session on the same file costs no index.
  void Restart();

  const Dataset& Data() const { return data_; }
  // The timetable every search of this data set reads; built when first
  // asked for.
  const PreparedTimetable& Timetable();
  // Builds the search state when no search has yet.
  const SearchState& State() { return BuiltState(); }
  void SetDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }

  // Sets up the search tables as the window's activation does; the struck
  // marks stay. A search state is set up so when it is built.
  void InitialiseSearchTables();

  // "Suchen": the connection for `request` (the latest one arriving in time
  // when it asks "Ankunft bis"), then in hut mode with a hut chosen the walk
  // from the destination up to the hut. A dated request's result begins with its
  // DayLine; so does its departure board.
  void Search(const SearchRequest& request, OutputSink& out);

  // What "Suchen" runs for the form's request: in hut mode with a hut
  // chosen, arriving by a time ("Ankunft bis") means the way back from the
  // hut to the start box's station (ReturnFromHut); anything else is Search.
  void Submit(const SearchRequest& request, OutputSink& out);
  static bool IsWayBack(const SearchRequest& request) {
    return request.arriveBy && request.hutMode && request.hut >= 0;
  }

  // The way back from the hut at `request.hut` to the start box's station
  // (`request.start`): down on foot to one of the stations in walking reach,
  // then the connection home. The hiker wants to be at the station
  // `request.stationReserve` before the connection leaves, whichever way the
  // time is asked. With `request.arriveBy` (24:00 when it asks
  // nothing else) the latest time to leave the hut, "Abmarsch spätestens
  // HH:MM", followed by " (N Min Reserve an der Haltestelle)" unless the
  // reserve is 0; with `leave` instead, the earliest arrival home when
  // leaving then. The station is the one that lets the hiker leave latest,
  // or arrive earliest; on equal times the shorter walk, then name order.
  // The walk lines, then "Gehzeit: ca. …, Ankunft ca. HH:MM", then the
  // itinerary as "Suchen" prints it. Date, "warten über Mitternacht" and the
  // strike option as for a search.
  void ReturnFromHut(const SearchRequest& request, std::optional<Clock> leave,
                     OutputSink& out);

  // A key pressed in one of the station boxes sets the window of the
  // request's time fields at the box's station (see EnterBoardWindow).
  // Nothing happens while the box has no selection.
  void StationBoxKeyPressed(const SearchRequest& request, StationBox box);

  // The departures of the box's station in the window of the request's time
  // fields (what F6 in a station box shows), after the day line of a dated
  // request. Nothing happens while the box has no selection.
  void DepartureBoard(const SearchRequest& request, StationBox box, OutputSink& out);

  // Moving to "nur zur Hütte": the hut search from hut list position `hut`,
  // the stations in walking reach and the nearest one. When it finds none,
  // "Kein Ort gefunden!" goes to `out`. The value is kept until the next hut
  // search, data set or restart; the walk after a journey is read from it.
  const HutReach& FindHutStations(int hut, OutputSink& out);

  // Whether the destination box has a selection, and the station it stands
  // for (0 when none). In hut mode the box holds its own short list, so the
  // chosen name is looked up in the full station list.
  bool HasDestination(const SearchRequest& request) const;
  StationNo DestinationStation(const SearchRequest& request) const;

  // The walk up to the hut that the last Search printed, as a GPX track from
  // the stored geometry; null when it printed none (no connection, not hut
  // mode), when the data set has no geometry or no path for the walk. Kept
  // until the next Search, way back or data set, whatever hut search runs
  // meanwhile.
  const GpxWalk* LastWalk() const { return lastWalk_ ? &*lastWalk_ : nullptr; }

 private:
  // The station chosen in `box`, none while it has no selection.
  std::optional<StationNo> StationOfBox(const SearchRequest& request, StationBox box) const;
  class WalkToHut;
  // What the hut search finds for `hut`: the value kept from the last one
  // when it was for the same hut, else a new search's.
  const HutReach& ReachOf(int hut);

  // The search state, built with its tables set up on first use: a window
  // that opens a data set need not wait for it (it is the largest part of
  // opening one), and a reopened set reuses the old state's queue.
  SearchState& BuiltState();

  Dataset data_;
  // All three hold on to data_, so they are rebuilt whenever it is replaced;
  // the searches hold on to timetable_, declared first so that it outlives
  // them.
  std::optional<PreparedTimetable> timetable_;
  std::optional<SearchState> search_;
  std::optional<BucketQueue<WorkSlots>> spareQueue_;
  std::optional<HutSearch> huts_;
  // Built on the first arrive-by search of a data set.
  std::optional<LatestDepartureSearch> latest_;
  LatestDepartureSearch& Latest();
  void Connect(const Query& query, OutputSink& out, JourneyAddendum* addendum);
  std::optional<HutReach> reach_;  // of the last hut search
  std::optional<GpxWalk> lastWalk_;
  std::string decimalSeparator_;
};

}  // namespace pendlix
