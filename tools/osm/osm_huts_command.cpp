/*
 * Runs the osm-huts command: reads the arguments, gets the stations from a data set or from GTFS
 * feeds, has AttachOsmHuts find the huts and walks, and writes these as CSV files. The data set
 * lives only in memory here; the hut folder is the sole output. Arguments are checked completely
 * before any file is loaded, and the two stages have error handling and exit codes of their own.
 * ParseHutOption stands apart from the command's own options so that another command can accept
 * the same hut options.
 */
#include "tools/osm/osm_huts_command.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/binary_form.hpp"
#include "data/data_error.hpp"
#include "data/safe_output.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/progress_display.hpp"

namespace pendlix::osm {
namespace {

namespace fs = std::filesystem;

// Holds only what is particular to this command; wherever it is printed, kHutOptionsHelp follows
// with the shared options.
constexpr std::string_view kHelp =
    "Usage: pendlix-data osm-huts OSMFILE [OSMFILE...] --stations FEED_OR_DATASET\n"
    "                   [--date YYYY-MM-DD] [--dem DIR] [--max-difficulty T3] --out HUTDIR\n"
    "\n"
    "Finds the huts (tourism=alpine_hut, wilderness_hut) of an OpenStreetMap file\n"
    "(.osm.pbf, .osm, .osm.gz, .osm.bz2) and the walks from them to the stations,\n"
    "and writes them as huts.csv and hut_edges.csv into HUTDIR, the form that\n"
    "import-gtfs --huts reads: read or edit it before importing. Several files\n"
    "(overlapping extracts of neighbouring countries) are read as one map: what\n"
    "two of them share counts once, and walks cross from one into the other.\n"
    "\n"
    "  --stations    a GTFS feed (then --date chooses the day whose stations\n"
    "                count, as import-gtfs would join them), or a data set that\n"
    "                knows where its stations lie; given more than once, the\n"
    "                feeds of one set, as import-gtfs FEED FEED... reads them\n";

// The whole text must be a number, so "12km" and an empty value are refused. The isfinite test is
// needed because from_chars also accepts "inf" and "nan".
std::optional<double> Number(std::string_view s) {
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// Tells the two kinds of --stations apart without opening them. A folder is a data set if it holds
// stations.tsv and a feed if not; any other path is a data set unless it ends in .zip, even when
// nothing exists there. The error_code forms keep file system errors from throwing.
bool IsDataset(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return fs::exists(p / "stations.tsv", ec);
  return p.extension() != ".zip";
}

}  // namespace

// Returns false for an option it does not know, without having called `take`, so the caller can
// still read that option's value itself. For its own options it calls `take` exactly once, and it
// throws std::invalid_argument for a bad value before changing that setting.
bool ParseHutOption(std::string_view arg, const std::function<std::string_view()>& take,
                    HutImportOptions& o) {
  if (arg == "--dem") {
    o.dem = fs::path(take());
  } else if (arg == "--max-difficulty") {
    const std::string_view v = take();
    // The length is tested first, so v[0] and v[1] exist. The digit range makes the subtraction
    // below give 1 to 6: "T4" becomes 4.
    if (v.size() != 2 || (v[0] != 'T' && v[0] != 't') || v[1] < '1' || v[1] > '6') {
      throw std::invalid_argument("--max-difficulty needs a grade T1 to T6");
    }
    o.read.maxGrade = static_cast<std::uint8_t>(v[1] - '0');
  } else if (arg == "--unknown-difficulty") {
    const std::string_view v = take();
    if (v != "easy" && v != "hardest") throw std::invalid_argument("--unknown-difficulty needs easy or hardest");
    o.read.unknownGradeEasy = v == "easy";
  } else if (arg == "--snap-distance") {
    const auto m = Number(take());
    if (!m || *m < 1 || *m > 2000) throw std::invalid_argument("--snap-distance needs metres from 1 to 2000");
    o.network.snapMetres = *m;
  } else if (arg == "--reach") {
    const auto km = Number(take());
    if (!km || *km < 0.1 || *km > 200) throw std::invalid_argument("--reach needs kilometres from 0.1 to 200");
    // Given in kilometres but kept in metres: 2.5 becomes 2500.
    o.network.reachMetres = *km * 1000;
  } else {
    return false;
  }
  return true;
}

// Returns 0 on success or for help, 2 for wrong arguments, with the help text, and 1 when reading,
// computing or writing fails.
int RunOsmHuts(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Looked for before anything else, so help is shown even if the other arguments are wrong or
  // incomplete.
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    std::cout << kHelp << kHutOptionsHelp;
    return 0;
  }
  HutImportOptions options;
  std::vector<fs::path> osmFiles;
  fs::path out;
  std::vector<fs::path> stations;
  std::optional<gtfs::Day> date;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      std::string_view arg = args[i], value;
      bool inlineValue = false;
      if (arg.starts_with("--")) {
        // Splits --name=value at the first '=', so the value may contain more of them. `arg` is
        // cut down to the bare name, which the comparisons below need. File names containing '='
        // are left alone, as they do not start with "--".
        if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
          value = arg.substr(eq + 1);
          arg = arg.substr(0, eq);
          inlineValue = true;
        }
      }
      // Captures `i` by reference: taking the next argument also moves the loop past it, so it is
      // not read again as a file name. A second call for the same option would swallow one
      // argument too many.
      auto take = [&]() -> std::string_view {
        if (inlineValue) return value;
        if (i + 1 >= args.size()) throw std::invalid_argument(std::string(arg) + " needs a value");
        return args[++i];
      };
      if (ParseHutOption(arg, take, options)) continue;
      if (arg == "--stations") {
        stations.emplace_back(take());
      } else if (arg == "--out") {
        out = fs::path(take());
      } else if (arg == "--date") {
        date = gtfs::ParseIsoDate(take());
        if (!date) throw std::invalid_argument("--date needs a date YYYY-MM-DD");
      } else if (arg.starts_with("-") && arg != "-") {
        throw std::invalid_argument("unknown option '" + std::string(arg) + "'");
      } else {
        // A lone "-" ends up here too and is treated as a file name.
        osmFiles.emplace_back(arg);
      }
    }
    if (osmFiles.empty()) throw std::invalid_argument("no OpenStreetMap file given");
    if (stations.empty()) throw std::invalid_argument("--stations is required");
    if (out.empty()) throw std::invalid_argument("--out HUTDIR is required");
    // Refuses any mixture as well, because the code below looks only at the first entry to choose
    // between data set and feeds.
    if (stations.size() > 1 && std::any_of(stations.begin(), stations.end(), IsDataset)) {
      throw std::invalid_argument("--stations more than once names GTFS feeds, not data sets");
    }
    // The feed branch below dereferences `date` without a test and relies on this check.
    if (!IsDataset(stations.front()) && !date) {
      throw std::invalid_argument("--stations names a GTFS feed: give --date to choose its day");
    }
  } catch (const std::invalid_argument& e) {
    std::cerr << "pendlix-data osm-huts: " << e.what() << "\n" << kHelp << kHutOptionsHelp;
    return 2;
  }
  try {
    StagedOutput folder(out, StagedOutput::Kind::kFolder);
    ProgressDisplay progress(std::cerr, "osm-huts", isatty(STDERR_FILENO) != 0);
    Dataset d;
    std::vector<StationStop> stops;
    if (IsDataset(stations.front())) {
      d = LoadDatasetFile(stations.front());
      stops = StopsOfDataset(d);
      if (stops.empty()) {
        throw DataError(stations.front().string() +
                        ": the data set does not say where its stations lie; give the GTFS feed");
      }
    } else {
      gtfs::ImportOptions io;
      io.date = *date;
      const gtfs::OpenedFeeds feeds = gtfs::OpenFeeds(stations);
      // std::ref makes both long steps report to the one display; passed by value, it would be
      // copied into the std::function, and Finish() would act on another object.
      auto result = gtfs::ImportFeeds(feeds.inputs, io, std::ref(progress));
      d = std::move(result.data);
      stops = std::move(result.stationStops);
    }
    const HutImportSummary sum = AttachOsmHuts(d, stops, osmFiles, options, std::ref(progress));
    progress.Finish();
    // WriteHutFolder throws when a write fails, which skips Commit. Keep Commit after it, so that
    // only a complete pair of files is handed over.
    WriteHutFolder(d, folder.Temporary());
    folder.Commit();
    PrintHutSummary(std::cout, sum);
    std::cout << "Written: " << out.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "pendlix-data osm-huts: " << e.what() << "\nNothing was written.\n";
    return 1;
  }
}

}  // namespace pendlix::osm
