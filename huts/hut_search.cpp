#include "huts/hut_search.hpp"

#include <algorithm>
#include <functional>

#include "data/lookup.hpp"

namespace pendlix {

HutSearch::HutSearch(const Dataset& dataset) : d_(dataset) {
  // Every hut an edge names gets a slot, also in a data set that was never
  // checked, so that no hut number can index past the per-hut state.
  std::size_t huts = d_.hutNames.size();
  for (const HutEdge& e : d_.hutEdges) {
    if (d_.IsHutNode(e.from)) huts = std::max<std::size_t>(huts, d_.HutOfNode(e.from) + 1);
    if (d_.IsHutNode(e.to)) huts = std::max<std::size_t>(huts, d_.HutOfNode(e.to) + 1);
  }
  hutEdges_.resize(huts);
  for (std::uint32_t k = 0; k < huts; ++k) hutEdges_[k] = EdgesOfHut(d_, k);
  hutOpen_.assign(huts, kNotExpanded);
  labels_.assign(d_.hutEdges.size(), kUnreached);
}

void HutSearch::ResetHutSearch() {
  // Labels are only ever written on the edges of expanded huts: a hut's edges
  // get theirs when it is expanded, and only labelled edges are selected.
  for (const std::uint32_t k : expanded_) {
    const EdgeRange r = hutEdges_[k];
    std::fill(labels_.begin() + r.begin, labels_.begin() + r.end, kUnreached);
    hutOpen_[k] = kNotExpanded;
  }
  expanded_.clear();
  queue_.clear();
  result_ = NearestResult{};
  expansions_ = 0;
}

namespace {

// Heap order: smallest distance first, then the lowest edge number, as a scan
// of the whole table in edge order that keeps the first of equal labels.
constexpr std::uint64_t QueueKey(std::uint32_t distance, EdgeNo edge) {
  return (std::uint64_t{distance} << 32) | edge.v;
}

}  // namespace

EdgeNo HutSearch::PopNextEdge() {
  while (!queue_.empty()) {
    std::pop_heap(queue_.begin(), queue_.end(), std::greater<>());
    const std::uint64_t top = queue_.back();
    queue_.pop_back();
    const EdgeNo edge{static_cast<std::uint32_t>(top)};
    const EdgeLabel& label = labels_[edge.v];
    if (label.done == 0 && QueueKey(label.bestDistance, edge) == top) return edge;
  }
  return kNoEdge;
}

void HutSearch::ExpandFirst(std::uint32_t hut, std::uint32_t base, EdgeNo via,
                            DestinationCollector& box, bool& emptied) {
  const EdgeRange r = hutEdges_[hut];
  expanded_.push_back(hut);
  // Before its first expansion no edge of the hut has a label or is done.
  std::uint32_t open = r.end - r.begin;
  for (std::uint32_t i = r.begin; i < r.end; ++i) {
    const HutEdge& edge = d_.hutEdges[i];
    EdgeLabel& label = labels_[i];
    // 32-bit sum: a sum of 0xFFFF or more never beats a label.
    const std::uint32_t sum = base + edge.distance;
    if (sum < label.bestDistance) {
      label.bestDistance = static_cast<std::uint16_t>(sum);
      label.prevEdge = via;
      if (d_.IsHutNode(edge.to)) {
        queue_.push_back(QueueKey(sum, EdgeNo{i}));
        std::push_heap(queue_.begin(), queue_.end(), std::greater<>());
      }
    }
    if (d_.IsHutNode(edge.to)) continue;
    // A station edge is scanned once, at its hut's first (shortest)
    // expansion, so its label is final here; done keeps it from selection.
    const StationNo station = StationOfNode(edge.to);
    const bool counts = IsListedStation(d_, station);
    if (counts && label.bestDistance < result_.nearestDistance) {
      result_.nearestDistance = label.bestDistance;
      result_.nearestStation = station;
      result_.nearestEdge = EdgeNo{i};
    }
    label.done = 1;
    --open;
    if (counts) {
      if (!emptied) {
        box.ClearAndSort();
        emptied = true;
      }
      box.AddUnlessPresent(StationName(d_, station));
    }
  }
  hutOpen_[hut] = open;
}

const NearestResult& HutSearch::FindNearestStation(std::uint32_t hut, DestinationCollector& box) {
  ResetHutSearch();
  if (hut >= d_.hutNames.size() || hutEdges_[hut].empty()) return result_;

  bool emptied = false;  // the box has been emptied in this search
  ++expansions_;
  ExpandFirst(hut, 0, kNoEdge, box, emptied);
  for (;;) {
    // Select the next hut to expand. Edges are taken in the order of their
    // labels, lowest edge number on ties; a hut whose edges are all done is
    // passed over and the next edge taken at once.
    EdgeNo selected = kNoEdge;
    std::uint32_t next = 0;
    for (;;) {
      selected = PopNextEdge();
      if (selected == kNoEdge) return result_;
      labels_[selected.v].done = 1;
      const HutEdge& s = d_.Edge(selected);
      --hutOpen_[d_.HutOfNode(s.from)];  // labelled, so its hut has been expanded
      // Only edges to huts are queued: station edges are done at their scan.
      next = d_.HutOfNode(s.to);
      const std::uint32_t open = hutOpen_[next];
      if (open == kNotExpanded ? !hutEdges_[next].empty() : open > 0) break;
    }

    // Stop rule, in 32 bits: while nothing is found (0xFFFF) neither bound holds.
    const std::uint32_t base = labels_[selected.v].bestDistance;
    const std::uint32_t nearest = result_.nearestDistance;
    if (base > 4 * nearest || base > nearest + 100) break;

    // A hut with open edges is expanded again each time an edge into it is
    // selected. Such a later expansion relaxes the open edges with a base no
    // smaller than its first one (edges are selected in label order), which
    // never changes a label, and its station edges are done already: it
    // counts as an expansion but has nothing to do.
    ++expansions_;
    if (hutOpen_[next] == kNotExpanded) ExpandFirst(next, base, selected, box, emptied);
  }
  return result_;
}

}  // namespace pendlix
