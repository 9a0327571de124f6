#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "tests/data/fixtures.hpp"
#include "tools/countryfeed/country_feed.hpp"
#include "tools/countryfeed/country_model.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/feed_source.hpp"

namespace pendlix::countryfeed {
namespace {

namespace fs = std::filesystem;

constexpr double kTinyScale = 0.005;
constexpr const char* kTables[] = {"agency.txt",         "calendar.txt", "calendar_dates.txt",
                                   "feed_info.txt",      "routes.txt",   "stop_times.txt",
                                   "stops.txt",          "trips.txt"};

FeedFigures Write(const fs::path& out, std::uint64_t seed) {
  const auto sink = OpenOutput(out);
  const FeedFigures f = WriteCountryFeed({seed, kTinyScale, {}}, *sink);
  sink->Commit();
  return f;
}

TEST(CountryFeed, SameSeedGivesSameBytesAndTheZipHoldsTheFolder) {
  test::TempDir tmp;
  Write(tmp.path() / "a", 7);
  Write(tmp.path() / "b", 7);
  Write(tmp.path() / "c", 8);
  Write(tmp.path() / "a.zip", 7);
  Write(tmp.path() / "b.zip", 7);
  EXPECT_EQ(test::ReadFile(tmp.path() / "a.zip"), test::ReadFile(tmp.path() / "b.zip"));
  const auto zip = gtfs::OpenFeed(tmp.path() / "a.zip");
  for (const char* table : kTables) {
    SCOPED_TRACE(table);
    const std::string a = test::ReadFile(tmp.path() / "a" / table);
    EXPECT_EQ(a, test::ReadFile(tmp.path() / "b" / table));
    EXPECT_EQ(zip->Read(table).value_or("(missing)"), a);
  }
  EXPECT_NE(test::ReadFile(tmp.path() / "a" / "stops.txt"),
            test::ReadFile(tmp.path() / "c" / "stops.txt"));
  // Nothing but the outputs is left behind: no temporary files.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path())) ++entries;
  EXPECT_EQ(entries, 5u);
}

// The reference day imports whole: every trip running that day is one course,
// every stop time a stop record, and no name needs shortening or renaming.
// Without joins every place is a station; with them, each station's forecourt
// stop joins its station.
TEST(CountryFeed, ReferenceDayImportsWhole) {
  test::TempDir tmp;
  const FeedFigures f = Write(tmp.path() / "feed", 1);
  EXPECT_GT(f.calendarDateRows, f.calendarRows);
  gtfs::ImportOptions options;
  options.date = *gtfs::ParseIsoDate(f.referenceDay);
  {
    const gtfs::ImportResult joined = gtfs::ImportFeed(*gtfs::OpenFeed(tmp.path() / "feed"), options);
    ASSERT_FALSE(joined.summary.joins.empty());
    for (const auto& line : joined.summary.joins) EXPECT_NE(line.find("ahnhof/Vorplatz"), std::string::npos) << line;
    EXPECT_LT(joined.data.stationNames.size(), f.places);
  }
  options.joinMetres = 0;
  options.joinTransfers = false;
  const auto feed = gtfs::OpenFeed(tmp.path() / "feed");
  const gtfs::ImportResult r = gtfs::ImportFeed(*feed, options);
  EXPECT_TRUE(r.summary.rejects.Entries().empty());
  EXPECT_TRUE(r.summary.notes.empty()) << r.summary.notes.front();
  EXPECT_EQ(r.summary.tripsRunning, f.tripsOnReferenceDay);
  EXPECT_EQ(r.data.courses.size() - 1, f.tripsOnReferenceDay);
  EXPECT_EQ(static_cast<std::size_t>(r.data.RecordCount()), f.stopTimesOnReferenceDay);
  EXPECT_EQ(r.data.stationNames.size(), f.places);
}

// Night trains run past midnight; every "X Bahnhof/Vorplatz" bus stop stands
// within 100 m of its station "X Bahnhof".
TEST(CountryFeed, NightTrainsAndStationForecourts) {
  test::TempDir tmp;
  Write(tmp.path() / "feed", 1);
  const auto feed = gtfs::OpenFeed(tmp.path() / "feed");

  std::string latest;
  const std::string times = *feed->Read("stop_times.txt");
  gtfs::CsvTable st("stop_times.txt", times);
  const int arrival = st.RequiredColumn("arrival_time");
  st.ForEachRow([&](const gtfs::CsvRow& row) { latest = std::max(latest, std::string(row[arrival])); });
  EXPECT_GE(latest, "27:00:00");

  std::map<std::string, GeoPoint> places;
  const std::string stops = *feed->Read("stops.txt");
  gtfs::CsvTable t("stops.txt", stops);
  const int name = t.RequiredColumn("stop_name"), lat = t.RequiredColumn("stop_lat"),
            lon = t.RequiredColumn("stop_lon"), parent = t.RequiredColumn("parent_station");
  t.ForEachRow([&](const gtfs::CsvRow& row) {
    if (!row[parent].empty()) return;  // tracks stand beside their station
    places.emplace(std::string(row[name]),
                   GeoPoint{std::stod(std::string(row[lat])), std::stod(std::string(row[lon]))});
  });
  std::size_t forecourts = 0;
  for (const auto& [n, at] : places) {
    const std::string suffix = "/Vorplatz";
    if (!n.ends_with(suffix)) continue;
    ++forecourts;
    const auto station = places.find(n.substr(0, n.size() - suffix.size()));
    ASSERT_NE(station, places.end()) << n;
    EXPECT_LE(DistanceKm(at, station->second), 0.1) << n;
  }
  EXPECT_GE(forecourts, 2u);
}

// Two neighbouring countries imported as one set: the border line's
// stations are one station each, and every train across the border (both
// feeds publish it) is one course.
TEST(CountryFeed, NeighboursShareTheirBorderLine) {
  test::TempDir tmp;
  for (const int k : {0, 1}) {
    const auto sink = OpenOutput(tmp.path() / ("k" + std::to_string(k)));
    WriteCountryFeed({1, kTinyScale, k}, *sink);
    sink->Commit();
  }
  const std::string stops0 = test::ReadFile(tmp.path() / "k0" / "stops.txt");
  const std::string stops1 = test::ReadFile(tmp.path() / "k1" / "stops.txt");
  EXPECT_NE(stops0.find("\nat:1,"), std::string::npos);
  EXPECT_NE(stops1.find("\nch:1,"), std::string::npos);
  EXPECT_NE(stops0.find("Grenzbahnhof Westtal"), std::string::npos);
  EXPECT_NE(stops1.find("Grenzbahnhof Westtal"), std::string::npos);

  const gtfs::OpenedFeeds feeds = gtfs::OpenFeeds({tmp.path() / "k0", tmp.path() / "k1"});
  gtfs::ImportOptions options;
  options.date = *gtfs::ParseIsoDate("2026-03-10");
  const gtfs::ImportResult r = gtfs::ImportFeeds(feeds.inputs, options);
  // Hourly each way from 6 to 21 o'clock: 15 or 16 trains a direction.
  using Pairs = std::map<std::pair<std::size_t, std::size_t>, std::size_t>;
  ASSERT_EQ(r.summary.tripsSharedAcrossFeeds.size(), 1u);
  const std::size_t shared = r.summary.tripsSharedAcrossFeeds.begin()->second;
  EXPECT_EQ(r.summary.tripsSharedAcrossFeeds.begin()->first, (Pairs::key_type{0, 1}));
  EXPECT_GE(shared, 30u);
  EXPECT_LE(shared, 32u);
  EXPECT_GE(r.summary.stationsSharedAcrossFeeds, 3u);  // both ends and the border station
  EXPECT_EQ(std::count(r.data.stationNames.begin(), r.data.stationNames.end(), "Grenzbahnhof Westtal"), 1);
}

}  // namespace
}  // namespace pendlix::countryfeed
