// What the hut import takes from an OpenStreetMap file: the huts and the ways a
// person may walk, with the locations of only the nodes those ways use.
//
// The file is read in three passes (relations, ways, nodes) so that node
// locations are kept for the nodes of kept ways and huts alone: memory grows
// with the walking network, not with the whole extract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/geometry.hpp"

namespace pendlix::osm {

// Stage name and fraction done (0..1), for a progress display.
using Progress = std::function<void(std::string_view stage, double fraction)>;

struct ReadOptions {
  std::uint8_t maxGrade = 3;  // ways of a harder sac_scale are left out (T1..T6)
  // An sac_scale value outside the six grades counts as the hardest grade
  // (T6), or as no grade at all when this is set.
  bool unknownGradeEasy = false;
};

// How many values or objects a summary list names at most.
inline constexpr std::size_t kMaxListedValues = 20;

struct OsmHut {
  std::string name;  // `name`, else `name:de`, cleaned (see CleanMapName), not yet shortened
  GeoPoint at;       // the node, or the centre of the area's bounding box
  std::int16_t ele = kNoHeight;
  HutKind kind = HutKind::kUnknown;
  std::string source;  // "node 12", "way 34", "relation 56", for messages
};

// A named stop of public transport (highway=bus_stop, railway=station|halt|
// tram_stop, public_transport=platform|stop_position) as the map has it.
struct OsmStop {
  std::string name;
  GeoPoint at;
  std::int16_t ele = kNoHeight;  // often wrong on stops: a tile wins over it
};

struct OsmExtract {
  std::vector<OsmStop> stops;  // named stop nodes, in file order
  std::vector<OsmHut> huts;  // named huts with a known place, in file order
  std::size_t unnamedHuts = 0;
  std::size_t hutsWithoutPlace = 0;  // their nodes are missing from the extract
  std::vector<std::string> hutsBadName;  // "node 12: name is not valid UTF-8"

  // The walkable ways: way w runs over wayNodes[wayStart[w] .. wayStart[w + 1]).
  std::vector<std::uint32_t> wayStart{0};
  std::vector<std::uint32_t> wayNodes;  // indices into nodeAt / nodeEle
  std::vector<std::uint8_t> wayGrade;   // 0 unknown, 1..6 = T1..T6
  std::vector<std::uint8_t> wayRoad;    // 1: a road with traffic and no sidewalk
  // The nodes of the walkable ways; unknown where the extract lacks the node.
  std::vector<GeoPoint> nodeAt;
  std::vector<std::int16_t> nodeEle;  // the node's `ele` tag, kNoHeight when none

  // Ways of a walkable kind that were left out, by reason ("access=private", ...).
  std::map<std::string, std::size_t> waysLeftOut;
  // sac_scale values outside the six grades, with how many walkable ways
  // carry them (the first kMaxListedValues values; the rest under "...").
  std::map<std::string, std::size_t> unknownSacScale;
  std::size_t waysRead = 0;  // every way of the file
  // Objects whose tag list is broken (a zero byte inside a PBF string), read
  // without their tags; the first kMaxListedValues named ("node 12").
  std::size_t brokenTagLists = 0;
  std::vector<std::string> brokenTagListObjects;
  std::size_t WayCount() const { return wayGrade.size(); }
};

// Reads a .osm.pbf, .osm, .osm.gz or .osm.bz2 file. Throws DataError naming
// the file and what is wrong when it cannot be read or parsed.
OsmExtract ReadOsmFile(const std::filesystem::path& file, const ReadOptions& options,
                       const Progress& progress = {});

// Several files of one map, such as the extracts of neighbouring countries,
// read as one: an object (node, way, relation) in more than one file counts
// once, as the first file has it, so walks cross where the files share ways.
// The same file given twice is refused.
OsmExtract ReadOsmFiles(const std::vector<std::filesystem::path>& files, const ReadOptions& options,
                        const Progress& progress = {});

// The same for OSM XML held in memory (tests, fuzzing).
OsmExtract ReadOsmXml(std::string_view xml, const ReadOptions& options);

// A name as the lists hold names: control characters become blanks, runs of
// blanks one blank, no blank at either end. Empty when the name cannot be
// stored, with `why` set: not valid UTF-8, or nothing but blanks.
std::string CleanMapName(std::string_view raw, std::string& why);

// The grade of an sac_scale value: 1 for "hiking" .. 6 for
// "difficult_alpine_hiking", 0 for a value that is none of them.
std::uint8_t GradeOfSacScale(std::string_view value);

// Metres of an `ele` value such as "2111", "2111.5" or "2111 m"; kNoHeight
// when it is none or lies outside -500..9000.
std::int16_t ParseEle(std::string_view value);

}  // namespace pendlix::osm
