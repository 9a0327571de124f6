#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"
#include "walk_net.hpp"

namespace pendlix {
namespace {

using test::WalkNet;
using Lines = std::vector<std::string>;

TEST(FormatKilometres, ShortestDecimalFormWithTheCallersSeparator) {
  struct Case {
    std::uint32_t tenths;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {0, ",", "0"},    {5, ",", "0,5"},        {35, ",", "3,5"}, {40, ",", "4"},
      {140, ",", "14"}, {12345, ",", "1234,5"}, {35, ".", "3.5"}, {70000, ",", "7000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatKilometres(c.tenths, c.separator), c.text) << c.tenths;
  }
}

// Gipfelhütte is chosen. Tal lies three legs below it (a leg with both
// climbs at length 0, one with descent only, one with ascent only); Boden
// is one leg away with no climbs and is the nearest station.
class Route : public ::testing::Test {
 protected:
  static Dataset Network() {
    WalkNet net;
    const NodeNo gipfel = net.Hut("Gipfelhütte");
    const NodeNo mitte = net.Hut("Mittelhütte");
    const NodeNo tal_hut = net.Hut("Talhütte");
    const StationNo boden = net.Listed(1, "Boden");
    const StationNo tal = net.Listed(2, "Tal");
    const StationNo unreached = net.Listed(3, "Fern");
    net.Edge(gipfel, boden, 120);
    net.Edge(gipfel, mitte, 35, 0, 460);
    net.Edge(mitte, tal_hut, 140, 600, 0);
    net.Edge(mitte, gipfel, 35, 460, 0);
    net.Edge(tal_hut, tal, 0, 200, 1250);
    net.Edge(tal_hut, unreached, 900);
    net.Edge(tal_hut, mitte, 140, 0, 600);
    return net.Build();
  }

  // The search from `hut`, its stations in the destination box.
  const HutReach& Search(std::uint32_t hut) {
    reach = search.Reach(HutNo{hut});
    FillDestinations(d, reach, box);
    return reach;
  }
  // The walk the search found from `station` up to the hut; none when it did
  // not reach the station.
  Lines List(StationNo station, const char* separator, int* legs = nullptr,
             std::optional<std::uint16_t> arrival = std::nullopt) {
    Lines lines;
    const StationInReach* s = reach.Find(station);
    const int n = s == nullptr ? 0
                               : ListWalk(
                                     d, s->walk,
                                     [&](std::string_view line) { lines.emplace_back(line); },
                                     separator, arrival);
    if (legs != nullptr) *legs = n;
    return lines;
  }

  Dataset d = Network();
  HutSearch search{d};  // after d: it reads the edge runs of d when constructed
  SortedNameList box;
  HutReach reach;
  StationNo boden{1}, tal{2}, unreached{3};
};

TEST_F(Route, LegLinesAndTotalsWithTheirExactBlanks) {
  ASSERT_EQ(Search(0).nearest, boden);
  EXPECT_EQ(box.Names(), (Lines{"Boden", "Fern", "Tal"}));
  // The reach in the order found, each station with its first edge and walk.
  ASSERT_EQ(reach.stations.size(), 3u);
  EXPECT_EQ(reach.stations[0].station, boden);
  EXPECT_EQ(reach.stations[0].firstEdge, EdgeNo{0});
  const StationInReach* toTal = reach.Find(tal);
  ASSERT_NE(toTal, nullptr);
  EXPECT_EQ(toTal->firstEdge, EdgeNo{4});
  EXPECT_EQ(toTal->walk.legs, (std::vector<EdgeNo>{EdgeNo{4}, EdgeNo{2}, EdgeNo{1}}));
  EXPECT_EQ(toTal->walk.up.distance, 175u);
  EXPECT_EQ(toTal->walk.up.ascent, 1710u);
  EXPECT_EQ(toTal->walk.up.descent, 800u);
  EXPECT_EQ(toTal->walk.Totals(WalkDirection::Down).ascent, 800u);
  int legs = 0;
  EXPECT_EQ(List(tal, ",", &legs), (Lines{
                                       "Talhütte, 0 km, 1250 hm auf , 200 hm ab ",
                                       "Mittelhütte, 14 km, 600 hm ab ",
                                       "Gipfelhütte, 3,5 km, 460 hm auf ",
                                       "Gehstrecke: 17,5 km , 1710 hm auf , 800 hm ab ",
                                   }));
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(List(tal, ".")[2], "Gipfelhütte, 3.5 km, 460 hm auf ");
  // One leg without climbs: no climb pieces and no totals line.
  EXPECT_EQ(List(boden, ","), Lines{"Gipfelhütte, 12 km"});
}

TEST_F(Route, NothingIsListedForAStationTheSearchDidNotReach) {
  Search(0);
  // Fern's hut was expanded, so Fern was collected and has a route.
  EXPECT_EQ(List(unreached, ",").size(), 4u);

  Search(2);  // from Talhütte: Tal at 0 ends the search
  int legs = -1;
  EXPECT_TRUE(List(boden, ",", &legs).empty());
  EXPECT_EQ(legs, 0);
  EXPECT_EQ(search.FindArrivalEdge(boden), EdgeNo::None());
  // Asked directly for an edge that was never reached, the listing must not
  // follow its reset back link (0) into unrelated edges.
  EXPECT_TRUE(search.WalkFrom(EdgeNo{0}).legs.empty());
  EXPECT_TRUE(search.WalkFrom(EdgeNo::None()).legs.empty());
}

// The walking-time line follows the totals line, or the only leg line, and
// uses the sums of the legs listed.
TEST_F(Route, WalkingTimeLineFollowsTheLegsListed) {
  Search(0);
  const auto list = [&](StationNo station, std::uint16_t arrival) {
    return List(station, ",", nullptr, arrival);
  };
  // 17.5 km: 262.5 min; 1710 m up and 800 m down: 342 + 96 min; 438 + 131.25.
  EXPECT_EQ(list(tal, 1500), (Lines{
                                 "Talhütte, 0 km, 1250 hm auf , 200 hm ab ",
                                 "Mittelhütte, 14 km, 600 hm ab ",
                                 "Gipfelhütte, 3,5 km, 460 hm auf ",
                                 "Gehstrecke: 17,5 km , 1710 hm auf , 800 hm ab ",
                                 "Gehzeit: ca. 9 Std 30 Min, Ankunft ca. 00:30 (+1 Tag)",
                             }));
  EXPECT_EQ(list(boden, 853), (Lines{
                                  "Gipfelhütte, 12 km",
                                  "Gehzeit: ca. 3 Std 0 Min, Ankunft ca. 11:53",
                              }));
  EXPECT_EQ(reach.Find(tal)->walk.Minutes(WalkDirection::Up), 570u);
  EXPECT_EQ(reach.Find(boden)->walk.Minutes(WalkDirection::Up), 180u);

  // A station the search did not reach: no walk, so no walking time.
  Search(2);
  EXPECT_TRUE(list(boden, 853).empty());
  EXPECT_EQ(reach.Find(boden), nullptr);
}

TEST(WalkingRoute, ArrivalTiesTakeTheLowerEdgeAndTotalsDoNotWrap) {
  WalkNet net;
  const NodeNo a = net.Hut("Ahütte");
  const NodeNo b = net.Hut("Bhütte");
  const StationNo tal = net.Listed(1, "Tal");
  net.Edge(a, b, 5, 40000, 40000);
  net.Edge(a, tal, 10, 0, 100);       // edge 1: Tal at 10 directly
  net.Edge(b, tal, 5, 30000, 30000);  // edge 2: Tal at 10 through Bhütte
  Dataset d = net.Build();
  HutSearch search(d);
  const HutReach reach = search.Reach(HutNo{0});
  EXPECT_EQ(reach.Find(tal)->firstEdge, EdgeNo{1});

  Lines lines;
  ListWalk(d, search.WalkFrom(EdgeNo{2}), [&](std::string_view l) { lines.emplace_back(l); }, ",");
  EXPECT_EQ(lines, (Lines{
                       "Bhütte, 0,5 km, 30000 hm auf , 30000 hm ab ",
                       "Ahütte, 0,5 km, 40000 hm auf , 40000 hm ab ",
                       "Gehstrecke: 1 km , 70000 hm auf , 70000 hm ab ",
                   }));
}

}  // namespace
}  // namespace pendlix
