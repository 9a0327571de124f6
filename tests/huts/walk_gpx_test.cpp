/*
 * Checks how a walk becomes GPX text, how text is escaped for XML and how the document reaches the
 * disk. One fixture walk is compared with a complete expected document, and the file test then
 * takes GpxDocument's own output as its yardstick. So the exact format is pinned in the first test
 * alone, while the file test covers replacement, leftovers and refusals. The locale part of the
 * first test changes state shared by the process and has to restore it.
 */
#include "huts/walk_gpx.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "data/data_error.hpp"
#include "tests/data/fixtures.hpp"
#include "tests/support/golden.hpp"

namespace pendlix {
namespace {

GpxWalk TwoHuts() {
  GpxWalk w;
  w.name = "Malbun – Pfälzer Hütte";
  w.copyright = "© OpenStreetMap-Mitwirkende";
  w.license = "https://opendatacommons.org/licenses/odbl/";
  // Each point covers a rounding or sign case. 1600.04 prints as 1600.0; 1850.25 lies exactly
  // between two tenths and prints as 1850.2; 47.0791999 needs all seven decimals; the point
  // without a height must become an element without <ele>.
  w.points = {{47.1017, 9.6094, 1600.04},
              {47.09, 9.61, 1850.25},
              {47.0791999, 9.6193, std::nullopt},
              {-33.5, -70.25, 2108}};
  w.waypoints = {{{47.0792, 9.6193, 2108}, "Pfälzer Hütte"}, {{47.09, 9.61, std::nullopt}, "Alp <B>"}};
  return w;
}

TEST(WalkGpx, DocumentWithTrackHeightsAndWaypoints) {
  const char* expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Pendlix\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
      "  <metadata>\n"
      "    <name>Malbun – Pfälzer Hütte</name>\n"
      "    <copyright author=\"© OpenStreetMap-Mitwirkende\">"
      "<license>https://opendatacommons.org/licenses/odbl/</license></copyright>\n"
      "  </metadata>\n"
      "  <wpt lat=\"47.0792000\" lon=\"9.6193000\"><ele>2108.0</ele><name>Pfälzer Hütte</name></wpt>\n"
      "  <wpt lat=\"47.0900000\" lon=\"9.6100000\"><name>Alp &lt;B&gt;</name></wpt>\n"
      "  <trk>\n"
      "    <name>Malbun – Pfälzer Hütte</name>\n"
      "    <trkseg>\n"
      "      <trkpt lat=\"47.1017000\" lon=\"9.6094000\"><ele>1600.0</ele></trkpt>\n"
      "      <trkpt lat=\"47.0900000\" lon=\"9.6100000\"><ele>1850.2</ele></trkpt>\n"
      "      <trkpt lat=\"47.0791999\" lon=\"9.6193000\"/>\n"
      "      <trkpt lat=\"-33.5000000\" lon=\"-70.2500000\"><ele>2108.0</ele></trkpt>\n"
      "    </trkseg>\n"
      "  </trk>\n"
      "</gpx>\n";
  EXPECT_TRUE(test::SameText(expected, GpxDocument(TwoHuts())));

  // A German locale must not turn the decimal points into commas.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
    // setlocale returns null where this locale is not installed, and the check is then skipped
    // rather than failed.
    EXPECT_TRUE(test::SameText(expected, GpxDocument(TwoHuts())));
    // The locale belongs to the whole process, so tests that run later would otherwise inherit the
    // decimal comma.
    std::setlocale(LC_ALL, "C");
  }

  GpxWalk bare;
  bare.name = "x";
  bare.license = "ignored without an author";
  const std::string text = GpxDocument(bare);
  EXPECT_EQ(text.find("copyright"), std::string::npos);
  // A walk without points still gets its track segment, with nothing inside.
  EXPECT_NE(text.find("<trkseg>\n    </trkseg>"), std::string::npos);
}

TEST(WalkGpx, EscapesMarkupAndCharactersXmlDoesNotAllow) {
  struct Case {
    std::string text, escaped;
  };
  // The explicit length 10 keeps the zero byte, at which a plain literal would end. The literal
  // before "Bell" is split because B is a hex digit and would extend the escape \xBD. A lone \xC3
  // costs one replacement character and the blank after it survives.
  const Case cases[] = {
      {"Hütte & Alm", "Hütte &amp; Alm"},
      {"<a href=\"x\">'y'</a>", "&lt;a href=&quot;x&quot;&gt;&apos;y&apos;&lt;/a&gt;"},
      {"Tab\tLF\nCR\r", "Tab\tLF\nCR\r"},
      {std::string("Null\0Bell\x07", 10), "Null\xEF\xBF\xBD" "Bell\xEF\xBF\xBD"},
      {"bad \xC3 byte", "bad \xEF\xBF\xBD byte"},
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},  // U+FFFE
      {"Höhe 2108 m ✓", "Höhe 2108 m ✓"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeXml(c.text), c.escaped) << c.text;
}

TEST(WalkGpx, FileIsReplacedOnlyWhenWrittenWhole) {
  test::TempDir dir;
  const auto target = dir.path() / "weg.gpx";
  WriteGpxFile(target, TwoHuts());
  EXPECT_EQ(test::ReadFile(target), GpxDocument(TwoHuts()));

  GpxWalk other = TwoHuts();
  other.name = "anders";
  WriteGpxFile(target, other);
  EXPECT_EQ(test::ReadFile(target), GpxDocument(other));
  // Only the file itself is left: no temporary beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // The parent folder does not exist, and the writer must report that instead of creating it.
  EXPECT_THROW(WriteGpxFile(dir.path() / "fehlt" / "weg.gpx", other), DataError);
  std::filesystem::create_directory(dir.path() / "ordner.gpx");
  EXPECT_THROW(WriteGpxFile(dir.path() / "ordner.gpx", other), DataError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "ordner.gpx"));
}

}  // namespace
}  // namespace pendlix
