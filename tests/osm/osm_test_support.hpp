// What the tests of the map import share: running the programs, and reading
// a GPX file back with a real XML parser (expat), independent of the writer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "huts/walk_gpx.hpp"

namespace pendlix::test {

// Runs a shell command; the exit status, a line end, then its standard
// output and error.
std::string RunCommand(const std::string& command);

struct ReadBackGpx {
  bool wellFormed = false;
  std::string version;  // of the gpx element
  std::vector<GpxPoint> track;
  std::vector<GpxWaypoint> waypoints;
};

// The track points (of all segments) and waypoints of `file`.
ReadBackGpx ReadGpx(const std::filesystem::path& file);

}  // namespace pendlix::test
