// Several feeds in one data set: each feed's ids its own, the same stop of
// two feeds one station, a rail station and the bus stop in front of it in
// another feed joined by the walk, the same train of two feeds one course,
// two places of one name kept apart; a bad or repeated feed refuses the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "data/data_error.hpp"
#include "data/geometry.hpp"
#include "data/source_lines.hpp"
#include "data/text_form.hpp"

#include "data/binary_form.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/course_text.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/service_days.hpp"
#include "tools/gtfs/zip_archive.hpp"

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
  EXPECT_EQ(test::RunCli({"--data", bin.string(), "info"}),
            "Fahrplan set-de, gültig 01.01.25-31.12.25\n"
            "Fahrplan set-at, gültig 01.01.25-30.06.25, Quelle: Verkehrsverbund Tirol, https://www.vvt.at\n");
}

// The feeds of a set stay with it in both stored forms; a damaged feed list
// is refused; the map data's notice follows the feeds.
TEST(FeedSet, FeedsAreStoredWithTheSet) {
  Dataset d = ImportSet({FeedDir("set-de"), FeedDir("set-at")}, OptionsFor("2025-06-17")).data;
  ASSERT_EQ(d.info.feeds.size(), 2u);
  test::TempDir tmp;
  WriteTextForm(d, tmp.path() / "text");
  EXPECT_EQ(ReadTextForm(tmp.path() / "text").info, d.info);
  std::vector<std::uint8_t> bytes = EncodeBinary(d);
  EXPECT_EQ(DecodeBinary(bytes, "f.pdx").info, d.info);

  const std::string text(bytes.begin(), bytes.end());
  const std::size_t at = text.find("FEED");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 8] = 0;  // no feed at all
  const std::uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
  for (std::size_t i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  try {
    DecodeBinary(bytes, "f.pdx");
    ADD_FAILURE() << "a feed list without feeds was read";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("f.pdx: 0 feeds, where 1 to 255 are allowed", 0), 0u) << e.what();
  }

  d.info.name = "Hütten und Wege " + std::string(kOsmCredit);
  d.info.feeds.pop_back();
  EXPECT_EQ(SourceLines(d), (std::vector<std::string>{"Fahrplan set-de, gültig 01.01.25-31.12.25",
                                                      "Kartendaten © OpenStreetMap-Mitwirkende, ODbL"}));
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

fs::path ZugFeed() {
  return fs::path(PENDLIX_REALDATA) / "gtfs-zug-2021.zip";
}

// The rows of a table for which `keep` holds (it sees the fields of the
// columns named), written back as CSV with every field quoted.
std::string KeepRows(const std::string& file, const std::string& text,
                     const std::vector<std::string>& columns,
                     const std::function<bool(const std::vector<std::string_view>&)>& keep) {
  const std::string header = text.substr(0, text.find_first_of("\r\n"));
  const int fields = static_cast<int>(std::count(header.begin(), header.end(), ',')) + 1;
  std::string out = header + "\n";
  CsvTable table(file, text);
  std::vector<int> at;
  for (const std::string& c : columns) at.push_back(table.RequiredColumn(c));
  std::vector<std::string_view> seen(at.size());
  table.ForEachRow([&](const CsvRow& row) {
    for (std::size_t i = 0; i < at.size(); ++i) seen[i] = row[at[i]];
    if (!keep(seen)) return;
    for (int f = 0; f < fields; ++f) {
      out += f == 0 ? "\"" : ",\"";
      for (const char c : row[f]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += '\n';
  });
  return out;
}

// The real feed cut in two, trains apart from buses, and imported as two
// feeds, answers every dated board and a wide sample of dated route searches
// exactly as the whole feed does with the same transfers (the rows between
// stops that one half's trips serve on the days).
TEST(FeedSet, ZugTrainsAndBusesAsTwoFeedsAnswerLikeTheWholeFeed) {
  if (!fs::exists(ZugFeed())) GTEST_SKIP() << "real feed " << ZugFeed() << " is absent";
  if (!test::HaveCli()) GTEST_SKIP() << "this build has no pendlix-cli";
  const ZipArchive zip(test::ReadFile(ZugFeed()), "gtfs-zug-2021.zip");
  auto file = [&](const char* name) { return zip.Read(*zip.Find(name)); };
  const std::string routes = file("routes.txt"), trips = file("trips.txt");
  const std::string times = file("stop_times.txt"), transfers = file("transfers.txt");
  const Day first = *ParseIsoDate("2021-06-18");  // a Friday and the weekend
  constexpr int kDays = 3;

  std::set<std::string, std::less<>> railRoutes;
  KeepRows("routes.txt", routes, {"route_id", "route_type"}, [&](const auto& f) {
    if (ModeWord(std::stoi(std::string(f[1]))) == "Zug") railRoutes.emplace(f[0]);
    return false;
  });
  const ServiceCalendar calendar(file("calendar.txt"), file("calendar_dates.txt"));
  std::map<std::string, bool, std::less<>> railTrip;  // trip -> by train
  std::map<std::string, bool, std::less<>> running;
  KeepRows("trips.txt", trips, {"trip_id", "route_id", "service_id"}, [&](const auto& f) {
    railTrip[std::string(f[0])] = railRoutes.contains(f[1]);
    for (int k = 0; k < kDays; ++k) {
      if (calendar.Runs(calendar.Find(f[2]), first + std::chrono::days{k})) running[std::string(f[0])] = true;
    }
    return false;
  });
  std::array<std::set<std::string, std::less<>>, 2> served;  // [by train]: stops the days' trips serve
  KeepRows("stop_times.txt", times, {"trip_id", "stop_id"}, [&](const auto& f) {
    if (running.contains(f[0])) served[railTrip.find(f[0])->second].emplace(f[1]);
    return false;
  });
  ASSERT_GT(served[0].size(), 100u);
  ASSERT_GT(served[1].size(), 20u);

  test::TempDir tmp;
  auto write = [&](const fs::path& dir, const char* name, const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  const fs::path whole = tmp.path() / "whole", rail = tmp.path() / "rail", bus = tmp.path() / "bus";
  for (const fs::path& dir : {whole, rail, bus}) {
    for (const char* name : {"routes.txt", "stops.txt", "calendar.txt", "calendar_dates.txt"})
      write(dir, name, file(name));
  }
  for (const bool byTrain : {false, true}) {
    const fs::path dir = byTrain ? rail : bus;
    write(dir, "trips.txt", KeepRows("trips.txt", trips, {"route_id"}, [&](const auto& f) {
            return railRoutes.contains(f[0]) == byTrain;
          }));
    write(dir, "stop_times.txt", KeepRows("stop_times.txt", times, {"trip_id"}, [&](const auto& f) {
            const auto t = railTrip.find(f[0]);
            return t != railTrip.end() && t->second == byTrain;
          }));
    const auto& own = served[byTrain];
    write(dir, "transfers.txt", KeepRows("transfers.txt", transfers, {"from_stop_id", "to_stop_id"},
                                         [&](const auto& f) { return own.contains(f[0]) && own.contains(f[1]); }));
  }
  write(whole, "trips.txt", trips);
  write(whole, "stop_times.txt", times);
  write(whole, "transfers.txt", KeepRows("transfers.txt", transfers, {"from_stop_id", "to_stop_id"},
                                         [&](const auto& f) {
                                           return (served[0].contains(f[0]) && served[0].contains(f[1])) ||
                                                  (served[1].contains(f[0]) && served[1].contains(f[1]));
                                         }));

  const fs::path wholeSet = tmp.path() / "whole.pdx", twoSet = tmp.path() / "two.pdx";
  const std::vector<std::string> days = {"--date", IsoDateText(first), "--days", std::to_string(kDays)};
  auto import = [&](std::vector<std::string> args, const fs::path& out) {
    args.insert(args.end(), days.begin(), days.end());
    args.insert(args.end(), {"--out-binary", out.string()});
    testing::internal::CaptureStdout();
    const int status = test::RunImport(args);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << report;
    return report;
  };
  import({whole.string()}, wholeSet);
  const std::string report = import({rail.string(), bus.string()}, twoSet);
  // The halves meet: stations both serve, and bus stops joined to stations.
  EXPECT_EQ(report.find("stations shared by feeds: 0,"), std::string::npos) << report;
  EXPECT_EQ(report.find("joined across feeds: 0\n"), std::string::npos) << report;

  const Dataset d = LoadDatasetFile(wholeSet);
  auto quote = [](const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  std::string commands;
  std::mt19937 rng(36);
  const int names = static_cast<int>(d.stationNames.size());
  for (int k = 0; k < kDays; ++k) {
    const std::string date = " --date " + IsoDateText(first + std::chrono::days{k});
    for (int s = 0; s < names; ++s) {
      const std::string from = quote(d.stationNames[static_cast<std::size_t>(s)]);
      commands += "board " + from + date + "\n";
      for (int q = 0; q < 4; ++q) {
        const int to = std::uniform_int_distribution<int>(0, names - 1)(rng);
        const int hour = std::uniform_int_distribution<int>(5, 21)(rng);
        commands += "route " + from + " " + quote(d.stationNames[static_cast<std::size_t>(to)]) + date +
                    " --from " + std::to_string(hour) + "00 --until " + std::to_string(hour + 2) + "00\n";
      }
    }
  }
  write(tmp.path(), "commands.txt", commands);
  const std::string wholeAnswers = test::RunCli({"--data", wholeSet.string(), "batch"}, tmp.path() / "commands.txt");
  const std::string twoAnswers = test::RunCli({"--data", twoSet.string(), "batch"}, tmp.path() / "commands.txt");
  // Compared answer by answer, so that a failure shows the command.
  auto split = [](const std::string& all) {
    std::vector<std::string> answers(1);
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = all.substr(at, end - at);
      if (line == "%%") {
        answers.emplace_back();
      } else {
        answers.back() += line + "\n";
      }
    }
    return answers;
  };
  const auto expected = split(wholeAnswers), actual = split(twoAnswers);
  std::vector<std::string> asked;
  for (std::size_t at = 0, end; (end = commands.find('\n', at)) != std::string::npos; at = end + 1)
    asked.push_back(commands.substr(at, end - at));
  ASSERT_EQ(expected.size(), asked.size() + 1) << wholeAnswers.substr(0, 2000);
  ASSERT_EQ(actual.size(), expected.size()) << twoAnswers.substr(0, 2000);
  std::size_t journeys = 0, differing = 0;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    journeys += expected[i].find(" an ") != std::string::npos ? 1u : 0u;
    if (expected[i] != actual[i] && ++differing <= 5) {
      ADD_FAILURE() << asked[i] << "\nwhole feed:\n" << expected[i] << "two feeds:\n" << actual[i];
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(journeys, asked.size() / 3) << "too few journeys found to compare";
}

}  // namespace
}  // namespace pendlix::gtfs
