// Huts and walks from OpenStreetMap joined to the stations of a data set:
// reads the extract, snaps stops and huts onto the walking network, reduces
// it to walks between huts and stations, and stores the huts, walks and their
// geometry in the data set (or writes them as the huts.csv/hut_edges.csv form).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/dataset.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/osm/osm_extract.hpp"
#include "tools/osm/walk_network.hpp"

namespace pendlix::osm {

struct HutImportOptions {
  ReadOptions read;
  NetworkOptions network;
  std::optional<std::filesystem::path> dem;  // folder of SRTM tiles
};

// A stop of a station, where walks may start.
using StationStop = gtfs::StationStop;

struct HutImportSummary {
  std::vector<std::string> mapFiles;  // as given, in order
  std::size_t hutsKept = 0;
  std::size_t hutsUnnamed = 0;
  std::size_t hutsWithoutPlace = 0;
  std::vector<std::string> hutsNotSnapped;  // names
  std::vector<std::string> hutsWithoutWalk;  // names: snapped, but nothing within reach
  std::vector<std::string> hutsOnlyHuts;  // names: reach huts, but no station even through them
  std::vector<std::string> hutsBadName;   // "node 12: name is not valid UTF-8"
  std::map<std::string, std::size_t> unknownSacScale;
  std::size_t brokenTagLists = 0;
  std::vector<std::string> brokenTagListObjects;
  std::size_t stopsNotSnapped = 0;  // stations whose site lies off every way
  std::vector<std::string> stationsNotSnapped;  // names of stations none of whose stops snapped
  std::size_t walksToStations = 0, walksBetweenHuts = 0, walksWithoutHeight = 0;
  // Walks along roads without a sidewalk, and the metres on such roads.
  std::size_t walksOnRoads = 0;
  double roadMetres = 0, roadMetresMax = 0;
  std::size_t stationsPerHutMedian = 0, stationsPerHutMax = 0;
  std::size_t waysRead = 0, waysKept = 0;
  std::map<std::string, std::size_t> waysLeftOut;
  std::size_t networkNodes = 0, networkArcs = 0, pathPoints = 0;
  std::vector<std::string> notes;  // shortened or renamed hut names
  std::vector<std::string> demMissingTiles;  // tiles the walks needed that --dem lacks
  std::string demFolder;
};

// Replaces the huts, walks and geometry of `d` with those found in the map
// files (one map, see ReadOsmFiles) for the stations of `stops`, and names
// the source in the description.
// Throws DataError for a file that cannot be read, or when no hut is left;
// then the message names the likeliest cause and ends with the summary.
HutImportSummary AttachOsmHuts(Dataset& d, const std::vector<StationStop>& stops,
                               const std::vector<std::filesystem::path>& osmFiles,
                               const HutImportOptions& options, const Progress& progress = {});

// The same from an extract already read (tests, fuzzing).
HutImportSummary AttachExtractHuts(Dataset& d, const std::vector<StationStop>& stops,
                                   const OsmExtract& extract, const HutImportOptions& options,
                                   const Progress& progress = {});

// The stops of a data set that knows where its stations lie.
std::vector<StationStop> StopsOfDataset(const Dataset& d);

// Writes huts.csv (name, lat, lon, ele, kind) and hut_edges.csv (hut, other,
// distance_km, ascent, descent, grade) into `dir`: the form --huts reads.
void WriteHutFolder(const Dataset& d, const std::filesystem::path& dir);

void PrintHutSummary(std::ostream& out, const HutImportSummary& s);

}  // namespace pendlix::osm
