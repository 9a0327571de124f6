// The import end to end on small hand-made feeds: golden output, the quirks
// of real feeds, refused feeds, and selections too large for 16 bits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "data/text_form.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tests/support/golden.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/course_text.hpp"
#include "tools/gtfs/progress_display.hpp"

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
  EXPECT_TRUE(
      test::SameText(ReadFile(fs::path(PENDLIX_GTFS_GOLDEN) / "basic-2025-06-17.txt"), Render(r.data)));

  const auto& rejects = r.summary.rejects.Entries();
  ASSERT_EQ(rejects.size(), 2u);
  EXPECT_EQ(rejects.at("stop time at a stop_id that stops.txt lacks").firstExample,
            "stop_times.txt line 28");
  EXPECT_EQ(rejects.at("trip whose times run backwards").firstExample,
            "stop_times.txt line 31 (trip T10)");
  EXPECT_EQ(r.summary.tripsSplit, 1u);
  ASSERT_EQ(r.summary.notes.size(), 1u);
  EXPECT_NE(r.summary.notes[0].find("'axams (2)'"), std::string::npos);
}

// A week from Whit Monday: the weekday and weekend trips with the same run
// share one course that runs every day, so only it and the daily trips carry
// `daily` 1; the holiday moves the weekday trip off the Monday.
TEST(GtfsImport, WeekFoldsIdenticalRunsAndMarksDailyCourses) {
  const ImportResult r = Import(FeedDir("basic"), OptionsFor("2025-06-09", 7));
  EXPECT_EQ(Failures(r.data), "");
  EXPECT_TRUE(test::SameText(ReadFile(fs::path(PENDLIX_GTFS_GOLDEN) / "basic-2025-06-09-7days.txt"),
                             Render(r.data)));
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
  const fs::path bin = tmp.path() / "out.pdx";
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

// The days each course departs on, Monday 16 to Sunday 22 June: a trip of a
// weekday's service that starts past midnight departs Tuesday to Saturday;
// one that only runs past midnight keeps the day it started on.
TEST(GtfsImport, KeepsTheDaysEachCourseDeparts) {
  const ImportResult r = Import(FeedDir("dated"), OptionsFor("2025-06-16", 7));
  const CourseCalendar& cal = r.data.calendar;
  EXPECT_EQ(FormatIsoDate(cal.firstDay), "2025-06-16");
  ASSERT_EQ(cal.dayCount, 7u);
  std::string got;
  for (std::uint32_t c = 1; c < r.data.courses.size(); ++c) {
    got += CourseText(r.data, CourseNo{c}) + ": ";
    for (std::uint32_t day = 0; day < cal.dayCount; ++day) got += cal.RunsOn(CourseNo{c}, CalendarDay{static_cast<std::int32_t>(day)}) ? '1' : '0';
    got += '\n';
  }
  EXPECT_TRUE(test::SameText(
      "Mo-Fr Bus 402: 1111100\n"
      "Sa/So Bus 403: 0000011\n"
      "Sa/So Bus 406: 0000011\n"
      "Mo-Fr Bus 407: 1111100\n"
      "Mo-Fr Zug S1: 1111100\n"
      "Mo-Fr Bus 404: 1111100\n"
      "Mo-Fr Bus 405: 0111110\n",
      got));
  EXPECT_EQ(Failures(r.data), "");
}

// 7100 stops and 3300 trips of 20 stops: both the station and the record
// numbering overflow; the message says which and by how much.
// Beyond the 16-bit numbering of the built-in kind the import gives a wide
// data set: hut nodes above the stations, written as binary version 2, and
// still the same departures.
TEST(GtfsImport, SelectionBeyondSixteenBitsGivesAWideDataSet) {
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
  const Dataset d = Import(feed, OptionsFor("2025-06-17")).data;
  EXPECT_EQ(d.RecordCount(), 66000u);
  EXPECT_EQ(d.stationNames.size(), 7100u);
  EXPECT_GE(d.hutNodeBase, d.stations.size());
  EXPECT_TRUE(CheckDataset(d).empty());
  EXPECT_FALSE(FitsVersion1(d));
  const auto bytes = EncodeBinary(d);
  const Dataset back = DecodeBinary(bytes, "wide.pdx");
  EXPECT_EQ(back.RecordCount(), d.RecordCount());
  EXPECT_EQ(back.stations.back().firstDeparture, d.stations.back().firstDeparture);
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
      {{feed, "--date", "2025-06-17", "--bbox", "nan,11,47.3,11.5", "--out", "x"},
       "--bbox: latitudes are numbers from -90 to 90"},
      {{feed, "--date", "2025-06-17", "--bbox", "47,11,47.3,inf", "--out", "x"},
       "--bbox: longitudes are numbers from -180 to 180"},
      {{feed, "--date", "2025-06-17", "--bbox", "0,0,0,0", "--out", "x"},
       "--bbox covers no area: its minimum and maximum must differ"},
      {{feed, "--date", "2025-06-17", "--join-distance", "-5", "--out", "x"},
       "--join-distance needs metres from 0 to 1000"},
      {{feed, "--date", "2025-06-17", "--out"}, "--out needs a value"},
      {{feed, "--date", "2025-06-17", "--out", "x", "--verbose"}, "unknown option '--verbose'"},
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
           Case{"C/. Santiago (C/. Marqués de Larios esquina Calle Granada)", 35, "C/. Santiago"},
           Case{"Estación de Autobuses de Málaga, Paseo de los Tilos (Dársena 12)", 60,
                "Estación de Autobuses de Málaga, Paseo de los Tilos"},
           Case{"Estación de Autobuses de Málaga (Dársena 12), Paseo de los Tilos", 60,
                "Estación de Autobuses de Málaga (Dársena 12), Paseo de los"},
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

TEST(GtfsImport, CourseTextsKeepBaseLettersWindows1252Lacks) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  for (const Case& c : {
           Case{"tgl Bus Líně č. 5", "tgl Bus L\xEDne c. 5"},
           Case{"Zug Győr–Łódź",
                "Zug Gyor\x96L\xF3"
                "dz"},
           Case{"Bus Ștefan Țară", "Bus Stefan Tara"},
           Case{"Bus Ĳsselmeer", "Bus IJsselmeer"},
           Case{"Bus Σ 1 \xFF", "Bus ? 1 ?"},
       }) {
    EXPECT_EQ(CourseTextBytes(c.utf8), c.bytes) << c.utf8;
  }
}

// A terminal gets one line that redraws its bar; a log gets one line a stage.
TEST(ProgressDisplay, BarOnATerminalPhaseLinesElsewhere) {
  auto show = [](bool terminal, std::chrono::milliseconds quiet) {
    std::ostringstream out;
    {
      ProgressDisplay p(out, "import-gtfs", terminal, quiet);
      p("reading calendar", 0);
      p("reading stop_times.txt", 0.5);
      p("reading stop_times.txt", 0.51);  // the bar does not move: nothing drawn
      p("reading stop_times.txt", 1);
    }
    return out.str();
  };
  EXPECT_EQ(show(false, std::chrono::milliseconds(0)),
            "import-gtfs: reading calendar\nimport-gtfs: reading stop_times.txt\n");
  const std::string empty(30, '.'), half = std::string(15, '#') + std::string(15, '.');
  EXPECT_EQ(show(true, std::chrono::milliseconds(0)),
            "\rimport-gtfs: reading calendar [" + empty + "] 0%\n" +
                "\rimport-gtfs: reading stop_times.txt [" + half + "] 50%" +
                "\rimport-gtfs: reading stop_times.txt [" + std::string(30, '#') + "] 100%\n");
  EXPECT_EQ(show(true, std::chrono::hours(1)), "");
}

}  // namespace
}  // namespace pendlix::gtfs
