// Reading comma-separated tables and zip archives as real feeds write them.
#include <gtest/gtest.h>

#include "data/data_error.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::gtfs {
namespace {

// Columns a and b of every row as "line:a|b", one row a line.
std::string Rows(std::string_view text) {
  CsvTable t("t.txt", text);
  const int a = t.RequiredColumn("a"), b = t.RequiredColumn("b");
  std::string out;
  t.ForEachRow([&](const CsvRow& r) {
    out += std::to_string(r.line) + ":" + std::string(r[a]) + "|" + std::string(r[b]) + "\n";
  });
  return out;
}

TEST(CsvTable, ReadsTheFormsRealFeedsUse) {
  struct Case {
    const char* what;
    std::string_view text;
    const char* rows;
  };
  const Case cases[] = {
      {"plain", "a,b\n1,2\n3,4\n", "2:1|2\n3:3|4\n"},
      {"byte order mark and CRLF",
       "\xEF\xBB\xBF"
       "a,b\r\n1,2\r\n",
       "2:1|2\n"},
      {"columns in any order, extra ones", "x,b,a\n9,2,1\n", "2:1|2\n"},
      {"every field quoted", "\"a\",\"b\"\n\"1\",\"\"\n", "2:1|\n"},
      {"comma, doubled quote, line break", "a,b\n\"x, \"\"y\"\"\",\"p\nq\"\n5,6\n",
       "2:x, \"y\"|p\nq\n4:5|6\n"},
      {"blanks around fields", "a , b\n 1 , \"2\" \n", "2:1|2\n"},
      {"blank lines and no final line end", "a,b\n\n1,2\r\n\r\n3,4", "3:1|2\n5:3|4\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.text), c.rows) << c.what;
}

TEST(CsvTable, MissingOptionalColumnReadsEmpty) {
  CsvTable t("t.txt", "a\n1\n");
  const int missing = t.Column("b");
  EXPECT_EQ(missing, -1);
  t.ForEachRow([&](const CsvRow& r) { EXPECT_EQ(r[missing], ""); });
}

TEST(CsvTable, RefusesWithFileLineAndReason) {
  struct Case {
    std::string_view text;
    const char* message;
  };
  const Case cases[] = {
      {"", "t.txt line 1: empty file, expected a header line"},
      {"a,a,b\n", "t.txt line 1: column 'a' appears twice in the header"},
      {"a\n1\n", "t.txt line 1: required column 'b' is missing"},
      {"a,b\n1,2\n3\n", "t.txt line 3: expected 2 fields as in the header, found 1"},
      {"a,b\n1,2,\n", "t.txt line 2: expected 2 fields as in the header, found 3"},
      {"a,b\n1,\"2\n3,4\n", "t.txt line 2: quoted field is not closed"},
      {"a,b\n\"1\"x,2\n", "t.txt line 2: unexpected text after the closing quote of field 1"},
  };
  for (const Case& c : cases) {
    try {
      Rows(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ZipArchive, FindsMembersAtTopLevelOrInOneFolder) {
  const ZipArchive zip(test::ReadFile(test::FeedDir("basic-in-folder.zip")), "basic.zip");
  const auto* stops = zip.Find("stops.txt");
  ASSERT_NE(stops, nullptr);
  EXPECT_EQ(stops->name, "basic/stops.txt");
  EXPECT_EQ(zip.Read(*stops), test::ReadFile(test::FeedDir("basic") / "stops.txt"));
  EXPECT_EQ(zip.Find("shapes.txt"), nullptr);
}

TEST(ZipArchive, RefusesWhatIsNoArchive) {
  const std::string zip = test::ReadFile(test::FeedDir("basic-stored.zip"));
  for (const std::string& bytes :
       {std::string("stop_id,stop_name\n"), zip.substr(0, zip.size() - 30), std::string(10, 'x')}) {
    try {
      ZipArchive z(bytes, "feed.zip");
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("feed.zip: not a zip archive", 0), 0u) << e.what();
    }
  }
}

TEST(ZipArchive, RefusesASizeThatDeflateCannotReachBeforeAllocatingIt) {
  // The size in the central directory of basic/stops.txt raised to almost
  // 4 GiB: deflate grows data at most 1032 times, so its few hundred packed
  // bytes cannot give that much.
  std::string bytes = test::ReadFile(test::FeedDir("basic-in-folder.zip"));
  const std::string entry = std::string("PK\x01\x02", 4);
  std::size_t at = bytes.find(entry);
  while (at != std::string::npos && bytes.compare(at + 46, 15, "basic/stops.txt") != 0) {
    at = bytes.find(entry, at + 1);
  }
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at + 24, 4, "\xF0\xFF\xFF\xFF", 4);
  const ZipArchive zip(bytes, "feed.zip");
  const auto* stops = zip.Find("stops.txt");
  ASSERT_NE(stops, nullptr);
  ASSERT_EQ(stops->method, 8);
  try {
    (void)zip.Read(*stops);
    ADD_FAILURE() << "read a member of 4 GiB";
  } catch (const DataError& e) {
    EXPECT_EQ(std::string(e.what()),
              "feed.zip: basic/stops.txt: size 4294967280 cannot come from " +
                  std::to_string(stops->packedSize) + " compressed bytes, the archive is damaged");
  }
}

}  // namespace
}  // namespace pendlix::gtfs
