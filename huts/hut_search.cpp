#include "huts/hut_search.hpp"

#include "data/lookup.hpp"

namespace pendlix {

void HutSearch::ResetHutSearch() {
  for (HutEdge& e : d_.hutEdges) {
    e.bestDistance = kNone16;
    e.prevEdge = EdgeNo{0};
    e.done = 0;
  }
  // Edge 0 is hut 0's first edge, so only there does 0 name a real edge.
  for (std::size_t k = 1; k < d_.hutEdges.size(); ++k) {
    if (d_.hutEdges[k].firstEdgeOfHut.v == 0) d_.hutEdges[k].firstEdgeOfHut = kNoEdge;
  }
}

EdgeNo HutSearch::SelectNextEdge() const {
  std::uint16_t best = kNone16;
  EdgeNo pick = kNoEdge;
  const std::uint32_t count = d_.EdgeCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const HutEdge& e = d_.hutEdges[i];
    // Strictly smaller only: on equal distances the lower edge number stays.
    if (e.done == 0 && e.bestDistance < best) {
      best = e.bestDistance;
      pick = EdgeNo{i};
    }
  }
  return pick;
}

namespace {

// From edge `i` on, the first edge of `hut` that is not done; kNoEdge when the
// hut's run ends (another hut or the end of the table) before one is found.
EdgeNo FirstOpenFrom(const Dataset& d, std::uint32_t i, NodeNo hut) {
  const std::uint32_t count = d.EdgeCount();
  while (i < count && d.hutEdges[i].from == hut && d.hutEdges[i].done != 0) ++i;
  if (i < count && d.hutEdges[i].from == hut) return EdgeNo{i};
  return kNoEdge;
}

}  // namespace

EdgeNo HutSearch::NextEdgeOfHut(EdgeNo edge, NodeNo hut) const {
  return FirstOpenFrom(d_, std::uint32_t{edge.v} + 1, hut);
}

EdgeNo HutSearch::FirstOpenEdgeOfHut(NodeNo hut) const {
  // firstEdgeOfHut of hut k stands in edge k; a hut beyond the table has none.
  if (!d_.IsHutNode(hut) || d_.HutOfNode(hut) >= d_.EdgeCount()) return kNoEdge;
  const std::uint32_t k = d_.HutOfNode(hut);
  const EdgeNo first = d_.hutEdges[k].firstEdgeOfHut;
  if (first == kNoEdge) return kNoEdge;
  return FirstOpenFrom(d_, first.v, hut);
}

const NearestResult& HutSearch::FindNearestStation(std::uint32_t hut, DestinationCollector& box) {
  ResetHutSearch();
  result_ = NearestResult{};
  expansions_ = 0;
  if (hut >= d_.hutNames.size()) return result_;

  std::uint32_t base = 0;  // bestDistance of the edge that reached the current hut
  EdgeNo via = kNoEdge;    // that edge; none for the chosen hut itself
  bool emptied = false;    // the box has been emptied in this search

  // After the reset every edge is open, so this is the hut's first edge, or
  // none for a hut without edges.
  EdgeNo current = FirstOpenEdgeOfHut(d_.NodeOfHut(hut));
  while (current != kNoEdge) {
    // Expand the hut of `current`: relax each of its open edges.
    ++expansions_;
    const NodeNo here = d_.Edge(current).from;
    for (EdgeNo e = current; e != kNoEdge; e = NextEdgeOfHut(e, here)) {
      HutEdge& edge = d_.Edge(e);
      // 32-bit sum: a sum of 0xFFFF or more never beats a label.
      const std::uint32_t sum = base + edge.distance;
      if (sum < edge.bestDistance) {
        edge.bestDistance = static_cast<std::uint16_t>(sum);
        edge.prevEdge = via;
      }
      if (d_.IsHutNode(edge.to)) continue;
      // A station edge is scanned once, at its hut's first (shortest)
      // expansion, so its label is final here; done keeps it from selection.
      const StationNo station = StationOfNode(edge.to);
      const bool counts = IsListedStation(d_, station);
      if (counts && edge.bestDistance < result_.nearestDistance) {
        result_.nearestDistance = edge.bestDistance;
        result_.nearestStation = station;
        result_.nearestEdge = e;
      }
      edge.done = 1;
      if (counts) {
        if (!emptied) {
          box.ClearAndSort();
          emptied = true;
        }
        box.AddUnlessPresent(StationName(d_, station));
      }
    }

    // Select the next hut; one whose edges are all done is passed over.
    current = kNoEdge;
    EdgeNo selected = kNoEdge;
    while (current == kNoEdge) {
      selected = SelectNextEdge();
      if (selected == kNoEdge) break;
      HutEdge& s = d_.Edge(selected);
      base = s.bestDistance;
      via = selected;
      s.done = 1;
      current = FirstOpenEdgeOfHut(s.to);
    }
    if (selected == kNoEdge) break;

    // Stop rule, in 32 bits: while nothing is found (0xFFFF) neither bound holds.
    const std::uint32_t nearest = result_.nearestDistance;
    if (base > 4 * nearest || base > nearest + 100) break;
  }
  return result_;
}

}  // namespace pendlix
