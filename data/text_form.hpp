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
#pragma once

#include <filesystem>

#include "data/dataset.hpp"

namespace pendlix {

// Parses the folder; throws DataError naming file, line and reason. Only the
// layout is checked here (row numbering, column counts, 16-bit ranges, row
// geometry of the text pool); the structural invariants are CheckDataset's.
Dataset ReadTextForm(const std::filesystem::path& dir);

// Writes the folder (created when missing). Work words are not written.
void WriteTextForm(const Dataset& d, const std::filesystem::path& dir);

}  // namespace pendlix
