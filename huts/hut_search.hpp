// Hut access: the shortest-walk search from a chosen hut to the stations in
// walking reach, and the listing of the walk from a station up to that hut.
//
// The search reads the data set and never writes it. It answers with a value,
// HutReach: the stations in reach, each with its walk. Its labels (per edge:
// bestDistance, prevEdge, done) are the HutSearch's work state; they stay
// readable until the next search (Label, FindArrivalEdge, WalkFrom), for
// the tests and the tools that measure the network, but nothing that shows a
// walk reads them. The data set must outlive the HutSearch and keep its
// walking edges unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "data/lookup.hpp"
#include "data/types.hpp"

namespace pendlix {

// Outcome of the last nearest-station search; kept until the next one.
struct NearestResult {
  EdgeNo nearestEdge = EdgeNo::None();      // edge that reached the nearest destination station
  std::uint16_t nearestDistance = kNone16;  // its bestDistance, tenths of a km
  StationNo nearestStation{0};  // station at the `to` end of nearestEdge; 0 while none found
  bool Found() const { return !nearestEdge.IsNone(); }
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

// What the last search knows of one edge. Reset value: {0xFFFF, 0, 0}.
struct EdgeLabel {
  // Shortest walk found from the chosen hut to the edge's `to` node along a
  // walk that ends with this edge, tenths of a km; 0xFFFF = none found yet.
  std::uint16_t bestDistance = kNone16;
  // 1 once the edge has been taken for expansion, or, for an edge to a
  // station, once it has been scanned.
  std::uint16_t done = 0;
  // The edge through which the walk reached this edge's `from` hut; EdgeNo::None()
  // when the edge leaves the chosen hut. 0 (no meaning) while unreached.
  EdgeNo prevEdge{0};
};
static_assert(sizeof(EdgeLabel) == 8);

// Receives one finished text line (UTF-8, no line end).
using LineSink = std::function<void(std::string_view)>;

// A walk between a station and the chosen hut, as the search found it.
struct HutWalk {
  std::vector<EdgeNo> legs;  // in the order walked up: from the station's edge to the hut's
  WalkTotals up;             // distance and climbs walking up

  // The climbs in `direction`: down, ascent and descent are exchanged.
  WalkTotals Totals(WalkDirection direction) const;
  // The walking time in `direction` (WalkingMinutes), minutes.
  std::uint32_t Minutes(WalkDirection direction) const;
};

// A station in walking reach of the chosen hut, and the shortest walk
// between them.
struct StationInReach {
  StationNo station;
  EdgeNo firstEdge = EdgeNo::None();  // the walk's edge at the station
  HutWalk walk;
};

// What the search finds for one hut.
struct HutReach {
  HutNo hut = HutNo::None();
  // The station with the shortest walk (of equal ones the first reached); 0
  // when none lies within 0xFFFF tenths of a km.
  StationNo nearest;
  // Every station that counts as a destination (a listed station) in the
  // order the search reached it, each once.
  std::vector<StationInReach> stations;

  bool Found() const { return nearest.v != 0; }
  // The entry of `station`; null when the search did not reach it.
  const StationInReach* Find(StationNo station) const;
};

// Sends one line per leg of `walk`, in `direction`, then a totals line when
// there are two or more legs. With `walkTimeFrom` (the clock value HHMM the
// walk starts at) the walking-time line follows (FormatWalkingTimeLine).
// Returns the number of leg lines.
int ListWalk(const Dataset& d, const HutWalk& walk, const LineSink& sink,
             std::string_view decimalSeparator,
             std::optional<std::uint16_t> walkTimeFrom = std::nullopt,
             WalkDirection direction = WalkDirection::Up);

// The text of the leg along `edge` (walked from `to` up to `from`, or down
// from `from` to `to`); adds the edge's distance and its climbs in that
// direction to `totals`.
std::string FormatWalkLine(const Dataset& d, EdgeNo edge, WalkTotals& totals,
                           std::string_view decimalSeparator,
                           WalkDirection direction = WalkDirection::Up);

// Called for a station that counts as a destination each time the search
// scans an edge to it (once for each edge), in the order of the scans.
using StationSeen = std::function<void(StationNo)>;

// Tenths of a kilometre as kilometres in the shortest decimal form: 40 -> "4",
// 35 -> "3,5" with separator ",", 5 -> "0,5". No thousands separator.
std::string FormatKilometres(std::uint32_t tenths, std::string_view decimalSeparator);

class HutSearch {
 public:
  // Reads the edge runs of every hut once (EdgesOfHut); the search state is
  // sized here, so that a search allocates nothing once its queue and lists
  // have grown.
  explicit HutSearch(const Dataset& dataset);

  // Every label back to its reset value and the results to "none found". Only
  // the huts the last search reached are touched.
  void ResetHutSearch();

  // Searches the walking network outward from `hut` and gives what it finds
  // as a value; a hut outside the hut list finds nothing.
  HutReach Reach(HutNo hut);

  // The search itself: outward from hut `hut` (list position in the hut
  // list); stations that count as destinations (listed stations) are
  // reported to `seen` as their huts are expanded; huts are expanded while
  // their distance is at most 4 x and at most 100 tenths beyond the nearest
  // station's distance. A hut outside the hut list finds nothing.
  const NearestResult& FindNearestStation(std::uint32_t hut, const StationSeen& seen = {});

  const NearestResult& Result() const { return result_; }
  // The label the last search left on `edge` (reset value for an edge it did
  // not reach, and for a number beyond the table). Its `done` and the count
  // of expansions follow the selection of single edges, which the search
  // itself does not need: the first call after a search works it out
  // (SettleSelections), hence not const.
  EdgeLabel Label(EdgeNo edge);
  // Expansions (scans of one hut's open edges, the chosen hut's included) made
  // by the last FindNearestStation.
  int Expansions() {
    SettleSelections();
    return expansions_;
  }

  // The reached edge into `station` with the smallest bestDistance, lowest
  // edge number on ties; EdgeNo::None() when the last search did not reach it.
  EdgeNo FindArrivalEdge(StationNo station) const;

  // The walk whose leg at the station is `edge`, back along prevEdge to the
  // edge leaving the chosen hut; no legs for an edge the last search did not
  // reach.
  HutWalk WalkFrom(EdgeNo edge) const;

  // FormatWalkLine on this search's data set.
  std::string FormatWalkLine(EdgeNo edge, WalkTotals& totals, std::string_view decimalSeparator,
                             WalkDirection direction = WalkDirection::Up) const {
    return pendlix::FormatWalkLine(d_, edge, totals, decimalSeparator, direction);
  }

 private:
  // A hut's state in a search: kNotExpanded until its first expansion (0 for
  // a hut without edges, which is never expanded), then the number of its
  // edges to huts that are not done.
  static constexpr std::uint32_t kNotExpanded = kNone32;

  // The search keeps its labels per hut, not per edge. A hut's edges get
  // their labels all at once, at its first expansion: its distance plus
  // theirs, back link the edge it was reached through. A later expansion
  // comes with a base no smaller and never changes one (only a strictly
  // smaller sum replaces a label). Which of them are done follows as well:
  // its station edges from that expansion on, and of its edges to huts those
  // taken so far, which are taken in a fixed order (hutOrder_). So the hut's
  // distance, back link and count of open edges say all there is; Label()
  // spells it out per edge. The count is read at every selection, the rest
  // only at an expansion, so they are kept apart.
  struct Reached {
    std::uint32_t base = 0;  // its distance, tenths of a km
    EdgeNo via = EdgeNo::None();  // the edge it was first reached through
  };
  static_assert(sizeof(Reached) == 8);

  // Internally huts are numbered in the order of their runs of edges (for a
  // checked data set, in which the runs are in hut order, that is the hut
  // number), and hutOrder_ holds their parts in slot order. So between two
  // huts the one with the lower position in hutOrder_ holds the lower edge
  // numbers, and queue keys break ties on that position alone, as a scan of
  // the table breaks them on the edge number.
  //
  // An edge to a hut in a hut's part of hutOrder_: the slot of the hut it
  // leads to, its length, and how much longer the next edge of the part is,
  // so that the queue finds the next label without reading the hut's
  // distance. Its edge number and the slot of its own hut stand at the same
  // position in hutOrderEdge_ and hutOrderFrom_, read only when it leads to
  // a hut not yet expanded or when its hut leaves the queue.
  struct OrderedEdge {
    std::uint32_t toSlot;
    std::uint16_t distance;  // tenths of a km
    // The next edge's length minus this one's; 0xFFFF for the last edge of
    // the part. Either way a sum reaching 0xFFFF ends the hut's turn: no
    // such label is ever set.
    std::uint16_t step;
  };
  static_assert(sizeof(OrderedEdge) == 8);

  // An edge to a station in its hut's part of stationEdges_, in table order;
  // its edge number at the same position in stationEdge_.
  struct StationEdge {
    std::uint32_t station;
    std::uint16_t distance;  // tenths of a km
    std::uint16_t counts;    // 1 when the station counts as a destination
  };
  static_assert(sizeof(StationEdge) == 8);

  // The edge taken for expansion: its position in hutOrder_ and its label.
  struct Selection {
    std::uint32_t at = kNone32;  // kNone32: none left
    std::uint32_t base = 0;
  };

  // Calls `leg` for each edge of the route from `edge` back to the chosen hut;
  // nothing for an edge the last search did not reach. Returns the leg count.
  int ForEachLeg(EdgeNo edge, const std::function<void(EdgeNo)>& leg) const;
  // An edge's label as ReachedLabel gives it; `done` only once settled.
  EdgeLabel ReachedLabel(EdgeNo edge) const;
  // The first expansion of the hut in `slot` at distance `base`, reached
  // through `via`: its stations, and the huts it reaches sooner than before
  // queued.
  void ExpandFirst(std::uint32_t slot, std::uint32_t base, EdgeNo via, const StationSeen& seen);
  // Takes the edges to huts one by one, in the order of their labels, as the
  // search defines its selections, from the chosen hut up to where the stop
  // rule ends the search: the expansions and the done edges. The huts first
  // expanded on the way, and so their labels, are those the search found.
  void SettleSelections();
  // The open edge with the smallest (bestDistance, edge number), taken off the
  // queue and marked done.
  Selection PopNextEdge();
  // Writes the open counts of the huts still in the queue.
  void SettleOpenCounts();

  const Dataset& d_;
  std::vector<std::uint32_t> slotOfHut_;  // per hut
  std::vector<EdgeRange> runs_;           // per slot: its run of edges (EdgesOfHut)
  // Per slot, its edges to huts ordered by (distance, edge number): the order
  // in which their labels, all set at the hut's first expansion, come up for
  // selection. The slot's part is [hutOrderBegin_[s], hutOrderBegin_[s + 1]);
  // its first (part size - open) entries are the ones taken.
  std::vector<OrderedEdge> hutOrder_;
  std::vector<EdgeNo> hutOrderEdge_;
  std::vector<std::uint32_t> hutOrderFrom_;
  std::vector<std::uint32_t> hutOrderBegin_;  // slots + 1 entries
  std::vector<StationEdge> stationEdges_;      // per slot likewise
  std::vector<EdgeNo> stationEdge_;
  std::vector<std::uint32_t> stationBegin_;   // slots + 1 entries
  // Per slot: the shortest of its edges to stations that count, tenths of a
  // km; kNone32 for none. What a first expansion does to the nearest
  // distance, for SettleSelections.
  std::vector<std::uint32_t> nearestStationEdge_;
  // Per slot: kNotExpanded, or its edges to huts not done. The search sets
  // it to all of them at the hut's first expansion; SettleSelections counts
  // the taken ones off, keeping it up to date only for huts out of its queue
  // (for one in it the count is the end of its part less its queued
  // position, written when the hut leaves the queue or the selections stop:
  // SettleOpenCounts).
  std::vector<std::uint32_t> open_;
  std::vector<Reached> reached_;         // per slot, meaningful once expanded
  std::vector<std::uint32_t> expanded_;  // slots expanded by the last search, in order
  // Per slot, while the search runs: the smallest key an edge into the hut
  // has been queued with; all ones untouched. Reset through touched_.
  std::vector<std::uint64_t> bestKey_;
  std::vector<std::uint32_t> touched_;
  // 4-ary min-heap of keys bestDistance << 32 | position in hutOrder_. The
  // search queues an edge when it reaches a hut not yet expanded sooner
  // than any before. SettleSelections holds one key per expanded hut whose
  // labelled edges to huts are not all taken, keyed by the next of them:
  // merging the huts' ordered edges gives every labelled edge to a hut in
  // (bestDistance, edge number) order, as a scan of the whole table for the
  // smallest label would take them.
  std::vector<std::uint64_t> queue_;
  // Per station slot while Reach collects: 1 once listed. Reset through the
  // list it builds.
  std::vector<std::uint8_t> stationSeen_;
  bool settled_ = true;  // open counts and expansions are those of the last search
  NearestResult result_;
  int expansions_ = 0;
};

}  // namespace pendlix
