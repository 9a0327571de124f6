// `pendlix-data import-gtfs`: build a data set from one or more GTFS feeds. The command
// line and the window's import run the same ImportGtfs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/gtfs/build_dataset.hpp"
#include "tools/osm/osm_huts.hpp"

namespace pendlix {

// The most service days one import takes: more than that overflow any real
// region anyway.
inline constexpr int kMaxImportDays = 28;

// What one import is asked to do.
struct GtfsImportJob {
  std::vector<std::filesystem::path> feeds;  // each a .zip file or a folder
  gtfs::ImportOptions options;
  std::optional<std::filesystem::path> huts;     // huts.csv and hut_edges.csv
  std::vector<std::filesystem::path> hutsOsm;  // OpenStreetMap files, read as one map
  osm::HutImportOptions hutOptions;            // with hutsOsm: --dem and the like
  std::optional<std::filesystem::path> out;        // the text form's folder
  std::optional<std::filesystem::path> outBinary;  // the binary form's file
};

// Thrown by a progress callback to stop an import. Not a std::exception, so
// that no reader on the way mistakes it for an error of its own and turns it
// into one.
struct ImportStopped {};

// Imports the feeds, checks the data set and writes each output complete
// beside its target before any target changes. Returns the summary that
// import-gtfs prints. `progress` gets each stage and its fraction done; when
// it throws ImportStopped, the import stops there and ImportStopped leaves
// with nothing written (the last call comes before the first output is put
// in place, and the temporaries go with the exception).
// Throws std::exception with a message naming the file for a refused feed,
// map or selection; `written` then lists the targets already replaced.
std::string ImportGtfs(const GtfsImportJob& job, const gtfs::Progress& progress,
                       std::vector<std::string>& written);

// argv[0] is the subcommand name. Returns the exit status: 0 written, 1 the
// feed or the selection was refused (nothing written), 2 a usage error.
int RunImportGtfs(int argc, char** argv);

}  // namespace pendlix
