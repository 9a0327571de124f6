// The hut import on small hand-written OpenStreetMap files: one rule each,
// with the exact walks expected.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/lookup.hpp"
#include "tests/data/fixtures.hpp"
#include "tests/osm/osm_test_support.hpp"
#include "tools/osm/osm_huts.hpp"

namespace pendlix::osm {
namespace {

// A map in a few lines: "n ID LAT LON [k=v ...]", "w ID NODE,NODE,... [k=v ...]",
// "r ID WAY,WAY,... [k=v ...]" (a multipolygon of those ways).
std::string Osm(const std::string& lines) {
  std::ostringstream xml;
  xml << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6'>\n";
  std::istringstream in(lines);
  std::string line;
  auto tags = [&](std::istringstream& words) {
    std::string kv, out;
    while (words >> kv) {
      const auto eq = kv.find('=');
      std::string v = kv.substr(eq + 1);
      for (char& c : v) c = c == '_' && kv.starts_with("name") ? ' ' : c;
      out += "  <tag k='" + kv.substr(0, eq) + "' v='" + v + "'/>\n";
    }
    return out;
  };
  std::ostringstream nodes, ways, rels;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, id, a, b;
    if (!(words >> kind >> id)) continue;
    if (kind == "n") {
      words >> a >> b;
      nodes << "<node id='" << id << "' lat='" << a << "' lon='" << b << "' version='1'>\n"
            << tags(words) << "</node>\n";
    } else {
      words >> a;
      std::ostringstream refs;
      std::istringstream list(a);
      std::string ref;
      while (std::getline(list, ref, ',')) {
        refs << (kind == "w" ? "  <nd ref='" + ref + "'/>\n"
                             : "  <member type='way' ref='" + ref + "' role='outer'/>\n");
      }
      (kind == "w" ? ways : rels) << (kind == "w" ? "<way id='" : "<relation id='") << id
                                  << "' version='1'>\n"
                                  << refs.str() << tags(words)
                                  << (kind == "w" ? "</way>\n" : "</relation>\n");
    }
  }
  xml << nodes.str() << ways.str() << rels.str() << "</osm>\n";
  return xml.str();
}

// The valley stop lies on node 1; the hut at node 3, 2 km north. The direct
// way 1-2-3 (2.0 km) carries the tags of each case; the detour 1-4-3 (2.5 km)
// is a plain path.
const std::string kValley =
    "n 1 47.000 11.000 ele=1000\n"
    "n 2 47.009 11.000\n"
    "n 3 47.018 11.000 ele=2000\n"
    "n 4 47.009 11.010\n"
    "n 9 47.018 11.000 tourism=alpine_hut name=Alphütte ele=2000\n"
    "w 21 1,4,3 highway=path\n";

struct Result {
  std::string walks;  // one line a walk
  HutImportSummary summary;
  Dataset data;
};

// Lists the walks of r.data and checks the data set.
void ListWalks(Result& r) {
  const Dataset& d = r.data;
  for (std::uint32_t e = 0; e < d.EdgeCount(); ++e) {
    const HutEdge& h = d.hutEdges[e];
    const std::string other = d.IsHutNode(h.to) ? d.hutNames[d.HutOfNode(h.to)]
                                                : StationName(d, StationOfNode(h.to));
    r.walks += d.hutNames[d.HutOfNode(h.from)] + " <- " + other + ": " +
               std::to_string(h.distance) + " hm, +" + std::to_string(h.ascent) + " -" +
               std::to_string(h.descent) + " " + GradeName(WalkGrade(d, EdgeNo{e})) + "\n";
  }
  std::vector<std::string> failures;
  for (const auto& f : CheckDataset(d)) failures.push_back(f.ToString());
  EXPECT_EQ(failures, std::vector<std::string>{}) << "check of the imported data set";
}

Result Import(const std::string& map, const HutImportOptions& options = {},
              std::vector<StationStop> stops = {{StationNo{1}, GeoPoint::FromDegrees(47, 11)}}) {
  Result r;
  r.data = test::LoadFixture("huts");
  const OsmExtract x = ReadOsmXml(Osm(map), options.read);
  r.summary = AttachExtractHuts(r.data, stops, x, options);
  ListWalks(r);
  return r;
}

TEST(OsmImport, WaysARuleLeavesOutAreWalkedAround) {
  struct Case {
    const char* what;
    const char* directTags;
    const char* walk;
  };
  const Case cases[] = {
      {"a plain path is the shortest", "highway=path", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"a track", "highway=track", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"a small road", "highway=unclassified", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"private", "highway=track access=private", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"no access", "highway=path access=no", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"walkers allowed on a private road", "highway=service access=private foot=yes",
       "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"foot=no", "highway=path foot=no", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"via ferrata", "highway=via_ferrata", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"a motorway", "highway=motorway", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"an expressway", "highway=trunk motorroad=yes", "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"walkers must take the path beside it", "highway=secondary foot=use_sidepath",
       "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"any other road a pedestrian may use", "highway=secondary",
       "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"a trunk road", "highway=trunk_link", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"a cycleway", "highway=cycleway", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n"},
      {"T3 is kept", "highway=path sac_scale=demanding_mountain_hiking",
       "Alphütte <- Bischofshofen: 20 hm, +1000 -0 T3\n"},
      {"T4 is above the limit", "highway=path sac_scale=alpine_hiking",
       "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"an unknown grade counts as the hardest", "highway=path sac_scale=T2",
       "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
      {"so does a list of grades", "highway=path sac_scale=hiking;mountain_hiking",
       "Alphütte <- Bischofshofen: 25 hm, +1000 -0 \n"},
  };
  for (const Case& c : cases) {
    const Result r = Import(kValley + "w 20 1,2,3 " + c.directTags + "\n");
    EXPECT_EQ(r.walks, c.walk) << c.what;
  }
  HutImportOptions t4;
  t4.read.maxGrade = 4;
  EXPECT_EQ(Import(kValley + "w 20 1,2,3 highway=path sac_scale=alpine_hiking\n", t4).walks,
            "Alphütte <- Bischofshofen: 20 hm, +1000 -0 T4\n");
  const Result r = Import(kValley + "w 20 1,2,3 highway=path access=private\n");
  EXPECT_EQ(r.summary.waysLeftOut.at("access=private"), 1u);
  HutImportOptions easy;
  easy.read.unknownGradeEasy = true;
  const Result unknown = Import(kValley + "w 20 1,2,3 highway=path sac_scale=extreme\n", easy);
  EXPECT_EQ(unknown.walks, "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n");
  EXPECT_EQ(unknown.summary.unknownSacScale, (std::map<std::string, std::size_t>{{"extreme", 1}}));
}

// The road 1-2-3 is 2.0 km; the path 1-5-3 beside it a little longer. A
// path up to 10 % longer than a road without a sidewalk is taken instead.
TEST(OsmImport, PathsBeatRoadsWithoutASidewalkOnlyWhereTheDetourIsSmall) {
  struct Case {
    double pathEast;  // degrees east of the road at its middle
    const char* roadTags;
    const char* walk;
    double roadMetres;
  };
  const Case cases[] = {
      {0.0045, "highway=secondary", "Alphütte <- Bischofshofen: 21 hm, +1000 -0 \n", 0},
      {0.0090, "highway=secondary", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n", 2001},
      {0.0045, "highway=secondary sidewalk=both", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n", 0},
      {0.0045, "highway=residential", "Alphütte <- Bischofshofen: 20 hm, +1000 -0 \n", 0},
  };
  for (const Case& c : cases) {
    const std::string map = "n 1 47.000 11.000 ele=1000\nn 2 47.009 11.000\nn 3 47.018 11.000 ele=2000\n"
                            "n 5 47.009 " + std::to_string(11 + c.pathEast) + "\n"
                            "n 9 47.018 11.000 tourism=alpine_hut name=Alphütte ele=2000\n"
                            "w 20 1,2,3 " + c.roadTags + "\nw 21 1,5,3 highway=path\n";
    const Result r = Import(map);
    EXPECT_EQ(r.walks, c.walk) << c.roadTags << " " << c.pathEast;
    EXPECT_NEAR(r.summary.roadMetres, c.roadMetres, 2) << c.roadTags << " " << c.pathEast;
    EXPECT_EQ(r.summary.walksOnRoads, c.roadMetres > 0 ? 1u : 0u);
  }
}

// A station of two stops gives the same walks as the set that stores only
// its site: walks start at the mean of the stops either way.
TEST(OsmImport, StationsFromAFeedOrFromASetGiveTheSameWalks) {
  const Result feed = Import(kValley + "w 20 1,2,3 highway=path\n", {},
                             {{StationNo{1}, GeoPoint::FromDegrees(47.0, 11.0)},
                              {StationNo{1}, GeoPoint::FromDegrees(47.004, 11.0)}});
  EXPECT_EQ(feed.walks, "Alphütte <- Bischofshofen: 18 hm, +0 -0 \n");
  EXPECT_EQ(Import(kValley + "w 20 1,2,3 highway=path\n", {}, StopsOfDataset(feed.data)).walks, feed.walks);
}

TEST(OsmImport, TheHardestGradeAlongTheWalkIsKept) {
  const Result r = Import(
      "n 1 47.000 11.000\nn 2 47.009 11.000\nn 3 47.018 11.000\n"
      "n 9 47.018 11.000 tourism=wilderness_hut name=Biwak\n"
      "w 20 1,2 highway=path sac_scale=hiking\nw 21 2,3 highway=path sac_scale=mountain_hiking\n");
  EXPECT_EQ(r.walks, "Biwak <- Bischofshofen: 20 hm, +0 -0 T2\n");
  EXPECT_EQ(HutSiteOf(r.data, 0).kind, HutKind::kUnstaffed);
  EXPECT_EQ(r.summary.walksWithoutHeight, 1u);
}

// Stop 1 lies 250 m east of the path, stop 3 400 m: only the first snaps,
// and the walk counts its way to the path.
TEST(OsmImport, StopsSnapOntoTheNearestPathWithinTheDistance) {
  const double east250 = 250 / (111195 * std::cos(47 * 3.14159265358979 / 180));
  const Result r = Import(kValley, {},
                          {{StationNo{1}, GeoPoint::FromDegrees(47.009, 11.010 + east250)},
                           {StationNo{3}, GeoPoint::FromDegrees(47.009, 11.010 + 1.6 * east250)}});
  EXPECT_EQ(r.walks, "Alphütte <- Bischofshofen: 15 hm, +0 -0 \n");
  EXPECT_EQ(r.summary.stationsNotSnapped, std::vector<std::string>{"Mühlbach am Hochkönig"});
  HutImportOptions wide;
  wide.network.snapMetres = 500;
  EXPECT_EQ(Import(kValley, wide,
                   {{StationNo{3}, GeoPoint::FromDegrees(47.009, 11.010 + 1.6 * east250)}})
                .walks,
            "Alphütte <- Mühlbach am Hochkönig: 17 hm, +0 -0 \n");
}

// Station - Unterhütte - Oberhütte on one path, a second station beyond the
// valley one: the upper hut reaches the stations only through the lower, and
// both stations are kept for the lower hut.
TEST(OsmImport, WalksEndAtTheFirstHutSoTheRouteTextShowsTheChain) {
  const Result r = Import(
      "n 1 47.000 11.000 ele=1000\nn 2 47.009 11.000 ele=1500\nn 3 47.018 11.000 ele=2000\n"
      "n 5 46.991 11.000 ele=900\n"
      "n 8 47.009 11.000 tourism=alpine_hut name=Unterhütte ele=1500\n"
      "n 9 47.018 11.000 tourism=alpine_hut name=Oberhütte ele=2000\n"
      "w 20 5,1,2,3 highway=path\n",
      {},
      {{StationNo{1}, GeoPoint::FromDegrees(47, 11)},
       {StationNo{3}, GeoPoint::FromDegrees(46.991, 11)}});
  EXPECT_EQ(r.walks,
            "Oberhütte <- Unterhütte: 10 hm, +500 -0 \n"
            "Unterhütte <- Bischofshofen: 10 hm, +500 -0 \n"
            "Unterhütte <- Oberhütte: 10 hm, +0 -500 \n"
            "Unterhütte <- Mühlbach am Hochkönig: 20 hm, +600 -0 \n");
  EXPECT_EQ(r.summary.walksBetweenHuts, 2u);
  EXPECT_EQ(r.summary.stationsPerHutMax, 2u);
  // The stored path of the upper hut's walk starts at the lower hut and ends at its own.
  const auto path = WalkPathPoints(r.data, EdgeNo{0});
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.front().at, GeoPoint::FromDegrees(47.009, 11));
  EXPECT_EQ(path.back().at, GeoPoint::FromDegrees(47.018, 11));
}

TEST(OsmImport, UnnamedHutsAreCountedAndAreasLieAtTheirCentre) {
  const Result r = Import(
      "n 1 47.000 11.000\nn 2 47.018 11.000\n"
      "n 3 47.0179 10.9999\nn 4 47.0179 11.0001\nn 5 47.0181 11.0001\nn 6 47.0181 10.9999\n"
      "n 7 46.9999 10.9999\nn 8 46.9999 11.0001\nn 10 47.0001 11.0001\nn 11 47.0001 10.9999\n"
      "n 12 47.009 11.000 tourism=alpine_hut\n"
      "w 20 1,2 highway=path\n"
      "w 30 3,4,5,6,3 building=yes tourism=alpine_hut name=Flächenhütte ele=2000\n"
      "w 31 7,8,10,11,7 building=yes\n"
      "r 40 31 type=multipolygon tourism=wilderness_hut name:de=Talbiwak\n");
  EXPECT_EQ(r.walks,
            "Flächenhütte <- Bischofshofen: 20 hm, +0 -0 \n"
            "Flächenhütte <- Talbiwak: 20 hm, +0 -0 \n"
            "Talbiwak <- Bischofshofen: 0 hm, +0 -0 \n"
            "Talbiwak <- Flächenhütte: 20 hm, +0 -0 \n");
  EXPECT_EQ(r.summary.hutsUnnamed, 1u);
  EXPECT_EQ(HutSiteOf(r.data, 0).at, GeoPoint::FromDegrees(47.018, 11));
  EXPECT_EQ(HutSiteOf(r.data, 0).height, 2000);
  EXPECT_EQ(HutSiteOf(r.data, 1).at, GeoPoint::FromDegrees(47, 11));
}

TEST(OsmImport, LongNamesAreCutAtAWordAndTheSourceIsNamed) {
  const Result r = Import(kValley +
                          "n 8 47.009 11.010 tourism=alpine_hut "
                          "name=Sektion_Oberösterreich_Schutzhaus_am_Großen_Priel\n"
                          "w 20 1,2,3 highway=path\n");
  EXPECT_EQ(r.data.hutNames,
            (std::vector<std::string>{"Alphütte", "Sektion Oberösterreich Schutzhaus am"}));
  EXPECT_NE(r.data.info.name.find("© OpenStreetMap-Mitwirkende, ODbL"), std::string::npos);
  ASSERT_FALSE(r.summary.notes.empty());
}

// Names are cleaned as station names are; a name that cannot be stored
// leaves its hut out, named by its object, and the import goes on. The
// store takes 1024 bytes of a value: a longer name is cut first.
TEST(OsmImport, HutNamesAreCleanedAndBadOnesLeaveOutOnlyTheirHut) {
  std::string words;
  while (words.size() < 5000) words += "Wort_";  // "_" stands for a blank
  const Result r = Import(kValley + "n 8 47.009 11.010 tourism=alpine_hut name=Ober&#9;&#10;hütte__Nord\n"
                          "n 7 47.0 11.0 tourism=alpine_hut name=" + words + "\n");
  EXPECT_EQ(r.data.hutNames, (std::vector<std::string>{"Alphütte", "Ober hütte Nord",
                                                        "Wort Wort Wort Wort Wort Wort Wort Wort"}));
  struct Case {
    std::string raw, clean, why;
  };
  const Case cases[] = {
      {"Ober\x01h\xC3\xBCtte\r\n Nord ", "Ober hütte Nord", ""},
      {"Bad\xFFname", "", "name is not valid UTF-8"},
      {"\x01\x02 ", "", "name is nothing but blanks and control characters"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(CleanMapName(c.raw, why), c.clean);
    EXPECT_EQ(why, c.why);
  }
}

// Two huts that reach each other but no station are left out and counted.
TEST(OsmImport, HutsReachingOnlyHutsAreLeftOut) {
  const Result r = Import(kValley +
                          "n 30 47.300 11.000\nn 31 47.310 11.000\n"
                          "n 32 47.300 11.000 tourism=alpine_hut name=Insel_A\n"
                          "n 33 47.310 11.000 tourism=alpine_hut name=Insel_B\n"
                          "w 22 30,31 highway=path\n");
  EXPECT_EQ(r.data.hutNames, std::vector<std::string>{"Alphütte"});
  EXPECT_EQ(r.summary.hutsOnlyHuts, (std::vector<std::string>{"Insel A", "Insel B"}));
  std::ostringstream text;
  PrintHutSummary(text, r.summary);
  EXPECT_NE(text.str().find("huts reaching only huts that reach no station: 2 (Insel A, Insel B)"),
            std::string::npos)
      << text.str();
}

// Two extracts of neighbouring areas overlap on way 21 (nodes 2, 3), on the
// hut node 9 and on the hut area 25. The walk to the Westhütte crosses from
// the one (way 20) into the other (way 22). Read together they must give
// exactly the walks and network of the whole map: the shared objects once.
TEST(OsmImport, OverlappingExtractsAreOneMap) {
  const std::string shared =
      "n 2 47.009 11.000\nn 3 47.018 11.000 ele=2000\n"
      "n 9 47.018 11.000 tourism=alpine_hut name=Alphütte ele=2000\n"
      "n 10 47.018 11.001\nn 11 47.019 11.000\n"
      "w 21 2,3 highway=path\n"
      "w 25 3,10,11,3 tourism=wilderness_hut name=Biwak\n";
  const std::string east = "n 1 47.000 11.000 ele=1000\nw 20 1,2 highway=path\n";
  const std::string west =
      "n 5 47.009 10.990\nn 8 47.009 10.990 tourism=alpine_hut name=Westhütte\n"
      "w 22 2,5 highway=path sac_scale=mountain_hiking\n";
  const Result whole = Import(east + shared + west);
  ASSERT_EQ(whole.data.hutNames, (std::vector<std::string>{"Alphütte", "Biwak", "Westhütte"}));
  ASSERT_NE(whole.walks.find("Westhütte <- Bischofshofen"), std::string::npos) << whole.walks;

  test::TempDir dir;
  const std::filesystem::path a = dir.path() / "east.osm", b = dir.path() / "west.osm";
  std::ofstream(a) << Osm(east + shared);
  std::ofstream(b) << Osm(shared + west);
  Result halves;
  halves.data = test::LoadFixture("huts");
  halves.summary = AttachOsmHuts(halves.data, {{StationNo{1}, GeoPoint::FromDegrees(47, 11)}}, {a, b}, {});
  ListWalks(halves);
  EXPECT_EQ(halves.data.hutNames, whole.data.hutNames);
  EXPECT_EQ(halves.walks, whole.walks);
  EXPECT_EQ(halves.summary.waysRead, whole.summary.waysRead);
  EXPECT_EQ(halves.summary.networkArcs, whole.summary.networkArcs);
  EXPECT_EQ(halves.summary.pathPoints, whole.summary.pathPoints);
  std::ostringstream text;
  PrintHutSummary(text, halves.summary);
  EXPECT_NE(text.str().find("  map file:      " + a.string() + "\n  map file:      " + b.string() + "\n"),
            std::string::npos)
      << text.str();

  // The same file twice, by its name or another path to it, is refused.
  for (const std::filesystem::path& again : {a, dir.path() / "." / "east.osm"}) {
    try {
      ReadOsmFiles({a, b, again}, {});
      ADD_FAILURE() << again;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), again.string() + ": the same map file is given twice");
    }
  }

  // osm-huts takes both files and writes the whole map's hut_edges.csv.
  const std::filesystem::path set = dir.path() / "set.pdx";
  const std::vector<std::uint8_t> bytes = EncodeBinary(whole.data);
  std::ofstream(set, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  const std::filesystem::path expected = dir.path() / "expected", out = dir.path() / "out";
  std::filesystem::create_directory(expected);
  WriteHutFolder(whole.data, expected);
  const std::string tool = std::string(PENDLIX_DATA_TOOL) + " osm-huts ";
  const std::string run = test::RunCommand(tool + a.string() + " " + b.string() + " --stations " +
                                           set.string() + " --out " + out.string());
  ASSERT_TRUE(run.starts_with("0\n")) << run;
  const auto contents = [](const std::filesystem::path& f) {
    std::ostringstream s;
    s << std::ifstream(f).rdbuf();
    return s.str();
  };
  EXPECT_EQ(contents(out / "hut_edges.csv"), contents(expected / "hut_edges.csv"));
  EXPECT_EQ(contents(out / "huts.csv"), contents(expected / "huts.csv"));
  const std::string twice = test::RunCommand(tool + a.string() + " " + a.string() + " --stations " +
                                             set.string() + " --out " + (dir.path() / "twice").string());
  EXPECT_TRUE(twice.starts_with("1\n")) << twice;
  EXPECT_NE(twice.find("the same map file is given twice"), std::string::npos) << twice;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "twice"));
}

TEST(OsmImport, WithoutAReachableHutNothingIsAttached) {
  Dataset d = test::LoadFixture("huts");
  const Dataset before = d;
  const OsmExtract x = ReadOsmXml(Osm("n 1 47.000 11.000\nn 2 47.018 11.000\n"
                                      "n 9 48 11 tourism=alpine_hut name=Fern\n"
                                      "w 20 1,2 highway=path\n"),
                                  {});
  EXPECT_THROW(AttachExtractHuts(d, {{StationNo{1}, GeoPoint::FromDegrees(47, 11)}}, x, {}),
               DataError);
  EXPECT_EQ(d.hutNames, before.hutNames);
  // A refusal names its likeliest cause and gives the summary.
  struct Case {
    const char* map;
    const char* cause;
  };
  const Case cases[] = {
      {"w 20 1,2,3 highway=path sac_scale=alpine_hiking\n",
       "; 1 way is above T3; try --max-difficulty T4\nHuts from OpenStreetMap"},
      {"w 20 1,2 highway=path\n", "every hut lies farther than 300 m from a walkable way; try --snap-distance"},
  };
  for (const Case& c : cases) {
    const OsmExtract bad = ReadOsmXml(Osm("n 1 47.000 11.000\nn 2 47.009 11.000\nn 3 47.018 11.000\n"
                                          "n 9 47.018 11.000 tourism=alpine_hut name=Alphütte\n" +
                                          std::string(c.map)),
                                      {});
    try {
      AttachExtractHuts(d, {{StationNo{1}, GeoPoint::FromDegrees(47, 11)}}, bad, {});
      ADD_FAILURE() << c.map;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\n  ways:          "), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ReadOsmXml("<osm><node id='1' lat='x'", {}), DataError);
}

TEST(OsmImport, ClimbFilter) {
  struct Case {
    std::vector<double> heights;
    double ascent, descent;
  };
  const Case cases[] = {
      {{1000, 1100, 1200}, 200, 0},
      {{1000, 1004, 998, 1003, 999, 1100}, 100, 0},  // bumps below 10 m are noise
      {{1000, 1050, 1000}, 50, 50},
      {{1000, 1006}, 6, 0},  // the rest at the end counts
      {{1200, 1000, 1030, 900}, 30, 330},
  };
  for (const Case& c : cases) {
    const Climbs k = FilteredClimbs(c.heights);
    EXPECT_DOUBLE_EQ(k.ascent, c.ascent);
    EXPECT_DOUBLE_EQ(k.descent, c.descent);
    EXPECT_DOUBLE_EQ(k.ascent - k.descent, c.heights.back() - c.heights.front());
  }
  EXPECT_FALSE(FilteredClimbs({1000}).known);
}

// A made-up 3-arc-second tile: the height rises 1 m per cell northwards
// (about 92.6 m), with a 3 m ripple on every other column.
TEST(OsmImport, HeightsComeFromTheTileWhenThereIsOne) {
  test::TempDir dir;
  {
    std::ofstream tile(dir.path() / "N47E011.hgt", std::ios::binary);
    for (int row = 0; row < 1201; ++row) {
      for (int col = 0; col < 1201; ++col) {
        const int h = 2000 - row + (col % 2) * 3;
        tile.put(static_cast<char>(h >> 8)).put(static_cast<char>(h & 0xFF));
      }
    }
  }
  HutImportOptions o;
  o.dem = dir.path();
  const Result r = Import(kValley + "w 20 1,2,3 highway=path\n", o);
  // 47.000 lies at row 1200 (height 800), 47.018 at row 1178.4 (821.6): up 22 m,
  // the ripple filtered out; the tags (1000, 2000) lose against the tile.
  EXPECT_EQ(r.walks, "Alphütte <- Bischofshofen: 20 hm, +22 -0 \n");
  EXPECT_EQ(HutSiteOf(r.data, 0).height, 2000) << "the hut keeps its own ele";
  EXPECT_EQ(WalkPathPoints(r.data, EdgeNo{0}).back().height, 2000) << "and so does its path's end";
  EXPECT_TRUE(r.summary.demMissingTiles.empty());
  // A folder without the tile: a warning that names it.
  test::TempDir empty;
  o.dem = empty.path();
  const Result none = Import(kValley + "w 20 1,2,3 highway=path\n", o);
  EXPECT_EQ(none.summary.demMissingTiles, std::vector<std::string>{"N47E011"});
  std::ostringstream text;
  PrintHutSummary(text, none.summary);
  EXPECT_NE(text.str().find("Warning: the height folder " + empty.path().string() +
                            " lacks 1 tile(s) the walks need: N47E011.hgt"),
            std::string::npos)
      << text.str();
}

// The walk listed after a connection, written by pendlix-cli --gpx from a set
// built from a map and read back with an XML parser: the chain Mühlbach -
// Unterhütte - Oberhütte, the hut between the legs once, heights throughout.
TEST(OsmImport, RouteWritesTheListedWalkAsGpx) {
  const Result r = Import(
      "n 2 47.009 11.000 ele=1500\nn 3 47.018 11.000 ele=2000\n"
      "n 5 46.991 11.000 ele=900\nn 6 47.000 11.004 ele=1200\n"
      "n 8 47.009 11.000 tourism=alpine_hut name=Unterhütte ele=1500\n"
      "n 9 47.018 11.000 tourism=alpine_hut name=Oberhütte ele=2100\n"
      "w 20 5,6,2,3 highway=path\n",
      {}, {{StationNo{3}, GeoPoint::FromDegrees(46.991, 11)}});
  const Dataset& d = r.data;
  ASSERT_EQ(r.walks,
            "Oberhütte <- Unterhütte: 10 hm, +600 -0 \n"
            "Unterhütte <- Oberhütte: 10 hm, +0 -600 \n"
            "Unterhütte <- Mühlbach am Hochkönig: 21 hm, +600 -0 \n");
  test::TempDir dir;
  const std::filesystem::path data = dir.path() / "map.pdx", gpx = dir.path() / "weg.gpx";
  const std::vector<std::uint8_t> bytes = EncodeBinary(d);
  std::ofstream(data, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const std::string cli = std::string(PENDLIX_CLI_TOOL) + " --data " + data.string();
  const std::string run =
      test::RunCommand(cli + " route Bischofshofen --hut Oberhütte --gpx " + gpx.string());
  ASSERT_TRUE(run.starts_with("0\n")) << run;
  EXPECT_NE(run.find("Oberhütte, 1 km, 600 hm auf"), std::string::npos) << run;

  const test::ReadBackGpx back = test::ReadGpx(gpx);
  ASSERT_TRUE(back.wellFormed);
  EXPECT_EQ(back.version, "1.1");
  // The station, the bend, the hut between the legs, the upper hut: one point
  // each where path ends meet or a path starts at its station or ends at its
  // hut, with the last height known there (the hut's own at its end).
  const GpxPoint expected[] = {
      {46.991, 11, 900}, {47.000, 11.004, 1200}, {47.009, 11, 1500}, {47.018, 11, 2100}};
  ASSERT_EQ(back.track.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NEAR(back.track[i].lat, expected[i].lat, 1e-7) << "point " << i;
    EXPECT_NEAR(back.track[i].lon, expected[i].lon, 1e-7) << "point " << i;
    EXPECT_EQ(back.track[i].height, expected[i].height) << "point " << i;
  }
  EXPECT_EQ(GeoPoint::FromDegrees(back.track.front().lat, back.track.front().lon),
            StationSite(d, StationNo{3}));
  EXPECT_EQ(GeoPoint::FromDegrees(back.track.back().lat, back.track.back().lon), HutSiteOf(d, 0).at);
  ASSERT_EQ(back.waypoints.size(), 2u);
  EXPECT_EQ(back.waypoints[0].name, "Unterhütte");
  EXPECT_EQ(back.waypoints[1].name, "Oberhütte");
  EXPECT_EQ(back.waypoints[1].at.height, 2100);
  EXPECT_NEAR(back.waypoints[1].at.lat, 47.018, 1e-7);

  // Batch lines take the same option. A search that lists no walk (no
  // connection after 08:00) writes nothing and leaves an earlier file as it was.
  const std::filesystem::path again = dir.path() / "batch.gpx";
  const std::string batch = test::RunCommand(
      "printf '%s\\n' 'route Bischofshofen --hut Oberhütte --gpx " + again.string() +
      "' 'route Bischofshofen --hut Oberhütte --from 9:00 --gpx " + gpx.string() + "' | " + cli +
      " batch");
  EXPECT_NE(batch.find("! no walk up to the hut was listed, no GPX written"), std::string::npos)
      << batch;
  EXPECT_EQ(test::ReadGpx(again).track.size(), std::size(expected));
  EXPECT_EQ(test::ReadGpx(gpx).track.size(), std::size(expected));
  const std::string late =
      test::RunCommand(cli + " route Bischofshofen --hut Oberhütte --from 9:00 --gpx " +
                       (dir.path() / "none.gpx").string());
  EXPECT_TRUE(late.starts_with("1\n")) << late;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.gpx"));
}

}  // namespace
}  // namespace pendlix::osm
