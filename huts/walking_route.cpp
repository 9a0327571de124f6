// The walk from a destination station up to the chosen hut, read from the
// labels that the last nearest-station search left in the edges.
#include <algorithm>
#include <string>
#include <vector>

#include "data/lookup.hpp"
#include "huts/hut_search.hpp"
#include "huts/walking_time.hpp"

namespace pendlix {

std::string FormatKilometres(std::uint32_t tenths, std::string_view decimalSeparator) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += decimalSeparator;
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

namespace {

// ", <metres> hm auf " and ", <metres> hm ab ": each piece ends with a blank.
void AppendClimbs(std::string& text, std::uint32_t ascent, std::uint32_t descent) {
  if (ascent > 0) text += ", " + std::to_string(ascent) + " hm auf ";
  if (descent > 0) text += ", " + std::to_string(descent) + " hm ab ";
}

}  // namespace

EdgeNo HutSearch::FindArrivalEdge(StationNo station) const {
  // Only edges of expanded huts carry labels, so only their station edges
  // are read; each carries its hut's distance plus its length.
  std::uint32_t best = kNone16;
  EdgeNo arrival = EdgeNo::None();
  for (const std::uint32_t s : expanded_) {
    for (std::uint32_t i = stationBegin_[s]; i < stationBegin_[s + 1]; ++i) {
      if (stationEdges_[i].station != station.v) continue;
      // Smallest distance, then the lowest edge number: the huts are visited
      // in the order of their expansion, not in table order. A sum of 0xFFFF
      // or more is no label.
      const std::uint32_t at = reached_[s].base + stationEdges_[i].distance;
      const EdgeNo edge = stationEdge_[i];
      if (at < best || (at == best && at != kNone16 && edge.v < arrival.v)) {
        best = at;
        arrival = edge;
      }
    }
  }
  return arrival;
}

namespace {

// The climbs of walking `e` in `direction`: its words count walking up.
WalkTotals LegOf(const HutEdge& e, WalkDirection direction) {
  if (direction == WalkDirection::Up) return {e.distance, e.ascent, e.descent};
  return {e.distance, e.descent, e.ascent};
}

void Add(WalkTotals& totals, const WalkTotals& leg) {
  totals.distance += leg.distance;
  totals.ascent += leg.ascent;
  totals.descent += leg.descent;
}

}  // namespace

std::string HutSearch::FormatWalkLine(EdgeNo edge, WalkTotals& totals,
                                      std::string_view decimalSeparator,
                                      WalkDirection direction) const {
  const HutEdge& e = d_.Edge(edge);
  // The place the leg reaches: up, the edge's hut; down, its other end.
  std::string text = direction == WalkDirection::Up ? HutNameOfNode(d_, e.from)
                     : d_.IsHutNode(e.to)           ? HutNameOfNode(d_, e.to)
                                                    : StationName(d_, StationOfNode(e.to));
  const WalkTotals leg = LegOf(e, direction);
  text += ", " + FormatKilometres(leg.distance, decimalSeparator) + " km";
  AppendClimbs(text, leg.ascent, leg.descent);
  Add(totals, leg);
  return text;
}

int HutSearch::ForEachLeg(EdgeNo edge, const std::function<void(EdgeNo)>& leg) const {
  const std::uint32_t count = d_.EdgeCount();
  // An edge the last search did not reach has no route: its prevEdge is the
  // reset value 0, which would lead into unrelated edges.
  if (edge.v >= count || ReachedLabel(edge).bestDistance == kNone16) return 0;
  int legs = 0;
  // The back links form a tree rooted at the chosen hut's edges, so a route
  // has fewer legs than there are edges; the bound only guards against work
  // words that were changed behind the search's back.
  for (EdgeNo e = edge; !e.IsNone() && e.v < count && static_cast<std::uint32_t>(legs) < count; e = ReachedLabel(e).prevEdge) {
    leg(e);
    ++legs;
  }
  return legs;
}

std::vector<EdgeNo> HutSearch::RouteEdges(EdgeNo edge) const {
  std::vector<EdgeNo> edges;
  ForEachLeg(edge, [&](EdgeNo e) { edges.push_back(e); });
  return edges;
}

int HutSearch::ListWalkingRoute(EdgeNo edge, const LineSink& sink,
                                std::string_view decimalSeparator,
                                std::optional<std::uint16_t> walkTimeFrom,
                                WalkDirection direction) const {
  WalkTotals totals;
  std::vector<EdgeNo> legs;
  ForEachLeg(edge, [&legs](EdgeNo e) { legs.push_back(e); });
  // The back links lead from the station to the hut: the order of walking up.
  if (direction == WalkDirection::Down) std::reverse(legs.begin(), legs.end());
  for (EdgeNo e : legs) sink(FormatWalkLine(e, totals, decimalSeparator, direction));
  if (legs.size() > 1) {
    std::string line =
        "Gehstrecke: " + FormatKilometres(totals.distance, decimalSeparator) + " km ";
    AppendClimbs(line, totals.ascent, totals.descent);
    sink(line);
  }
  if (!legs.empty() && walkTimeFrom) {
    sink(FormatWalkingTimeLine(WalkingMinutes(totals.distance, totals.ascent, totals.descent),
                               *walkTimeFrom));
  }
  return static_cast<int>(legs.size());
}

int HutSearch::ListRouteToStation(StationNo destination, const LineSink& sink,
                                  std::string_view decimalSeparator,
                                  std::optional<std::uint16_t> walkTimeFrom,
                                  WalkDirection direction) const {
  const EdgeNo arrival = FindArrivalEdge(destination);
  if (arrival.IsNone()) return 0;
  return ListWalkingRoute(arrival, sink, decimalSeparator, walkTimeFrom, direction);
}

std::optional<std::uint32_t> HutSearch::WalkingMinutesToStation(StationNo destination,
                                                                WalkDirection direction) const {
  const EdgeNo arrival = FindArrivalEdge(destination);
  if (arrival.IsNone()) return std::nullopt;
  WalkTotals totals;
  const int legs =
      ForEachLeg(arrival, [&](EdgeNo e) { Add(totals, LegOf(d_.Edge(e), direction)); });
  if (legs == 0) return std::nullopt;
  return WalkingMinutes(totals.distance, totals.ascent, totals.descent);
}

}  // namespace pendlix
