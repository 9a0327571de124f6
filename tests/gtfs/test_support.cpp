#include "tests/gtfs/test_support.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "tools/gtfs/import_gtfs.hpp"

namespace pendlix::gtfs::test {

namespace fs = std::filesystem;

fs::path FeedDir(const std::string& name) {
  return fs::path(PENDLIX_GTFS_FEEDS) / name;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TempDir::TempDir() {
  static int counter = 0;
  path_ = fs::temp_directory_path() /
          ("pendlix-gtfs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

int RunImport(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"import-gtfs"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  return RunImportGtfs(static_cast<int>(all.size()), argv.data());
}

std::string Render(const Dataset& d) {
  std::string out = "stations:";
  for (const std::string& name : d.stationNames) out += " " + name + " |";
  out += "\n";
  for (std::uint16_t c = 1; c < d.courses.size(); ++c) {
    out += std::to_string(c) + " " + CourseText(d, CourseNo{c}) + ":";
    for (std::size_t r = d.courses[c].firstStop.v; r < d.stops.size() && d.stops[r].course.v == c;
         ++r) {
      const StopRecord& s = d.stops[r];
      out += " " + StationName(d, s.station) + " ";
      out += s.arrival == 0 ? "" : FormatClock(s.arrival);
      out += "-";
      out += s.departure == 0 ? "" : FormatClock(s.departure);
      out += s.daily != 0 ? "*" : "";
      out += ",";
    }
    out.back() = '\n';
  }
  return out;
}

}  // namespace pendlix::gtfs::test
