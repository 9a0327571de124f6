// The stated facts of the built-in hut network, measured on a data set: the
// counts of the edge table and what the nearest-station search gives for every
// hut. The generator refuses to write a network for which one of them fails;
// the tests measure the committed data set with the same code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dataset.hpp"
#include "data/stats.hpp"

namespace pendlix::gen {

// One figure: its name, the value measured and the value it must have.
struct HutFigure {
  std::string name;
  long long measured;
  long long stated;
  bool Holds() const { return measured == stated; }
};

// The counts of the names and edges (invariants of the edge table).
std::vector<HutFigure> MeasureHutTable(const Dataset& d);

// Runs the nearest-station search for every hut and lists every collected
// station's route: huts without a station, fewest and most stations
// collected, most expansions, largest route totals and the most legs.
std::vector<HutFigure> MeasureHutSearches(const Dataset& d);

// For `pendlix-data stats`: the search figures of MeasureHutSearches, each
// beside its stated value.
void AddHutSearchFigures(const Dataset& d, std::vector<Figure>& out);

// "name: measured (stated ...)" for every figure that fails; empty when all hold.
std::vector<std::string> FailedFigures(const std::vector<HutFigure>& figures);

}  // namespace pendlix::gen
