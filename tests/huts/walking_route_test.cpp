#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  Lines List(StationNo station, const char* separator, int* legs = nullptr) {
    Lines lines;
    const int n = search.ListRouteToStation(
        station, [&](std::string_view line) { lines.emplace_back(line); }, separator);
    if (legs != nullptr) *legs = n;
    return lines;
  }

  Dataset d = Network();
  HutSearch search{d};  // after d: it reads the edge runs of d when constructed
  SortedNameList box;
  StationNo boden{1}, tal{2}, unreached{3};
};

TEST_F(Route, LegLinesAndTotalsWithTheirExactBlanks) {
  ASSERT_EQ(search.FindNearestStation(0, box).nearestStation, boden);
  EXPECT_EQ(box.Names(), (Lines{"Boden", "Fern", "Tal"}));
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

TEST_F(Route, NothingIsListedForAStationTheLastSearchDidNotReach) {
  search.FindNearestStation(0, box);
  // Fern's hut was expanded, so Fern was collected and has a route.
  EXPECT_EQ(List(unreached, ",").size(), 4u);

  search.FindNearestStation(2, box);  // from Talhütte: Tal at 0 ends the search
  int legs = -1;
  EXPECT_TRUE(List(boden, ",", &legs).empty());
  EXPECT_EQ(legs, 0);
  EXPECT_EQ(search.FindArrivalEdge(boden), EdgeNo::None());
  // Asked directly for an edge that was never reached, the listing must not
  // follow its reset back link (0) into unrelated edges.
  Lines lines;
  EXPECT_EQ(search.ListWalkingRoute(
                EdgeNo{0}, [&](std::string_view l) { lines.emplace_back(l); }, ","),
            0);
  EXPECT_EQ(search.ListWalkingRoute(
                EdgeNo::None(), [&](std::string_view l) { lines.emplace_back(l); }, ","),
            0);
  EXPECT_TRUE(lines.empty());
}

// The walking-time line follows the totals line, or the only leg line, and
// uses the sums of the legs listed.
TEST_F(Route, WalkingTimeLineFollowsTheLegsListed) {
  search.FindNearestStation(0, box);
  const auto list = [&](StationNo station, std::uint16_t arrival) {
    Lines lines;
    search.ListRouteToStation(
        station, [&](std::string_view line) { lines.emplace_back(line); }, ",", arrival);
    return lines;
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
  EXPECT_EQ(search.WalkingMinutesToStation(tal), 570u);
  EXPECT_EQ(search.WalkingMinutesToStation(boden), 180u);

  // A station the last search did not reach: no legs, so no walking time.
  search.FindNearestStation(2, box);
  EXPECT_TRUE(list(boden, 853).empty());
  EXPECT_EQ(search.WalkingMinutesToStation(boden), std::nullopt);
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
  SortedNameList box;
  search.FindNearestStation(0, box);
  EXPECT_EQ(search.FindArrivalEdge(tal), EdgeNo{1});

  Lines lines;
  search.ListWalkingRoute(
      EdgeNo{2}, [&](std::string_view l) { lines.emplace_back(l); }, ",");
  EXPECT_EQ(lines, (Lines{
                       "Bhütte, 0,5 km, 30000 hm auf , 30000 hm ab ",
                       "Ahütte, 0,5 km, 40000 hm auf , 40000 hm ab ",
                       "Gehstrecke: 1 km , 70000 hm auf , 70000 hm ab ",
                   }));
}

}  // namespace
}  // namespace pendlix
