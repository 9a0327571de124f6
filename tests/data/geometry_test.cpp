/*
 * Puts walk geometry through the binary form, the text form, the accessors and the data check,
 * using one small data set built on the huts fixture. Points form trees: each names its parent by
 * index, and a walk stores just its first point, so its path is found by following parents up to
 * the hut's root, which has none. WithGeometry builds a new, valid copy on each call, so a test
 * may damage its own. Expected numbers follow from the order in which it adds points.
 */
#include "data/geometry.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/text_form.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

using test::CheckLines;
using test::LoadFixture;

// The "huts" fixture with geometry: every hut k lies at (47 + k/100, 11)
// and has its tree's root point beside it; each walk goes from a point of
// its own over one middle point (shared by the walks of hut 2) to the root.
Dataset WithGeometry() {
  Dataset d = LoadFixture("huts");
  WalkGeometry& g = d.geometry;
  g.stationSites.assign(d.stations.size(), GeoPoint{});
  g.stationSites[2] = GeoPoint::FromDegrees(47.25, -11.5);
  for (std::uint32_t k = 0; k < d.hutNames.size(); ++k) {
    g.hutSites.push_back({GeoPoint::FromDegrees(47 + k / 100.0, 11), std::int16_t(2000 + k),
                          k % 2 ? HutKind::kUnstaffed : HutKind::kStaffed, 0});
  }
  g.hutSites[1].height = kNoHeight;
  // kNone32 marks a hut whose first edge has not come up yet. Hut 1 has no edges, so it keeps the
  // mark and gets no points.
  std::vector<std::uint32_t> rootOfHut(d.hutNames.size(), kNone32), middle = rootOfHut;
  for (std::uint32_t e = 0; e < d.EdgeCount(); ++e) {
    const std::uint32_t hut = d.HutOfNode(d.hutEdges[e].from);
    // Root and middle point are added once per hut, ahead of the walk's own point, because a
    // parent must come before its child in the list. Hut 0 thus gets root 0 and middle 1, and its
    // three walks start at points 2, 3 and 4.
    if (rootOfHut[hut] == kNone32) {
      rootOfHut[hut] = static_cast<std::uint32_t>(g.points.size());
      g.points.push_back({GeoPoint::FromDegrees(47 + hut / 100.0, 11.0001), 2000, kNone32});
      middle[hut] = static_cast<std::uint32_t>(g.points.size());
      g.points.push_back({GeoPoint::FromDegrees(46.99 + hut / 100.0, 11.0001), kNoHeight,
                          rootOfHut[hut]});
    }
    // The size is read before the push below, so it is the index of the point added next. The
    // remainder keeps grades within 0 to 6; the check refuses 7.
    g.walkPaths.push_back({static_cast<std::uint32_t>(g.points.size()), std::uint8_t(e % 7)});
    g.points.push_back({GeoPoint::FromDegrees(46.9 - e / 1000.0, 10.9 + e / 1000.0),
                        std::int16_t(900 + e), middle[hut]});
  }
  g.walkPaths[5].firstPoint = kNone32;  // a walk whose path is unknown
  return d;
}

// Chains the two forms, from data to bytes to folder and back to bytes, so that a loss in either
// shows in the comparisons.
TEST(WalkGeometry, BinaryAndTextFormsKeepItExactly) {
  const Dataset d = WithGeometry();
  ASSERT_EQ(CheckLines(d), std::vector<std::string>{});
  const auto bytes = EncodeBinary(d);
  EXPECT_EQ(bytes[8], 2) << "geometry needs version 2";
  const Dataset back = DecodeBinary(bytes, "geo.pdx");
  EXPECT_EQ(back.geometry, d.geometry);
  test::TempDir dir;
  WriteTextForm(back, dir.path());
  const Dataset text = ReadTextForm(dir.path());
  EXPECT_EQ(text.geometry, d.geometry);
  EXPECT_EQ(EncodeBinary(text), bytes);
  EXPECT_EQ(test::ReadFile(dir.path() / "hut_sites.tsv"),
            "hut\tlat\tlon\theight\tkind\n"
            "0\t47.0000000\t11.0000000\t2000\t1\n"
            "1\t47.0100000\t11.0000000\t-\t2\n"
            "2\t47.0200000\t11.0000000\t2002\t1\n"
            "3\t47.0300000\t11.0000000\t2003\t2\n"
            "4\t47.0400000\t11.0000000\t2004\t1\n");
  EXPECT_TRUE(test::ReadFile(dir.path() / "station_sites.tsv")
                  .starts_with("station\tlat\tlon\n0\t-\t-\n1\t-\t-\n2\t47.2500000\t-11.5000000\n"));
}

TEST(WalkGeometry, WithoutGeometryTheFilesStayAsTheyWere) {
  Dataset d = LoadFixture("huts");
  const auto before = EncodeBinary(d);
  EXPECT_EQ(before[8], 1);
  d.info.name = "x";  // version 2, still without geometry: no geometry section
  const auto v2 = EncodeBinary(d);
  EXPECT_EQ(DecodeBinary(v2, "v2").geometry, WalkGeometry{});
  // This geometry was built on the same fixture, so its counts fit d, and it is all that sets d
  // apart from the data behind v2.
  d.geometry = WithGeometry().geometry;
  const auto geo = EncodeBinary(d);
  ASSERT_GT(geo.size(), v2.size());
  // After the size, everything up to the checksum is the old file; the section follows.
  const auto differ = std::mismatch(v2.begin() + 16, v2.end() - 4, geo.begin() + 16);
  EXPECT_EQ(differ.first, v2.end() - 4) << "first difference at byte " << differ.first - v2.begin() << " of " << v2.size();
  test::TempDir dir;
  WriteTextForm(LoadFixture("huts"), dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "hut_sites.tsv"));
}

TEST(WalkGeometry, AccessorsGiveTheWalkInWalkingOrder) {
  const Dataset d = WithGeometry();
  ASSERT_TRUE(HasWalkGeometry(d));
  // Edge 2 belongs to hut 0: its own point, the middle point, the root.
  const auto path = WalkPathPoints(d, EdgeNo{2});
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[0].height, 902);
  EXPECT_EQ(path[1].height, kNoHeight);
  EXPECT_EQ(path[2].parent, kNone32);
  EXPECT_EQ(path[2].at, GeoPoint::FromDegrees(47, 11.0001));
  // Walk 5 had its first point cleared and edge 99 does not exist; both give an empty path.
  EXPECT_TRUE(WalkPathPoints(d, EdgeNo{5}).empty());
  EXPECT_TRUE(WalkPathPoints(d, EdgeNo{99}).empty());
  EXPECT_EQ(WalkGrade(d, EdgeNo{3}), 3);
  EXPECT_EQ(GradeName(3), "T3");
  EXPECT_EQ(HutSiteOf(d, 3).height, 2003);
  EXPECT_FALSE(HutSiteOf(d, 77).at.Known());
  EXPECT_FALSE(StationSite(d, StationNo{1}).Known());
  EXPECT_NEAR(StationSite(d, StationNo{2}).LonDegrees(), -11.5, 1e-9);
  EXPECT_FALSE(HasWalkGeometry(LoadFixture("huts")));
  // One degree of latitude is about 111.2 km on the sphere.
  EXPECT_NEAR(GeoDistanceMetres(GeoPoint::FromDegrees(47, 11), GeoPoint::FromDegrees(48, 11)),
              111195, 1);
}

TEST(WalkGeometry, CheckRefusesBrokenGeometry) {
  struct Case {
    const char* what;
    std::function<void(WalkGeometry&)> breakIt;
    const char* expected;
  };
  // The numbers come from the build order: point 1 is hut 0's middle and point 3 the start of walk
  // 1. Walk 3 belongs to hut 2, so borrowing its first point leads walk 1 to the wrong root.
  const Case cases[] = {
      {"sizes", [](WalkGeometry& g) { g.hutSites.pop_back(); },
       "WalkGeometry 0: 4 hut sites, not one for each of the 5 huts"},
      {"parent after child", [](WalkGeometry& g) { g.points[1].parent = 3; },
       "WalkGeometry 1: point 1 has parent 3, which does not come before it"},
      {"a walk ending at another hut's root",
       [](WalkGeometry& g) { g.walkPaths[1].firstPoint = g.walkPaths[3].firstPoint; },
       "WalkGeometry 1: walk 1 does not end at the root point of hut 0"},
      {"start beyond the points", [](WalkGeometry& g) { g.walkPaths[0].firstPoint = 999; },
       "WalkGeometry 0: walk 0 starts at point 999, beyond the points"},
      {"latitude", [](WalkGeometry& g) { g.points[0].at.lat = 900000001; },
       "WalkGeometry 0: point 0 has no place on the earth"},
      {"unknown point", [](WalkGeometry& g) { g.points[0].at = GeoPoint{}; },
       "WalkGeometry 0: point 0 has no place on the earth"},
      {"grade", [](WalkGeometry& g) { g.walkPaths[4].grade = 7; },
       "WalkGeometry 4: walk 4 has grade 7"},
      {"kind", [](WalkGeometry& g) { g.hutSites[2].kind = HutKind{3}; },
       "WalkGeometry 2: hut 2 has kind 3"},
      {"station half known", [](WalkGeometry& g) { g.stationSites[1].lat = 0; },
       "WalkGeometry 1: station 1 lies outside the earth"},
  };
  for (const Case& c : cases) {
    Dataset d = WithGeometry();
    c.breakIt(d.geometry);
    const auto lines = CheckLines(d);
    // One break may bring several failures, so any line may match, and just its beginning is
    // compared.
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.starts_with(c.expected);
    });
    EXPECT_TRUE(found) << c.what << ": got " << (lines.empty() ? "nothing" : lines[0]);
  }
}

TEST(WalkGeometry, DamagedSectionIsRefused) {
  Dataset d = WithGeometry();
  auto bytes = EncodeBinary(d);
  // Claim more points than the file holds; reseal so the checksum passes.
  const std::size_t countsAt = bytes.size() - 4 -
                               (d.geometry.stationSites.size() * 8 + d.geometry.hutSites.size() * 11 +
                                d.geometry.walkPaths.size() * 5 + d.geometry.points.size() * 14) -
                               4;
  // The offset counts back from the end over the checksum, the records of 8, 11, 5 and 14 bytes,
  // and the last count. The 20 points take 280 bytes; this byte raises their count to at least
  // 255.
  bytes[countsAt] = 0xFF;
  const std::uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
  // The checksum covers all but the last four bytes and is stored there low byte first.
  for (std::size_t i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = std::uint8_t(crc >> (8 * i));
  try {
    DecodeBinary(bytes, "geo.pdx");
    ADD_FAILURE() << "decoded";
  } catch (const std::exception& e) {
    // The full text is compared because the handler takes any standard exception, a failed
    // allocation included.
    EXPECT_STREQ(e.what(), "geo.pdx: truncated: the geometry counts need more bytes than the file has");
  }
}

}  // namespace
}  // namespace pendlix
