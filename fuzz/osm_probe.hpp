// What the map targets share: the walks of an extract joined to the stations
// of the fixture data set, whose stops lie at fixed places near 47° N,
// 11° E, with a short reach. What the import accepts must pass the check.
#pragma once

#include <cstdint>
#include <vector>

#include "data/check.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tools/osm/osm_huts.hpp"

namespace pendlix::fuzz {

// Throws DataError where the import refuses the extract.
inline Dataset AttachToFixture(const osm::OsmExtract& x) {
  const Dataset& fixture = FixtureDataset();
  std::vector<osm::StationStop> stops;
  for (std::uint32_t s = 1; s < fixture.stations.size() && s <= 4; ++s) {
    stops.push_back({StationNo{s}, GeoPoint::FromDegrees(47 + 0.009 * (s - 1), 11)});
  }
  osm::HutImportOptions options;
  options.network.reachMetres = 5000;
  Dataset d = fixture;
  (void)osm::AttachExtractHuts(d, stops, x, options);
  if (!CheckDataset(d).empty()) __builtin_trap();
  return d;
}

}  // namespace pendlix::fuzz
