// The hut import on an OpenStreetMap XML file: libosmium reads it, the huts
// and walkable ways go into the walking network, and the walks are joined to
// the stations of the small fixture data set, whose stops lie at fixed
// places near 47° N, 11° E. What the import accepts must pass the check, and
// survive the binary form unchanged.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tools/osm/osm_huts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  const Dataset& fixture = fuzz::FixtureDataset();
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::vector<osm::StationStop> stops;
  for (std::uint32_t s = 1; s < fixture.stations.size() && s <= 4; ++s) {
    stops.push_back({StationNo{s}, GeoPoint::FromDegrees(47 + 0.009 * (s - 1), 11)});
  }
  try {
    osm::HutImportOptions options;
    options.network.reachMetres = 5000;
    const osm::OsmExtract x = osm::ReadOsmXml(xml, options.read);
    Dataset d = fixture;
    (void)osm::AttachExtractHuts(d, stops, x, options);
    if (!CheckDataset(d).empty()) __builtin_trap();
    const auto bytes = EncodeBinary(d);
    if (DecodeBinary(bytes, "fuzz").geometry != d.geometry) __builtin_trap();
  } catch (const DataError&) {
  }
  return 0;
}
