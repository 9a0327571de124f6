#include "huts/hut_search.hpp"

#include <algorithm>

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
  hutOrderBegin_.reserve(huts + 1);
  for (std::uint32_t k = 0; k < huts; ++k) {
    const EdgeRange r = hutEdges_[k] = EdgesOfHut(d_, k);
    hutOrderBegin_.push_back(static_cast<std::uint32_t>(hutOrder_.size()));
    for (std::uint32_t i = r.begin; i < r.end; ++i) {
      const HutEdge& e = d_.hutEdges[i];
      if (d_.IsHutNode(e.to)) hutOrder_.push_back({EdgeNo{i}, d_.HutOfNode(e.to), e.distance});
    }
    // Stable: equal distances keep the order of their edge numbers.
    std::stable_sort(hutOrder_.begin() + hutOrderBegin_.back(), hutOrder_.end(),
                     [](const OrderedEdge& a, const OrderedEdge& b) { return a.distance < b.distance; });
  }
  hutOrderBegin_.push_back(static_cast<std::uint32_t>(hutOrder_.size()));
  counts_.resize(d_.stations.size());
  for (std::uint32_t s = 0; s < counts_.size(); ++s) counts_[s] = IsListedStation(d_, StationNo{s});
  hutOpen_.resize(huts);
  for (std::uint32_t k = 0; k < huts; ++k) hutOpen_[k] = hutEdges_[k].empty() ? 0 : kNotExpanded;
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

// Selection order: smallest distance first, then the lowest edge number, as a
// scan of the whole table in edge order that keeps the first of equal labels.
constexpr std::uint64_t QueueKey(std::uint32_t distance, EdgeNo edge) {
  return (std::uint64_t{distance} << 32) | edge.v;
}

// A binary min-heap on `key` whose top can be replaced in one sift.
template <typename Entry>
void SiftDown(std::vector<Entry>& heap, std::size_t at) {
  const std::size_t n = heap.size();
  const Entry moving = heap[at];
  for (;;) {
    std::size_t child = 2 * at + 1;
    if (child >= n) break;
    if (child + 1 < n && heap[child + 1].key < heap[child].key) ++child;
    if (heap[child].key >= moving.key) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = moving;
}

template <typename Entry>
void HeapPush(std::vector<Entry>& heap, const Entry& entry) {
  std::size_t at = heap.size();
  heap.push_back(entry);
  while (at > 0) {
    const std::size_t parent = (at - 1) / 2;
    if (heap[parent].key <= entry.key) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = entry;
}

}  // namespace

HutSearch::Selection HutSearch::PopNextEdge() {
  if (queue_.empty()) return {};
  QueueEntry& top = queue_.front();
  const OrderedEdge& taken = hutOrder_[top.next];
  const Selection selection{taken.edge, top.hut, taken.toHut};
  // The hut's next edge to a hut takes its place, unless its label was never
  // set (the sum reached 0xFFFF), and then neither was any after it.
  bool more = false;
  if (++top.next < top.end) {
    const OrderedEdge& after = hutOrder_[top.next];
    const std::uint32_t sum = top.base + after.distance;
    if (sum < kNone16) {
      top.key = QueueKey(sum, after.edge);
      more = true;
    }
  }
  if (!more) {
    top = queue_.back();
    queue_.pop_back();
  }
  if (!queue_.empty()) SiftDown(queue_, 0);
  return selection;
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
    }
    if (d_.IsHutNode(edge.to)) continue;
    // A station edge is scanned once, at its hut's first (shortest)
    // expansion, so its label is final here; done keeps it from selection.
    const StationNo station = StationOfNode(edge.to);
    const bool counts = station.v < counts_.size() && counts_[station.v] != 0;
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
      box.AddUnlessPresent(StationNameView(d_, station));
    }
  }
  hutOpen_[hut] = open;
  // Its edges to huts now all carry labels, which no later expansion
  // changes; they come up in the order of hutOrder_.
  const std::uint32_t first = hutOrderBegin_[hut], end = hutOrderBegin_[hut + 1];
  if (first < end && base + hutOrder_[first].distance < kNone16) {
    const std::uint32_t sum = base + hutOrder_[first].distance;
    HeapPush(queue_, QueueEntry{QueueKey(sum, hutOrder_[first].edge), first, end, hut, base});
  }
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
    // passed over and the next edge taken at once. Only edges to huts are
    // queued: station edges are done at their scan.
    Selection selected;
    for (;;) {
      selected = PopNextEdge();
      if (selected.edge == kNoEdge) return result_;
      labels_[selected.edge.v].done = 1;
      --hutOpen_[selected.fromHut];  // labelled, so its hut has been expanded
      if (hutOpen_[selected.toHut] != 0) break;
    }

    // Stop rule, in 32 bits: while nothing is found (0xFFFF) neither bound holds.
    const std::uint32_t base = labels_[selected.edge.v].bestDistance;
    const std::uint32_t nearest = result_.nearestDistance;
    if (base > 4 * nearest || base > nearest + 100) break;

    // A hut with open edges is expanded again each time an edge into it is
    // selected. Such a later expansion relaxes the open edges with a base no
    // smaller than its first one (edges are selected in label order), which
    // never changes a label, and its station edges are done already: it
    // counts as an expansion but has nothing to do.
    ++expansions_;
    if (hutOpen_[selected.toHut] == kNotExpanded) {
      ExpandFirst(selected.toHut, base, selected.edge, box, emptied);
    }
  }
  return result_;
}

}  // namespace pendlix
