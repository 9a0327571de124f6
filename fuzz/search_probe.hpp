// A few searches, departure boards and hut searches on a data set that passed
// the check, as a user of pendlix-cli would run them. The fuzz targets of the
// loaders call it on everything they accept, so that a file the check lets
// through cannot steer a search outside the tables. All of the search calling
// lives here, in one place to adapt when the search interface changes.
#pragma once

#include "data/dataset.hpp"

namespace pendlix::fuzz {

// `data` must have passed CheckDataset. Deterministic: the same data set gives
// the same searches.
void ProbeSearches(Dataset data);

}  // namespace pendlix::fuzz
