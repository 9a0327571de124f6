// The hut import on an OpenStreetMap PBF file: the input is written to a
// scratch file and read as the import reads a file from disk (libosmium's
// PBF reader with its blob and string bounds, the tag lists checked), then
// joined to the fixture's stations as in osm_xml (osm_probe.hpp).
#include <cstdint>
#include <fstream>

#include "data/data_error.hpp"
#include "fuzz/osm_probe.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  static const std::filesystem::path file = fuzz::MakeScratchFolder("osm-pbf") / "map.osm.pbf";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    (void)fuzz::AttachToFixture(osm::ReadOsmFile(file, {}));
  } catch (const DataError&) {
  }
  return 0;
}
