// The walking network of an OpenStreetMap extract, reduced onto huts and
// stations: stations and huts are snapped onto the nearest walkable way, and
// a search along the ways from each hut finds the walks that join it to the
// stations and huts it reaches.
//
// A walk ends at the first hut it meets: a station beyond another hut is
// reached through that hut, so the walking-route text prints the chain of
// huts. Stations do not stop a walk; a hiker may start at any stop within the
// reach limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/geometry.hpp"
#include "tools/osm/dem_tiles.hpp"
#include "tools/osm/osm_extract.hpp"

namespace pendlix::osm {

// Walks go by length, but a stretch of road without a sidewalk counts this
// much longer when the way is chosen: a path is preferred where it is at most
// 10 % of that road stretch longer. The length stored is the true one.
inline constexpr double kRoadWeight = 1.1;

struct NetworkOptions {
  double snapMetres = 300;    // farthest a station or hut may lie from a walkable way
  double reachMetres = 25000;  // longest walk kept, along the path
};

// Where a walk may start or end: a hut of the extract or a stop of a station.
struct Place {
  GeoPoint at;
  std::uint32_t id = 0;  // hut index into OsmExtract::huts, or station number
};

// Metres up and down along a walk.
struct Climbs {
  double ascent = 0, descent = 0;
  bool known = false;  // false: no heights along the walk
};

// Heights sampled along a walk in walking order, at most kSampleMetres apart.
// A climb counts once the height has moved kHysteresisMetres from the last
// turning point; the rest at the end counts too, so ascent - descent is the
// height difference of the two ends.
inline constexpr double kSampleMetres = 30;
inline constexpr double kHysteresisMetres = 10;
Climbs FilteredClimbs(const std::vector<double>& heights);
// Without tiles the climbs come from the `ele` tags along the path; they are
// known only when a tag stands this near each end (the larger of the two).
inline constexpr double kTagNearEndMetres = 500;
inline constexpr double kTagNearEndShare = 0.2;

// A hut's height, for the stored hut and the end of its paths alike: its
// `ele` tag, else the tile's height there, else kNoHeight.
std::int16_t HutHeight(const OsmHut& hut, DemTiles* dem);

struct Walk {
  std::uint32_t hut = 0;  // index into OsmExtract::huts
  bool toHut = false;     // the walk starts at a hut (other) rather than a station
  std::uint32_t other = 0;  // hut index or station number
  double metres = 0;
  double roadMetres = 0;  // of them on roads without a sidewalk
  std::uint8_t grade = 0;  // hardest sac_scale along it, 0 when none is tagged
  Climbs climbs;
  std::uint32_t leaf = 0;  // its first point in HutWalks::tree
};

// The walks of one hut and their paths as one tree: point 0 is the hut, every
// other point's parent comes before it, and each walk's chain from its leaf
// ends at point 0. Simplified to within kPathToleranceMetres.
struct HutWalks {
  std::vector<Walk> walks;
  std::vector<WalkPoint> tree;  // parents are indices into the tree
};

class WalkNetwork {
 public:
  // Builds the network and snaps every hut and stop; `extract` must outlive it.
  WalkNetwork(const OsmExtract& extract, const std::vector<Place>& huts,
              const std::vector<Place>& stops, const NetworkOptions& options,
              const Progress& progress = {});
  ~WalkNetwork();
  WalkNetwork(const WalkNetwork&) = delete;
  WalkNetwork& operator=(const WalkNetwork&) = delete;

  bool HutSnapped(std::uint32_t hut) const;
  bool StopSnapped(std::size_t stop) const;  // index into the stops given
  std::size_t NodeCount() const;
  std::size_t ArcCount() const;

  // The walks from hut `hut` (an index of the huts given); heights from
  // `dem` when given, else from the `ele` tags along the path.
  HutWalks WalksOf(std::uint32_t hut, DemTiles* dem);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pendlix::osm
