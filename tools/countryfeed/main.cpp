// pendlix-countryfeed: writes the GTFS feed of a synthetic Alpine country
// for benchmarks of the importer and the search.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/countryfeed/country_feed.hpp"

namespace {

constexpr std::string_view kHelp =
    "Usage: pendlix-countryfeed --out PATH [--seed N] [--scale X] [--country K]\n"
    "\n"
    "Writes a GTFS feed shaped like a national timetable: trunk railway,\n"
    "regional and suburban trains, night trains, city buses and trams, valley\n"
    "buses, one year of calendar with holidays and exceptions.\n"
    "\n"
    "  --out    a folder (created when missing), or a file ending in .zip\n"
    "  --seed   any number from 0 up (default 1); the same seed and scale give\n"
    "           the same bytes\n"
    "  --scale  size of the country, from 0.005 to 4 (default 1: about 36,000\n"
    "           places and 1.5 million stop times on a weekday)\n"
    "  --country  one of four neighbouring countries, 0 to 3, on a grid of two\n"
    "           by two: each its own network and stop ids, and between\n"
    "           neighbours a railway line through a border station that both\n"
    "           feeds publish alike (same stations, same trains)\n";

// Returns the exit status so that main can report and leave in one statement. Status 2 marks a bad
// command line, 1 a run that failed.
int Usage(const std::string& why) {
  std::cerr << "pendlix-countryfeed: " << why << "\n" << kHelp;
  return 2;
}

}  // namespace

// Checks the whole command line before touching the output, then opens the sink, streams the feed
// into it and commits. An option given twice keeps its last value.
int main(int argc, char** argv) {
  pendlix::countryfeed::FeedOptions options;
  std::string out;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    bool inlineValue = false;
    // Splits at the first equals sign only: --out=a=b.zip gives the option --out and the value
    // a=b.zip.
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    // Tested before a value is fetched, so an unknown option at the end is reported as unknown and
    // not as lacking a value. It also lets the last branch below take --scale for granted.
    if (arg != "--out" && arg != "--seed" && arg != "--scale" && arg != "--country") {
      return Usage("unknown argument '" + std::string(arg) + "'");
    }
    // Asks for the flag and not for an empty value, so that --out= is refused below instead of
    // swallowing the next argument.
    if (!inlineValue) {
      if (i + 1 >= args.size()) return Usage(std::string(arg) + " needs a value");
      value = args[++i];
    }
    if (arg == "--out") {
      if (value.empty()) return Usage("--out needs a path");
      out = std::string(value);
    } else if (arg == "--country") {
      int k = -1;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), k);
      // from_chars stops at the first character it cannot use, so 2x would parse as 2. Comparing
      // the end pointer refuses such leftovers, here and for the other numbers.
      if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() || k < 0 || k > 3)
        return Usage("--country needs a number from 0 to 3");
      options.country = k;
    } else if (arg == "--seed") {
      const auto r = std::from_chars(value.data(), value.data() + value.size(), options.seed);
      if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size())
        return Usage("--seed needs a whole number from 0 up");
    } else {
      double s = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), s);
      // from_chars also reads inf and nan as doubles. A nan would pass both range comparisons, as
      // each is false for it, hence the isfinite test.
      if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() ||
          !std::isfinite(s) || s < 0.005 || s > 4) {
        return Usage("--scale needs a number from 0.005 to 4");
      }
      options.scale = s;
    }
  }
  if (out.empty()) return Usage("--out is required");

  const auto started = std::chrono::steady_clock::now();
  try {
    // Opened before the feed is generated, so an unusable path fails at once and not after the
    // long work. The sink lives inside the try block, so an exception destroys it, and its
    // uncommitted temporary files, before the handler prints.
    const auto sink = pendlix::countryfeed::OpenOutput(out);
    const auto f = pendlix::countryfeed::WriteCountryFeed(options, *sink, [](std::string_view stage) {
      std::cerr << "pendlix-countryfeed: " << stage << "\n";
    });
    // Comes before the summary, so the figures are printed only for a feed that is in place. The
    // time measured includes this step.
    sink->Commit();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("Wrote %s (seed %llu, scale %g) in %.1f s:\n", out.c_str(),
                static_cast<unsigned long long>(options.seed), options.scale, seconds);
    std::printf("  places:          %zu (%zu rows in stops.txt)\n", f.places, f.stopRows);
    std::printf("  routes:          %zu\n", f.routes);
    std::printf("  trips:           %zu\n", f.trips);
    std::printf("  stop times:      %zu\n", f.stopTimes);
    std::printf("  calendar:        %zu rows, %s to %s\n", f.calendarRows, f.firstDay.c_str(),
                f.lastDay.c_str());
    std::printf("  calendar_dates:  %zu rows\n", f.calendarDateRows);
    std::printf("  on %s:   %zu trips, %zu stop times\n", f.referenceDay.c_str(),
                f.tripsOnReferenceDay, f.stopTimesOnReferenceDay);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "pendlix-countryfeed: " << e.what() << "\nNothing was written.\n";
    return 1;
  }
}
