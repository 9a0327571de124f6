#include "data/binary_form.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/lookup.hpp"
#include "data/text_form.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

using test::LoadFixture;

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Seals a hand-edited file again, so that decoding gets past the checksum.
void Reseal(Bytes& b) {
  PutU32(b, b.size() - 4, Crc32(std::span(b).first(b.size() - 4)));
}

std::string DecodeError(const Bytes& b) {
  try {
    DecodeBinary(b, "f.pdx");
  } catch (const DataError& e) {
    return e.what();
  }
  return "(decoded)";
}

TEST(Crc32, KnownValue) {
  const std::string s = "123456789";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size())),
            0xCBF43926u);
}

TEST(BinaryForm, TextBinaryTextRoundTripIsByteIdentical) {
  for (const auto& name : test::kFixtureNames) {
    const Dataset d = LoadFixture(name);
    const Bytes bytes = EncodeBinary(d);
    const Dataset back = DecodeBinary(bytes, name);
    EXPECT_EQ(EncodeBinary(back), bytes) << name;
    test::TempDir dir;
    WriteTextForm(back, dir.path());
    for (const char* file : {"stations.tsv", "station_names.txt", "courses.tsv", "stops.tsv",
                             "textpool.tsv", "hut_names.txt", "hut_edges.tsv"}) {
      EXPECT_EQ(test::ReadFile(dir.path() / file), test::ReadFile(test::FixtureDir(name) / file))
          << name << "/" << file;
    }
  }
}

TEST(BinaryForm, RefusesDamagedFiles) {
  const Bytes good = EncodeBinary(LoadFixture("equal_departures"));
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* message;  // the error starts with "f.pdx: " and this
  };
  const Case cases[] = {
      {"truncated", [](Bytes& b) { b.resize(b.size() - 10); }, "truncated:"},
      {"header only", [](Bytes& b) { b.resize(20); }, "truncated:"},
      {"part of the magic", [](Bytes& b) { b.resize(5); }, "truncated:"},
      {"empty", [](Bytes& b) { b.clear(); }, "truncated:"},
      {"wrong magic", [](Bytes& b) { b[0] = 'X'; }, "not a Pendlix data set (wrong magic)"},
      {"bad checksum", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }, "checksum mismatch"},
      {"trailing bytes", [](Bytes& b) { b.push_back(0); }, "trailing bytes:"},
      {"other version", [](Bytes& b) { PutU32(b, 8, 3); }, "unsupported format version 3"},
      {"count beyond the numbering",
       [](Bytes& b) {
         PutU32(b, 16 + 2 * 4, 70000);  // stop records
         Reseal(b);
       },
       "70000 stop records, more than"},
      {"counts larger than the file",
       [](Bytes& b) {
         PutU32(b, 16, 6000);  // station slots
         Reseal(b);
       },
       "truncated: the counts need more bytes"},
      {"inconsistent tables",
       [](Bytes& b) {
         // firstDeparture of station 1 now leads outside the stop table.
         b[kBinaryHeaderBytes + 6] = 99;
         Reseal(b);
       },
       "inconsistent data set, "},
  };
  for (const auto& c : cases) {
    Bytes b = good;
    c.damage(b);
    EXPECT_TRUE(DecodeError(b).starts_with(std::string("f.pdx: ") + c.message))
        << c.what << ": " << DecodeError(b);
  }
}

// A day count raised past the calendar's bytes is named as such, not as a
// short file: the file is as long as its header says.
TEST(BinaryForm, DayCountBeyondTheCalendarBytesIsNamed) {
  Dataset d = LoadFixture("equal_departures");
  d.calendar.firstDay = DayNumber{20000};
  d.calendar.dayCount = 3;
  d.calendar.runs.assign(d.courses.size(), 0x05);
  Bytes b = EncodeBinary(d);
  // Nothing follows the calendar here: its runs end before the checksum.
  const std::size_t dayCountAt = b.size() - 4 - d.calendar.runs.size() - 4;
  PutU32(b, dayCountAt, 900);
  Reseal(b);
  EXPECT_EQ(DecodeError(b), "f.pdx: calendar of 900 days needs " +
                                std::to_string(113 * d.courses.size()) + " bytes for " +
                                std::to_string(d.courses.size()) + " course slots, only " +
                                std::to_string(d.courses.size()) + " follow");
}

// The walks that the searches make over a data set that passed the check:
// along every chain, from every departure to the next stop, along every course
// and over every hut's edges. Each must stay inside the tables and end.
void WalkLikeTheSearches(const Dataset& d) {
  const std::size_t records = d.stops.size();
  for (const auto& slot : d.stations) {
    std::size_t steps = 0;
    for (std::size_t r = slot.firstDeparture.v; r != 0; r = d.stops.at(r).nextDeparture.v) {
      ASSERT_LE(++steps, records);
      ASSERT_LT(r + 1, records);  // the next stop of the same course
      ASSERT_LT(d.stops[r].course.v, d.courses.size());
    }
  }
  for (const auto& course : d.courses) {
    if (course.firstStop.v == 0) continue;
    std::size_t r = course.firstStop.v;
    while (d.stops.at(r).departure != 0) ++r;
    ASSERT_EQ(d.stops[r].course, d.stops[course.firstStop.v].course);
  }
  for (std::uint16_t hut = 0; hut < d.hutNames.size(); ++hut) {
    const EdgeRange range = EdgesOfHut(d, hut);
    for (std::size_t e = range.begin; e < range.end; ++e) {
      const NodeNo to = d.hutEdges.at(e).to;
      if (d.IsHutNode(to)) {
        ASSERT_LT(d.HutOfNode(to), d.hutNames.size());
      } else {
        ASSERT_LT(to.v, d.stations.size());
      }
    }
  }
  for (std::size_t s = 0; s < d.stations.size(); ++s) {
    StationName(d, StationNo{static_cast<std::uint32_t>(s)});
  }
  for (std::size_t c = 0; c < d.courses.size(); ++c) {
    CourseText(d, CourseNo{static_cast<std::uint32_t>(c)});
  }
}

// Every prefix of a file, and every single-byte change sealed with a fresh
// checksum, is either refused with a DataError or decodes to a data set that
// the searches can walk safely; nothing reads outside the bytes (the sanitizer
// build watches that) and nothing else is thrown.
TEST(BinaryForm, DamageIsRefusedOrHarmless) {
  for (const char* name : {"huts", "textpool", "equal_departures"}) {
    const Bytes good = EncodeBinary(LoadFixture(name));
    for (std::size_t n = 0; n < good.size(); ++n) {
      EXPECT_THROW(DecodeBinary(std::span(good).first(n), name), DataError) << name << " " << n;
    }
    std::size_t accepted = 0;
    for (std::size_t at = 0; at + 4 < good.size(); ++at) {
      for (int flip : {0x01, 0x80, 0xFF}) {
        Bytes b = good;
        b[at] = static_cast<std::uint8_t>(b[at] ^ flip);
        Reseal(b);
        try {
          const Dataset d = DecodeBinary(b, name);
          ++accepted;
          WalkLikeTheSearches(d);
        } catch (const DataError&) {
        }
      }
    }
    // Some changes are harmless (a clock value, a distance, a character).
    EXPECT_GT(accepted, 0u) << name;
  }
}

TEST(LoadDatasetFile, BinaryFileAndTextFolder) {
  test::TempDir dir;
  const Dataset d = LoadFixture("past_midnight");
  const auto file = dir.path() / "p.pdx";
  {
    const Bytes b = EncodeBinary(d);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  EXPECT_EQ(EncodeBinary(LoadDatasetFile(file)), EncodeBinary(d));
  EXPECT_EQ(EncodeBinary(LoadDatasetFile(test::FixtureDir("past_midnight"))), EncodeBinary(d));

  std::ofstream(dir.path() / "short.pdx", std::ios::binary) << "PNDL";
  EXPECT_THROW(LoadDatasetFile(dir.path() / "short.pdx"), DataError);
  EXPECT_THROW(LoadDatasetFile(dir.path() / "missing.pdx"), DataError);

  Dataset broken = d;
  broken.stops[3].departure = 0;  // a stop inside the course without a departure
  WriteTextForm(broken, dir.path() / "broken");
  try {
    LoadDatasetFile(dir.path() / "broken");
    ADD_FAILURE() << "loaded an inconsistent folder";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("StopTable 3: departure 0 at an intermediate stop"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pendlix
