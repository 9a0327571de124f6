// The command-line side of the hut import: its options, shared by
// `import-gtfs --huts-osm` and `osm-huts`, and the `osm-huts` command.
#pragma once

#include <functional>
#include <string_view>

#include "tools/osm/osm_huts.hpp"

namespace pendlix::osm {

inline constexpr std::string_view kHutOptionsHelp =
    "  --dem DIR     SRTM height tiles (N47E011.hgt or .hgt.zip, 1 or 3 arc-seconds);\n"
    "                without them heights come from the ele tags along the path\n"
    "  --max-difficulty T1..T6  leave out ways of a harder sac_scale (default T3)\n"
    "  --unknown-difficulty hardest|easy  an sac_scale value outside the six grades\n"
    "                counts as T6 (default) or as no grade\n"
    "  --snap-distance METRES   farthest a stop or hut may lie from a path (default 300)\n"
    "  --reach KM    longest walk kept from a hut, along the path (default 25)\n";

// Takes `arg` when it is one of the options above, reading its value with
// `take`; false when it is none of them. Throws std::invalid_argument, with
// the message for the user, for a bad value.
bool ParseHutOption(std::string_view arg, const std::function<std::string_view()>& take,
                    HutImportOptions& options);

// `pendlix-data osm-huts`; argv[0] is the subcommand name. Returns 0 written,
// 1 refused (nothing written), 2 usage error.
int RunOsmHuts(int argc, char** argv);

}  // namespace pendlix::osm
