// The nearest-station search as first written: every selection scans the
// whole edge table, every search resets every edge. Kept as the reference
// that the queue-driven HutSearch must agree with, label for label.
#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.hpp"
#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"

namespace pendlix::test {

class LiteralHutSearch {
 public:
  explicit LiteralHutSearch(const Dataset& d);

  // Every label to its reset value; every firstEdgeOfHut word of 0, except
  // that of hut 0, to EdgeNo::None(), so that EdgeNo::None() alone marks a hut without edges.
  void ResetHutSearch();
  // Among the edges not done, the one with the smallest bestDistance below
  // 0xFFFF; on equal distances the lowest edge number. EdgeNo::None() when none.
  EdgeNo SelectNextEdge() const;
  // The next edge of hut node `hut` after `edge` in table order that is not
  // done, or EdgeNo::None() when the hut's run of edges ends first.
  EdgeNo NextEdgeOfHut(EdgeNo edge, NodeNo hut) const;
  // The first edge of hut node `hut` that is not done, or EdgeNo::None().
  EdgeNo FirstOpenEdgeOfHut(NodeNo hut) const;

  const NearestResult& FindNearestStation(std::uint32_t hut, DestinationCollector& box);
  // Full scan: the reached edge into `station` with the smallest label, the
  // lowest edge number on ties.
  EdgeNo FindArrivalEdge(StationNo station) const;

  int Expansions() const { return expansions_; }
  EdgeLabel& Label(EdgeNo e) { return labels_[e.v]; }
  const EdgeLabel& Label(EdgeNo e) const { return labels_[e.v]; }
  // The firstEdgeOfHut word of edge k as this search keeps it.
  EdgeNo FirstEdgeWord(std::uint32_t k) const { return firstEdge_[k]; }

 private:
  EdgeNo FirstOpenFrom(std::uint32_t i, NodeNo hut) const;

  const Dataset& d_;
  std::vector<EdgeLabel> labels_;
  std::vector<EdgeNo> firstEdge_;
  NearestResult result_;
  int expansions_ = 0;
};

}  // namespace pendlix::test
