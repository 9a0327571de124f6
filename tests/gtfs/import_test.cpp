// The import end to end on small hand-made feeds: golden output, the quirks
// of real feeds, refused feeds, and selections too large for 16 bits.
#include <gtest/gtest.h>

#include <fstream>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/text_form.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;
using test::FeedDir;
using test::ReadFile;
using test::Render;
using test::RunImport;
using test::TempDir;

ImportOptions OptionsFor(const std::string& isoDate, int days = 1) {
  ImportOptions o;
  o.date = *ParseIsoDate(isoDate);
  o.days = days;
  return o;
}

ImportResult Import(const fs::path& feed, const ImportOptions& options) {
  return ImportFeed(*OpenFeed(feed), options);
}

std::string Failures(const Dataset& d) {
  std::string all;
  for (const auto& f : CheckDataset(d)) all += f.ToString() + "\n";
  return all;
}

// A Tuesday: the weekday trips run, the weekend ones do not. Shows grouping
// by parent station and by name, a duplicate name, a shortened name, a trip
// cut where it comes back to a station, times past midnight and at exactly
// midnight, an interpolated time, a pass-only stop, and left-out rows.
TEST(GtfsImport, OneWeekdayMatchesGolden) {
  const ImportResult r = Import(FeedDir("basic"), OptionsFor("2025-06-17"));
  EXPECT_EQ(Failures(r.data), "");
  EXPECT_EQ(Render(r.data), ReadFile(fs::path(PENDLIX_GTFS_GOLDEN) / "basic-2025-06-17.txt"));

  const auto& rejects = r.summary.rejects.Entries();
  ASSERT_EQ(rejects.size(), 2u);
  EXPECT_EQ(rejects.at("stop time at a stop_id that stops.txt lacks").firstExample,
            "stop_times.txt line 28");
  EXPECT_EQ(rejects.at("trip whose times run backwards").firstExample,
            "stop_times.txt line 31 (trip T10)");
  EXPECT_EQ(r.summary.tripsSplit, 1u);
  ASSERT_EQ(r.summary.notes.size(), 2u);
  EXPECT_NE(r.summary.notes[0].find("'Sankt Sigmund im Sellrain Gasthof'"), std::string::npos);
  EXPECT_NE(r.summary.notes[1].find("'axams (2)'"), std::string::npos);
}

// A week from Whit Monday: the weekday and weekend trips with the same run
// share one course that runs every day, so only it and the daily trips carry
// `daily` 1; the holiday moves the weekday trip off the Monday.
TEST(GtfsImport, WeekFoldsIdenticalRunsAndMarksDailyCourses) {
  const ImportResult r = Import(FeedDir("basic"), OptionsFor("2025-06-09", 7));
  EXPECT_EQ(Failures(r.data), "");
  EXPECT_EQ(Render(r.data), ReadFile(fs::path(PENDLIX_GTFS_GOLDEN) / "basic-2025-06-09-7days.txt"));
  EXPECT_EQ(r.summary.tripsFolded, 1u);
}

TEST(GtfsImport, QuirksOfRealFeedsReadLikeThePlainFeed) {
  const std::string plain = Render(Import(FeedDir("basic"), OptionsFor("2025-06-17")).data);
  for (const char* feed : {"quirks", "basic-in-folder.zip", "basic-stored.zip"}) {
    SCOPED_TRACE(feed);
    EXPECT_EQ(Render(Import(FeedDir(feed), OptionsFor("2025-06-17")).data), plain);
  }
}

// Control characters in names become blanks like tabs and line breaks do;
// the data set built passes the check, which allows none in station names.
TEST(GtfsImport, ControlCharactersInNamesBecomeBlanks) {
  TempDir tmp;
  const fs::path feed = tmp.path() / "controls";
  fs::copy(FeedDir("basic"), feed);
  std::string stops = ReadFile(feed / "stops.txt");
  const std::string plain = "IGL,Igls,";
  stops.replace(stops.find(plain), plain.size(), "IGL,\"\x01Ig\x1Fls\x7F\",");
  std::ofstream(feed / "stops.txt", std::ios::binary | std::ios::trunc) << stops;
  const ImportResult r = Import(feed, OptionsFor("2025-06-17"));
  EXPECT_EQ(Failures(r.data), "");
  const auto& names = r.data.stationNames;
  EXPECT_NE(std::find(names.begin(), names.end(), "Ig ls"), names.end());
}

TEST(GtfsImport, BoxKeepsOnlyStopsInside) {
  ImportOptions o = OptionsFor("2025-06-17");
  o.box = BoundingBox{47.0, 11.0, 47.3, 11.5};  // Mittenwald lies north of it
  const ImportResult r = Import(FeedDir("basic"), o);
  EXPECT_EQ(Failures(r.data), "");
  const auto& names = r.data.stationNames;
  EXPECT_EQ(std::find(names.begin(), names.end(), "Mittenwald"), names.end());
  EXPECT_EQ(r.summary.rejects.Entries()
                .at("trip that calls at fewer than two stations inside the box")
                .count,
            1u);
}

// Each feed under errors/ replaces files of the basic feed with a broken one.
struct BrokenFeed {
  const char* name;
  const char* removed;  // file of the basic feed to leave out, or ""
  const char* message;
  friend void PrintTo(const BrokenFeed& b, std::ostream* os) { *os << b.name << " " << b.removed; }
};

class GtfsRefused : public testing::TestWithParam<BrokenFeed> {};

TEST_P(GtfsRefused, NamesFileLineAndReasonAndWritesNothing) {
  const BrokenFeed& b = GetParam();
  TempDir tmp;
  const fs::path feed = tmp.path() / "feed";
  fs::copy(FeedDir("basic"), feed);
  if (*b.removed != '\0') fs::remove(feed / b.removed);
  if (fs::is_directory(FeedDir("errors") / b.name)) {
    for (const auto& f : fs::directory_iterator(FeedDir("errors") / b.name)) {
      fs::copy_file(f.path(), feed / f.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  const fs::path out = tmp.path() / "out";
  const fs::path bin = tmp.path() / "out.pxd";
  const std::string source =
      fs::exists(FeedDir("errors") / b.name) && !fs::is_directory(FeedDir("errors") / b.name)
          ? (FeedDir("errors") / b.name).string()
          : feed.string();
  testing::internal::CaptureStderr();
  const int status = RunImport(
      {source, "--date", "2025-06-17", "--out", out.string(), "--out-binary", bin.string()});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(b.message), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(bin));
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFeeds, GtfsRefused,
    testing::Values(
        BrokenFeed{"unclosed_quote", "", "stops.txt line 5: quoted field is not closed"},
        BrokenFeed{"field_count", "",
                   "trips.txt line 3: expected 4 fields as in the header, found 5"},
        BrokenFeed{"bad_time", "",
                   "stop_times.txt line 3: arrival_time '6:2:00' is not a time H:MM:SS or H:MM"},
        BrokenFeed{"missing_column", "",
                   "routes.txt line 1: required column 'route_type' is missing"},
        BrokenFeed{"bad_date", "",
                   "calendar.txt line 3: start_date '2025-01-01' is not a date YYYYMMDD"},
        BrokenFeed{"after_quote", "",
                   "calendar_dates.txt line 2: unexpected text after the closing quote of field 1"},
        BrokenFeed{
            "bad_exception", "",
            "calendar_dates.txt line 4: exception_type must be 1 (added) or 2 (removed), not '3'"},
        BrokenFeed{"bad_utf8", "", "stops.txt line 8: stop_name is not valid UTF-8"},
        BrokenFeed{"duplicate_stop", "", "stops.txt line 7: stop_id 'IGL' appears twice"},
        BrokenFeed{"damaged.zip", "", "damaged.zip: basic/stops.txt: "},
        BrokenFeed{"none", "stop_times.txt", "the feed has no stop_times.txt"}),
    [](const testing::TestParamInfo<BrokenFeed>& p) {
      std::string n = std::string(p.param.name) + p.param.removed;
      for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return n;
    });

TEST(GtfsImport, DayOutsideTheFeedIsRefused) {
  try {
    Import(FeedDir("basic"), OptionsFor("2030-01-01", 2));
    FAIL() << "the import should have been refused";
  } catch (const DataError& e) {
    EXPECT_STREQ(e.what(),
                 "no trip runs on 2030-01-01 or the day after (the feed's services run from "
                 "2025-01-01 to 2025-12-31)");
  }
}

// 7100 stops and 3300 trips of 20 stops: both the station and the record
// numbering overflow; the message says which and by how much.
TEST(GtfsImport, SelectionTooLargeForSixteenBitsIsRefused) {
  TempDir tmp;
  const fs::path feed = tmp.path() / "big";
  fs::copy(FeedDir("basic"), feed);
  std::ofstream stops(feed / "stops.txt"), trips(feed / "trips.txt"),
      times(feed / "stop_times.txt");
  stops << "stop_id,stop_name\n";
  for (int s = 0; s < 7100; ++s) stops << "S" << s << ",Halt " << s << "\n";
  trips << "route_id,service_id,trip_id\n";
  times << "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  for (int t = 0; t < 3300; ++t) {
    trips << "B4,DAILY,X" << t << "\n";
    for (int k = 0; k < 20; ++k) {
      const int m = 300 + t % 600 + k;
      times << "X" << t << "," << m / 60 << ":" << (m % 60 < 10 ? "0" : "") << m % 60 << ",,S"
            << (t * 20 + k) % 7100 << "," << k << "\n";
    }
  }
  stops.close();
  trips.close();
  times.close();
  try {
    Import(feed, OptionsFor("2025-06-17"));
    FAIL() << "the import should have been refused";
  } catch (const DataError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("stations: 7100 needed, at most 6999 fit (over by 101)"), std::string::npos)
        << m;
    EXPECT_NE(m.find("stop records: 66000 needed, at most 65534 fit (over by 466)"),
              std::string::npos)
        << m;
    EXPECT_EQ(m.find("courses:"), std::string::npos) << m;
    EXPECT_NE(m.find("--bbox"), std::string::npos) << m;
  }
}

TEST(GtfsImport, WrongArgumentsAreUsageErrors) {
  const std::string feed = FeedDir("basic").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--date", "2025-06-17", "--out", "x"}, "no feed given"},
      {{feed, "--out", "x"}, "--date is required"},
      {{feed, "--date", "2025-06-17"}, "give --out TEXTDIR or --out-binary FILE"},
      {{feed, "--date", "17.6.2025", "--out", "x"}, "--date needs a date YYYY-MM-DD"},
      {{feed, "--date", "2025-06-17", "--days", "0", "--out", "x"},
       "--days needs a number from 1 to 28"},
      {{feed, "--date=2025-06-17", "--bbox", "47.3,11,47,11.5", "--out", "x"},
       "--bbox needs MINLAT,MINLON,MAXLAT,MAXLON with the minimum first"},
      {{feed, "--date", "2025-06-17", "--out"}, "--out needs a value"},
      {{feed, "--date", "2025-06-17", "--out", "x", "--verbose"}, "unknown option '--verbose'"},
      {{feed, feed, "--date", "2025-06-17", "--out", "x"}, "more than one feed given"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const int status = RunImport(c.args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << c.message;
    EXPECT_NE(err.find(std::string("pendlix-data import-gtfs: ") + c.message), std::string::npos)
        << err;
  }
  EXPECT_FALSE(fs::exists("x"));
}

TEST(GtfsImport, WritesTextFormThatReadsBack) {
  TempDir tmp;
  const fs::path out = tmp.path() / "out";
  ASSERT_EQ(RunImport({FeedDir("basic").string(), "--date", "2025-06-17", "--out", out.string()}),
            0);
  const Dataset back = ReadTextForm(out);
  EXPECT_EQ(Render(back), Render(Import(FeedDir("basic"), OptionsFor("2025-06-17")).data));
}

TEST(GtfsImport, ShortensLongNamesAtWordsOrMarksTheCut) {
  struct Case {
    const char* in;
    std::size_t limit;
    const char* out;
  };
  for (const Case& c : {
           Case{"Zug", 35, "Zug"},
           Case{"Sankt Sigmund im Sellrain Gasthof Alpenrose", 35,
                "Sankt Sigmund im Sellrain Gasthof"},
           Case{"Oberwil b. Zug, Klinik Zugersee Haupteingang", 35,
                "Oberwil b. Zug, Klinik Zugersee"},
           Case{"Donaudampfschifffahrtsgesellschaftskapitän", 35,
                "Donaudampfschifffahrtsgesellschaft."},
           Case{"Zürich Flughafen, Fracht", 20, "Zürich Flughafen"},
       }) {
    EXPECT_EQ(ShortenName(c.in, c.limit), c.out) << c.in;
  }
}

}  // namespace
}  // namespace pendlix::gtfs
