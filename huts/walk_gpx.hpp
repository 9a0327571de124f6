// The walk from a station up to a hut as a GPX 1.1 document: one track of
// the path's points with their heights, and the huts on the way as waypoints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendlix {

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

}  // namespace pendlix
