// Reading comma-separated tables and zip archives as real feeds write them.
#include <gtest/gtest.h>
#include <zlib.h>

#include "data/data_error.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::gtfs {
namespace {

// Columns a and b of every row as "line:a|b", one row a line.
std::string Rows(std::string_view text) {
  // The name is only a label here: it opens the error messages that the refusal tests compare.
  CsvTable t("t.txt", text);
  // Both lookups come before the first row, so a missing column is refused even when the table has
  // no rows.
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
  // The byte order mark is a literal of its own because a hex escape takes in all hex digits that
  // follow: written together, the `a` of the header would become part of \xBF.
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
  // An optional column gives -1 instead of an error, and a row indexed with -1 gives an empty
  // field, so callers need no test of their own.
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
      // The refusal may come from the constructor, the column lookup or the walk over the rows, so
      // the whole of `Rows` stands inside the try.
      Rows(c.text);
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ZipArchive, FindsMembersAtTopLevelOrInOneFolder) {
  const ZipArchive zip(test::ReadFile(test::FeedDir("basic-in-folder.zip")), "basic.zip");
  // The lookup takes the bare table name, while the entry keeps its full name with the folder.
  const auto* stops = zip.Find("stops.txt");
  ASSERT_NE(stops, nullptr);
  EXPECT_EQ(stops->name, "basic/stops.txt");
  EXPECT_EQ(zip.Read(*stops), test::ReadFile(test::FeedDir("basic") / "stops.txt"));
  EXPECT_EQ(zip.Find("shapes.txt"), nullptr);
}

TEST(ZipArchive, RefusesWhatIsNoArchive) {
  const std::string zip = test::ReadFile(test::FeedDir("basic-stored.zip"));
  // A zip archive is found by its end record, 22 bytes when there is no comment. Cutting 30 bytes
  // removes it, though the start still looks like an archive.
  for (const std::string& bytes :
       {std::string("stop_id,stop_name\n"), zip.substr(0, zip.size() - 30), std::string(10, 'x')}) {
    try {
      ZipArchive z(bytes, "feed.zip");
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const DataError& e) {
      // `rfind` with position 0 can match only at the very start, so this tests for a prefix and
      // leaves the rest of the message open.
      EXPECT_EQ(std::string(e.what()).rfind("feed.zip: not a zip archive", 0), 0u) << e.what();
    }
  }
}

TEST(CsvTable, RefusesFieldsAndLinesBeyondTheirLimits) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // One byte over the limit, 65537, so the case also pins where the limit lies.
  const std::string big(kMaxFieldBytes + 1, 'x');
  std::string manyFields = "a,b\n";
  // Every field between these commas is empty, so the field limit cannot strike and the line limit
  // has to. The message also shows that it strikes before the number of fields is compared with
  // the header.
  manyFields += std::string(kMaxLineBytes + 1, ',');
  const Case cases[] = {
      {"plain field", "a,b\n1," + big + "\n",
       "t.txt line 2: field 2 is longer than 65536 bytes, the most a field may have"},
      {"quoted field", "a,b\n\"" + big + "\",2\n",
       "t.txt line 2: field 1 is longer than 65536 bytes, the most a field may have"},
      {"line of short fields", manyFields,
       "t.txt line 2: the line is longer than 1048576 bytes, the most a line may have"},
  };
  for (const Case& c : cases) {
    try {
      Rows(c.text);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const DataError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
  }
}

// A zip archive written member by member, with sizes that may lie.
struct ZipMember {
  std::string name, content;
  // False stores the content as it is, with method 0 in the headers.
  bool deflate = true;
  std::optional<std::uint32_t> declaredSize = std::nullopt;  // instead of the true size
};

// Zip numbers are little-endian: 0x0102 is written as the bytes 02 01. Bits above the lower 16 are
// dropped.
void Put16(std::string& b, std::uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so 0x04034b50 comes out as 50 4b 03 04, the letters PK followed by 3 and 4.
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::string Deflate(const std::string& text) {
  z_stream z{};
  // The negative window size asks for a raw deflate stream; zip members carry no zlib header or
  // trailer.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the most that this setup can produce, so a single call with Z_FINISH has
  // room for the whole stream. The string is cut to the real length afterwards.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Builds `file` from local headers and packed data and, in step with it, `directory` from the
// central entries, then joins the two and adds the end record.
std::string MakeZip(const std::vector<ZipMember>& members) {
  std::string file, directory;
  for (const ZipMember& m : members) {
    const std::string packed = m.deflate ? Deflate(m.content) : m.content;
    // Taken over the true content even when the declared size lies, so the size is the only false
    // statement in the archive.
    const auto crc = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(m.content.data()), static_cast<uInt>(m.content.size())));
    const auto size = m.declaredSize.value_or(static_cast<std::uint32_t>(m.content.size()));
    // Writes the fields that both kinds of header share, in the same order. The central one
    // differs in its signature and in one more version field ahead of the others.
    auto header = [&](std::string& b, bool central) {
      Put32(b, central ? 0x02014b50 : 0x04034b50);
      if (central) Put16(b, 20);
      Put16(b, 20);
      Put16(b, 0);
      Put16(b, m.deflate ? 8 : 0);
      Put32(b, 0);  // time and date
      Put32(b, crc);
      Put32(b, static_cast<std::uint32_t>(packed.size()));
      Put32(b, size);
      Put16(b, static_cast<std::uint32_t>(m.name.size()));
      Put16(b, 0);
    };
    // The central entry comes first because it records `file.size()` as the offset of the local
    // header, which holds only until that header is appended. The first member gets 0, the second
    // 30 plus the first one's name and packed data.
    header(directory, true);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, static_cast<std::uint32_t>(file.size()));
    directory += m.name;
    header(file, false);
    file += m.name + packed;
  }
  // Has to be read before the directory is appended, since the end record states where the
  // directory begins.
  const auto start = static_cast<std::uint32_t>(file.size());
  file += directory;
  Put32(file, 0x06054b50);
  // Two 16-bit disk numbers in one go, both 0 for an archive in one piece.
  Put32(file, 0);
  // The format wants the count twice, for this disk and for the whole archive.
  Put16(file, static_cast<std::uint32_t>(members.size()));
  Put16(file, static_cast<std::uint32_t>(members.size()));
  Put32(file, static_cast<std::uint32_t>(directory.size()));
  Put32(file, start);
  Put16(file, 0);
  return file;
}

// Turns each outcome into a string, so a test can compare a refusal, a missing table and a
// successful read in the same way.
std::string ReadRefusal(const std::string& zip, std::string_view table,
                        std::size_t maxMemberBytes = kMaxTableBytes) {
  try {
    const ZipArchive z(zip, "feed.zip", maxMemberBytes);
    const auto* m = z.Find(table);
    if (m == nullptr) return "not found";
    z.Read(*m);
    return "read";
  } catch (const DataError& e) {
    return e.what();
  }
}

// Sizes that the archive declares are never believed beyond the bytes that
// are really there: each case is refused at once, in little memory.
TEST(ZipArchive, RefusesMembersThatLieAboutTheirSize) {
  const std::string text(100000, 'a');
  // 4000000000 still fits the 32-bit size field but exceeds the cap for a table, which is tested
  // first.
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", "stop_id\n1\n", true, 4000000000u}}), "stops.txt"),
            "feed.zip: stops.txt: inflates to 4000000000 bytes, more than the " +
                std::to_string(kMaxTableBytes) + " a table may have");
  // Below the cap, so the packed size decides: 12 bytes can inflate to at most 12 * 1032 = 12384.
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", "stop_id\n1\n", true, 2000000000u}}), "stops.txt"),
            "feed.zip: stops.txt: declares 2000000000 bytes, more than its 12 packed bytes can "
            "hold");
  // Declares too little: 10 bytes for 100000. Inflating has to stop at the declared size instead
  // of growing the buffer.
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", text, true, 10u}}), "stops.txt"),
            "feed.zip: stops.txt: inflates to more than the 10 bytes its directory declares");
  // Declares one byte too many, so the stream ends before the promised size is reached.
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", text, true, 100001u}}), "stops.txt"),
            "feed.zip: stops.txt: damaged compressed data");
  // With the next line this pins the cap as inclusive: 100000 bytes are refused at 99999 and read
  // at 100000.
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", text}}), "stops.txt", 99999),
            "feed.zip: stops.txt: inflates to 100000 bytes, more than the 99999 a table may have");
  EXPECT_EQ(ReadRefusal(MakeZip({{"stops.txt", text}}), "stops.txt", 100000), "read");
}

TEST(ZipArchive, NamesALayoutItCannotRead) {
  // The content is no real table; these cases depend on the member names alone.
  const std::string t = "x\n";
  struct Case {
    std::vector<ZipMember> members;
    const char* message;
  };
  const Case cases[] = {
      {{{"a/stops.txt", t}, {"b/stops.txt", t}, {"b/trips.txt", t}},
       "feed.zip: the tables lie in 2 places ('a/' and 'b/'), so which feed is meant is unclear; "
       "zip one feed, its tables together"},
      {{{"stops.txt", t}, {"old/calendar.txt", t}},
       "feed.zip: the tables lie in 2 places (the top level and 'old/'), so which feed is meant "
       "is unclear; zip one feed, its tables together"},
      {{{"gtfs/2021/stops.txt", t}, {"gtfs/2021/trips.txt", t}},
       "feed.zip: the tables lie in nested folders ('gtfs/2021/'); zip the feed's tables at the "
       "top level or in one folder"},
      {{{"gtfs\\stops.txt", t}, {"gtfs\\trips.txt", t}},
       "feed.zip: the archive names its tables with backslashes ('gtfs\\stops.txt'), as some "
       "Windows tools write them; zip the feed's tables again, at the top level"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRefusal(MakeZip(c.members), "stops.txt"), c.message);
  // One folder, with a read-me beside it, is a feed zipped with its folder.
  EXPECT_EQ(ReadRefusal(MakeZip({{"README", t}, {"feed/stops.txt", t}}), "stops.txt"), "read");
}

TEST(ZipArchive, RefusesASizeThatDeflateCannotReachBeforeAllocatingIt) {
  // The size in the central directory of basic/stops.txt raised to 256 MiB:
  // deflate grows data at most 1032 times, so its few hundred packed bytes
  // cannot give that much.
  std::string bytes = test::ReadFile(test::FeedDir("basic-in-folder.zip"));
  const std::string entry = std::string("PK\x01\x02", 4);
  std::size_t at = bytes.find(entry);
  // A central entry has 46 fixed bytes before its name, and the name compared is 15 characters
  // long. The signature could also turn up inside packed data, so the name decides.
  while (at != std::string::npos && bytes.compare(at + 46, 15, "basic/stops.txt") != 0) {
    at = bytes.find(entry, at + 1);
  }
  ASSERT_NE(at, std::string::npos);
  // The unpacked size stands at offset 24 of the entry; 00 00 00 10 is 0x10000000, or 268435456.
  // The explicit length 4 is needed because the literal starts with a zero byte and would
  // otherwise count as empty.
  bytes.replace(at + 24, 4, "\x00\x00\x00\x10", 4);  // 256 MiB, below the cap of a table
  const ZipArchive zip(bytes, "feed.zip");
  const auto* stops = zip.Find("stops.txt");
  ASSERT_NE(stops, nullptr);
  // The growth limit applies to deflate, which is method 8; a stored member would not exercise it.
  ASSERT_EQ(stops->method, 8);
  try {
    (void)zip.Read(*stops);
    ADD_FAILURE() << "read a member of 256 MiB";
  } catch (const DataError& e) {
    // The packed size is taken from the entry, so the test survives a rebuilt fixture. To hold 256
    // MiB it would have to be at least 260112 bytes.
    EXPECT_EQ(std::string(e.what()),
              "feed.zip: basic/stops.txt: declares 268435456 bytes, more than its " +
                  std::to_string(stops->packedSize) + " packed bytes can hold");
  }
}

}  // namespace
}  // namespace pendlix::gtfs
