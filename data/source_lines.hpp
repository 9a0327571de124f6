// Where a data set's timetable and map data come from, as the opening text of
// the window and `pendlix-cli info` show it: one line per feed it was imported
// from (name, validity, source), and the OpenStreetMap notice when it holds
// map data.
#pragma once

#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

// "Fahrplan gtfs-zug-2021.zip, gültig 13.12.20-11.12.21, Quelle: SBB", then
// "Kartendaten © OpenStreetMap-Mitwirkende, ODbL" where it applies. Empty for
// a set with neither (the built-in one).
std::vector<std::string> SourceLines(const Dataset& d);

}  // namespace pendlix
