// Several feeds in one data set: each feed's ids its own, the same stop of
// two feeds one station, a rail station and the bus stop in front of it in
// another feed joined by the walk, the same train of two feeds one course,
// two places of one name kept apart; a bad or repeated feed refuses the set.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "data/data_error.hpp"

#include "data/binary_form.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;
using test::FeedDir;

ImportOptions OptionsFor(const std::string& isoDate) {
  ImportOptions o;
  o.date = *ParseIsoDate(isoDate);
  return o;
}

ImportResult ImportSet(const std::vector<fs::path>& feeds, const ImportOptions& o) {
  const OpenedFeeds opened = OpenFeeds(feeds);
  return ImportFeeds(opened.inputs, o);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The German and the Austrian feed share four stations (ids of one feed name
// other stops in the other), join the railway station of Garmisch with the
// bus stop in front of it (a walk, as no transfers.txt row links feeds) and
// Ehrwald's station with its forecourt (the Austrian feed's transfer), and
// publish the 08:00 train both: one course. The 09:00 trains share only a
// stretch and stay two. Kirchberg is two places.
TEST(FeedSet, TwoCountriesMakeOneTimetable) {
  const ImportResult r = ImportSet({FeedDir("set-de"), FeedDir("set-at")}, OptionsFor("2025-06-17"));
  EXPECT_EQ(test::Render(r.data),
            "stations: Ehrwald Ort | Ehrwald Zugspitzbahn | Garmisch-Partenkirchen | Griesen (Oberbay) | "
            "Kirchberg | Kirchberg (2) | Lermoos |\n"
            "1 tgl bis 30.6.25 Bus 4: Garmisch-Partenkirchen -07:30*, Ehrwald Ort 07:55-\n"
            "2 Mo-Fr mit Ausnahmen Zug RB60: Garmisch-Partenkirchen -08:00*, Griesen (Oberbay) 08:20-08:21*, "
            "Ehrwald Zugspitzbahn 08:35-08:36*, Lermoos 08:40-\n"
            "3 tgl bis 30.6.25 Bus 4: Ehrwald Zugspitzbahn -08:45*, Ehrwald Ort 08:52-\n"
            "4 Mo-Fr Zug RB60: Garmisch-Partenkirchen -09:00*, Griesen (Oberbay) 09:20-09:21*, "
            "Ehrwald Zugspitzbahn 09:35-\n"
            "5 tgl bis 30.6.25 Zug RB60: Garmisch-Partenkirchen -09:00*, Griesen (Oberbay) 09:20-09:21*, "
            "Ehrwald Zugspitzbahn 09:35-09:36*, Lermoos 09:40-\n"
            "6 Mo-Fr Zug RB60: Garmisch-Partenkirchen -10:00*, Kirchberg 10:30-\n"
            "7 tgl bis 30.6.25 Bus 4: Lermoos -11:00*, Kirchberg (2) 11:40-\n");
  EXPECT_EQ(Lines(r.summary.joins),
            "'Ehrwald Zugspitzbahn' joins 'Ehrwald, Zugspitzbahn Bahnhofsvorplatz' (transfer of 4 min to "
            "Ehrwald Zugspitzbahn)\n"
            "'Garmisch-Partenkirchen' joins 'Garmisch-Partenkirchen, Bahnhof (Bus)' (62 m from "
            "Garmisch-Partenkirchen)\n");
  ASSERT_EQ(r.summary.changeTimes.size(), 2u);
  EXPECT_EQ(Lines(r.summary.changeTimes[0]),
            "from 'Ehrwald Zugspitzbahn': 4 min to 'Ehrwald, Zugspitzbahn Bahnhofsvorplatz'\n"
            "from 'Ehrwald, Zugspitzbahn Bahnhofsvorplatz': 4 min to 'Ehrwald Zugspitzbahn'\n");
  EXPECT_EQ(Lines(r.summary.changeTimes[1]),
            "from 'Garmisch-Partenkirchen': 1 min to 'Garmisch-Partenkirchen, Bahnhof (Bus)'\n"
            "from 'Garmisch-Partenkirchen, Bahnhof (Bus)': 1 min to 'Garmisch-Partenkirchen'\n");
  EXPECT_EQ(Lines(r.summary.notes),
            "station 'Kirchberg' (stop 7 of set-at) has the name of 'Kirchberg' (stop 5 of set-de): "
            "listed as 'Kirchberg (2)'\n");
  EXPECT_EQ(r.summary.stationsSharedAcrossFeeds, 4u);
  EXPECT_EQ(r.summary.stationsJoinedAcrossFeeds, 2u);
  using Pairs = std::map<std::pair<std::size_t, std::size_t>, std::size_t>;
  EXPECT_EQ(r.summary.tripsSharedAcrossFeeds, (Pairs{{{0, 1}, 1}}));
  ASSERT_EQ(r.summary.feeds.size(), 2u);
  EXPECT_EQ(r.summary.feeds[1].name, "set-at");
  EXPECT_EQ(r.summary.feeds[1].tripsRunning, 5u);
  EXPECT_EQ(r.summary.feeds[1].tripsImported, 5u);
  EXPECT_TRUE(r.summary.warnings.empty());
}

// The command line plans from the German train to the Austrian bus, and its
// report names both feeds.
TEST(FeedSet, CommandLinePlansAcrossTheBorder) {
  if (!test::HaveCli()) GTEST_SKIP() << "this build has no pendlix-cli";
  test::TempDir tmp;
  const fs::path bin = tmp.path() / "alps.pdx";
  testing::internal::CaptureStdout();
  ASSERT_EQ(test::RunImport({FeedDir("set-de").string(), FeedDir("set-at").string(), "--date",
                             "2025-06-17", "--out-binary", bin.string()}),
            0);
  const std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("Imported 2 feeds for 2025-06-17:\n"
                        "  feed set-de: services 2025-01-01 to 2025-12-31, 3 of 3 trips running imported\n"
                        "  feed set-at: services 2025-01-01 to 2025-06-30, 5 of 5 trips running imported\n"
                        "  stations shared by feeds: 4, joined across feeds: 2\n"
                        "  trips published by set-de and set-at: 1 (one course each)\n"),
            std::string::npos)
      << report;
  const std::string route = test::RunCli(
      {"--data", bin.string(), "route", "Garmisch-Partenkirchen", "Ehrwald Ort", "--from", "07:45",
       "--date", "2025-06-17"});
  EXPECT_EQ(route,
            "Reisetag: Dienstag, 17.06.2025\n"
            "Garmisch-Partenkirchen ab 08:00 Mo-Fr mit Ausnahmen Zug RB60\n"
            "Ehrwald Zugspitzbahn an 08:35\n"
            "Fußweg ca. 4 Min zur Haltestelle „Ehrwald, Zugspitzbahn Bahnhofsvorplatz“\n"
            "Ehrwald Zugspitzbahn ab 08:45 tgl bis 30.6.25 Bus 4\n"
            "Ehrwald Ort an 08:52\n"
            "Fahrzeit: 0 Std 52 Min. Alle Kurse täglich\n"
            "------\n");
}

// A feed that runs on none of the days is named in a warning; the others
// are imported. With no feed running, the set is refused.
TEST(FeedSet, FeedWithoutServiceOnTheDaysIsAWarning) {
  const ImportResult r = ImportSet({FeedDir("set-de"), FeedDir("set-at")}, OptionsFor("2025-07-01"));
  EXPECT_EQ(Lines(r.summary.warnings),
            "set-at: no trip runs on 2025-07-01 (the feed's services run from 2025-01-01 to 2025-06-30)\n");
  EXPECT_EQ(r.data.courses.size() - 1, 3u);
  try {
    ImportSet({FeedDir("set-de"), FeedDir("set-at")}, OptionsFor("2026-07-01"));
    ADD_FAILURE() << "a set in which no feed runs was imported";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "no feed of the set runs a trip on the days:\n"
              "  set-de: no trip runs on 2026-07-01 (the feed's services run from 2025-01-01 to 2025-12-31)\n"
              "  set-at: no trip runs on 2026-07-01 (the feed's services run from 2025-01-01 to 2025-06-30)");
  }
}

// A feed that cannot be read, or one given twice, refuses the whole set,
// names that feed, and writes nothing.
TEST(FeedSet, BadOrRepeatedFeedRefusesTheSet) {
  test::TempDir tmp;
  const fs::path out = tmp.path() / "out.pdx";
  const std::string de = FeedDir("set-de").string();
  const std::string missing = (tmp.path() / "missing.zip").string();
  // The Austrian feed with a time that cannot be read.
  const fs::path broken = tmp.path() / "broken";
  fs::copy(FeedDir("set-at"), broken);
  std::string times = test::ReadFile(broken / "stop_times.txt");
  times.replace(times.find("08:52:00"), 8, "08:5x:00");
  std::ofstream(broken / "stop_times.txt", std::ios::binary) << times;
  struct Case {
    std::vector<std::string> feeds;
    std::string message;
  };
  const Case cases[] = {
      {{de, missing}, missing + ": no such file or folder"},
      {{de, broken.string()}, "broken: stop_times.txt line 11: "},
      {{de, de}, de + ": the same feed is given twice"},
      {{de, FeedDir("set-de/../set-de").string()}, "set-de: the same feed is given twice"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.feeds;
    for (const char* a : {"--date", "2025-06-17", "--out-binary"}) args.emplace_back(a);
    args.push_back(out.string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(test::RunImport(args), 1) << c.message;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(err.starts_with("pendlix-data import-gtfs: ")) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("Nothing was written."), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace pendlix::gtfs
