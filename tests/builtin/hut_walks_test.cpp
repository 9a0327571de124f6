// The walks that everybody quotes, on the built-in hut network: what the
// nearest-station search offers for a hut, and the route lines after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/lookup.hpp"
#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"
#include "tests/builtin/hut_dataset.hpp"

namespace pendlix {
namespace {

class HutWalks : public ::testing::Test {
 protected:
  HutWalks() : d_(test::HutNetworkDataset()), search_(d_) {}

  std::uint16_t Hut(const std::string& name) const {
    const auto it = std::find(d_.hutNames.begin(), d_.hutNames.end(), name);
    EXPECT_NE(it, d_.hutNames.end()) << name;
    return static_cast<std::uint16_t>(it - d_.hutNames.begin());
  }
  StationNo Station(const std::string& name) const {
    const auto it = std::find(d_.stationNames.begin(), d_.stationNames.end(), name);
    EXPECT_NE(it, d_.stationNames.end()) << name;
    return StationOfListPosition(d_, static_cast<int>(it - d_.stationNames.begin()));
  }
  // The search from `hut`, its stations in `box`; the search's own result.
  const NearestResult& Search(std::uint16_t hut, DestinationCollector& box) {
    reach_ = search_.Reach(HutNo{hut});
    FillDestinations(d_, reach_, box);
    return search_.Result();
  }
  // The walk the last Search found from `station` up to its hut.
  std::vector<std::string> Route(const std::string& station) const {
    std::vector<std::string> lines;
    if (const StationInReach* s = reach_.Find(Station(station))) {
      ListWalk(d_, s->walk, [&](std::string_view l) { lines.emplace_back(l); }, ",");
    }
    return lines;
  }

  Dataset d_;
  HutSearch search_;
  SortedNameList box_;
  HutReach reach_;
};

struct NearestCase {
  const char* hut;
  const char* nearest;  // nullptr: "Kein Ort gefunden!"
  std::uint16_t distance;
  std::vector<std::string> offered;  // the destination box afterwards, in its order
};

TEST_F(HutWalks, NearestStationAndOfferedStations) {
  const std::vector<NearestCase> cases = {
      {"Ackerlhütte", "Kufstein", 40, {"Ellmau", "Kirchdorf i.T", "Kufstein", "St. Johann i.T"}},
      {"Almreserlhaus",
       "Losenheim",
       20,
       {"Losenheim", "Puchberg am Schneeberg", "Schwarzau i.Geb"}},
      {"Arthurhaus", "Arthurhaus HSt", 0, {"Arthurhaus HSt", "Werfen"}},
      {"Gsengalmhütte", "Abtenau", 70, {"Abtenau", "Annaberg", "Lungötz"}},
      {"Neubergerhütte", nullptr, 0, {}},
      {"Patscherkofelhütte NF", nullptr, 0, {}},
      {"Saloberalm", nullptr, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hut);
    SortedNameList box;
    const auto& r = Search(Hut(c.hut), box);
    if (c.nearest == nullptr) {
      EXPECT_FALSE(r.Found());
      EXPECT_FALSE(box.IsSorted());  // the box was not touched
      continue;
    }
    ASSERT_TRUE(r.Found());
    EXPECT_EQ(StationName(d_, r.nearestStation), c.nearest);
    EXPECT_EQ(r.nearestDistance, c.distance);
    EXPECT_EQ(box.Names(), c.offered);
  }
}

TEST_F(HutWalks, FarHutsCollectManyStations) {
  struct Case {
    const char* hut;
    const char* nearest;
    std::uint16_t distance;
    std::size_t stations;
  };
  for (const Case& c : {Case{"Weidener Hütte", "Ramsberg-Hippach", 260, 12},
                        Case{"Gößnitzkopf-Biwak", "Heiligenblut", 185, 9}}) {
    SCOPED_TRACE(c.hut);
    SortedNameList box;
    const auto& r = Search(Hut(c.hut), box);
    ASSERT_TRUE(r.Found());
    EXPECT_EQ(StationName(d_, r.nearestStation), c.nearest);
    EXPECT_EQ(r.nearestDistance, c.distance);
    EXPECT_EQ(box.Names().size(), c.stations);
  }
}

// Stations are collected whenever their hut is expanded, whatever their own
// distance: Kirchdorf at 240 through Stripsenjochhaus, reached at 100.
TEST_F(HutWalks, StationsBeyondTheStopRuleAreCollectedThroughTheirHut) {
  struct Case {
    const char* hut;
    const char* station;
    std::uint16_t distance;
    const char* through;
    std::uint16_t throughAt;
  };
  for (const Case& c :
       {Case{"Ackerlhütte", "St. Johann i.T", 40, "Gaudeamushütte", 40},
        Case{"Ackerlhütte", "Kirchdorf i.T", 240, "Stripsenjochhaus", 100},
        Case{"Almreserlhaus", "Puchberg am Schneeberg", 115, "Mamauwiese BergGh", 45},
        Case{"Almreserlhaus", "Schwarzau i.Geb", 225, "Mamauwiese BergGh", 45}}) {
    SCOPED_TRACE(std::string(c.hut) + " to " + c.station);
    Search(Hut(c.hut), box_);
    const EdgeNo arrival = search_.FindArrivalEdge(Station(c.station));
    ASSERT_NE(arrival, EdgeNo::None());
    const EdgeLabel& label = search_.Label(arrival);
    EXPECT_EQ(label.bestDistance, c.distance);
    EXPECT_EQ(HutNameOfNode(d_, d_.Edge(arrival).from), c.through);
    ASSERT_NE(label.prevEdge, EdgeNo::None());
    EXPECT_EQ(search_.Label(label.prevEdge).bestDistance, c.throughAt);
  }
}

TEST_F(HutWalks, ExpansionsFollowTheStopRule) {
  // Almreserlhaus: Losenheim at 20, so huts up to 80 (at 0, 5, 10, 45, 65).
  Search(Hut("Almreserlhaus"), box_);
  EXPECT_EQ(search_.Expansions(), 5);
  // Arthurhaus: a station at distance 0 ends the search after the first hut.
  Search(Hut("Arthurhaus"), box_);
  EXPECT_EQ(search_.Expansions(), 1);
  // Ackerlhütte: huts up to 140, which are Ackerlhütte, Gaudeamushütte,
  // Fritz-Pflaum-Hütte and Stripsenjochhaus.
  Search(Hut("Ackerlhütte"), box_);
  EXPECT_EQ(search_.Expansions(), 4);
}

// Gablonzer Hütte has two equal edges to Gosausee: the station is offered
// once, and the route goes through the edge with the lower number.
TEST_F(HutWalks, TwoEqualEdgesToOneStation) {
  SortedNameList box;
  Search(Hut("Gablonzer Hütte"), box);
  EXPECT_EQ(std::count(box.Names().begin(), box.Names().end(), "Gosausee"), 1);
  const EdgeRange edges = EdgesOfHut(d_, Hut("Gablonzer Hütte"));
  std::vector<std::uint32_t> toGosausee;
  for (std::uint32_t e = edges.begin; e < edges.end; ++e)
    if (d_.hutEdges[e].to.v == Station("Gosausee").v) toGosausee.push_back(e);
  ASSERT_EQ(toGosausee.size(), 2u);
  EXPECT_EQ(search_.FindArrivalEdge(Station("Gosausee")).v, toGosausee[0]);
  EXPECT_EQ(Route("Gosausee").size(), 1u);
}

// Gsengalmhütte's nearest station stands first in the station list, where
// the name word is 0 as for the unnamed stations; it still counts.
TEST_F(HutWalks, NearestStationAtListPositionZero) {
  const auto& r = Search(Hut("Gsengalmhütte"), box_);
  ASSERT_TRUE(r.Found());
  EXPECT_EQ(d_.Station(r.nearestStation).nameIndex, 0);
  EXPECT_EQ(StationOfListPosition(d_, 0), r.nearestStation);
}

struct RouteCase {
  const char* hut;
  const char* station;
  std::vector<std::string> lines;
};

TEST_F(HutWalks, RouteLines) {
  const std::vector<RouteCase> cases = {
      {"Ackerlhütte",
       "Kirchdorf i.T",
       {"Stripsenjochhaus, 14 km, 940 hm auf ", "Fritz-Pflaum-Hütte, 5 km, 585 hm auf , 300 hm ab ",
        "Ackerlhütte, 5 km, 500 hm auf , 905 hm ab ",
        "Gehstrecke: 24 km , 2025 hm auf , 1205 hm ab "}},
      {"Ackerlhütte",
       "Kufstein",
       {"Gaudeamushütte, 0 km, 1965 hm auf , 1200 hm ab ",
        "Ackerlhütte, 4 km, 295 hm auf , 100 hm ab ",
        "Gehstrecke: 4 km , 2260 hm auf , 1300 hm ab "}},
      {"Gößnitzkopf-Biwak",
       "Heiligenblut",
       {"Elberfelder Hütte, 15 km, 1250 hm auf , 200 hm ab ",
        "Gößnitzkopf-Biwak, 3,5 km, 460 hm auf ",
        "Gehstrecke: 18,5 km , 1710 hm auf , 200 hm ab "}},
      {"Arthurhaus", "Arthurhaus HSt", {"Arthurhaus, 0 km"}},
      {"Arthurhaus", "Werfen", {"Arthurhaus, 12 km, 955 hm auf "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hut) + " to " + c.station);
    Search(Hut(c.hut), box_);
    EXPECT_EQ(Route(c.station), c.lines);
  }
}

TEST_F(HutWalks, LongestRoutesFromGoessnitzkopfBiwak) {
  Search(Hut("Gößnitzkopf-Biwak"), box_);
  // A leg with descent only prints the descent alone.
  const auto glockner = Route("Kaiser Franz Josefs Höhe");
  EXPECT_NE(std::find(glockner.begin(), glockner.end(), "Elberfelder Hütte, 5 km, 600 hm ab "),
            glockner.end());
  // Seven legs, the most of any route, and their totals.
  const auto kals = Route("Kals/Gh Taurer");
  ASSERT_EQ(kals.size(), 8u);
  EXPECT_EQ(kals.back(), "Gehstrecke: 35,5 km , 3415 hm auf , 2110 hm ab ");
  EXPECT_EQ(kals[6], "Gößnitzkopf-Biwak, 3,5 km, 460 hm auf ");
}

}  // namespace
}  // namespace pendlix
