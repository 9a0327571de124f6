// What several fuzz targets set up the same way at their start.
#pragma once

#include <filesystem>
#include <string_view>

#include "data/dataset.hpp"

namespace pendlix::fuzz {

// A new private folder for the files a target writes, in memory where the
// system offers one (a disk makes the writes most of the work), named
// "pendlix-fuzz-<what>-XXXXXX" and removed with its contents at exit.
// Aborts when it cannot be made.
std::filesystem::path MakeScratchFolder(std::string_view what);

// The small fixture data set (tests/cli/fixtures/tirol), read once.
const Dataset& FixtureDataset();

}  // namespace pendlix::fuzz
