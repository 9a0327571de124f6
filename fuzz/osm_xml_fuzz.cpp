// The hut import on an OpenStreetMap XML file: the guard that bounds markup
// and values, libosmium's reader, the huts and walkable ways taken, and the
// walks joined to the fixture's stations (osm_probe.hpp). What the import
// accepts must pass the check and survive the binary form unchanged.
#include <cstdint>
#include <string_view>

#include "data/binary_form.hpp"
#include "data/data_error.hpp"
#include "fuzz/osm_probe.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  try {
    const Dataset d = fuzz::AttachToFixture(osm::ReadOsmXml(xml, {}));
    const auto bytes = EncodeBinary(d);
    if (DecodeBinary(bytes, "fuzz").geometry != d.geometry) __builtin_trap();
  } catch (const DataError&) {
  }
  return 0;
}
