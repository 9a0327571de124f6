// `pendlix-data import-gtfs`: build a data set from a GTFS feed.
#pragma once

namespace pendlix {

// argv[0] is the subcommand name. Returns the exit status: 0 written, 1 the
// feed or the selection was refused (nothing written), 2 a usage error.
int RunImportGtfs(int argc, char** argv);

}  // namespace pendlix
