// How the import models what a feed says beyond single trips: runs given by
// headway, stops joined into one station, the reasons it gives, and outputs
// that survive a failed import. Each test writes its own tiny feed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "data/data_error.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Render;
using test::RunImport;
using test::TempDir;

using Files = std::map<std::string, std::string>;

// A feed of one service running every day of 2025 and two routes, a train
// and a bus; `files` adds or replaces tables.
fs::path WriteFeed(const fs::path& dir, const Files& files) {
  Files all = {
      {"calendar.txt",
       "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
       "ALL,1,1,1,1,1,1,1,20250101,20251231\n"},
      {"routes.txt", "route_id,route_short_name,route_long_name,route_type\nR,S1,,2\nB,7,,3\n"},
  };
  for (const auto& [name, text] : files) all[name] = text;
  fs::create_directories(dir);
  for (const auto& [name, text] : all) std::ofstream(dir / name, std::ios::binary) << text;
  return dir;
}

ImportOptions Tuesday() {
  ImportOptions o;
  o.date = *ParseIsoDate("2025-06-17");
  return o;
}

ImportResult Import(const fs::path& feed, const ImportOptions& o = Tuesday()) {
  return ImportFeed(*OpenFeed(feed), o);
}

const char* const kLineStops =
    "stop_id,stop_name,stop_lat,stop_lon\n"
    "A,Alpha,47.0,11.0\n"
    "B,Beta,47.1,11.0\n"
    "C,Gamma,47.2,11.0\n";

// exact_times 1 and 0 give the same runs: one at start_time and one every
// headway after it while the run starts before end_time; the template's own
// clock times only give the times relative to its first departure.
TEST(Frequencies, EveryHeadwayIsARunOfTheTemplate) {
  TempDir tmp;
  const fs::path feed =
      WriteFeed(tmp.path() / "feed",
                {{"stops.txt", kLineStops},
                 {"trips.txt", "route_id,service_id,trip_id\nB,ALL,F1\nB,ALL,F0\nB,ALL,PLAIN\n"},
                 {"stop_times.txt",
                  "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                  "F1,06:00:00,06:00:00,A,1\nF1,06:10:00,06:11:00,B,2\n"
                  "F0,08:00:00,08:00:00,B,1\nF0,08:07:30,08:07:30,C,2\n"
                  "PLAIN,12:00:00,12:00:00,C,1\nPLAIN,12:30:00,12:30:00,A,2\n"},
                 {"frequencies.txt",
                  "trip_id,start_time,end_time,headway_secs,exact_times\n"
                  "F1,06:00:00,07:00:00,1200,1\n"
                  "F1,07:00:00,07:30:00,900,1\n"
                  "F0,23:45:00,24:30:00,1800,0\n"
                  "GONE,06:00:00,07:00:00,600,0\n"
                  "F0,09:00:00,09:00:00,600,0\n"}});
  const ImportResult r = Import(feed);
  EXPECT_EQ(Render(r.data),
            "stations: Alpha | Beta | Gamma |\n"
            "1 tgl Bus 7: Alpha -06:00*, Beta 06:10-\n"
            "2 tgl Bus 7: Alpha -06:20*, Beta 06:30-\n"
            "3 tgl Bus 7: Alpha -06:40*, Beta 06:50-\n"
            "4 tgl Bus 7: Alpha -07:00*, Beta 07:10-\n"
            "5 tgl Bus 7: Alpha -07:15*, Beta 07:25-\n"
            "6 tgl Bus 7: Gamma -12:00*, Alpha 12:30-\n"
            "7 tgl Bus 7: Beta -23:45*, Gamma 23:52-\n"
            "8 tgl Bus 7: Beta -00:15*, Gamma 00:22-\n");
  EXPECT_EQ(r.summary.tripsByHeadway, 2u);
  EXPECT_EQ(r.summary.headwayRuns, 7u);
  EXPECT_EQ(r.summary.tripsImported, 3u);
  const auto& rejects = r.summary.rejects.Entries();
  EXPECT_EQ(rejects.at("frequency of a trip_id that trips.txt lacks").firstExample,
            "frequencies.txt line 5");
  EXPECT_EQ(rejects.at("frequency whose end_time is not after its start_time").firstExample,
            "frequencies.txt line 6");
}

TEST(Frequencies, MalformedRowIsRefusedWithItsLine) {
  TempDir tmp;
  const fs::path feed = WriteFeed(
      tmp.path() / "feed",
      {{"stops.txt", kLineStops},
       {"trips.txt", "route_id,service_id,trip_id\nB,ALL,F1\n"},
       {"stop_times.txt",
        "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
        "F1,06:00:00,06:00:00,A,1\nF1,06:10:00,06:11:00,B,2\n"},
       {"frequencies.txt", "trip_id,start_time,end_time,headway_secs\nF1,06:00:00,07:00:00,0\n"}});
  try {
    Import(feed);
    FAIL() << "accepted a headway of 0 seconds";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "frequencies.txt line 2: headway_secs '0' is not a positive whole number of "
                 "seconds");
  }
}

// Hauptbahnhof and its forecourt lie 44 m apart; Post and Markt 220 m apart
// but transfers.txt gives two minutes between them; Kirche is ten minutes
// from Markt. Weg 1 to Weg 4 stand 90 m apart in a row: joining by distance
// stops before the station would spread wider than twice the distance.
const Files kTown = {
    {"stops.txt",
     "stop_id,stop_name,stop_lat,stop_lon\n"
     "HBF,Hauptbahnhof,47.0000,11.0\n"
     "VP,\"Hauptbahnhof, Vorplatz\",47.0004,11.0\n"
     "POST,Post,47.0100,11.0\n"
     "MARKT,Markt,47.0120,11.0\n"
     "KIRCHE,Kirche,47.0200,11.0\n"
     "FAR,Dorf,47.1000,11.0\n"
     "W1,Weg 1,47.0500,11.0\n"
     "W2,Weg 2,47.0508,11.0\n"
     "W3,Weg 3,47.0516,11.0\n"
     "W4,Weg 4,47.0524,11.0\n"},
    {"transfers.txt",
     "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
     "POST,MARKT,2,120\n"
     "MARKT,KIRCHE,2,600\n"
     "KIRCHE,FAR,3,\n"},
    {"trips.txt", "route_id,service_id,trip_id\nR,ALL,T\nB,ALL,B1\nB,ALL,B2\nB,ALL,B3\nB,ALL,B4\n"},
    {"stop_times.txt",
     "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
     "T,07:00:00,07:00:00,FAR,1\nT,07:30:00,07:30:00,HBF,2\n"
     "B1,07:35:00,07:35:00,VP,1\nB1,07:45:00,07:45:00,POST,2\n"
     "B2,07:50:00,07:50:00,MARKT,1\nB2,07:55:00,07:55:00,KIRCHE,2\n"
     "B3,08:00:00,08:00:00,W1,1\nB3,08:01:00,08:01:00,W2,2\nB3,08:02:00,08:02:00,W3,3\n"
     "B3,08:03:00,08:03:00,W4,4\n"
     "B4,09:00:00,09:00:00,MARKT,1\nB4,09:05:00,09:05:00,KIRCHE,2\n"},
};

TEST(Joins, NearbyStopsAndShortTransfersBecomeOneStation) {
  TempDir tmp;
  const fs::path feed = WriteFeed(tmp.path() / "feed", kTown);
  const ImportResult r = Import(feed);
  // The train's station gives the name; else the busiest member does.
  EXPECT_EQ(Render(r.data),
            "stations: Dorf | Hauptbahnhof | Kirche | Markt | Weg 1 | Weg 4 |\n"
            "1 tgl Zug S1: Dorf -07:00*, Hauptbahnhof 07:30-\n"
            "2 tgl Bus 7: Hauptbahnhof -07:35*, Markt 07:45-\n"
            "3 tgl Bus 7: Markt -07:50*, Kirche 07:55-\n"
            "4 tgl Bus 7: Weg 1 -08:02*, Weg 4 08:03-\n"
            "5 tgl Bus 7: Markt -09:00*, Kirche 09:05-\n");
  EXPECT_EQ(r.summary.joins,
            (std::vector<std::string>{
                "'Hauptbahnhof' joins 'Hauptbahnhof, Vorplatz' (44 m from Hauptbahnhof)",
                "'Markt' joins 'Post' (transfer of 2 min to Markt)",
                "'Weg 1' joins 'Weg 2' (89 m from Weg 1), 'Weg 3' (89 m from Weg 2)"}));
}

// Rows of transfers.txt that the import cannot use are counted with their
// reason, beside the rows it uses.
TEST(Joins, TransferRowsLeftOutAreCountedWithTheirReason) {
  TempDir tmp;
  Files town = kTown;
  town["transfers.txt"] =
      "from_stop_id,to_stop_id,transfer_type,min_transfer_time,from_trip_id,to_trip_id\n"
      "POST,MARKT,2,120,,\n"
      "GONE,MARKT,2,60,,\n"
      "POST,ALSO_GONE,2,60,,\n"
      "GONE,ALSO_GONE,2,60,,\n"
      ",,1,,B1,B2\n";
  const fs::path feed = WriteFeed(tmp.path() / "feed", town);
  const ImportResult r = Import(feed);
  std::map<std::string, std::pair<std::size_t, std::string>> seen;
  for (const auto& [reason, e] : r.summary.rejects.Entries())
    seen[reason] = {e.count, e.firstExample};
  const std::map<std::string, std::pair<std::size_t, std::string>> expected = {
      {"transfer from a stop that stops.txt lacks", {2, "transfers.txt line 3"}},
      {"transfer to a stop that stops.txt lacks", {1, "transfers.txt line 4"}},
      {"transfer between trips or routes, not between two stops", {1, "transfers.txt line 6"}}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(r.summary.joins.size(), 3u);  // the good row still joins Post to Markt
}

TEST(Joins, OptionsChangeOrTurnOffTheJoins) {
  TempDir tmp;
  const fs::path feed = WriteFeed(tmp.path() / "feed", kTown);
  ImportOptions o = Tuesday();
  o.joinMetres = 0;
  EXPECT_EQ(Import(feed, o).summary.joins,
            std::vector<std::string>{"'Markt' joins 'Post' (transfer of 2 min to Markt)"});
  o.joinMetres = 250;  // Post and Markt by distance too; the row of Weg stops up to 500 m
  const auto wide = Import(feed, o).summary.joins;
  EXPECT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide.back(),
            "'Weg 1' joins 'Weg 2' (89 m from Weg 1), 'Weg 3' (178 m from Weg 1), 'Weg 4' (178 m "
            "from Weg 2)");
  o.joinMetres = 0;
  o.joinTransfers = false;
  EXPECT_TRUE(Import(feed, o).summary.joins.empty());
  EXPECT_EQ(Import(feed, o).data.stationNames.size(), 10u);
}

// What the summary and the refusal say about trips that were left out.
TEST(Reports, LeftOutTripsAreCountedAndARefusalGivesTheReasons) {
  TempDir tmp;
  const fs::path feed = WriteFeed(
      tmp.path() / "feed",
      {{"stops.txt", kLineStops},
       {"trips.txt",
        "route_id,service_id,trip_id\nB,ALL,LOOP1\nB,ALL,LOOP2\nB,ALL,EMPTY\nB,ALL,UNKNOWN\n"},
       {"stop_times.txt",
        "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
        "LOOP1,06:00:00,06:00:00,A,1\nLOOP1,06:10:00,06:10:00,B,2\nLOOP1,06:20:00,06:20:00,A,3\n"
        "LOOP2,06:00:00,06:00:00,A,1\nLOOP2,06:10:00,06:10:00,B,2\nLOOP2,06:20:00,06:20:00,A,3\n"
        "UNKNOWN,07:00:00,07:00:00,X,1\nUNKNOWN,07:10:00,07:10:00,Y,2\n"}});
  const ImportResult r = Import(feed);
  EXPECT_EQ(r.summary.tripsRunning, 4u);
  EXPECT_EQ(r.summary.tripsImported, 2u);
  EXPECT_EQ(r.summary.tripsSplit, 2u);
  EXPECT_EQ(r.summary.tripsFolded, 1u);  // LOOP2's two runs share LOOP1's courses
  const auto& rejects = r.summary.rejects.Entries();
  EXPECT_EQ(rejects.at("trip without stop times at known stops").count, 2u);
  EXPECT_EQ(rejects.at("trip without stop times at known stops").firstExample, "trip EMPTY");

  testing::internal::CaptureStderr();
  const int status = RunImport({feed.string(), "--date", "2025-06-17", "--bbox", "10,10,11,11",
                                "--out", (tmp.path() / "out").string()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("none of the 4 trips running on 2025-06-17 can be imported:\n"
                     "  2 x stop time at a stop_id that stops.txt lacks (first: stop_times.txt "
                     "line 8)\n"
                     "  2 x trip that calls at fewer than two stations inside the box (first: "
                     "trip LOOP1)\n"
                     "  2 x trip without stop times at known stops (first: trip EMPTY)\n"
                     "Nothing was written.\n"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(tmp.path() / "out"));
}

// Both outputs are complete beside their targets before either changes, so a
// failure at any point leaves what was there byte for byte.
TEST(SafeOutput, FailedImportLeavesEarlierOutputsAsTheyWere) {
  TempDir tmp;
  const fs::path feed = WriteFeed(tmp.path() / "feed", kTown);
  const fs::path out = tmp.path() / "out", bin = tmp.path() / "out.pdx";
  auto import = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {feed.string(), "--date", "2025-06-17"};
    args.insert(args.end(), extra.begin(), extra.end());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunImport(args);
    testing::internal::GetCapturedStdout();
    return std::pair(status, testing::internal::GetCapturedStderr());
  };
  ASSERT_EQ(import({"--out", out.string(), "--out-binary", bin.string()}).first, 0);
  const std::string names = ReadFile(out / "station_names.txt"), bytes = ReadFile(bin);

  // The second output cannot be made: the first is not touched either.
  auto [status, err] = import({"--no-joins", "--out", out.string(), "--out-binary",
                               (tmp.path() / "missing" / "x.pdx").string()});
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("Nothing was written."), std::string::npos) << err;
  EXPECT_EQ(ReadFile(out / "station_names.txt"), names);

  // A feed that breaks half way.
  std::ofstream(feed / "stop_times.txt", std::ios::app) << "B4,9:5,,MARKT,3\n";
  std::tie(status, err) = import({"--out", out.string(), "--out-binary", bin.string()});
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("is not a time"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(out / "station_names.txt"), names);
  EXPECT_EQ(ReadFile(bin), bytes);

  // A successful import swaps the folder whole, and leaves no temporaries.
  WriteFeed(feed, kTown);
  ASSERT_EQ(import({"--no-joins", "--out", out.string(), "--out-binary", bin.string()}).first, 0);
  EXPECT_NE(ReadFile(out / "station_names.txt"), names);
  EXPECT_NE(ReadFile(bin), bytes);
  for (const auto& e : fs::directory_iterator(tmp.path())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace pendlix::gtfs
