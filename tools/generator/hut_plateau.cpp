/*
 * Draws random path networks over a small group of huts and keeps the first that meets the wanted
 * figures. DrawPlateau works in local hut numbers, rejects draws with the wrong largest degree,
 * and copies the rest into a small Dataset that borrows the real station tables. BusiestSearch
 * runs HutSearch from each hut of that Dataset and boils the outcome down to one number, which
 * decides whether the draw stays. One random sequence runs through all attempts, so a draw added
 * or dropped anywhere changes what follows it.
 */
#include "tools/generator/hut_plateau.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "huts/hut_search.hpp"
#include "tools/generator/hut_random.hpp"

namespace pendlix::gen {
namespace {

using Draw = HutRandom;

// Counts the stations the search collects (each plateau hut reaches a
// station once at most).
struct CountingBox {
  int count = 0;
  StationSeen Seen() {
    return [this](StationNo) { ++count; };
  }
};

// What the searches of the group give: their busiest expansion count, or -1
// when one of them leaves the limits the whole network keeps (a station
// found, at most 11 collected, at most 6 legs, modest route totals).
int BusiestSearch(const Dataset& mini) {
  HutSearch search(mini);
  int busiest = 0;
  for (std::uint16_t k = 0; k < mini.hutNames.size(); ++k) {
    CountingBox box;
    if (!search.FindNearestStation(k, box.Seen()).Found() || box.count > 11) return -1;
    busiest = std::max(busiest, search.Expansions());
    for (std::uint32_t i = 0; i < mini.EdgeCount(); ++i) {
      const HutEdge& e = mini.hutEdges[i];
      // Routes are traced only from edges that end at a station and carry a distance after the
      // search just made, so this has to happen before the next hut's search.
      if (e.to.v >= kGeneratedHutBase || search.Label(EdgeNo{i}).bestDistance == kNone16) continue;
      WalkTotals totals;
      int legs = 0;
      for (EdgeNo at = search.FindArrivalEdge(StationNo{e.to.v}); !at.IsNone();
           at = search.Label(at).prevEdge) {
        // Called for the totals it adds to, which the limits below are checked against.
        search.FormatWalkLine(at, totals, ",");
        ++legs;
      }
      if (legs > 6 || totals.distance > 500 || totals.ascent > 3500 || totals.descent > 3000)
        return -1;
    }
  }
  return busiest;
}

}  // namespace

std::vector<std::vector<PlannedEdge>> DrawPlateau(const Dataset& stations,
                                                  const PlateauGroup& group, std::uint64_t seed) {
  const int m = static_cast<int>(group.huts.size());
  const int ns = static_cast<int>(group.stations.size());
  Draw draw(seed);
  for (int attempt = 0; attempt < 20000; ++attempt) {
    // Local plan: paths between most pairs, a stop below some huts.
    std::vector<std::vector<PlannedEdge>> local(static_cast<std::size_t>(m));
    // A positive gain goes into the ascent, a negative one into the descent, and the wave is added
    // to both. Gain 123, distance 30 and a draw of 1 give wave 60, ascent 183 rounded down to 180,
    // and descent 60.
    auto climb = [&](int gain, std::uint16_t distance, PlannedEdge& e) {
      const int wave = distance * (1 + draw.Below(3));
      e.ascent = static_cast<std::uint16_t>((std::max(gain, 0) + wave) / 5 * 5);
      e.descent = static_cast<std::uint16_t>((std::max(-gain, 0) + wave) / 5 * 5);
    };
    for (int a = 0; a < m; ++a) {
      for (int b = a + 1; b < m; ++b) {
        if (draw.Below(100) >= 70) continue;
        PlannedEdge ab;
        ab.to = static_cast<std::uint16_t>(kGeneratedHutBase + b);
        ab.distance = static_cast<std::uint16_t>(10 + 5 * draw.Below(11));
        climb(group.altitudes[static_cast<std::size_t>(a)] -
                  group.altitudes[static_cast<std::size_t>(b)],
              ab.distance, ab);
        local[static_cast<std::size_t>(a)].push_back(ab);
        local[static_cast<std::size_t>(b)].push_back(PlannedEdge{
            0, static_cast<std::uint16_t>(kGeneratedHutBase + a), ab.distance, ab.ascent, ab.descent});
      }
    }
    for (int a = 0; a < m; ++a) {
      if (draw.Below(100) >= 55) continue;
      PlannedEdge e;
      e.to = group.stations[static_cast<std::size_t>(draw.Below(ns))];
      e.distance = static_cast<std::uint16_t>(50 + 5 * draw.Below(13));
      // The station is taken to lie at 700 metres. Unlike a path between huts, this edge is stored
      // at the hut's end only.
      climb(group.altitudes[static_cast<std::size_t>(a)] - 700, e.distance, e);
      local[static_cast<std::size_t>(a)].push_back(e);
    }
    int largest = 0, smallest = 99;
    for (auto& l : local) {
      largest = std::max(largest, static_cast<int>(l.size()));
      smallest = std::min(smallest, static_cast<int>(l.size()));
    }
    // This cheap test comes before the searches. It also makes sure that each hut has an edge,
    // which the edge table below relies on.
    if (largest != group.largestDegree || smallest == 0) continue;
    Dataset mini;
    mini.stations = stations.stations;
    mini.stationNames = stations.stationNames;
    mini.hutNames.assign(static_cast<std::size_t>(m), "plateau");
    std::vector<std::uint16_t> first(static_cast<std::size_t>(m), 0);
    for (int a = 0; a < m; ++a) {
      first[static_cast<std::size_t>(a)] = static_cast<std::uint16_t>(mini.hutEdges.size());
      for (const auto& e : local[static_cast<std::size_t>(a)]) {
        HutEdge he{};
        he.from = NodeNo{static_cast<std::uint32_t>(kGeneratedHutBase + a)};
        he.to = NodeNo{e.to};
        he.distance = e.distance;
        he.descent = e.descent;
        he.ascent = e.ascent;
        mini.hutEdges.push_back(he);
      }
    }
    // Record a holds the first edge of hut a, whichever hut that record's own edge belongs to.
    // Degrees 3, 2 and 4 put 0, 3 and 5 into records 0 to 2. There are enough records because no
    // hut is without edges.
    for (int a = 0; a < m; ++a)
      mini.hutEdges[static_cast<std::size_t>(a)].firstEdgeOfHut =
          EdgeNo{first[static_cast<std::size_t>(a)]};
    if (BusiestSearch(mini) != group.expansions) continue;
    // Local hut numbers become list positions.
    for (auto& l : local) {
      for (auto& e : l) {
        // With huts {12, 40, 41}, 7001 becomes 7040; station numbers lie below 7000 and stay.
        if (e.to >= kGeneratedHutBase)
          e.to = static_cast<std::uint16_t>(
              kGeneratedHutBase + group.huts[static_cast<std::size_t>(e.to - kGeneratedHutBase)]);
      }
    }
    return local;
  }
  // Also reached when the degree or the route limits were what no draw could meet.
  throw std::runtime_error("hut network: no plateau group with " +
                           std::to_string(group.expansions) + " expansions in its busiest search");
}

}  // namespace pendlix::gen
