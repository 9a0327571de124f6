/*
 * Turns a command line into an import job, runs it and reports the outcome as text and an exit
 * status. Arguments are parsed and checked against each other first; the job then stages its
 * outputs, imports the feeds, attaches huts if asked, validates the data set, writes the
 * temporaries and commits them. The list of targets already replaced is shared between the job and
 * its caller, so that a failure message can tell what was changed. The summary is built as a
 * string and printed only after the progress display is gone.
 */
#include "tools/gtfs/import_gtfs.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/lookup.hpp"
#include "data/safe_output.hpp"
#include "data/text_form.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/hut_network.hpp"
#include "tools/gtfs/progress_display.hpp"
#include "tools/osm/osm_huts_command.hpp"

namespace pendlix {
namespace {

namespace fs = std::filesystem;
using gtfs::BoundingBox;
using gtfs::ImportOptions;

// Exit statuses: 0 also for --help, 1 when the import fails, 2 when the arguments are not
// accepted.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;
// Farther than a walk a traveller would take as a change inside one station.
constexpr double kMaxJoinMetres = 1000;

// Goes to standard output for --help and to standard error after a usage error.
constexpr std::string_view kHelp =
    "Usage: pendlix-data import-gtfs FEED [FEED...] --date YYYY-MM-DD [--days N]\n"
    "                   [--bbox MINLAT,MINLON,MAXLAT,MAXLON] [--join-distance METRES]\n"
    "                   [--no-joins] [--huts HUTDIR | --huts-osm OSMFILE [--huts-osm OSMFILE...]\n"
    "                   [--dem DIR] [--max-difficulty T3]] (--out TEXTDIR | --out-binary FILE)...\n"
    "\n"
    "Builds a data set from GTFS feeds (each a .zip file or a folder) for the trips\n"
    "that run on the service days from --date on (--days, default 1). Each feed's\n"
    "ids are its own; a stop that two feeds publish (same name, within the join\n"
    "distance) is one station, and a trip that two feeds publish is one course.\n"
    "\n"
    "  --bbox        keep only stops inside this box (decimal degrees)\n"
    "  --join-distance  join stops of different stations this close into one\n"
    "                station, so that a journey can change between them\n"
    "                (metres, default 100; 0 joins only by transfers.txt)\n"
    "  --no-joins    join no stops of different stations, neither by distance\n"
    "                nor by transfers.txt\n"
    "  --huts        join a hut network (huts.csv, hut_edges.csv) to the stations\n"
    "  --huts-osm    find huts and the walks to them in an OpenStreetMap file\n"
    "                (.osm.pbf, .osm, .osm.gz, .osm.bz2) and join them to the stations;\n"
    "                the data set then also keeps where they lie and each walk's path;\n"
    "                given more than once, the files (overlapping extracts) are one\n"
    "                map, what they share counts once and walks cross between them\n"
    "  --out         write the data set in the text form (then: pendlix-data compile)\n"
    "  --out-binary  write the binary form that pendlix-cli --data loads\n"
    "\n"
    "Nothing is written when the feed is malformed or the selection does not fit;\n"
    "an existing output is replaced only once the new one is complete.\n";

// The extra flag matters only while parsing, to refuse hut options without --huts-osm. The import
// itself sees just the GtfsImportJob part.
struct Arguments : GtfsImportJob {
  bool hutOptionGiven = false;
};

// A type of its own lets RunImportGtfs answer a wrong command line with the help text and status
// 2, while failures of the import give status 1 without the help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole text must be a number. "inf" and "nan" are numbers to from_chars, so callers that need
// a finite value test for it themselves.
std::optional<double> ParseDouble(std::string_view s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// "47,9,48,10" becomes latitudes 47 to 48 and longitudes 9 to 10. A box with its minimum above its
// maximum is refused, so one that crosses the 180th meridian cannot be given.
BoundingBox ParseBox(std::string_view s) {
  std::vector<double> v;
  while (true) {
    const std::size_t comma = s.find(',');
    const auto d = ParseDouble(s.substr(0, comma));
    if (!d) break;
    v.push_back(*d);
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  if (v.size() != 4 || v[0] > v[2] || v[1] > v[3]) {
    throw UsageError("--bbox needs MINLAT,MINLON,MAXLAT,MAXLON with the minimum first");
  }
  // Even positions are latitudes, odd ones longitudes. NaN passes the comparisons above, since
  // each comparison with it is false, and is caught here by isfinite.
  for (std::size_t i = 0; i < 4; ++i) {
    const double most = i % 2 == 0 ? 90 : 180;
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > most) {
      throw UsageError("--bbox: " + std::string(i % 2 == 0 ? "latitudes" : "longitudes") +
                       " are numbers from -" + std::to_string(static_cast<int>(most)) + " to " +
                       std::to_string(static_cast<int>(most)));
    }
  }
  if (v[0] == v[2] || v[1] == v[3]) {
    throw UsageError("--bbox covers no area: its minimum and maximum must differ");
  }
  return {v[0], v[1], v[2], v[3]};
}

// Each argument is offered to the hut options first and then matched against the options here.
// Rules that involve several options are checked after the loop, so the order on the command line
// does not matter to them. Feeds and --huts-osm files add up; for a repeated --out, --huts or
// --date the last one counts.
Arguments ParseArguments(const std::vector<std::string_view>& args) {
  Arguments a;
  bool haveDate = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    // "--days=3" is split at its first '=', so a value may contain further ones. Arguments without
    // the two dashes are left whole, which keeps a feed path with '=' in it intact.
    if (arg.starts_with("--")) {
      if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Hands out the value of the current option and, when it is a separate argument, moves `i`
    // onto it so that the loop skips it. A branch must therefore call it once at most. The next
    // argument is taken even if it starts with '-', which lets --bbox begin with a negative
    // latitude.
    auto take = [&]() -> std::string_view {
      if (inlineValue) return value;
      if (i + 1 >= args.size()) throw UsageError(std::string(arg) + " needs a value");
      return args[++i];
    };
    try {
      if (osm::ParseHutOption(arg, take, a.hutOptions)) {
        a.hutOptionGiven = true;
        continue;
      }
    } catch (const std::invalid_argument& e) {
      // Only the hut parser's own complaints are converted. A UsageError thrown by `take` is a
      // runtime_error, not an invalid_argument, and passes through unchanged.
      throw UsageError(e.what());
    }
    if (arg == "--date") {
      const auto d = gtfs::ParseIsoDate(take());
      if (!d) throw UsageError("--date needs a date YYYY-MM-DD");
      a.options.date = *d;
      haveDate = true;
    } else if (arg == "--days") {
      const std::string_view v = take();
      int n = 0;
      auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // An empty value needs no test of its own, as from_chars reports an error for it.
      if (ec != std::errc() || ptr != v.data() + v.size() || n < 1 || n > kMaxImportDays) {
        throw UsageError("--days needs a number from 1 to " + std::to_string(kMaxImportDays));
      }
      a.options.days = n;
    } else if (arg == "--bbox") {
      a.options.box = ParseBox(take());
    } else if (arg == "--join-distance") {
      const auto m = ParseDouble(take());
      if (!m || !std::isfinite(*m) || *m < 0 || *m > kMaxJoinMetres) {
        throw UsageError("--join-distance needs metres from 0 to " +
                         std::to_string(static_cast<int>(kMaxJoinMetres)));
      }
      a.options.joinMetres = *m;
    } else if (arg == "--no-joins") {
      // Both fields are set because a distance of 0 alone still leaves the joins of transfers.txt
      // on.
      if (inlineValue) throw UsageError("--no-joins takes no value");
      a.options.joinMetres = 0;
      a.options.joinTransfers = false;
    } else if (arg == "--huts") {
      a.huts = fs::path(take());
    } else if (arg == "--huts-osm") {
      a.hutsOsm.emplace_back(take());
    } else if (arg == "--out") {
      a.out = fs::path(take());
    } else if (arg == "--out-binary") {
      a.outBinary = fs::path(take());
    } else if (arg.starts_with("-") && arg != "-") {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    } else {
      a.feeds.emplace_back(arg);
    }
  }
  // At least one feed, a date and an output are required. Either --out or --out-binary will do,
  // and both may be given together.
  if (a.feeds.empty()) throw UsageError("no feed given");
  if (a.huts && !a.hutsOsm.empty()) throw UsageError("give --huts or --huts-osm, not both");
  if (a.hutOptionGiven && a.hutsOsm.empty()) throw UsageError("--dem, --max-difficulty, --unknown-difficulty, --snap-distance and --reach go with --huts-osm");
  if (!haveDate) throw UsageError("--date is required");
  if (!a.out && !a.outBinary) throw UsageError("give --out TEXTDIR or --out-binary FILE");
  return a;
}

// With several feeds: each feed's period and trips, and what they share.
void PrintFeeds(std::ostream& out, const gtfs::ImportSummary& s) {
  for (const auto& f : s.feeds) {
    out << "  feed " << f.name << ": services " << gtfs::IsoDateText(f.periodStart) << " to "
        << gtfs::IsoDateText(f.periodEnd) << ", " << f.tripsImported << " of " << f.tripsRunning
        << " trips running imported\n";
  }
  out << "  stations shared by feeds: " << s.stationsSharedAcrossFeeds
      << ", joined across feeds: " << s.stationsJoinedAcrossFeeds << "\n";
  // The key is a pair of positions in s.feeds, from which the two names are looked up.
  for (const auto& [pair, n] : s.tripsSharedAcrossFeeds) {
    out << "  trips published by " << s.feeds[pair.first].name << " and " << s.feeds[pair.second].name
        << ": " << n << " (one course each)\n";
  }
}

// Left-out rows, joined stations with their change times, notes and warnings.
void PrintDetails(std::ostream& out, const gtfs::ImportSummary& s) {
  if (!s.rejects.Entries().empty()) {
    out << "Left out:\n";
    for (const auto& [reason, e] : s.rejects.Entries()) {
      out << "  " << e.count << " x " << reason << " (first: " << e.firstExample << ")\n";
    }
  }
  if (!s.joins.empty()) {
    out << "Joined stations (a change between their stops takes the minutes given):\n";
    for (std::size_t i = 0; i < s.joins.size(); ++i) {
      out << "  " << s.joins[i] << "\n";
      // changeTimes runs parallel to joins but may be shorter; a join without an entry is printed
      // without times.
      if (i < s.changeTimes.size()) {
        for (const std::string& c : s.changeTimes[i]) out << "    " << c << "\n";
      }
    }
  }
  for (const std::string& note : s.notes) out << "Note: " << note << "\n";
  for (const std::string& w : s.warnings) out << "Warning: " << w << "\n";
}

// Counts the departures by walking the chain of each station, then prints the totals. It reads the
// finished data set, so huts attached before the call are included.
void PrintSummary(std::ostream& out, const GtfsImportJob& a, const gtfs::ImportResult& r) {
  const Dataset& d = r.data;
  const gtfs::ImportSummary& s = r.summary;
  std::size_t inChains = 0, longest = 0, longestStation = 0, withDepartures = 0;
  // Entry 0 is not a station, and record number 0 ends a chain, so a station without departures
  // has 0 as its first one. On a tie for the longest chain the lower station number is kept.
  for (std::size_t st = 1; st < d.stations.size(); ++st) {
    std::size_t n = 0;
    for (RecordNo rec = d.stations[st].firstDeparture; rec.v != 0; rec = d.Stop(rec).nextDeparture)
      ++n;
    inChains += n;
    if (n > 0) ++withDepartures;
    if (n > longest) {
      longest = n;
      longestStation = st;
    }
  }
  if (s.feeds.size() == 1) {
    out << "Imported " << a.feeds.front().filename().string() << " for "
        << gtfs::SelectedDaysText(a.options.date, a.options.days) << ":\n";
  } else {
    out << "Imported " << s.feeds.size() << " feeds for "
        << gtfs::SelectedDaysText(a.options.date, a.options.days) << ":\n";
    PrintFeeds(out, s);
  }
  out << "  stations:      " << d.stationNames.size() << " (" << withDepartures
      << " with departures)\n";
  // Row 0 of the courses is not counted, and neither is row 0 of the stop records below.
  out << "  courses:       " << d.courses.size() - 1 << " from " << s.tripsImported << " of "
      << s.tripsRunning << " trips running";
  if (s.tripsFolded > 0) out << "; " << s.tripsFolded << " ran like another and share its course";
  if (s.tripsSplit > 0) out << "; " << s.tripsSplit << " cut where they call at a station twice";
  out << "\n";
  if (s.tripsByHeadway > 0) {
    out << "  by headway:    " << s.tripsByHeadway << " trips of frequencies.txt run "
        << s.headwayRuns << " times\n";
  }
  out << "  stop records:  " << d.stops.size() - 1 << "\n";
  out << "  text pool:     " << d.textPool.size() << " rows\n";
  out << "  departure chains: " << inChains << " departures, longest " << longest;
  // longestStation still is 0, which names no station, when no chain has a departure; hence the
  // test.
  if (longest > 0)
    out << " at " << StationName(d, StationNo{static_cast<std::uint32_t>(longestStation)});
  // The average covers only stations with departures and is rounded down: 100 departures at 30
  // stations give 3. The test also prevents a division by zero.
  if (withDepartures > 0) out << ", average " << inChains / withDepartures;
  out << "\n";
  // Huts from OpenStreetMap are left out here because ImportGtfs appends a summary of their own.
  if (!d.hutNames.empty() && a.hutsOsm.empty()) {
    out << "  huts:          " << d.hutNames.size() << " with " << d.hutEdges.size()
        << " walking edges\n";
  }
  PrintDetails(out, s);
}

}  // namespace

// Throws on failure and returns the summary on success. `written` is filled target by target, so
// it is correct for the caller even when an exception ends the call halfway. `progress` may be
// empty.
std::string ImportGtfs(const GtfsImportJob& a, const gtfs::Progress& progress,
                       std::vector<std::string>& written) {
  // The temporaries beside the targets come first: a missing folder is
  // refused before a long import, and a failure later removes them.
  std::optional<StagedOutput> text, binary;
  if (a.out) text.emplace(*a.out, StagedOutput::Kind::kFolder);
  if (a.outBinary) binary.emplace(*a.outBinary, StagedOutput::Kind::kFile);
  const gtfs::OpenedFeeds feeds = gtfs::OpenFeeds(a.feeds);
  gtfs::ImportResult result = gtfs::ImportFeeds(feeds.inputs, a.options, progress);
  std::optional<osm::HutImportSummary> hutSummary;
  // Huts come after the feeds because the walks are tied to the stations just imported, and before
  // the check so that it covers them too.
  if (!a.hutsOsm.empty()) {
    hutSummary = osm::AttachOsmHuts(result.data, result.stationStops, a.hutsOsm, a.hutOptions,
                                    progress);
  }
  if (a.huts) gtfs::AttachHuts(result.data, *a.huts);
  // Nothing is written unless the whole data set passes the check, and
  // each output is complete beside its target before any target changes.
  RequireValidDataset(result.data, result.summary.feeds.size() == 1
                                       ? a.feeds.front().filename().string()
                                       : "the set of feeds");
  if (progress) progress("writing the data set", 0);
  if (text) WriteTextForm(result.data, text->Temporary());
  if (binary) binary->WriteFile(EncodeBinary(result.data));
  // The last chance to stop: from here on targets change.
  if (progress) progress("writing the data set", 1);
  // The text form is committed before the binary one. If the second commit throws, `written`
  // already holds the first target.
  for (auto* out : {&text, &binary}) {
    if (!*out) continue;
    (*out)->Commit();
    written.push_back((*out)->Target().string());
  }
  std::ostringstream summary;
  PrintSummary(summary, a, result);
  if (hutSummary) osm::PrintHutSummary(summary, *hutSummary);
  return summary.str();
}

// Parsing and importing have separate try blocks, since they differ in message and exit status.
// `a` is declared outside both because the second one uses what the first has filled in.
int RunImportGtfs(int argc, char** argv) {
  Arguments a;
  try {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // A help request anywhere on the line wins, even if other arguments are wrong, because it is
    // looked for before parsing.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
      std::cout << kHelp << "\nWith --huts-osm:\n" << osm::kHutOptionsHelp;
      return kOk;
    }
    a = ParseArguments(args);
  } catch (const UsageError& e) {
    std::cerr << "pendlix-data import-gtfs: " << e.what() << "\n" << kHelp;
    return kUsage;
  }
  // Set once a target has been replaced; the message on failure says so.
  std::vector<std::string> written;
  try {
    std::string summary;
    {
      // The inner block ends the display's life before the summary is printed; on an exception it
      // is destroyed before the handler writes its message. std::ref keeps the callback tied to
      // this one display instead of a copy.
      ProgressDisplay progress(std::cerr, "import-gtfs", isatty(STDERR_FILENO) != 0);
      summary = ImportGtfs(a, std::ref(progress), written);
    }
    std::cout << summary;
    return kOk;
  } catch (const std::exception& e) {
    std::cerr << "pendlix-data import-gtfs: " << e.what() << "\n";
    // An empty list means that no target was replaced. Otherwise the targets already changed are
    // named, as they stay in place despite the failure.
    if (written.empty()) {
      std::cerr << "Nothing was written.\n";
    } else {
      for (const auto& w : written) std::cerr << "Written: " << w << "\n";
    }
    return kRefused;
  }
}

}  // namespace pendlix
