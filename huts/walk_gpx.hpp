// The walk from a station up to a hut as a GPX 1.1 document: one track of
// the path's points with their heights, and the huts on the way as waypoints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/types.hpp"

namespace pendlix {

struct Dataset;

// A point of a walk. Degrees (WGS 84), metres above sea level.
struct GpxPoint {
  double lat = 0;
  double lon = 0;
  std::optional<double> height;  // none: the point's height is not known
};

struct GpxWaypoint {
  GpxPoint at;
  std::string name;  // UTF-8
};

struct GpxWalk {
  std::string name;                    // track and document name, UTF-8
  std::string copyright;               // author of the map data; empty: no copyright element
  std::string license;                 // the data's licence, a URL; only with `copyright`
  std::vector<GpxPoint> points;        // in the order walked
  std::vector<GpxWaypoint> waypoints;  // the huts
};

// `text` for XML character data or an attribute value: & < > " ' as
// references, malformed UTF-8 and characters that XML 1.0 does not allow
// (control characters other than tab and line ends) as U+FFFD.
std::string EscapeXml(std::string_view text);

// The GPX 1.1 document. Coordinates with seven decimals (about a centimetre),
// heights with one, both with a decimal point whatever the locale.
std::string GpxDocument(const GpxWalk& walk);

// Writes GpxDocument(walk) to `target`, replacing it only once the new file
// is complete. Throws DataError when it cannot be written.
void WriteGpxFile(const std::filesystem::path& target, const GpxWalk& walk);

// The walk along `route` (the edges in the order walked, from the station up
// to the hut, as HutWalk::legs holds them) from the data set's stored
// geometry: the points of every leg's path, the hut each leg reaches as a
// waypoint, named "Station – Hut". Consecutive points at one place (a
// station and where it meets the ways, the hut between two legs) are one
// point with the last height known there. Without stored paths the track has
// no points.
// A data set built from OpenStreetMap names its source as the copyright.
GpxWalk WalkToHutGpx(const Dataset& d, const std::vector<EdgeNo>& route);

}  // namespace pendlix
