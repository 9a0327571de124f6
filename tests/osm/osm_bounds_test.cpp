// Hostile map files: what one piece of markup may cost is bounded, so a tiny
// compressed file with one huge value is refused at the bound with a clear
// message, whichever way the file is stored.
#include <bzlib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <osmium/builder/attr.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/writer.hpp>

#include "data/data_error.hpp"
#include "tests/data/fixtures.hpp"
#include "tools/osm/osm_extract.hpp"
#include "tools/osm/osm_huts.hpp"
#include "tools/osm/xml_guard.hpp"

namespace pendlix::osm {
namespace {

namespace fs = std::filesystem;

// Writes `head`, `repeat` times `unit`, then `tail`, compressed by the file's
// ending, without ever holding the whole text.
void WriteMap(const fs::path& file, const std::string& head, const std::string& unit,
              std::size_t repeat, const std::string& tail) {
  const std::string name = file.string();
  if (name.ends_with(".gz")) {
    // Level 1 is the quickest compression; the repeated text shrinks enough even so.
    gzFile gz = gzopen(name.c_str(), "wb1");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, head.data(), static_cast<unsigned>(head.size()));
    for (std::size_t i = 0; i < repeat; ++i) gzwrite(gz, unit.data(), static_cast<unsigned>(unit.size()));
    gzwrite(gz, tail.data(), static_cast<unsigned>(tail.size()));
    gzclose(gz);
  } else if (name.ends_with(".bz2")) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    int err = 0;
    BZFILE* bz = BZ2_bzWriteOpen(&err, f, 1, 0, 0);
    // The bzip2 call takes a non-const pointer although it only reads the data, hence the cast.
    auto put = [&](const std::string& s) {
      BZ2_bzWrite(&err, bz, const_cast<char*>(s.data()), static_cast<int>(s.size()));
    };
    put(head);
    for (std::size_t i = 0; i < repeat; ++i) put(unit);
    put(tail);
    // The zero after the handle asks for the stream to be finished, not abandoned. This call
    // leaves the FILE open, so fclose has to follow it.
    BZ2_bzWriteClose(&err, bz, 0, nullptr, nullptr);
    std::fclose(f);
  } else {
    std::ofstream out(file, std::ios::binary);
    out << head;
    for (std::size_t i = 0; i < repeat; ++i) out << unit;
    out << tail;
  }
}

// The node is left open on purpose: the markup of each case lands inside it, and the tail of the
// case closes node and document.
const std::string kHead =
    "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6'>\n"
    "<node id='1' lat='47' lon='11'>\n";

TEST(OsmBounds, AHugeValueOrCommentIsRefusedAtTheBound) {
  // The process number keeps test runs that happen at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("pendlix-bounds-" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char *what, *head, *unit, *tail;
  };
  // 1 MiB of text each: far over the bound, yet a few KiB compressed.
  const Case cases[] = {
      {"a tag value", "<tag k='name' v='", "Hütte ", "'/>\n</node>\n</osm>\n"},
      {"an attribute of an element", "<tag k='", "ab", "' v='x'/>\n</node>\n</osm>\n"},
      {"a comment", "<!-- ", "-> ", " -->\n</node>\n</osm>\n"},
  };
  for (const Case& c : cases) {
    for (const char* ending : {".osm", ".osm.gz", ".osm.bz2"}) {
      const fs::path file = dir / (std::string("map") + ending);
      const std::string unit = c.unit;
      // The division turns the size into a count of units: "Hütte " has 7 bytes in UTF-8, so it is
      // written 149796 times. The unit of the comment case contains '>' without ever forming
      // "-->", so the comment must be measured to its real end.
      WriteMap(file, kHead + c.head, unit, (1u << 20) / unit.size(), c.tail);
      try {
        ReadOsmFile(file, {});
        ADD_FAILURE() << c.what << " in " << ending << " was read";
      } catch (const DataError& e) {
        // The message has to begin with the path and be the same for all three endings, so that
        // the user learns which file was refused.
        EXPECT_NE(std::string(e.what()).find(file.string() + ": a piece of markup longer than 64 KiB"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  fs::remove_all(dir);
}

TEST(OsmBounds, MarkupThatNoMapNeedsIsRefused) {
  // Returns "read" when the text is accepted, which contains none of the expected phrases, so a
  // missing refusal fails the check.
  auto refusal = [](const std::string& xml) {
    try {
      ReadOsmXml(xml, {});
      return std::string("read");
    } catch (const DataError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_NE(refusal("<?xml version='1.0'?><!DOCTYPE osm [<!ENTITY a 'aaaa'>]><osm>&a;</osm>")
                .find("document type declaration"),
            std::string::npos);
  std::string way = "<osm version='0.6'><way id='1'>";
  // The loop includes its limit and so adds one member more than is allowed.
  for (std::size_t i = 0; i <= kMaxChildren; ++i) way += "<nd ref='1'/>";
  EXPECT_NE(refusal(way + "</way></osm>").find("an object with more than 100000 members"),
            std::string::npos);
  std::string deep = "<osm version='0.6'>";
  // The osm element is a level itself, so these elements reach one level past the limit. None is
  // closed, so the depth has to be refused while elements open, before the missing end tags are
  // noticed.
  for (int i = 0; i < kMaxDepth; ++i) deep += "<a>";
  EXPECT_NE(refusal(deep).find("nested deeper than 32"), std::string::npos);
}

// Values over the store's bound are cut, at a character and never inside an
// entity, and the file reads on.
TEST(OsmBounds, LongValuesAreCutWhereTheTextStaysWellFormed) {
  // The units are a character of two bytes, an entity of five and plain letters. With a bound of
  // 1024 bytes, for example, the entity case may keep 204 whole entities, 1020 bytes, because the
  // next one would not fit.
  for (const std::string& unit : {std::string("ä"), std::string("&amp;"), std::string("ab")}) {
    std::string value;
    while (value.size() < 3 * kMaxValueBytes) value += unit;
    XmlGuard guard;
    std::string out;
    ASSERT_TRUE(guard.Feed("<tag k='name' v='" + value + "'/>", out));
    EXPECT_EQ(guard.ValuesCut(), 1u);
    // 17 is the length of the text before the value and 3 that of the closing '/> after it.
    const std::string kept = out.substr(17, out.size() - 17 - 3);
    EXPECT_LE(kept.size(), kMaxValueBytes);
    // Cutting too much is wrong as well: less than one unit of room may be left unused.
    EXPECT_GT(kept.size(), kMaxValueBytes - unit.size());
    // A remainder would mean that the cut fell inside a character or an entity.
    EXPECT_EQ(kept.size() % unit.size(), 0u) << unit;
    EXPECT_TRUE(out.ends_with("'/>"));
  }
}

// A PBF file whose strings were edited after writing: a hut name that is not
// UTF-8 leaves out that hut, named; a zero byte inside a name leaves the
// node's tags unread (they would pair up wrongly), named too; the rest is
// imported.
TEST(OsmBounds, BrokenPbfStringsLeaveOutOnlyTheirObjects) {
  const fs::path dir = fs::temp_directory_path() / ("pendlix-pbf-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "map.osm.pbf";
  {
    using namespace osmium::builder::attr;
    osmium::memory::Buffer buffer{4096, osmium::memory::Buffer::auto_grow::yes};
    osmium::builder::add_node(buffer, _id(1), _version(1), _location(11.0, 47.0));
    osmium::builder::add_node(buffer, _id(2), _version(1), _location(11.0, 47.009));
    osmium::builder::add_node(buffer, _id(3), _version(1), _location(11.0, 47.018));
    osmium::builder::add_node(buffer, _id(7), _version(1), _location(11.0, 47.018),
                              _tag("tourism", "alpine_hut"), _tag("name", "Gute Hütte"));
    // CutYname and BadXXname are placeholders that are overwritten in the finished file further
    // down.
    osmium::builder::add_node(buffer, _id(8), _version(1), _location(11.0, 47.009),
                              _tag("tourism", "alpine_hut"), _tag("name", "CutYname"));
    osmium::builder::add_node(buffer, _id(9), _version(1), _location(11.0, 47.0),
                              _tag("tourism", "alpine_hut"), _tag("name", "BadXXname"));
    osmium::builder::add_way(buffer, _id(20), _version(1), _nodes({1, 2, 3}), _tag("highway", "path"));
    // Without compression the names stand in the file as plain bytes, so they can be searched for
    // and replaced.
    osmium::io::Writer writer(osmium::io::File(file.string(), "pbf,pbf_compression=none"),
                              osmium::io::overwrite::allow);
    writer(std::move(buffer));
    // The file is complete only after close(), which also reports write errors by throwing; it is
    // read back right after this block.
    writer.close();
  }
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A replacement must have the length of the text it replaces, since the format stores the length
  // before each string and a shift would break everything behind it. Only the first match is
  // changed, which is enough because each placeholder occurs once.
  const auto patch = [&](const std::string& from, const std::string& to) {
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  };
  patch("BadXXname", std::string("Bad\xFF\xFFname"));
  // The length 8 is given because the string would otherwise end at its zero byte.
  patch("CutYname", std::string("Cut\0name", 8));
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the file is read.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  const OsmExtract x = ReadOsmFile(file, {});
  EXPECT_EQ(x.hutsBadName, std::vector<std::string>{"node 9: name is not valid UTF-8"});
  // Node 8 loses its tourism tag along with its name, so it no longer counts as a hut and is
  // missing from the list of bad names above.
  EXPECT_EQ(x.brokenTagListObjects, std::vector<std::string>{"node 8"});
  Dataset d = test::LoadFixture("huts");
  // The station lies on node 1 and Gute Hütte on node 3, joined by way 20. That way must survive
  // the broken strings, or no hut could be reached.
  const HutImportSummary s = AttachExtractHuts(d, {{StationNo{1}, GeoPoint::FromDegrees(47, 11)}}, x, {});
  EXPECT_EQ(d.hutNames, std::vector<std::string>{"Gute Hütte"});
  std::ostringstream text;
  PrintHutSummary(text, s);
  EXPECT_NE(text.str().find("huts whose name cannot be stored: 1 (node 9: name is not valid UTF-8)"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("objects read without their tags (a zero byte in a key or value): 1 (node 8)"),
            std::string::npos)
      << text.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pendlix::osm
