// The structural check of a data set: every invariant that the lookups and the
// searches rely on to stay inside the tables and to give sound results. Facts
// that only describe the built-in data (exact counts, character sets) are the
// business of stats.hpp, since imported data sets differ in them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

struct CheckFailure {
  std::string table;   // "StationTable", "CourseTable", "StopTable", "CourseTextPool",
                       // "StationNameList", "HutNameList", "HutEdgeTable" or "StationMembers"
  std::size_t number;  // slot, record, row, list position or edge
  std::string rule;    // what is wrong, in words

  // "StopTable 14: last stop has a departure link"
  std::string ToString() const;
};

// All failures, in table order; empty when the data set is sound. Reads only
// the static words. Never reads outside the tables, whatever the input.
std::vector<CheckFailure> CheckDataset(const Dataset& d);

}  // namespace pendlix
