// The readable form of a data set: a folder of tab-separated tables with a
// header line, decimal numbers, UTF-8 text. Other tools read these files, so the
// names and columns are fixed:
//   stations.tsv      station firstDeparture nameIndex stationOfName   (one row per slot)
//   station_names.txt one name per line, list order
//   courses.tsv       course firstStop textLength textRow textStart     (one row per slot)
//   stops.tsv         record course station arrival departure nextDeparture prevDeparture daily
//                     (one row per record, record 0 included)
//   textpool.tsv      row count text                                    (text as UTF-8)
//   hut_names.txt     one name per line, list order
//   hut_edges.tsv     edge from to distance descent ascent firstEdgeOfHut
//   metadata.tsv      key value: name, validity, hut_node_base, first_day, days
//                     (optional; written only when something differs from the defaults)
//   calendar.tsv      course runs (hex bytes of the days a course runs; only with days)
//   station_sites.tsv station lat lon                    (geometry, see geometry.hpp;
//   hut_sites.tsv     hut lat lon height kind             all four files or none;
//   walk_paths.tsv    edge firstPoint grade               lat/lon in decimal degrees,
//   walk_points.tsv   point lat lon height parent         height in metres, "-" unknown)
//   members.tsv       station member name changes (only with joined stations): one
//                     row per member stop of a joined station, members from 1;
//                     changes lists the minutes of a change from this member to
//                     members 1, 2, ... separated by blanks, "-" where forbidden
//   stop_members.tsv  record arrival departure (with members.tsv): the member at
//                     which each record arrives and the one it departs from
// Table numbers are 32-bit, the other columns 16-bit words.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

// Parses the folder; throws DataError naming file, line and reason. Only the
// layout is checked here (row numbering, column counts, number ranges, row
// geometry of the text pool); the structural invariants are CheckDataset's.
Dataset ReadTextForm(const std::filesystem::path& dir);

// The names of every file the text form may hold, the optional ones included.
const std::vector<std::string_view>& TextFormFileNames();

// Writes the folder (created when missing).
void WriteTextForm(const Dataset& d, const std::filesystem::path& dir);

}  // namespace pendlix
