// The built-in hut network: the hut name list and the walking edges, placed on
// the station catalogue. Deterministic: the same catalogue gives the same
// network byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::gen {

// One walking edge as the network plans it (static words 0-4).
struct PlannedEdge {
  std::uint16_t from = 0;  // 7000 + hut
  std::uint16_t to = 0;    // station number, or 7000 + hut
  std::uint16_t distance = 0;
  std::uint16_t descent = 0;
  std::uint16_t ascent = 0;
};

// Fills d.hutNames and d.hutEdges (firstEdgeOfHut included, work words 0).
// The station tables of `d` are not read: stations come from the catalogue.
// Throws std::runtime_error naming the requirement that cannot be met.
void BuildHutNetwork(Dataset& d);

// The hut names in list order (905), as BuildHutNetwork places them.
std::vector<std::string> BuiltinHutNames();

}  // namespace pendlix::gen
