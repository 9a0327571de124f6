/*
 * Collects stations, huts and edges for tests and turns them into a Dataset. The adding methods
 * return the numbers that later Edge() calls take, so stations and huts come first. Build() only
 * reads the collected lists, so a net can be built more than once.
 */
#include "walk_net.hpp"

#include <algorithm>
#include <stdexcept>

#include "data/names.hpp"

namespace pendlix::test {

StationNo WalkNet::Listed(std::uint16_t number, std::string name) {
  listed_.push_back({number, std::move(name)});
  return Unlisted(number);
}

StationNo WalkNet::Unlisted(std::uint16_t number) {
  maxStation_ = std::max(maxStation_, number);
  return StationNo{number};
}

NodeNo WalkNet::Hut(std::string name) {
  huts_.push_back(std::move(name));
  return NodeOfHut(static_cast<std::uint32_t>(huts_.size() - 1), kHutNodeBase);
}

EdgeNo WalkNet::Edge(NodeNo from, NodeNo to, std::uint16_t distance, std::uint16_t descent,
                     std::uint16_t ascent) {
  if (!edges_.empty() && edges_.back().from > from) {
    throw std::logic_error("fixture edges must be grouped by hut in ascending order");
  }
  HutEdge e{};
  e.from = from;
  e.to = to;
  e.distance = distance;
  e.descent = descent;
  e.ascent = ascent;
  edges_.push_back(e);
  return EdgeNo{static_cast<std::uint32_t>(edges_.size() - 1)};
}

Dataset WalkNet::Build() const {
  Dataset d;
  std::vector<Named> byName = listed_;
  std::sort(byName.begin(), byName.end(),
            [](const Named& a, const Named& b) { return NameLess(a.name, b.name); });
  // The table is indexed by station number and also by place in the name list, so it must cover
  // both. A single station with number 7 needs 8 slots: slot 7 holds its nameIndex 0, and slot 0
  // names station 7.
  const std::size_t slots = std::max<std::size_t>(maxStation_ + 1u, byName.size());
  d.stations.assign(slots, StationSlot{});
  for (std::size_t i = 0; i < byName.size(); ++i) {
    d.stationNames.push_back(byName[i].name);
    d.stations[byName[i].number].nameIndex = static_cast<std::uint32_t>(i);
    d.stations[i].stationOfName = StationNo{byName[i].number};
  }
  d.hutNames = huts_;
  d.hutEdges = edges_;
  // Stored form: the first edge of hut k in edge k, 0 for a hut without edges.
  // 0 names an edge only for hut 0, so hut 0 must own edge 0.
  if (!edges_.empty() && edges_[0].from != NodeOfHut(0, kHutNodeBase)) {
    throw std::logic_error("fixture edge 0 must belong to hut 0");
  }
  // Going backwards lets the lowest edge of a hut write last. With edges of huts 0, 0, 1, hut 1
  // gets edge 2, and hut 0 gets edge 1, then edge 0.
  for (std::size_t e = edges_.size(); e-- > 0;) {
    const std::uint32_t hut = HutOfNode(edges_[e].from, kHutNodeBase);
    // The first edge is stored in the record at the hut's index, so that record must exist.
    if (hut >= d.hutEdges.size()) throw std::logic_error("fixture has fewer edges than huts");
    d.hutEdges[hut].firstEdgeOfHut = EdgeNo{static_cast<std::uint32_t>(e)};
  }
  return d;
}

}  // namespace pendlix::test
