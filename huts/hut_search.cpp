#include "huts/hut_search.hpp"

#include <algorithm>
#include <numeric>

#include "data/lookup.hpp"

namespace pendlix {

namespace {
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
}  // namespace

HutSearch::HutSearch(const Dataset& dataset) : d_(dataset) {
  // Every hut an edge names gets a slot, also in a data set that was never
  // checked, so that no hut number can index past the per-hut state.
  std::size_t huts = d_.hutNames.size();
  for (const HutEdge& e : d_.hutEdges) {
    if (d_.IsHutNode(e.from)) huts = std::max<std::size_t>(huts, d_.HutOfNode(e.from) + 1);
    if (d_.IsHutNode(e.to)) huts = std::max<std::size_t>(huts, d_.HutOfNode(e.to) + 1);
  }
  std::vector<EdgeRange> runOfHut(huts);
  for (std::uint32_t k = 0; k < huts; ++k) runOfHut[k] = EdgesOfHut(d_, k);
  // Slots in the order of the runs, huts without edges last. Runs of two huts
  // never overlap (an edge has one `from`), so their first edges order them.
  std::vector<std::uint32_t> hutOfSlot(huts);
  std::iota(hutOfSlot.begin(), hutOfSlot.end(), 0U);
  std::stable_sort(hutOfSlot.begin(), hutOfSlot.end(), [&](std::uint32_t a, std::uint32_t b) {
    const EdgeRange ra = runOfHut[a], rb = runOfHut[b];
    if (ra.empty() != rb.empty()) return rb.empty();
    return !ra.empty() && ra.begin < rb.begin;
  });
  slotOfHut_.resize(huts);
  for (std::uint32_t s = 0; s < huts; ++s) slotOfHut_[hutOfSlot[s]] = s;

  std::vector<std::uint8_t> counts(d_.stations.size());
  for (std::uint32_t s = 0; s < counts.size(); ++s) counts[s] = IsListedStation(d_, StationNo{s});

  runs_.reserve(huts);
  hutOrderBegin_.reserve(huts + 1);
  stationBegin_.reserve(huts + 1);
  std::vector<std::uint32_t> order;  // positions in one hut's run
  for (std::uint32_t s = 0; s < huts; ++s) {
    const EdgeRange r = runOfHut[hutOfSlot[s]];
    runs_.push_back(r);
    hutOrderBegin_.push_back(static_cast<std::uint32_t>(hutOrder_.size()));
    stationBegin_.push_back(static_cast<std::uint32_t>(stationEdges_.size()));
    order.clear();
    std::uint32_t nearest = kNone32;
    for (std::uint32_t i = r.begin; i < r.end; ++i) {
      const HutEdge& e = d_.hutEdges[i];
      if (d_.IsHutNode(e.to)) {
        order.push_back(i);
        continue;
      }
      const StationNo station = StationOfNode(e.to);
      const bool listed = station.v < counts.size() && counts[station.v] != 0;
      stationEdges_.push_back({station.v, e.distance, static_cast<std::uint16_t>(listed)});
      stationEdge_.push_back(EdgeNo{i});
      if (listed) nearest = std::min<std::uint32_t>(nearest, e.distance);
    }
    nearestStationEdge_.push_back(nearest);
    // Stable: equal distances keep the order of their edge numbers.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return d_.hutEdges[a].distance < d_.hutEdges[b].distance;
    });
    for (std::size_t j = 0; j < order.size(); ++j) {
      const HutEdge& e = d_.hutEdges[order[j]];
      const std::uint16_t step =
          j + 1 < order.size() ? static_cast<std::uint16_t>(d_.hutEdges[order[j + 1]].distance - e.distance)
                               : kNone16;
      hutOrder_.push_back({slotOfHut_[d_.HutOfNode(e.to)], e.distance, step});
      hutOrderEdge_.push_back(EdgeNo{order[j]});
      hutOrderFrom_.push_back(s);
    }
  }
  hutOrderBegin_.push_back(static_cast<std::uint32_t>(hutOrder_.size()));
  stationBegin_.push_back(static_cast<std::uint32_t>(stationEdges_.size()));
  open_.resize(huts);
  for (std::uint32_t s = 0; s < huts; ++s) open_[s] = runs_[s].empty() ? 0 : kNotExpanded;
  reached_.resize(huts);
  bestKey_.assign(huts, kNoKey);
  stationSeen_.assign(d_.stations.size(), 0);
}

void HutSearch::ResetHutSearch() {
  // Only huts expanded by the last search carry labels.
  for (const std::uint32_t s : expanded_) open_[s] = kNotExpanded;
  expanded_.clear();
  for (const std::uint32_t s : touched_) bestKey_[s] = kNoKey;
  touched_.clear();
  queue_.clear();
  settled_ = true;
  result_ = NearestResult{};
  expansions_ = 0;
}

EdgeLabel HutSearch::Label(EdgeNo edge) {
  SettleSelections();
  return ReachedLabel(edge);
}

EdgeLabel HutSearch::ReachedLabel(EdgeNo edge) const {
  if (edge.v >= d_.hutEdges.size()) return {};
  const HutEdge& e = d_.hutEdges[edge.v];
  // An edge outside its hut's run (possible only in an unchecked data set)
  // is never scanned and keeps the reset value.
  if (!d_.IsHutNode(e.from)) return {};
  const std::uint32_t slot = slotOfHut_[d_.HutOfNode(e.from)];
  const std::uint32_t open = open_[slot];
  if (open == kNotExpanded || edge.v < runs_[slot].begin || edge.v >= runs_[slot].end) return {};
  EdgeLabel label;
  // 32-bit sum: a sum of 0xFFFF or more never replaced the reset label.
  const std::uint32_t sum = reached_[slot].base + e.distance;
  if (sum < kNone16) {
    label.bestDistance = static_cast<std::uint16_t>(sum);
    label.prevEdge = reached_[slot].via;
  }
  if (!d_.IsHutNode(e.to)) {
    label.done = 1;
  } else {
    const auto first = hutOrderEdge_.begin() + hutOrderBegin_[slot];
    const auto taken = hutOrderEdge_.begin() + (hutOrderBegin_[slot + 1] - open);
    label.done = std::find(first, taken, edge) != taken ? 1 : 0;
  }
  return label;
}

namespace {

// Selection order: smallest distance first, then the lowest edge number, as a
// scan of the whole table in edge order that keeps the first of equal labels.
// Within one hut its ordered edges give that order; between huts their
// positions in the ordered edges do (see HutSearch::OrderedEdge).
constexpr std::uint64_t QueueKey(std::uint32_t distance, std::uint32_t at) {
  return (std::uint64_t{distance} << 32) | at;
}

// A 4-ary min-heap: half the depth of a binary one, and the four children of
// a node share a cache line.
constexpr std::size_t kArity = 4;

void SiftDown(std::vector<std::uint64_t>& heap, std::size_t at) {
  const std::size_t n = heap.size();
  const std::uint64_t moving = heap[at];
  for (;;) {
    const std::size_t first = kArity * at + 1;
    if (first >= n) break;
    std::size_t best = first;
    const std::size_t last = std::min(first + kArity, n);
    for (std::size_t c = first + 1; c < last; ++c) {
      if (heap[c] < heap[best]) best = c;
    }
    if (heap[best] >= moving) break;
    heap[at] = heap[best];
    at = best;
  }
  heap[at] = moving;
}

void HeapPush(std::vector<std::uint64_t>& heap, std::uint64_t key) {
  std::size_t at = heap.size();
  heap.push_back(key);
  while (at > 0) {
    const std::size_t parent = (at - 1) / kArity;
    if (heap[parent] <= key) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = key;
}

// Takes the top off.
void HeapPop(std::vector<std::uint64_t>& heap) {
  heap.front() = heap.back();
  heap.pop_back();
  if (!heap.empty()) SiftDown(heap, 0);
}

}  // namespace

HutSearch::Selection HutSearch::PopNextEdge() {
  if (queue_.empty()) return {};
  const std::uint64_t top = queue_.front();
  const Selection selection{static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(top >> 32)};
  // The hut's next edge to a hut takes its place, unless its label was never
  // set (the sum reached 0xFFFF), and then neither was any after it. The
  // step of the last edge is 0xFFFF, so the sum ends the turn there too.
  const std::uint32_t sum = selection.base + hutOrder_[selection.at].step;
  if (sum < kNone16) {
    queue_.front() = QueueKey(sum, selection.at + 1);
    SiftDown(queue_, 0);
  } else {
    // The hut leaves the queue: its open count is due, the edges after this
    // one in its part.
    const std::uint32_t slot = hutOrderFrom_[selection.at];
    open_[slot] = hutOrderBegin_[slot + 1] - selection.at - 1;
    HeapPop(queue_);
  }
  return selection;
}

void HutSearch::SettleOpenCounts() {
  for (const std::uint64_t key : queue_) {
    const auto at = static_cast<std::uint32_t>(key);
    const std::uint32_t slot = hutOrderFrom_[at];
    open_[slot] = hutOrderBegin_[slot + 1] - at;
  }
}

void HutSearch::ExpandFirst(std::uint32_t slot, std::uint32_t base, EdgeNo via,
                            const StationSeen& seen) {
  expanded_.push_back(slot);
  const std::uint32_t first = hutOrderBegin_[slot], end = hutOrderBegin_[slot + 1];
  open_[slot] = end - first;
  reached_[slot] = Reached{base, via};
  // A station edge is scanned once, at its hut's first (shortest) expansion,
  // so its label is final here, and it is done from then on.
  for (std::uint32_t i = stationBegin_[slot]; i < stationBegin_[slot + 1]; ++i) {
    const StationEdge& edge = stationEdges_[i];
    if (edge.counts == 0) continue;
    // 32-bit sum: one of 0xFFFF or more is no label and beats nothing.
    const std::uint32_t sum = base + edge.distance;
    const StationNo station{edge.station};
    if (sum < result_.nearestDistance) {
      result_.nearestDistance = static_cast<std::uint16_t>(sum);
      result_.nearestStation = station;
      result_.nearestEdge = stationEdge_[i];
    }
    if (seen) seen(station);
  }
  // Its edges to huts now all carry labels, which no later expansion
  // changes. The first of them taken into a hut not yet expanded expands
  // it, so only an edge that beats the hut's smallest queued key matters.
  for (std::uint32_t at = first; at < end; ++at) {
    const std::uint32_t sum = base + hutOrder_[at].distance;
    if (sum >= kNone16) break;  // no label, nor on the longer edges after it
    const std::uint32_t to = hutOrder_[at].toSlot;
    const std::uint64_t key = QueueKey(sum, at);
    if (open_[to] != kNotExpanded || key >= bestKey_[to]) continue;
    if (bestKey_[to] == kNoKey) touched_.push_back(to);
    bestKey_[to] = key;
    HeapPush(queue_, key);
  }
}

void HutSearch::SettleSelections() {
  if (settled_) return;
  settled_ = true;
  // Over again, now edge by edge, from the chosen hut (the first expanded).
  // The first expansions come in the same order at the same distances, so
  // the nearest distance grows as it did in the search, and the stop rule
  // ends at the same point of the order.
  const std::uint32_t start = expanded_.front();
  for (const std::uint32_t s : expanded_) open_[s] = kNotExpanded;
  queue_.clear();
  std::uint32_t nearest = kNone16;
  const auto firstVisit = [&](std::uint32_t slot, std::uint32_t base) {
    const std::uint32_t first = hutOrderBegin_[slot], end = hutOrderBegin_[slot + 1];
    open_[slot] = end - first;
    if (nearestStationEdge_[slot] != kNone32) {
      nearest = std::min(nearest, base + nearestStationEdge_[slot]);  // 0xFFFF or more: no label
    }
    if (first < end && base + hutOrder_[first].distance < kNone16) {
      HeapPush(queue_, QueueKey(base + hutOrder_[first].distance, first));
    }
  };
  expansions_ = 1;
  firstVisit(start, 0);
  for (;;) {
    // A hut whose edges are all done is passed over and the next edge taken
    // at once.
    Selection selected;
    std::uint32_t to = 0;
    do {
      selected = PopNextEdge();
      if (selected.at == kNone32) return;  // the queue is empty
      to = hutOrder_[selected.at].toSlot;
    } while (open_[to] == 0);
    if (selected.base > 4 * nearest || selected.base > nearest + 100) {
      SettleOpenCounts();
      return;
    }
    // A hut with open edges is expanded again each time an edge into it is
    // selected. Such a later expansion relaxes the open edges with a base no
    // smaller than its first one, which never changes a label, and its
    // station edges are done already: it counts but has nothing to do.
    ++expansions_;
    if (open_[to] == kNotExpanded) firstVisit(to, selected.base);
  }
}

const NearestResult& HutSearch::FindNearestStation(std::uint32_t hut, const StationSeen& seen) {
  ResetHutSearch();
  expansions_ = 0;
  if (hut >= d_.hutNames.size() || runs_[slotOfHut_[hut]].empty()) return result_;

  settled_ = false;
  ExpandFirst(slotOfHut_[hut], 0, EdgeNo::None(), seen);
  // Huts are expanded first in the order of the edges that reach them, by
  // (bestDistance, edge number), as the selection of single edges would
  // reach them; an edge into a hut expanded already changes nothing but the
  // counts SettleSelections works out.
  while (!queue_.empty()) {
    const std::uint64_t key = queue_.front();
    HeapPop(queue_);
    const auto at = static_cast<std::uint32_t>(key);
    const auto base = static_cast<std::uint32_t>(key >> 32);
    const std::uint32_t to = hutOrder_[at].toSlot;
    if (open_[to] != kNotExpanded) continue;  // expanded since it was queued
    // Stop rule, in 32 bits: while nothing is found (0xFFFF) neither bound
    // holds. The selection of single edges may stop at an edge into a hut
    // expanded already, but then at a base no larger, with the same nearest
    // distance: no hut is expanded first in between.
    const std::uint32_t nearest = result_.nearestDistance;
    if (base > 4 * nearest || base > nearest + 100) break;
    ExpandFirst(to, base, hutOrderEdge_[at], seen);
  }
  return result_;
}

HutReach HutSearch::Reach(HutNo hut) {
  HutReach reach;
  reach.hut = hut;
  std::vector<StationNo> order;  // each station once, as first reached
  const NearestResult& found = FindNearestStation(hut.v, [&](StationNo s) {
    if (stationSeen_[s.v] != 0) return;
    stationSeen_[s.v] = 1;
    order.push_back(s);
  });
  for (const StationNo s : order) stationSeen_[s.v] = 0;
  reach.nearest = found.nearestStation;
  reach.stations.reserve(order.size());
  for (const StationNo s : order) {
    StationInReach entry;
    entry.station = s;
    entry.firstEdge = FindArrivalEdge(s);
    entry.walk = WalkFrom(entry.firstEdge);
    reach.stations.push_back(std::move(entry));
  }
  return reach;
}

const StationInReach* HutReach::Find(StationNo station) const {
  for (const StationInReach& s : stations) {
    if (s.station == station) return &s;
  }
  return nullptr;
}

}  // namespace pendlix
