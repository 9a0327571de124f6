// One weekday of the real Zug feed: the import succeeds, loads as a checked
// data set, and pendlix-cli answers from it as the feed's own stop_times say;
// with the stops joined where a traveller changes, a journey from the train
// to the bus in the town of Zug is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include <cmath>
#include <random>
#include <regex>
#include <sstream>
#include <set>

#include "data/binary_form.hpp"
#include "data/clock.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "search/connection.hpp"
#include "search/search_state.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/import_gtfs.hpp"
#include "tools/gtfs/feed_source.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/service_days.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

constexpr const char* kZugParent = "8502204P";  // the railway station Zug, all platforms

fs::path ZugFeed() {
  return fs::path(PENDLIX_REALDATA) / "gtfs-zug-2021.zip";
}

using test::RunCli;

// "07:07" from "07:07:00", "26:52" stays past midnight as in the feed.
std::string Hm(std::string_view t) {
  return std::string(t.substr(0, t.size() == 7 ? 4 : 5));
}

struct FeedTrip {
  std::vector<std::string> stops, arrivals, departures;  // in stop order
};

// The trips of the feed that run on `day`, read straight from its files.
std::map<std::string, FeedTrip> TripsOn(
    const ZipArchive& zip, Day day,
    std::map<std::string, std::pair<std::string, std::string>>& stops) {
  const ServiceCalendar cal(zip.Read(*zip.Find("calendar.txt")),
                            zip.Read(*zip.Find("calendar_dates.txt")));
  std::map<std::string, FeedTrip> trips;
  const std::string tripText = zip.Read(*zip.Find("trips.txt"));
  CsvTable t("trips.txt", tripText);
  const int id = t.RequiredColumn("trip_id"), service = t.RequiredColumn("service_id");
  t.ForEachRow([&](const CsvRow& r) {
    if (cal.Runs(cal.Find(r[service]), day)) trips[std::string(r[id])];
  });
  const std::string stopText = zip.Read(*zip.Find("stops.txt"));
  CsvTable s("stops.txt", stopText);
  const int sid = s.RequiredColumn("stop_id"), name = s.RequiredColumn("stop_name"),
            parent = s.RequiredColumn("parent_station");
  s.ForEachRow([&](const CsvRow& r) {
    stops[std::string(r[sid])] = {std::string(r[name]), std::string(r[parent])};
  });
  const std::string timeText = zip.Read(*zip.Find("stop_times.txt"));
  CsvTable st("stop_times.txt", timeText);
  const int trip = st.RequiredColumn("trip_id"), stop = st.RequiredColumn("stop_id"),
            arr = st.RequiredColumn("arrival_time"), dep = st.RequiredColumn("departure_time");
  // The Zug feed lists each trip's stops in order.
  st.ForEachRow([&](const CsvRow& r) {
    const auto it = trips.find(std::string(r[trip]));
    if (it == trips.end()) return;
    it->second.stops.emplace_back(r[stop]);
    it->second.arrivals.emplace_back(r[arr]);
    it->second.departures.emplace_back(r[dep]);
  });
  return trips;
}

#define SKIP_WITHOUT_FEED_OR_CLI()                                                         \
  if (!fs::exists(ZugFeed())) {                                                            \
    GTEST_SKIP() << "real feed " << ZugFeed()                                              \
                 << " is absent (configure with cmake -DPENDLIX_REALDATA_DIR=FOLDER, the " \
                    "folder that holds gtfs-zug-2021.zip)";                                \
  }                                                                                        \
  if (std::string(kCliExe).empty()) GTEST_SKIP() << "this build has no pendlix-cli"

#ifdef PENDLIX_CLI_EXE
constexpr const char* kCliExe = PENDLIX_CLI_EXE;
#else
constexpr const char* kCliExe = "";
#endif

// Stations stay as the feed groups them (--no-joins), so that the board of
// Zug is exactly the departures of the railway station's platforms.
// docs/gtfs.md shows a real run on this feed: its sample report is the
// import's own (from the first line on, "..." standing for lines left out)
// and its figures are those the import gives.
TEST(ZugFeed, TheGuideShowsWhatTheImportGives) {
  if (!fs::exists(ZugFeed())) GTEST_SKIP() << "real feed " << ZugFeed() << " is absent";
  test::TempDir dir;
  GtfsImportJob job;
  job.feeds = {ZugFeed()};
  job.options.date = *ParseIsoDate("2021-06-15");
  job.out = dir.path() / "zug-text";
  job.outBinary = dir.path() / "zug.pdx";
  std::vector<std::string> written;
  const std::string report = ImportGtfs(job, {}, written);
  const std::string doc = test::ReadFile(fs::path(PENDLIX_DOCS) / "gtfs.md");

  // The sample: the indented block after "The tool prints what it took".
  const std::size_t intro = doc.find("The tool prints what it took");
  ASSERT_NE(intro, std::string::npos);
  const std::size_t open = doc.find("   ```\n", intro) + 7;
  const std::size_t close = doc.find("   ```\n", open);
  ASSERT_LT(open, close);
  std::vector<std::string> actual;
  std::istringstream reportLines(report);
  for (std::string line; std::getline(reportLines, line);) actual.push_back(line);
  std::size_t at = 0;
  bool skipping = false;
  std::istringstream sample(doc.substr(open, close - open));
  for (std::string line; std::getline(sample, line);) {
    line = line.substr(std::min<std::size_t>(3, line.size()));
    if (line == "  ...") {
      skipping = true;
      continue;
    }
    while (skipping && at < actual.size() && actual[at] != line) ++at;
    ASSERT_LT(at, actual.size()) << "not in the report, or not in its place: " << line;
    EXPECT_EQ(line, actual[at]);
    ++at;
    skipping = false;
  }

  // The figures, as the guide rounds them: kB and MB of 1000.
  std::uintmax_t text = 0;
  for (const auto& f : fs::directory_iterator(*job.out)) text += f.file_size();
  const auto binary = fs::file_size(*job.outBinary);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(stations: +(\d+)[^]*courses: +(\d+)[^]*stop records: +(\d+))")));
  char sizes[64];
  std::snprintf(sizes, sizeof sizes, "%.2f MB in the text form and %.0f KB",
                static_cast<double>(text) / 1e6, static_cast<double>(binary) / 1e3);
  job.options.days = 7;
  job.out.reset();
  job.outBinary.reset();
  const std::string week = ImportGtfs(job, {}, written);
  std::smatch w;
  ASSERT_TRUE(std::regex_search(week, w, std::regex(R"(courses: +(\d+)[^]*stop records: +(\d+))")));
  const std::string expected = "The result has " + m[1].str() + " stations, " + m[2].str() +
                               " courses and " + m[3].str() + " stop records: " + sizes +
                               " in the binary form. A whole week of it (`--days 7`) gives " +
                               w[1].str() + " courses and " + w[2].str() + " stop records";
  const std::string flowing = std::regex_replace(doc, std::regex(R"(\s+)"), " ");
  EXPECT_NE(flowing.find(expected), std::string::npos) << "docs/gtfs.md lacks: " << expected;
}

TEST(ZugFeed, WeekdayImportAnswersLikeTheFeed) {
  SKIP_WITHOUT_FEED_OR_CLI();
  test::TempDir tmp;
  const fs::path bin = tmp.path() / "zug.pdx";
  ASSERT_EQ(test::RunImport({ZugFeed().string(), "--date", "2021-06-15", "--no-joins",
                             "--out-binary", bin.string()}),
            0);
  const Dataset d = LoadDatasetFile(bin);  // refuses a data set that fails the check
  EXPECT_GT(d.stationNames.size(), 300u);
  EXPECT_GT(d.courses.size(), 2000u);

  std::map<std::string, std::pair<std::string, std::string>> stops;  // id -> name, parent
  const ZipArchive zip(test::ReadFile(ZugFeed()), "gtfs-zug-2021.zip");
  const auto trips = TripsOn(zip, *ParseIsoDate("2021-06-15"), stops);

  // Departure board of Zug, 07:00 to 07:30: time, terminus and its arrival.
  std::vector<std::string> expected;
  std::string erstfeldDeparture, erstfeldArrival;
  for (const auto& [id, t] : trips) {
    for (std::size_t k = 0; k + 1 < t.stops.size(); ++k) {
      if (stops[t.stops[k]].second != kZugParent) continue;
      const std::string dep = Hm(t.departures[k]);
      if (dep >= "07:00" && dep <= "07:30") {
        expected.push_back(dep + " nach " + stops[t.stops.back()].first + " (" +
                           Hm(t.arrivals.back()) + ")");
      }
      // The earliest direct ride to Erstfeld leaving between 07:00 and 09:00.
      for (std::size_t j = k + 1; j < t.stops.size() && dep >= "07:00" && dep <= "09:00"; ++j) {
        if (stops[t.stops[j]].first == "Erstfeld" &&
            (erstfeldArrival.empty() || Hm(t.arrivals[j]) < erstfeldArrival)) {
          erstfeldDeparture = dep;
          erstfeldArrival = Hm(t.arrivals[j]);
        }
      }
    }
  }
  ASSERT_GT(expected.size(), 5u);
  std::sort(expected.begin(), expected.end());

  const std::string board =
      RunCli({"--data", bin.string(), "board", "Zug", "--from", "07:00", "--until", "07:30"});
  std::vector<std::string> shown;
  std::size_t pos = board.find('\n');  // after the heading "Zug, ab"
  while (pos != std::string::npos && pos + 1 < board.size()) {
    const std::size_t end = board.find('\n', pos + 1);
    const std::string line = board.substr(pos + 1, end - pos - 1);
    if (line.size() > 5 && line[2] == ':') shown.push_back(line.substr(0, line.find(')') + 1));
    pos = end;
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, expected) << board;

  ASSERT_FALSE(erstfeldArrival.empty());
  const std::string route = RunCli(
      {"--data", bin.string(), "route", "Zug", "Erstfeld", "--from", "07:00", "--until", "09:00"});
  EXPECT_EQ(route.rfind("Zug ab " + erstfeldDeparture + " ", 0), 0u) << route;
  EXPECT_NE(route.find("Erstfeld an " + erstfeldArrival + "\n"), std::string::npos) << route;
}

// The railway station Zug and the bus stops in front of it are one station,
// so the train from Erstfeld meets the bus to Oberägeri. Without the joins
// the two lines never meet at one station and there is no connection.
TEST(ZugFeed, JoinedStopsLetTheTrainMeetTheBus) {
  SKIP_WITHOUT_FEED_OR_CLI();
  test::TempDir tmp;
  const fs::path joined = tmp.path() / "joined.pdx", apart = tmp.path() / "apart.pdx";
  testing::internal::CaptureStdout();
  ASSERT_EQ(test::RunImport(
                {ZugFeed().string(), "--date", "2021-06-15", "--out-binary", joined.string()}),
            0);
  const std::string summary = testing::internal::GetCapturedStdout();
  EXPECT_NE(summary.find("  'Zug' joins 'Zug Bahnhofsteg (See)' ("), std::string::npos) << summary;
  EXPECT_NE(summary.find("'Zug, Bahnhofplatz' (transfer of "), std::string::npos) << summary;
  ASSERT_EQ(test::RunImport({ZugFeed().string(), "--date", "2021-06-15", "--no-joins",
                             "--out-binary", apart.string()}),
            0);

  const std::vector<std::string> ask = {
      "route", "Erstfeld", "Oberägeri, Station", "--from", "07:00", "--until", "09:00"};
  std::vector<std::string> args = {"--data", joined.string()};
  args.insert(args.end(), ask.begin(), ask.end());
  const std::string route = RunCli(args);
  // Erstfeld ab .. Zug S2 / <Zug ...> an / <Zug ...> ab .. Bus 1 / Oberägeri, Station an
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = route.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(route.substr(at, end - at));
  ASSERT_GE(lines.size(), 4u) << route;
  EXPECT_TRUE(lines[0].starts_with("Erstfeld ab ") && lines[0].find(" Zug S") != std::string::npos)
      << route;
  EXPECT_TRUE(lines[1].starts_with("Zug")) << route;
  const std::string change = lines[1].substr(0, lines[1].find(" an "));
  // The bus leaves from a stop in front of the railway station: the walk
  // there stands between the arrival and the departure.
  ASSERT_GE(lines.size(), 5u) << route;
  EXPECT_TRUE(lines[2].starts_with("Fußweg ca. ") &&
              lines[2].find(" Min zur Haltestelle „Zug, ") != std::string::npos)
      << route;
  EXPECT_TRUE(lines[3].starts_with(change + " ab ") && lines[3].find(" Bus ") != std::string::npos)
      << route;
  EXPECT_TRUE(lines[4].starts_with("Oberägeri, Station an ")) << route;

  args[1] = apart.string();
  EXPECT_EQ(RunCli(args).find("Oberägeri, Station an"), std::string::npos);

  // The board of Zug now shows the buses in front of the station too.
  const std::string board =
      RunCli({"--data", joined.string(), "board", "Zug", "--from", "07:00", "--until", "07:30"});
  EXPECT_NE(board.find(" Bus "), std::string::npos) << board;
}

// What the feed requires of a change from stop A to stop B (by name), read
// straight from stops.txt and transfers.txt: the longest min_transfer_time of
// the rows from A to B (rounded up; -1 when type 3 alone), else of the rows
// from B to A, else the walk between their nearest stops at 4 km/h.
class FeedChanges {
 public:
  explicit FeedChanges(const ZipArchive& zip) {
    const std::string stopText = zip.Read(*zip.Find("stops.txt"));
    CsvTable s("stops.txt", stopText);
    const int id = s.RequiredColumn("stop_id"), name = s.RequiredColumn("stop_name");
    const int lat = s.RequiredColumn("stop_lat"), lon = s.RequiredColumn("stop_lon");
    s.ForEachRow([&](const CsvRow& r) {
      nameOf_[std::string(r[id])] = std::string(r[name]);
      sites_[std::string(r[name])].emplace_back(std::stod(std::string(r[lat])),
                                                std::stod(std::string(r[lon])));
    });
    const std::string text = zip.Read(*zip.Find("transfers.txt"));
    CsvTable t("transfers.txt", text);
    const int from = t.RequiredColumn("from_stop_id"), to = t.RequiredColumn("to_stop_id");
    const int type = t.RequiredColumn("transfer_type"), time = t.RequiredColumn("min_transfer_time");
    t.ForEachRow([&](const CsvRow& r) {
      const std::string a = nameOf_[std::string(r[from])], b = nameOf_[std::string(r[to])];
      int& cell = rows_.try_emplace({a, b}, kNoRow).first->second;
      if (r[type] == "3") {
        if (cell == kNoRow) cell = -1;
        return;
      }
      const int seconds = r[time].empty() ? 0 : std::stoi(std::string(r[time]));
      cell = std::max(cell, (seconds + 59) / 60);
    });
  }
  int Required(const std::string& a, const std::string& b) const {
    if (const auto it = rows_.find({a, b}); it != rows_.end()) return it->second;
    if (const auto it = rows_.find({b, a}); it != rows_.end() && it->second >= 0) return it->second;
    double metres = 1e9;
    for (const auto& [la, lo] : sites_.at(a)) {
      for (const auto& [lb, lob] : sites_.at(b)) metres = std::min(metres, DistanceMetres(la, lo, lb, lob));
    }
    return static_cast<int>(std::ceil(metres / kWalkMetresPerMinute - 1e-9));
  }

 private:
  static constexpr int kNoRow = -2;
  std::map<std::string, std::string> nameOf_;
  std::map<std::string, std::vector<std::pair<double, double>>> sites_;
  std::map<std::pair<std::string, std::string>, int> rows_;
};

struct Collect : OutputSink {
  std::vector<std::string> lines;
  void Line(std::string_view text) override { lines.emplace_back(text); }
  void Message(std::string_view text) override { lines.emplace_back(text); }
};

// Over random routes on the joined stations of the feed, no change between
// two stops gives less time than the feed requires, and the itinerary names
// the stop walked to.
TEST(ZugFeed, ChangesBetweenStopsTakeTheFeedsTime) {
  if (!fs::exists(ZugFeed())) GTEST_SKIP() << "real feed " << ZugFeed() << " is absent";
  ImportOptions o;
  o.date = *ParseIsoDate("2021-06-15");
  Dataset d = ImportFeed(*OpenFeed(ZugFeed()), o).data;
  const ZipArchive zip(test::ReadFile(ZugFeed()), "gtfs-zug-2021.zip");
  const FeedChanges feed(zip);
  // A departure line's record: by station, departure time and course text.
  // Courses of one line may leave together: all candidates are kept.
  std::multimap<std::tuple<std::string, std::uint16_t, std::string>, RecordNo> departures;
  for (std::uint32_t r = 1; r < d.stops.size(); ++r) {
    const StopRecord& s = d.stops[r];
    if (s.departure != 0) {
      departures.emplace(std::tuple{StationName(d, s.station), s.departure, CourseText(d, s.course)},
                         RecordNo{r});
    }
  }
  auto clock = [](const std::string& line, std::size_t at) {
    return static_cast<std::uint16_t>(std::stoi(line.substr(at, 2)) * 100 +
                                      std::stoi(line.substr(at + 3, 2)));
  };
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
  std::mt19937 rng(27);
  const int names = static_cast<int>(d.stationNames.size());
  int changes = 0, walks = 0;
  for (int route = 0; route < 300; ++route) {
    const auto draw = [&rng](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(rng);
    };
    Query query;
    query.start = StationOfListPosition(d, draw(0, names - 1));
    query.destination = StationOfListPosition(d, draw(0, names - 1));
    query.from = Clock{static_cast<std::uint16_t>(draw(5, 20) * 100)};
    Collect out;
    FindConnection(state, query, out);
    // Legs: "A ab HH:MM TEXT", "B an HH:MM"; between a leg's "an" and the
    // next "ab" possibly the walk.
    RecordNo arrived{0};
    std::vector<RecordNo> boarded;  // the candidates of the leg's departure line
    std::uint16_t arrivedAt = 0;
    std::string walkLine;
    for (const std::string& line : out.lines) {
      if (line.starts_with("Fußweg ca. ")) {
        walkLine = line;
        continue;
      }
      const std::size_t ab = line.find(" ab ");
      const std::size_t an = line.find(" an ");
      if (ab != std::string::npos && line.size() > ab + 10) {
        const std::uint16_t at = clock(line, ab + 4);
        const auto [first, last] = departures.equal_range({line.substr(0, ab), at, line.substr(ab + 10)});
        ASSERT_NE(first, last) << line;
        // Of several candidates, the one at the stop walked to, or without
        // a walk the one at the stop arrived at.
        RecordNo u = first->second;
        for (auto it = first; it != last; ++it) {
          const std::uint16_t m = d.members.records[it->second.v].departure;
          if (arrived.v == 0 || m == kNoMember) continue;
          const JoinedStation& j = *JoinedStationOf(d, d.Stop(it->second).station);
          const bool there = walkLine.empty()
                                 ? m == d.members.records[arrived.v].arrival
                                 : walkLine.ends_with("„" + j.MemberName(m) + "“");
          if (there) u = it->second;
        }
        if (arrived.v != 0) {
          ++changes;
          const std::uint16_t from = d.members.records[arrived.v].arrival;
          const std::uint16_t to = d.members.records[u.v].departure;
          if (from != to) {
            ++walks;
            const JoinedStation& j = *JoinedStationOf(d, d.Stop(u).station);
            const int need = feed.Required(j.MemberName(from), j.MemberName(to));
            const int waited = (MinutesOfDay(at) - MinutesOfDay(arrivedAt) + 1440) % 1440;
            EXPECT_TRUE(need >= 0 && waited >= need)
                << j.MemberName(from) << " -> " << j.MemberName(to) << ": " << waited
                << " min where the feed needs " << need;
            EXPECT_EQ(walkLine, "Fußweg ca. " + std::to_string(need) + " Min zur Haltestelle „" +
                                    j.MemberName(to) + "“");
          } else {
            EXPECT_EQ(walkLine, "");
          }
        }
        arrived = RecordNo{0};
        boarded.clear();
        for (auto it = first; it != last; ++it) boarded.push_back(it->second);
        walkLine.clear();
        continue;
      }
      if (an != std::string::npos && !boarded.empty()) {
        // The leg's course reaches the named station at this time.
        arrivedAt = clock(line, an + 4);
        const std::string station = line.substr(0, an);
        for (const RecordNo b : boarded) {
          for (RecordNo r{b.v + 1};
               arrived.v == 0 && r.v < d.stops.size() && d.Stop(r).course == d.Stop(b).course;
               ++r.v) {
            if (StationName(d, d.Stop(r).station) == station && d.Stop(r).arrival == arrivedAt) {
              arrived = r;
            }
          }
        }
        ASSERT_NE(arrived.v, 0u) << line;
        boarded.clear();
      }
    }
    if (HasFailure()) break;
  }
  // About 380 changes, half of them between two stops.
  EXPECT_GT(changes, 250);
  EXPECT_GT(walks, 100) << changes << " changes";
}

}  // namespace
}  // namespace pendlix::gtfs
