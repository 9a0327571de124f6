/*
 * Runs the importer through its C-style entry point and the command line program through a shell,
 * and flattens a data set into one string that tests can compare whole. PENDLIX_CLI_EXE decides at
 * compile time which pair of HaveCli and RunCli is built. RunCli also returns an empty string when
 * the pipe cannot be opened, so HaveCli is what tells a build without the program apart.
 */
#include "tests/gtfs/test_support.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "tools/gtfs/import_gtfs.hpp"

namespace pendlix::test {

namespace fs = std::filesystem;

fs::path FeedDir(const std::string& name) {
  return fs::path(PENDLIX_GTFS_FEEDS) / name;
}

int RunImport(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"import-gtfs"};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers aim into the strings of `all`, which must not change from here on; the closing
  // null is not counted in argc.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  return RunImportGtfs(static_cast<int>(all.size()), argv.data());
}

namespace {
// A single quote cannot stand inside a single-quoted shell word, so a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

#ifdef PENDLIX_CLI_EXE
bool HaveCli() {
  return true;
}
std::string RunCli(const std::vector<std::string>& args, const fs::path& input) {
  std::string cmd = Quote(PENDLIX_CLI_EXE);
  for (const auto& a : args) cmd += " " + Quote(a);
  if (!input.empty()) cmd += " < " + Quote(input.string());
  std::string out;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}
#else
bool HaveCli() {
  return false;
}
std::string RunCli(const std::vector<std::string>&, const fs::path&) {
  return {};
}
#endif

std::string Render(const Dataset& d) {
  std::string out = "stations:";
  for (const std::string& name : d.stationNames) out += " " + name + " |";
  out += "\n";
  for (std::uint16_t c = 1; c < d.courses.size(); ++c) {
    out += std::to_string(c) + " " + CourseText(d, CourseNo{c}) + ":";
    // A course's records lie together from its firstStop, so a record of another course ends the
    // loop.
    for (std::size_t r = d.courses[c].firstStop.v; r < d.stops.size() && d.stops[r].course.v == c;
         ++r) {
      const StopRecord& s = d.stops[r];
      out += " " + StationName(d, s.station) + " ";
      // A time of 0 stands for none and leaves its side of the dash empty.
      out += s.arrival == 0 ? "" : FormatClock(Clock{s.arrival});
      out += "-";
      out += s.departure == 0 ? "" : FormatClock(Clock{s.departure});
      out += s.daily != 0 ? "*" : "";
      out += ",";
    }
    // Overwrites the last comma, or the colon if the course has no records.
    out.back() = '\n';
  }
  return out;
}

}  // namespace pendlix::test
