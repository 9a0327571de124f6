// Joined stations keep their member stops and the minutes of a change between
// them: what the import makes of transfers.txt and of distance, how both
// forms store it, and what the check refuses. The feed "transfers": the
// railway station Talheim and the bus stop "Talheim, Bahnhofplatz" 334 m away,
// joined by a transfer of 5 minutes (given one way); "Talheim, Post" 33 m from
// the bus stop, joined by distance; from the Post to the railway station the
// feed forbids the change (type 3).
#include <gtest/gtest.h>

#include <functional>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "data/station_members.hpp"
#include "data/text_form.hpp"
#include "search/board.hpp"
#include "search/connection.hpp"
#include "tests/search/literal_state.hpp"
#include "search/search_state.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;
using test::FeedDir;
using test::TempDir;

constexpr std::uint16_t X = kChangeForbidden;

ImportResult ImportTransfers(bool joins = true) {
  ImportOptions o;
  o.date = *ParseIsoDate("2025-06-17");
  if (!joins) {
    o.joinMetres = 0;
    o.joinTransfers = false;
  }
  return ImportFeed(*OpenFeed(FeedDir("transfers")), o);
}

std::string Failures(const Dataset& d) {
  std::string all;
  for (const auto& f : CheckDataset(d)) all += f.ToString() + "\n";
  return all;
}

// The record of the course that calls at `station` after leaving `first`
// at HHMM `departure`, found through the first stops.
RecordNo RecordAt(const Dataset& d, std::uint16_t departure, StationNo station) {
  for (std::uint32_t c = 1; c < d.courses.size(); ++c) {
    const RecordNo first = d.courses[c].firstStop;
    if (d.Stop(first).departure != departure) continue;
    for (RecordNo r = first; r.v < d.stops.size() && d.Stop(r).course.v == c; ++r.v) {
      if (d.Stop(r).station == station) return r;
    }
  }
  return RecordNo{0};
}

TEST(TransferTimes, ImportKeepsMembersAndTheirChangeTimes) {
  const ImportResult r = ImportTransfers();
  const Dataset& d = r.data;
  EXPECT_EQ(Failures(d), "");
  ASSERT_EQ(d.members.stations.size(), 1u);
  const JoinedStation& t = d.members.stations[0];
  EXPECT_EQ(d.stationNames[d.stations[t.station.v].nameIndex], "Talheim");
  EXPECT_EQ(t.members,
            (std::vector<std::string>{"Talheim", "Talheim, Bahnhofplatz", "Talheim, Post"}));
  // Row = arrived at, column = left from. The 5 minutes of the one row hold
  // both ways; the railway station lies 300 m from the Post, a walk of 4.5
  // minutes; the Post is 33 m from the bus stop; the type 3 row forbids the
  // change from the Post to the railway station, but not the other way.
  EXPECT_EQ(t.changeMinutes, (std::vector<std::uint16_t>{0, 5, 5,  //
                                                          5, 0, 1,  //
                                                          X, 1, 0}));
  EXPECT_EQ(r.summary.joins,
            std::vector<std::string>{"'Talheim' joins 'Talheim, Bahnhofplatz' (transfer of 5 min "
                                     "to Talheim), 'Talheim, Post' (33 m from Talheim, "
                                     "Bahnhofplatz)"});
  using Lines = std::vector<std::vector<std::string>>;
  EXPECT_EQ(r.summary.changeTimes,
            (Lines{
                {"from 'Talheim': 5 min to 'Talheim, Bahnhofplatz', 5 min to 'Talheim, Post'",
                 "from 'Talheim, Bahnhofplatz': 5 min to 'Talheim', 1 min to 'Talheim, Post'",
                 "from 'Talheim, Post': no change to 'Talheim', 1 min to 'Talheim, Bahnhofplatz'"}}));

  // Each record names its member: the train arrives at the railway station,
  // bus 7 leaves from the bus stop, the other bus ends at the Post; records
  // elsewhere name none.
  ASSERT_EQ(d.members.records.size(), d.stops.size());
  auto members = [&](std::uint16_t departure) {
    return d.members.records[RecordAt(d, departure, t.station).v];
  };
  EXPECT_EQ(members(700), (RecordMembers{3, 3}));  // bus from Bergdorf to the Post
  EXPECT_EQ(members(734), (RecordMembers{2, 2}));  // bus to Bergdorf
  EXPECT_EQ(members(730), (RecordMembers{1, 1}));  // train to Seedorf
  for (std::size_t i = 0; i < d.stops.size(); ++i) {
    if (d.stops[i].station != t.station) {
      EXPECT_EQ(d.members.records[i], RecordMembers{}) << i;
    }
  }

  // Without joins there are no members, and nothing is stored of them.
  const Dataset apart = ImportTransfers(false).data;
  EXPECT_TRUE(apart.members.Empty());
  EXPECT_EQ(apart.stationNames.size(), 6u);
}

TEST(TransferTimes, BothFormsKeepTheMembers) {
  const Dataset d = ImportTransfers().data;
  const std::vector<std::uint8_t> bytes = EncodeBinary(d);
  EXPECT_EQ(bytes[8], 2);  // version 2
  const Dataset fromBinary = DecodeBinary(bytes, "t.pdx");
  EXPECT_EQ(fromBinary.members, d.members);
  EXPECT_EQ(EncodeBinary(fromBinary), bytes);

  TempDir tmp;
  WriteTextForm(d, tmp.path());
  EXPECT_EQ(test::ReadFile(tmp.path() / "members.tsv"),
            "station\tmember\tname\tchanges\n"
            "4\t1\tTalheim\t0 5 5\n"
            "4\t2\tTalheim, Bahnhofplatz\t5 0 1\n"
            "4\t3\tTalheim, Post\t- 1 0\n");
  const Dataset fromText = ReadTextForm(tmp.path());
  EXPECT_EQ(fromText.members, d.members);
  EXPECT_EQ(EncodeBinary(fromText), bytes);

  // A data set without members writes neither file nor section.
  const Dataset apart = ImportTransfers(false).data;
  TempDir plain;
  WriteTextForm(apart, plain.path());
  EXPECT_FALSE(fs::exists(plain.path() / "members.tsv"));
  EXPECT_FALSE(fs::exists(plain.path() / "stop_members.tsv"));
  EXPECT_TRUE(DecodeBinary(EncodeBinary(apart), "a.pdx").members.Empty());
}

TEST(TransferTimes, CheckRefusesBrokenMembers) {
  struct Case {
    const char* what;
    std::function<void(Dataset&)> breakIt;
    const char* expected;  // one failure line starts with this
  };
  const Case cases[] = {
      {"member beyond the station's", [](Dataset& d) { d.members.records[2].departure = 4; },
       "StationMembers 2: record 2 at station 4 names members 3/4, not 1 to 3"},
      {"member at a station without", [](Dataset& d) { d.members.records[1].arrival = 1; },
       "StationMembers 1: record 1 at station 2 names members 1/0, but the station has none"},
      {"change time too long", [](Dataset& d) { d.members.stations[0].changeMinutes[1] = 2000; },
       "StationMembers 0: station 4: change time 2000 minutes"},
      {"one member only",
       [](Dataset& d) {
         d.members.stations[0].members.resize(1);
         d.members.stations[0].changeMinutes.resize(1);
       },
       "StationMembers 0: station 4 has 1 members"},
      {"change table of another size",
       [](Dataset& d) { d.members.stations[0].changeMinutes.pop_back(); },
       "StationMembers 0: station 4 has 8 change times, not 9"},
      {"no station", [](Dataset& d) { d.members.stations[0].station = StationNo{99}; },
       "StationMembers 0: station 99 is not a station number"},
      {"stations out of order",
       [](Dataset& d) {
         d.members.stations.push_back(d.members.stations[0]);
         d.members.stations[1].station = StationNo{1};
       },
       "StationMembers 1: station 1 does not follow station 4"},
      {"records not covered", [](Dataset& d) { d.members.records.pop_back(); },
       "StationMembers 0: 1 joined stations and 14 record members for 15 records"},
      {"empty member name", [](Dataset& d) { d.members.stations[0].members[2].clear(); },
       "StationMembers 0: station 4: member name \"\" is not"},
  };
  const Dataset good = ImportTransfers().data;
  for (const Case& c : cases) {
    Dataset d = good;
    c.breakIt(d);
    EXPECT_NE(Failures(d).find(c.expected), std::string::npos)
        << c.what << ":\n"
        << Failures(d);
  }
}

TEST(TransferTimes, DamagedMemberSectionsAreRefused) {
  const std::vector<std::uint8_t> good = EncodeBinary(ImportTransfers().data);
  const std::vector<std::uint8_t> plain = EncodeBinary(ImportTransfers(false).data);
  // The section stands last, before the checksum: its tag, its length, the
  // station count, then the first station's number and member count.
  const std::string text(good.begin(), good.end());
  const std::size_t at = text.rfind("MEMB");
  ASSERT_NE(at, std::string::npos);
  auto decode = [](std::vector<std::uint8_t> b) {
    const std::uint32_t crc = Crc32(std::span(b).first(b.size() - 4));
    for (std::size_t i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    try {
      DecodeBinary(b, "f.pdx");
    } catch (const DataError& e) {
      return std::string(e.what());
    }
    return std::string("(decoded)");
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"unknown tag", [&](auto& b) { b[at] = 'X'; }, "f.pdx: unknown section 'XEMB'"},
      {"length past the end", [&](auto& b) { b[at + 7] = 0x7F; },
       "f.pdx: section 'MEMB' runs past the end of the file"},
      {"too many members", [&](auto& b) { b[at + 12 + 4] = 0xFF; b[at + 12 + 5] = 0xFF; },
       "f.pdx: station 4 has 65535 members, more than the 1024 allowed"},
      {"no joined station", [&](auto& b) { b[at + 8] = 0; },
       "f.pdx: 0 joined stations where there are 5 station slots"},
      {"member out of range", [&](auto& b) { b[b.size() - 6] = 9; },
       "f.pdx: inconsistent data set"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> b = good;
    c.damage(b);
    EXPECT_EQ(decode(b).rfind(c.message, 0), 0u) << c.what << ": " << decode(b);
  }
  EXPECT_EQ(decode(good), "(decoded)");
  EXPECT_EQ(decode(plain), "(decoded)");
}

// Collects what a search or a board shows, one line each.
struct Lines : OutputSink {
  std::vector<std::string> lines;
  void Line(std::string_view text) override { lines.emplace_back(text); }
  void Message(std::string_view text) override { lines.emplace_back(text); }
};

int Position(const Dataset& d, std::string_view name) {
  for (std::size_t i = 0; i < d.stationNames.size(); ++i) {
    if (d.stationNames[i] == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no station " << name;
  return -1;
}

// Each search, with both picks, without and on a date of the calendar: a
// change between two stops of Talheim needs their change time, a change at
// one stop none; the lines name the stops walked to, started from and
// arrived at.
TEST(TransferTimes, SearchesHonourChangeTimesAndNameTheStops) {
  struct Case {
    const char* from;
    const char* to;
    std::uint16_t start;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Bus 7 at 07:34 leaves 4 minutes after the train, 1 short of the 5
      // that the walk to the bus stop takes; the next bus, 07:35, is taken.
      {"Altdorf", "Bergdorf", 650,
       {"Altdorf ab 07:00 tgl Zug S1", "Talheim an 07:30",
        "Fußweg ca. 5 Min zur Haltestelle „Talheim, Bahnhofplatz“", "Talheim ab 07:35 tgl Bus 7",
        "Bergdorf an 07:55", "Fahrzeit: 0 Std 55 Min. Alle Kurse täglich", "------"}},
      // At the same stop a change at the very minute of the arrival stands.
      {"Altdorf", "Seedorf", 650,
       {"Altdorf ab 07:00 tgl Zug S1", "Talheim an 07:30", "Talheim ab 07:30 tgl Zug S1",
        "Seedorf an 07:45", "Fahrzeit: 0 Std 45 Min. Alle Kurse täglich", "------"}},
      // The earlier bus ends at the Post, from which the feed forbids the
      // change to the train (type 3): the bus to the bus stop is taken.
      {"Bergdorf", "Altdorf", 650,
       {"Bergdorf ab 07:02 tgl Bus 7", "Talheim an 07:30",
        "Fußweg ca. 5 Min zur Haltestelle „Talheim“", "Talheim ab 07:40 tgl Zug S1",
        "Altdorf an 08:10", "Fahrzeit: 1 Std 8 Min. Alle Kurse täglich", "------"}},
      // Starting or ending at a stop that is not the station's namesake.
      {"Talheim", "Bergdorf", 731,
       {"Talheim ab 07:34 tgl Bus 7", "Haltestelle „Talheim, Bahnhofplatz“", "Bergdorf an 07:50",
        "Fahrzeit: 0 Std 16 Min. Alle Kurse täglich", "------"}},
      {"Bergdorf", "Talheim", 650,
       {"Bergdorf ab 07:00 tgl Bus 7", "Talheim an 07:20", "Haltestelle „Talheim, Post“",
        "Fahrzeit: 0 Std 20 Min. Alle Kurse täglich", "------"}},
  };
  const Dataset d = ImportTransfers().data;
  auto check = [&](auto& state, const char* name, const std::optional<DayNumber>& date) {
      for (const Case& c : cases) {
        Query query;
        query.start = StationOfListPosition(d, Position(d, c.from));
        query.destination = StationOfListPosition(d, Position(d, c.to));
        query.from = Clock{c.start};
        query.to = Clock{2400};
        query.date = date;
        Lines out;
        FindConnection(state, query, out);
        EXPECT_EQ(out.lines, c.expected)
            << c.from << " - " << c.to << " " << name << (date ? " dated" : "");
      }
  };
  for (const std::optional<DayNumber>& date :
       std::vector<std::optional<DayNumber>>{std::nullopt, pendlix::ParseIsoDate("2025-06-17")}) {
    const PreparedTimetable fastTimetable(d);
    SearchState fast(fastTimetable);
    check(fast, "fast", date);
    const PreparedTimetable literalTimetable(d);
    LiteralSearchState literal(literalTimetable);
    check(literal, "literal", date);
  }
}

TEST(TransferTimes, BoardNamesTheStopOfEachDeparture) {
  Dataset d = ImportTransfers().data;
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
  Query query;
  query.from = Clock{700};
  query.to = Clock{800};
  Lines out;
  ShowDepartureBoard(state, query, StationOfListPosition(d, Position(d, "Talheim")), out);
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Talheim, ab",
                           "07:30 nach Seedorf (07:45) tgl Zug S1",
                           "07:34 nach Bergdorf (07:50) tgl Bus 7, ab „Talheim, Bahnhofplatz“",
                           "07:35 nach Bergdorf (07:55) tgl Bus 7, ab „Talheim, Bahnhofplatz“",
                           "07:40 nach Altdorf (08:10) tgl Zug S1",
                           "------",
                       }));
}

}  // namespace
}  // namespace pendlix::gtfs
