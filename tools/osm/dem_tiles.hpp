// Heights from SRTM tiles: files N47E011.hgt (or .hgt.zip) in one folder, each
// a square of big-endian 16-bit heights in metres, 1201 x 1201 (3 arc-seconds)
// or 3601 x 3601 (1 arc-second), row 0 at the north edge, -32768 for no data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pendlix::osm {

class DemTiles {
 public:
  // Throws DataError when `dir` is not a folder.
  explicit DemTiles(std::filesystem::path dir);

  // Bilinear height at a point; nullopt outside the tiles of the folder or
  // where a neighbouring cell has no data. Throws DataError for a tile file
  // that is not a tile.
  std::optional<double> HeightAt(double lat, double lon);

  std::size_t TilesLoaded() const { return tiles_.size(); }
  // The tiles asked for that the folder lacks, by name.
  std::vector<std::string> MissingTiles() const;
  const std::filesystem::path& Folder() const { return dir_; }

  // "N47E011" for the tile whose south-west corner is (47, 11).
  static std::string TileName(int lat, int lon);

 private:
  struct Tile {
    int size = 0;  // cells per side; 0 when the folder has no such tile
    std::vector<std::int16_t> cells;
  };
  const Tile& Load(int lat, int lon);

  std::filesystem::path dir_;
  std::map<std::pair<int, int>, Tile> tiles_;
};

inline constexpr std::int16_t kDemVoid = -32768;

}  // namespace pendlix::osm
