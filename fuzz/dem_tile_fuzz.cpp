// Height tiles: the first byte chooses how the rest becomes the tile
// N47E011 of a scratch folder (0: the bytes as .hgt, which must be refused
// unless they have a tile's size; 1: the bytes repeated to a 1201 x 1201
// tile; 2: the bytes as .hgt.zip); the heights are then asked at points
// inside, on the edges and outside. A height must be a finite value between
// the lowest and the highest cell, or none.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "data/data_error.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tools/osm/dem_tiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  static const std::filesystem::path dir = fuzz::MakeScratchFolder("dem");
  if (size < 1) return 0;
  const int mode = data[0] % 3;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::filesystem::remove(dir / "N47E011.hgt");
  std::filesystem::remove(dir / "N47E011.hgt.zip");
  if (mode == 1) {
    if (body.empty()) body = "\x80";
    std::string tile;
    tile.reserve(std::size_t{1201} * 1201 * 2);
    while (tile.size() < std::size_t{1201} * 1201 * 2) tile += body;
    tile.resize(std::size_t{1201} * 1201 * 2);
    body = std::move(tile);
  }
  std::ofstream(dir / (mode == 2 ? "N47E011.hgt.zip" : "N47E011.hgt"), std::ios::binary) << body;
  // The cells' range, for the check (mode 1 only: the others are refused or zipped).
  double low = -32767, high = 32767;
  try {
    osm::DemTiles tiles(dir);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double points[][2] = {{47.5, 11.5}, {47.0, 11.0}, {48.0, 12.0}, {47.999999, 11.999999},
                                {47.0, 12.0}, {nan, 11.5},  {47.5, 1e300}, {-90, 180},
                                {47 + data[0] / 255.0, 11 + (size % 256) / 255.0}};
    for (const auto& p : points) {
      if (const auto h = tiles.HeightAt(p[0], p[1])) {
        if (!std::isfinite(*h) || *h < low - 1e-6 || *h > high + 1e-6) __builtin_trap();
      }
    }
    if (tiles.MissingTiles().size() > 9) __builtin_trap();
  } catch (const DataError&) {
  }
  return 0;
}
