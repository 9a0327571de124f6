// Where stations and huts lie and which way each walk goes on the ground: the
// optional geometry of a data set built from map data. The searches never read
// it; a map or a GPX track does. The built-in data set has none, and a data set
// without it stores exactly the bytes it always has.
//
// Shape (every vector is either empty or sized as stated):
//   stationSites  one GeoPoint per station slot (slot 0 holds none)
//   hutSites      one HutSite per hut of the HutNameList
//   walkPaths     one WalkPath per edge of the HutEdgeTable
//   points        the path points of all walks
// The points form one tree per hut. Each point names its parent, the next
// point towards the hut (kNone32 at the tree's root, the point where the hut
// meets the path network), and a parent always has a smaller index than its
// child. A walk's path is the chain from walkPaths[e].firstPoint over the
// parents to the root: it starts where the walk starts (at the station, or at
// the other hut, `to`) and ends at the hut the edge belongs to (`from`), the
// direction in which the walking-route text lists the legs. Walks of one hut
// share the points they have in common near the hut. Paths are simplified to
// within kPathToleranceMetres of the ways walked.
//
// Read it with the functions below; `WalkPathPoints` gives a walk's points in
// walking order, with heights where known.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/types.hpp"

namespace pendlix {

struct Dataset;
struct CheckFailure;

// Fixed point: 1e-7 degrees (about 1 cm), the resolution of OpenStreetMap.
inline constexpr std::int32_t kNoCoordinate = std::numeric_limits<std::int32_t>::min();
inline constexpr double kCoordinateUnitsPerDegree = 1e7;
// Metres above sea level; kNoHeight when unknown.
inline constexpr std::int16_t kNoHeight = std::numeric_limits<std::int16_t>::min();
inline constexpr double kPathToleranceMetres = 10;
// What a data set built from OpenStreetMap says about its source in its
// description; the window's opening text shows it, a GPX track names it.
inline constexpr std::string_view kOsmCredit = "© OpenStreetMap-Mitwirkende, ODbL";

struct GeoPoint {
  std::int32_t lat = kNoCoordinate;  // 1e-7 degrees north, -90e7..90e7
  std::int32_t lon = kNoCoordinate;  // 1e-7 degrees east, -180e7..180e7
  bool Known() const { return lat != kNoCoordinate && lon != kNoCoordinate; }
  double LatDegrees() const { return lat / kCoordinateUnitsPerDegree; }
  double LonDegrees() const { return lon / kCoordinateUnitsPerDegree; }
  static GeoPoint FromDegrees(double lat, double lon);
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

enum class HutKind : std::uint8_t {
  kUnknown = 0,
  kStaffed = 1,    // tourism=alpine_hut
  kUnstaffed = 2,  // tourism=wilderness_hut, a bivouac
};
inline constexpr std::uint8_t kMaxHutKind = 2;

struct HutSite {
  GeoPoint at;
  std::int16_t height = kNoHeight;
  HutKind kind = HutKind::kUnknown;
  std::uint8_t unused = 0;  // keeps the layout explicit; always 0
  friend bool operator==(const HutSite&, const HutSite&) = default;
};

// Hiking grade of the hardest stretch of a walk: 0 unknown, 1..6 for
// sac_scale T1 (hiking) to T6 (difficult alpine hiking).
inline constexpr std::uint8_t kMaxGrade = 6;

struct WalkPath {
  std::uint32_t firstPoint = kNone32;  // kNone32: no path known for this walk
  std::uint8_t grade = 0;
  friend bool operator==(const WalkPath&, const WalkPath&) = default;
};

struct WalkPoint {
  GeoPoint at;
  std::int16_t height = kNoHeight;
  std::uint32_t parent = kNone32;  // next point towards the hut; kNone32 at the root
  friend bool operator==(const WalkPoint&, const WalkPoint&) = default;
};

static_assert(std::is_standard_layout_v<GeoPoint> && sizeof(GeoPoint) == 8);
static_assert(std::is_standard_layout_v<HutSite> && sizeof(HutSite) == 12);
static_assert(std::is_standard_layout_v<WalkPath> && sizeof(WalkPath) == 8);
static_assert(std::is_standard_layout_v<WalkPoint> && sizeof(WalkPoint) == 16);

struct WalkGeometry {
  std::vector<GeoPoint> stationSites;
  std::vector<HutSite> hutSites;
  std::vector<WalkPath> walkPaths;
  std::vector<WalkPoint> points;
  bool Empty() const {
    return stationSites.empty() && hutSites.empty() && walkPaths.empty() && points.empty();
  }
  friend bool operator==(const WalkGeometry&, const WalkGeometry&) = default;
};

// At most this many path points: 16 bytes each, a country's walks need a few
// million.
inline constexpr std::size_t kMaxWalkPoints = 1u << 26;

// The accessors answer "unknown" (an empty result, a point that is not
// Known()) for a data set without geometry.
bool HasWalkGeometry(const Dataset& d);
GeoPoint StationSite(const Dataset& d, StationNo s);
HutSite HutSiteOf(const Dataset& d, std::uint32_t hut);
std::uint8_t WalkGrade(const Dataset& d, EdgeNo e);
// The points of edge e's walk from `to` to `from`; empty when unknown.
std::vector<WalkPoint> WalkPathPoints(const Dataset& d, EdgeNo e);

// "T3" for grade 3, "" for 0.
std::string GradeName(std::uint8_t grade);

// Great-circle distance in metres (haversine on a sphere of 6371 km); good to
// a few parts in a thousand, like the walks' lengths.
double GeoDistanceMetres(GeoPoint a, GeoPoint b);

// The geometry rules, appended to `out` (called by CheckDataset): vector
// sizes, coordinate and height ranges, parents before children, every walk's
// chain ending at its own hut's root, and one root per hut.
void CheckWalkGeometry(const Dataset& d, std::vector<CheckFailure>& out);

}  // namespace pendlix
