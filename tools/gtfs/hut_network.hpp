// A hut network in two small CSV files, joined to the stations of a data set
// by name:
//   huts.csv       name                                  (one hut a row)
//   hut_edges.csv  hut,other,distance_km,ascent,descent  (one walk a row)
// `other` is a hut of huts.csv or a station of the data set; names match as
// the station lists compare them (letter case and umlauts aside). Ascent and
// descent are the metres walking from `other` up to `hut`. A walk between
// two huts stands for both directions; the way back has the climbs exchanged.
// Further columns are ignored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::gtfs {

// Fills d.hutNames and d.hutEdges. Throws DataError naming file, line and
// reason (a name that matches nothing, a duplicate hut, a bad number, more
// huts or edges than the 16-bit numbering holds); `d` is unchanged then.
void AttachHuts(Dataset& d, const std::filesystem::path& dir);

}  // namespace pendlix::gtfs
