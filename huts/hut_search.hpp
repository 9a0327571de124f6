// Hut access: the shortest-walk search from a chosen hut to the stations in
// walking reach, and the listing of the walk from a station up to that hut.
//
// The search keeps its labels in the work words of the walking edges
// (bestDistance, prevEdge, done) of the Dataset it is given, so the data set
// must outlive the HutSearch and nothing else may write those words. The work
// words and the three results below live from one search to the next: the
// walking route is read from them when a connection is printed later.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/dataset.hpp"
#include "data/types.hpp"
#include "huts/destination_list.hpp"

namespace pendlix {

// Outcome of the last nearest-station search; kept until the next one.
struct NearestResult {
  EdgeNo nearestEdge = kNoEdge;             // edge that reached the nearest destination station
  std::uint16_t nearestDistance = kNone16;  // its bestDistance, tenths of a km
  StationNo nearestStation{0};  // station at the `to` end of nearestEdge; 0 while none found
  bool Found() const { return nearestEdge != kNoEdge; }
};

// Sums of the legs listed so far. Wider than the 16-bit edge words so that a
// long route in a large data set cannot wrap.
struct WalkTotals {
  std::uint32_t distance = 0;  // tenths of a kilometre
  std::uint32_t ascent = 0;    // metres
  std::uint32_t descent = 0;   // metres
};

// Which way a route is walked: up from a station to the chosen hut (the walk
// after a connection), or down from the hut to the station (the way back).
// Down, the legs come in the opposite order, each names the place it reaches
// (the next hut, at last the station), and ascent and descent are exchanged.
enum class WalkDirection { Up, Down };

// Receives one finished text line (UTF-8, no line end).
using LineSink = std::function<void(std::string_view)>;

// Tenths of a kilometre as kilometres in the shortest decimal form: 40 -> "4",
// 35 -> "3,5" with separator ",", 5 -> "0,5". No thousands separator.
std::string FormatKilometres(std::uint32_t tenths, std::string_view decimalSeparator);

class HutSearch {
 public:
  explicit HutSearch(Dataset& dataset) : d_(dataset) {}

  // Every edge: bestDistance := 0xFFFF, prevEdge := 0, done := 0. Every
  // firstEdgeOfHut of 0, except in edge 0 (hut 0 starts at edge 0), becomes
  // 0xFFFF, so that 0xFFFF alone marks a hut without edges from then on.
  void ResetHutSearch();

  // Among the edges not done, the one with the smallest bestDistance below
  // 0xFFFF; on equal distances the lowest edge number. kNoEdge when none.
  EdgeNo SelectNextEdge() const;
  // The next edge of hut node `hut` after `edge` in table order that is not
  // done, or kNoEdge when the hut's run of edges ends first.
  EdgeNo NextEdgeOfHut(EdgeNo edge, NodeNo hut) const;
  // The first edge of hut node `hut` that is not done, or kNoEdge.
  EdgeNo FirstOpenEdgeOfHut(NodeNo hut) const;

  // Searches the walking network outward from hut `hut` (list position in the
  // hut list). Stations that count as destinations (listed stations) go into
  // `box` as their huts are expanded; huts are expanded while their distance is
  // at most 4 x and at most 100 tenths beyond the nearest station's distance.
  // A hut outside the hut list finds nothing.
  const NearestResult& FindNearestStation(std::uint32_t hut, DestinationCollector& box);

  const NearestResult& Result() const { return result_; }
  // Expansions (scans of one hut's open edges, the chosen hut's included) made
  // by the last FindNearestStation.
  int Expansions() const { return expansions_; }

  // The reached edge into `station` with the smallest bestDistance, lowest
  // edge number on ties; kNoEdge when the last search did not reach it.
  EdgeNo FindArrivalEdge(StationNo station) const;

  // Sends one line per leg, from the leg at `edge` back along prevEdge to the
  // edge leaving the chosen hut, then a totals line when there are two or more
  // legs. With `walkTimeFrom` (the clock value HHMM of the arrival at the
  // station) the walking-time line follows (FormatWalkingTimeLine). Returns
  // the number of leg lines; an edge that the last search did not reach lists
  // nothing.
  // `walkTimeFrom` is then the time the walk starts, HHMM.
  int ListWalkingRoute(EdgeNo edge, const LineSink& sink, std::string_view decimalSeparator,
                       std::optional<std::uint16_t> walkTimeFrom = std::nullopt,
                       WalkDirection direction = WalkDirection::Up) const;

  // The text of the leg along `edge` (walked from `to` up to `from`, or down
  // from `from` to `to`); adds the edge's distance and its climbs in that
  // direction to `totals`.
  std::string FormatWalkLine(EdgeNo edge, WalkTotals& totals, std::string_view decimalSeparator,
                             WalkDirection direction = WalkDirection::Up) const;

  // What the front ends call for the walking route after a connection:
  // FindArrivalEdge(destination), then ListWalkingRoute when it found an edge.
  // Lists nothing when the last search did not reach `destination`. Returns
  // the number of leg lines. `walkTimeFrom` as for ListWalkingRoute.
  int ListRouteToStation(StationNo destination, const LineSink& sink,
                         std::string_view decimalSeparator,
                         std::optional<std::uint16_t> walkTimeFrom = std::nullopt,
                         WalkDirection direction = WalkDirection::Up) const;

  // The walking time (WalkingMinutes) of the route that ListRouteToStation
  // would list for `destination`, walked in `direction`; none when the last
  // search did not reach it.
  std::optional<std::uint32_t> WalkingMinutesToStation(
      StationNo destination, WalkDirection direction = WalkDirection::Up) const;

 private:
  // Calls `leg` for each edge of the route from `edge` back to the chosen hut;
  // nothing for an edge the last search did not reach. Returns the leg count.
  int ForEachLeg(EdgeNo edge, const std::function<void(EdgeNo)>& leg) const;

  Dataset& d_;
  NearestResult result_;
  int expansions_ = 0;
};

}  // namespace pendlix
