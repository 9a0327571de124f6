/*
 * Computes shortest walks from one hut by labelling edges instead of huts: a label holds the
 * distance to the far end of its edge and the edge walked before it. FindNearestStation resets the
 * labels, then alternates between scanning one hut's open edges and letting SelectNextEdge choose
 * the edge that leads to the next hut. The labels and the result stay readable until the next
 * search, which is what FindArrivalEdge relies on.
 */
#include "literal_hut_search.hpp"

#include "data/lookup.hpp"

namespace pendlix::test {

LiteralHutSearch::LiteralHutSearch(const Dataset& d) : d_(d) {
  labels_.assign(d.hutEdges.size(), EdgeLabel{});
  // Word k belongs to hut k, not to edge k, although it is stored in the edge table.
  for (const HutEdge& e : d.hutEdges) firstEdge_.push_back(e.firstEdgeOfHut);
}

void LiteralHutSearch::ResetHutSearch() {
  for (EdgeLabel& l : labels_) l = EdgeLabel{};
  // Edge 0 is hut 0's first edge, so only there does 0 name a real edge.
  for (std::size_t k = 1; k < firstEdge_.size(); ++k) {
    if (firstEdge_[k].v == 0) firstEdge_[k] = EdgeNo::None();
  }
}

EdgeNo LiteralHutSearch::SelectNextEdge() const {
  std::uint16_t best = kNone16;
  EdgeNo pick = EdgeNo::None();
  for (std::uint32_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].done == 0 && labels_[i].bestDistance < best) {
      best = labels_[i].bestDistance;
      pick = EdgeNo{i};
    }
  }
  return pick;
}

EdgeNo LiteralHutSearch::FirstOpenFrom(std::uint32_t i, NodeNo hut) const {
  const std::uint32_t count = d_.EdgeCount();
  while (i < count && d_.hutEdges[i].from == hut && labels_[i].done != 0) ++i;
  if (i < count && d_.hutEdges[i].from == hut) return EdgeNo{i};
  return EdgeNo::None();
}

EdgeNo LiteralHutSearch::NextEdgeOfHut(EdgeNo edge, NodeNo hut) const {
  return FirstOpenFrom(edge.v + 1, hut);
}

EdgeNo LiteralHutSearch::FirstOpenEdgeOfHut(NodeNo hut) const {
  // A hut numbered at or past the edge count has no first-edge word to read.
  if (!d_.IsHutNode(hut) || d_.HutOfNode(hut) >= d_.EdgeCount()) return EdgeNo::None();
  const EdgeNo first = firstEdge_[d_.HutOfNode(hut)];
  if (first.IsNone()) return EdgeNo::None();
  return FirstOpenFrom(first.v, hut);
}

const NearestResult& LiteralHutSearch::FindNearestStation(std::uint32_t hut,
                                                          DestinationCollector& box) {
  ResetHutSearch();
  result_ = NearestResult{};
  expansions_ = 0;
  if (hut >= d_.hutNames.size()) return result_;

  std::uint32_t base = 0;
  EdgeNo via = EdgeNo::None();
  bool emptied = false;
  EdgeNo current = FirstOpenEdgeOfHut(d_.NodeOfHut(hut));
  while (!current.IsNone()) {
    ++expansions_;
    const NodeNo here = d_.Edge(current).from;
    for (EdgeNo e = current; !e.IsNone(); e = NextEdgeOfHut(e, here)) {
      const HutEdge& edge = d_.Edge(e);
      EdgeLabel& label = labels_[e.v];
      // Summed in 32 bits: 60000 + 6000 gives 66000, which fails the comparison below and leaves
      // the edge unreached, where 16 bits would wrap to 464.
      const std::uint32_t sum = base + edge.distance;
      // Strict, so a hut expanded again at an equal distance keeps its earlier prevEdge.
      if (sum < label.bestDistance) {
        label.bestDistance = static_cast<std::uint16_t>(sum);
        label.prevEdge = via;
      }
      // An edge to a hut stays open here; it is done only once selected below, so its hut can
      // still be expanded.
      if (d_.IsHutNode(edge.to)) continue;
      const StationNo station = StationOfNode(edge.to);
      const bool counts = IsListedStation(d_, station);
      if (counts && label.bestDistance < result_.nearestDistance) {
        result_.nearestDistance = label.bestDistance;
        result_.nearestStation = station;
        result_.nearestEdge = e;
      }
      label.done = 1;
      if (counts) {
        if (!emptied) {
          box.ClearAndSort();
          emptied = true;
        }
        box.AddUnlessPresent(StationName(d_, station));
      }
    }

    current = EdgeNo::None();
    EdgeNo selected = EdgeNo::None();
    // Passes over edges whose target hut has no open edge left; each is marked done, so the loop
    // ends.
    while (current.IsNone()) {
      selected = SelectNextEdge();
      if (selected.IsNone()) break;
      base = labels_[selected.v].bestDistance;
      via = selected;
      labels_[selected.v].done = 1;
      current = FirstOpenEdgeOfHut(d_.Edge(selected).to);
    }
    if (selected.IsNone()) break;

    const std::uint32_t nearest = result_.nearestDistance;
    // With nearest 20, a base of 80 is still expanded and 81 stops; from 34 on, nearest + 100 is
    // the tighter bound.
    if (base > 4 * nearest || base > nearest + 100) break;
  }
  return result_;
}

EdgeNo LiteralHutSearch::FindArrivalEdge(StationNo station) const {
  std::uint16_t best = kNone16;
  EdgeNo arrival = EdgeNo::None();
  for (std::uint32_t i = 0; i < labels_.size(); ++i) {
    const HutEdge& e = d_.hutEdges[i];
    // Needs no test of done, since a station edge is labelled and closed in the same scan.
    if (!d_.IsHutNode(e.to) && StationOfNode(e.to) == station && labels_[i].bestDistance < best) {
      best = labels_[i].bestDistance;
      arrival = EdgeNo{i};
    }
  }
  return arrival;
}

}  // namespace pendlix::test
