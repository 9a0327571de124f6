// The walk from a destination station up to the chosen hut: taken from the
// labels once, as the search ends (HutSearch::WalkFrom), and listed from the
// value.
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

WalkTotals HutWalk::Totals(WalkDirection direction) const {
  if (direction == WalkDirection::Up) return up;
  return {up.distance, up.descent, up.ascent};
}

std::uint32_t HutWalk::Minutes(WalkDirection direction) const {
  const WalkTotals t = Totals(direction);
  return WalkingMinutes(t.distance, t.ascent, t.descent);
}

std::string FormatWalkLine(const Dataset& d, EdgeNo edge, WalkTotals& totals,
                           std::string_view decimalSeparator, WalkDirection direction) {
  const HutEdge& e = d.Edge(edge);
  // The place the leg reaches: up, the edge's hut; down, its other end.
  std::string text = direction == WalkDirection::Up ? HutNameOfNode(d, e.from)
                     : d.IsHutNode(e.to)            ? HutNameOfNode(d, e.to)
                                                    : StationName(d, StationOfNode(e.to));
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

HutWalk HutSearch::WalkFrom(EdgeNo edge) const {
  HutWalk walk;
  // The back links lead from the station to the hut: the order of walking up.
  ForEachLeg(edge, [&](EdgeNo e) {
    walk.legs.push_back(e);
    Add(walk.up, LegOf(d_.Edge(e), WalkDirection::Up));
  });
  return walk;
}

int ListWalk(const Dataset& d, const HutWalk& walk, const LineSink& sink,
             std::string_view decimalSeparator, std::optional<std::uint16_t> walkTimeFrom,
             WalkDirection direction) {
  WalkTotals totals;
  const std::vector<EdgeNo>& legs = walk.legs;
  const std::size_t n = legs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const EdgeNo e = direction == WalkDirection::Up ? legs[i] : legs[n - 1 - i];
    sink(FormatWalkLine(d, e, totals, decimalSeparator, direction));
  }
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

}  // namespace pendlix
