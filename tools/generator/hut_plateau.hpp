// The huts of a high plateau lie close together and are joined by many paths,
// so that a search from one of them expands huts again and again. The network
// generator draws such a group until its busiest search makes exactly the
// wanted number of expansions.
#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.hpp"
#include "tools/generator/hut_network.hpp"

namespace pendlix::gen {

struct PlateauGroup {
  std::vector<int> huts;                // hut list positions, ascending
  std::vector<std::uint16_t> stations;  // listed stations at the foot of the plateau
  std::vector<int> altitudes;           // metres, one per hut
  int expansions = 0;                   // wanted for the busiest search of the group
  int largestDegree = 0;                // edges of the hut with the most
};

// Edges per hut of the group (PlannedEdge::to holds 7000 + list position or a
// station number). `stations` supplies the station tables that tell listed
// stations. Throws std::runtime_error when no draw meets the figures.
std::vector<std::vector<PlannedEdge>> DrawPlateau(const Dataset& stations,
                                                  const PlateauGroup& group, std::uint64_t seed);

}  // namespace pendlix::gen
