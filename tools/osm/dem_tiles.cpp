/*
 * Turns a latitude and longitude into a height by blending the four grid cells around the point.
 * HeightAt picks the one-degree tile, and Load reads it on first use into tiles_, where it stays
 * for later queries. A tile absent from the folder is kept there too, with size 0, which is how
 * MissingTiles finds it. Both queries thus depend on what HeightAt has asked for so far.
 */
#include "tools/osm/dem_tiles.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "data/data_error.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::osm {
namespace {

namespace fs = std::filesystem;

// Also caps what the zip reader may inflate: 3601 * 3601 * 2 = 25,934,402 bytes.
constexpr std::size_t kMaxTileBytes = std::size_t{3601} * 3601 * 2;

// A tile file is read whole, so its size is checked first: a tile (or its
// zip, which is never much larger) holds at most kMaxTileBytes.
std::string ReadAll(const fs::path& p) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  // The extra 65536 bytes leave room for zip headers around a tile that barely compresses.
  if (ec || size > kMaxTileBytes + 65536) {
    throw DataError(p.string() + ": " + (ec ? std::string("cannot read the height tile") : std::to_string(size) + " bytes is larger than any height tile"));
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) throw DataError(p.string() + ": cannot open the height tile");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

DemTiles::DemTiles(fs::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) throw DataError(dir_.string() + ": not a folder of height tiles");
}

std::vector<std::string> DemTiles::MissingTiles() const {
  std::vector<std::string> names;
  for (const auto& [at, tile] : tiles_) {
    if (tile.size == 0) names.push_back(TileName(at.first, at.second));
  }
  return names;
}

std::string DemTiles::TileName(int lat, int lon) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%02d%c%03d", lat < 0 ? 'S' : 'N', std::abs(lat),
                lon < 0 ? 'W' : 'E', std::abs(lon));
  return name;
}

const DemTiles::Tile& DemTiles::Load(int lat, int lon) {
  const auto key = std::pair(lat, lon);
  if (auto it = tiles_.find(key); it != tiles_.end()) return it->second;
  // The entry goes in before the folder is searched, so a missing tile costs the file lookups only
  // once. Map references survive later inserts, so callers may hold the result.
  Tile& tile = tiles_[key];
  const std::string name = TileName(lat, lon);
  std::string bytes;
  fs::path source = dir_ / (name + ".hgt");
  std::error_code ec;
  // An unpacked tile wins over a zipped one of the same name.
  if (fs::is_regular_file(source, ec)) {
    bytes = ReadAll(source);
  } else if (source = dir_ / (name + ".hgt.zip"); fs::is_regular_file(source, ec)) {
    const gtfs::ZipArchive zip(ReadAll(source), source.string(), kMaxTileBytes);
    const auto* member = zip.Find(name + ".hgt");
    if (!member) throw DataError(source.string() + ": holds no " + name + ".hgt");
    bytes = zip.Read(*member);
  } else {
    return tile;  // no tile: no heights there
  }
  for (std::size_t size : {std::size_t{1201}, std::size_t{3601}}) {
    if (bytes.size() == size * size * 2) tile.size = static_cast<int>(size);
  }
  if (tile.size == 0) {
    throw DataError(source.string() + ": " + std::to_string(bytes.size()) +
                    " bytes is neither a 1201 x 1201 nor a 3601 x 3601 tile");
  }
  tile.cells.resize(bytes.size() / 2);  // size x size cells
  for (std::size_t i = 0; i < tile.cells.size(); ++i) {
    // Going through uint8_t keeps a negative char from spreading its sign: bytes FF 38 give 65336,
    // which becomes -200.
    const auto hi = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto lo = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    tile.cells[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
  }
  return tile;
}

std::optional<double> DemTiles::HeightAt(double lat, double lon) {
  // Written as a negation so that NaN is refused too, before the casts to int.
  if (!(std::fabs(lat) < 90 && std::fabs(lon) < 180)) return std::nullopt;
  // Floor, not truncation: latitude -0.5 belongs to the tile at -1.
  const int south = static_cast<int>(std::floor(lat)), west = static_cast<int>(std::floor(lon));
  const Tile& t = Load(south, west);
  if (t.size == 0) return std::nullopt;
  const int last = t.size - 1;
  // Rows run from the north edge (row 0) to the south edge (row last).
  const double row = (south + 1 - lat) * last, col = (lon - west) * last;
  // Keeps r0 + 1 and c0 + 1 inside the grid. At latitude 47.0 with 1201 cells, row is 1200, so r0
  // becomes 1199 and fr 1, which puts all weight on the south edge.
  const int r0 = std::min(static_cast<int>(row), last - 1), c0 = std::min(static_cast<int>(col), last - 1);
  const double fr = row - r0, fc = col - c0;
  auto at = [&](int r, int c) {
    return t.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(t.size) +
                   static_cast<std::size_t>(c)];
  };
  const std::int16_t h00 = at(r0, c0), h01 = at(r0, c0 + 1), h10 = at(r0 + 1, c0),
                     h11 = at(r0 + 1, c0 + 1);
  // One void cell is enough to give no height, since blending in -32768 would yield a false depth.
  if (h00 == kDemVoid || h01 == kDemVoid || h10 == kDemVoid || h11 == kDemVoid) return std::nullopt;
  return (h00 * (1 - fc) + h01 * fc) * (1 - fr) + (h10 * (1 - fc) + h11 * fc) * fr;
}

}  // namespace pendlix::osm
