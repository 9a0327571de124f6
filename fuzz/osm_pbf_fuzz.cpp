// The hut import on an OpenStreetMap PBF file: the input is written to a
// scratch file and read as the import reads a file from disk (libosmium's
// PBF reader with its blob and string bounds), then joined to the stations of
// the fixture data set as in osm_xml. What is accepted must pass the check.
#include <cstdint>
#include <fstream>
#include <vector>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tools/osm/osm_huts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  static const std::filesystem::path file = fuzz::MakeScratchFolder("osm-pbf") / "map.osm.pbf";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Dataset& fixture = fuzz::FixtureDataset();
  std::vector<osm::StationStop> stops;
  for (std::uint32_t s = 1; s < fixture.stations.size() && s <= 4; ++s) {
    stops.push_back({StationNo{s}, GeoPoint::FromDegrees(47 + 0.009 * (s - 1), 11)});
  }
  try {
    osm::HutImportOptions options;
    options.network.reachMetres = 5000;
    const osm::OsmExtract x = osm::ReadOsmFile(file, options.read);
    Dataset d = fixture;
    (void)osm::AttachExtractHuts(d, stops, x, options);
    if (!CheckDataset(d).empty()) __builtin_trap();
  } catch (const DataError&) {
  }
  return 0;
}
