#include "huts/hut_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/lookup.hpp"
#include "huts/destination_list.hpp"
#include "literal_hut_search.hpp"
#include "walk_net.hpp"

namespace pendlix {
namespace {

using test::LiteralHutSearch;
using test::WalkNet;
using Names = std::vector<std::string>;

// Records how the search talks to the destination box.
class RecordingBox final : public DestinationCollector {
 public:
  void ClearAndSort() override { calls.push_back("clear"); }
  void AddUnlessPresent(std::string_view name) override { calls.push_back(std::string(name)); }
  Names calls;
  // What the search reports, as the calls a box filled edge by edge would
  // get: "clear" before the first station of a search, then each station's
  // name for each edge to it.
  StationSeen Seen(const Dataset& d) {
    return [this, &d, emptied = false](StationNo s) mutable {
      if (!std::exchange(emptied, true)) ClearAndSort();
      AddUnlessPresent(StationName(d, s));
    };
  }
};

// The search from `hut`, its stations filled into `box` as the window fills
// its box; the search's own result.
const NearestResult& SearchInto(HutSearch& search, const Dataset& d, std::uint32_t hut,
                                DestinationCollector& box) {
  FillDestinations(d, search.Reach(HutNo{hut}), box);
  return search.Result();
}

HutEdge OfHut(std::uint16_t from) {
  HutEdge e{};
  e.from = NodeNo{from};
  e.to = NodeNo{1};
  return e;
}

// The steps of the reference search, which scans the table for each of them.
TEST(LiteralHutSearchSteps, SelectNextEdgeTakesSmallestOpenLabelThenLowestNumber) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> labels;  // bestDistance, done
    EdgeNo expected;
  };
  const std::vector<Case> cases = {
      {"tie goes to the lower edge", {{7, 0}, {5, 1}, {5, 0}, {5, 0}, {6, 0}}, EdgeNo{2}},
      {"zero is a label", {{3, 0}, {0, 0}, {0xFFFF, 0}}, EdgeNo{1}},
      {"unreached and done never", {{0xFFFF, 0}, {2, 1}, {0xFFFF, 0}}, EdgeNo::None()},
      {"last edge of the table", {{9, 1}, {0xFFFF, 0}, {8, 0}}, EdgeNo{2}},
  };
  for (const Case& c : cases) {
    Dataset d;
    for (std::size_t i = 0; i < c.labels.size(); ++i) d.hutEdges.push_back(OfHut(7000));
    LiteralHutSearch search(d);
    for (std::uint32_t i = 0; i < c.labels.size(); ++i) {
      search.Label(EdgeNo{i}).bestDistance = c.labels[i].first;
      search.Label(EdgeNo{i}).done = c.labels[i].second;
    }
    EXPECT_EQ(search.SelectNextEdge(), c.expected) << c.what;
  }
}

TEST(LiteralHutSearchSteps, OpenEdgesOfHutStopAtTheHutsRunAndTheTableEnd) {
  // Hut 7000: edges 0-1; hut 7001: edges 2-4; hut 7002: edges 5-6 (table end).
  Dataset d;
  const std::uint16_t owner[] = {7000, 7000, 7001, 7001, 7001, 7002, 7002};
  const std::uint16_t done[] = {0, 0, 1, 0, 1, 0, 1};
  for (std::size_t i = 0; i < 7; ++i) d.hutEdges.push_back(OfHut(owner[i]));
  d.hutEdges[0].firstEdgeOfHut = EdgeNo{0};
  d.hutEdges[1].firstEdgeOfHut = EdgeNo{2};
  d.hutEdges[2].firstEdgeOfHut = EdgeNo{5};
  LiteralHutSearch search(d);
  for (std::uint32_t i = 0; i < 7; ++i) search.Label(EdgeNo{i}).done = done[i];

  EXPECT_EQ(search.FirstOpenEdgeOfHut(NodeNo{7001}), EdgeNo{3});
  EXPECT_EQ(search.NextEdgeOfHut(EdgeNo{2}, NodeNo{7001}), EdgeNo{3});
  EXPECT_EQ(search.NextEdgeOfHut(EdgeNo{3}, NodeNo{7001}), EdgeNo::None());  // 4 done, 5 is hut 7002
  EXPECT_EQ(search.NextEdgeOfHut(EdgeNo{0}, NodeNo{7000}), EdgeNo{1});
  EXPECT_EQ(search.NextEdgeOfHut(EdgeNo{1}, NodeNo{7000}), EdgeNo::None());
  EXPECT_EQ(search.NextEdgeOfHut(EdgeNo{5}, NodeNo{7002}), EdgeNo::None());  // 6 done, then the end
  search.Label(EdgeNo{3}).done = 1;
  EXPECT_EQ(search.FirstOpenEdgeOfHut(NodeNo{7001}), EdgeNo::None());
  EXPECT_EQ(search.FirstOpenEdgeOfHut(NodeNo{7009}), EdgeNo::None());  // beyond the table
}

// The reset clears every label the last search left and writes nothing into
// the data set; the reference marks a hut without edges in its own copy of
// the first-edge words.
TEST(HutSearchReset, ClearsLabelsAndLeavesTheDataSetAlone) {
  WalkNet net;
  const NodeNo null = net.Hut("Nullhütte");
  net.Hut("Leerhütte");  // hut 1: no edges, stored word 0
  const NodeNo zwei = net.Hut("Zweihütte");
  const StationNo tal = net.Listed(1, "Tal");
  net.Edge(null, tal, 10);
  net.Edge(null, zwei, 5);
  net.Edge(zwei, null, 5);
  const Dataset d = net.Build();
  const std::vector<HutEdge> stored = d.hutEdges;
  ASSERT_EQ(d.hutEdges[1].firstEdgeOfHut, EdgeNo{0});

  HutSearch search(d);
  SortedNameList box;
  ASSERT_TRUE(SearchInto(search, d, 0, box).Found());
  ASSERT_EQ(search.Label(EdgeNo{2}).done, 1);
  search.ResetHutSearch();
  EXPECT_FALSE(search.Result().Found());
  EXPECT_EQ(search.Expansions(), 0);
  for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) {
    EXPECT_EQ(search.Label(EdgeNo{i}).bestDistance, 0xFFFF);
    EXPECT_EQ(search.Label(EdgeNo{i}).prevEdge, EdgeNo{0});
    EXPECT_EQ(search.Label(EdgeNo{i}).done, 0);
    EXPECT_EQ(d.hutEdges[i].firstEdgeOfHut, stored[i].firstEdgeOfHut);
  }

  LiteralHutSearch literal(d);
  literal.ResetHutSearch();
  EXPECT_EQ(literal.FirstEdgeWord(0), EdgeNo{0});
  EXPECT_EQ(literal.FirstEdgeWord(1), EdgeNo::None());
  EXPECT_EQ(literal.FirstEdgeWord(2), EdgeNo{2});
}

TEST(HutSearchNearest, HutWithoutEdgesIsNotTakenForEdgeZero) {
  WalkNet net;
  const NodeNo null = net.Hut("Nullhütte");
  net.Hut("Leerhütte");
  const StationNo tal = net.Listed(1, "Tal");
  net.Edge(null, tal, 10);
  net.Edge(null, tal, 20);
  Dataset d = net.Build();
  HutSearch search(d);
  RecordingBox box;

  for (const std::uint16_t hut :
       {std::uint16_t{1}, std::uint16_t{2}}) {  // no edges; outside the hut list
    const NearestResult& r = search.FindNearestStation(hut, box.Seen(d));
    EXPECT_FALSE(r.Found()) << hut;
    EXPECT_EQ(r.nearestDistance, 0xFFFF);
    EXPECT_EQ(search.Expansions(), 0);
    EXPECT_TRUE(box.calls.empty()) << "a search that finds nothing leaves the box alone";
  }

  const NearestResult& r = search.FindNearestStation(0, box.Seen(d));
  EXPECT_EQ(r.nearestEdge, EdgeNo{0});
  EXPECT_EQ(r.nearestDistance, 10);
  EXPECT_EQ(r.nearestStation, tal);
  EXPECT_EQ(box.calls, (Names{"clear", "Tal", "Tal"}));
}

TEST(HutSearchNearest, CountsOnlyListedStationsIncludingTheFirstOfTheList) {
  WalkNet net;
  const NodeNo alm = net.Hut("Almhütte");
  const NodeNo salober = net.Hut("Saloberalm");
  const StationNo abtenau = net.Listed(5, "Abtenau");  // list position 0: nameIndex 0
  net.Listed(6, "Bad Ischl");
  const StationNo nameless = net.Unlisted(9);  // nameIndex 0 as well, but not listed
  net.Edge(alm, nameless, 1);
  net.Edge(alm, abtenau, 30);
  net.Edge(salober, nameless, 4);
  Dataset d = net.Build();
  HutSearch search(d);
  RecordingBox box;

  const NearestResult& r = search.FindNearestStation(0, box.Seen(d));
  EXPECT_EQ(r.nearestStation, abtenau);
  EXPECT_EQ(r.nearestDistance, 30);
  EXPECT_EQ(box.calls, (Names{"clear", "Abtenau"}));
  EXPECT_EQ(search.Label(EdgeNo{0}).done, 1) << "an unlisted station's edge is scanned all the same";

  box.calls.clear();
  EXPECT_FALSE(search.FindNearestStation(1, box.Seen(d)).Found());
  EXPECT_TRUE(box.calls.empty());
}

TEST(HutSearchNearest, StationOverSeveralEdgesIsListedOnce) {
  WalkNet net;
  const NodeNo a = net.Hut("Ahütte");
  const NodeNo b = net.Hut("Bhütte");
  const StationNo kufstein = net.Listed(3, "Kufstein");
  net.Edge(a, kufstein, 10);  // edge 0
  net.Edge(a, kufstein, 20);  // edge 1: a second route
  net.Edge(a, b, 5);          // edge 2
  net.Edge(b, kufstein, 5);   // edge 3: also at 10
  Dataset d = net.Build();
  HutSearch search(d);
  SortedNameList box;

  const NearestResult& r = SearchInto(search, d, 0, box);
  EXPECT_EQ(box.Names(), Names{"Kufstein"});
  EXPECT_EQ(r.nearestEdge, EdgeNo{0});  // scanned before edge 3 at the same distance
  EXPECT_EQ(search.FindArrivalEdge(kufstein), EdgeNo{0});
}

TEST(HutSearchNearest, TiesGoToTheEdgeScannedFirst) {
  {  // within one hut: table order, not name order
    WalkNet net;
    const NodeNo a = net.Hut("Ahütte");
    const StationNo zell = net.Listed(1, "Zell");
    const StationNo alm = net.Listed(2, "Alm");
    net.Edge(a, zell, 10);
    net.Edge(a, alm, 10);
    Dataset d = net.Build();
    HutSearch search(d);
    SortedNameList box;
    EXPECT_EQ(SearchInto(search, d, 0, box).nearestStation, zell);
    EXPECT_EQ(box.Names(), (Names{"Alm", "Zell"}));
  }
  {  // across huts: the hut selected first (lower selected edge), although its
     // station edge has the higher number
    WalkNet net;
    const NodeNo a = net.Hut("Ahütte");
    const NodeNo b = net.Hut("Bhütte");
    const NodeNo c = net.Hut("Chütte");
    const StationNo alm = net.Listed(1, "Alm");
    const StationNo zell = net.Listed(2, "Zell");
    net.Edge(a, c, 5);     // edge 0: selected first
    net.Edge(a, b, 5);     // edge 1
    net.Edge(b, alm, 5);   // edge 2
    net.Edge(c, zell, 5);  // edge 3
    Dataset d = net.Build();
    HutSearch search(d);
    SortedNameList box;
    const NearestResult& r = SearchInto(search, d, 0, box);
    EXPECT_EQ(r.nearestStation, zell);
    EXPECT_EQ(r.nearestEdge, EdgeNo{3});
    EXPECT_EQ(box.Names(), (Names{"Alm", "Zell"}));
  }
}

// Chosen hut with its own station at `nearest`, one hut at `inside` (just
// within the bound) and one at `outside` (just beyond). The hut inside has a
// station far away, collected all the same because its hut is expanded.
TEST(HutSearchNearest, StopRuleFactorFourAndTenKilometreMargin) {
  struct Case {
    std::uint16_t nearest, inside, outside;
  };
  const Case cases[] = {
      {20, 80, 81},    // 4 x 20 = 80 binds (20 + 100 = 120)
      {33, 132, 133},  // 4 x 33 = 132 still the tighter bound
      {34, 134, 135},  // 34 + 100 = 134 binds (4 x 34 = 136)
      {50, 150, 151},  // 50 + 100 binds
      {0, 0, 1},       // a station at 0 ends the search at the first edge with a length
  };
  for (const Case& c : cases) {
    WalkNet net;
    const NodeNo start = net.Hut("Starthütte");
    const NodeNo in = net.Hut("Innenhütte");
    const NodeNo out = net.Hut("Außenhütte");
    const StationNo nah = net.Listed(1, "Nah");
    const StationNo innen = net.Listed(2, "Innen");
    const StationNo aussen = net.Listed(3, "Außen");
    net.Edge(start, nah, c.nearest);
    net.Edge(start, in, c.inside);
    net.Edge(start, out, c.outside);
    net.Edge(in, innen, 300);
    net.Edge(out, aussen, 0);
    Dataset d = net.Build();
    HutSearch search(d);
    SortedNameList box;

    const NearestResult& r = SearchInto(search, d, 0, box);
    EXPECT_EQ(r.nearestStation, nah) << c.nearest;
    EXPECT_EQ(r.nearestDistance, c.nearest);
    EXPECT_EQ(box.Names(), (Names{"Innen", "Nah"})) << c.nearest;
    EXPECT_EQ(search.Expansions(), 2) << c.nearest;
    EXPECT_EQ(search.Label(EdgeNo{3}).bestDistance, c.inside + 300);
  }
}

TEST(HutSearchNearest, FarSearchesDoNotWrapSixteenBits) {
  {  // nothing found yet: the bounds must not wrap (0xFFFF + 100) and stop early
    WalkNet net;
    const NodeNo a = net.Hut("Ahütte");
    const NodeNo b = net.Hut("Bhütte");
    const StationNo fern = net.Listed(1, "Fern");
    net.Edge(a, b, 150);
    net.Edge(b, fern, 10);
    Dataset d = net.Build();
    HutSearch search(d);
    SortedNameList box;
    const NearestResult& r = SearchInto(search, d, 0, box);
    EXPECT_EQ(r.nearestStation, fern);
    EXPECT_EQ(r.nearestDistance, 160);
  }
  {  // a walk of 0xFFFF tenths or more reaches nothing (60000 + 6000 must not wrap to 464)
    WalkNet net;
    const NodeNo a = net.Hut("Ahütte");
    const NodeNo b = net.Hut("Bhütte");
    const NodeNo c = net.Hut("Chütte");
    const StationNo nie = net.Listed(1, "Nie");
    net.Edge(a, b, 60000);
    net.Edge(b, c, 6000);
    net.Edge(c, nie, 0);
    Dataset d = net.Build();
    HutSearch search(d);
    RecordingBox box;
    EXPECT_FALSE(search.FindNearestStation(0, box.Seen(d)).Found());
    EXPECT_EQ(search.Label(EdgeNo{1}).bestDistance, 0xFFFF);
    EXPECT_TRUE(box.calls.empty());
  }
}

// Beta is reached at 5 both directly and through Gamma; its second expansion
// (and Alpha's) must leave every label as the first one set it and must not
// scan Beta's station again.
class ExpandedAgain : public ::testing::Test {
 protected:
  ExpandedAgain() {
    WalkNet net;
    const NodeNo alpha = net.Hut("Alpha");
    const NodeNo beta = net.Hut("Beta");
    const NodeNo gamma = net.Hut("Gamma");
    const NodeNo delta = net.Hut("Delta");
    ziel = net.Listed(1, "Ziel");
    const StationNo brunn = net.Listed(2, "Brunn");
    net.Edge(alpha, gamma, 2);   // 0
    net.Edge(alpha, beta, 5);    // 1
    net.Edge(beta, delta, 50);   // 2
    net.Edge(beta, alpha, 5);    // 3
    net.Edge(beta, brunn, 200);  // 4
    net.Edge(gamma, beta, 3);    // 5
    net.Edge(gamma, alpha, 2);   // 6
    net.Edge(delta, ziel, 1);    // 7
    net.Edge(delta, beta, 50);   // 8
    d = net.Build();
  }
  Dataset d;
  StationNo ziel;
};

TEST_F(ExpandedAgain, LabelsStayAndHutsWithAllEdgesDoneArePassedOver) {
  HutSearch search(d);
  RecordingBox box;
  const NearestResult& r = search.FindNearestStation(0, box.Seen(d));
  EXPECT_EQ(r.nearestStation, ziel);
  EXPECT_EQ(r.nearestDistance, 56);
  EXPECT_EQ(box.calls, (Names{"clear", "Brunn", "Ziel"}));
  // Alpha, Gamma, Alpha again, Beta, Beta again, Delta.
  EXPECT_EQ(search.Expansions(), 6);
  EXPECT_EQ(search.Label(EdgeNo{2}).bestDistance, 55);
  EXPECT_EQ(search.Label(EdgeNo{2}).prevEdge, EdgeNo{1});  // not edge 5 at the same 5
  EXPECT_EQ(search.Label(EdgeNo{1}).bestDistance, 5);
  EXPECT_EQ(search.Label(EdgeNo{1}).prevEdge, EdgeNo::None());  // leaves the chosen hut
  EXPECT_EQ(search.Label(EdgeNo{5}).prevEdge, EdgeNo{0});
}

TEST_F(ExpandedAgain, ResultsLiveUntilTheNextSearchAndRepeatExactly) {
  HutSearch search(d);
  SortedNameList box;
  SearchInto(search, d, 0, box);
  std::vector<EdgeLabel> first;
  for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) first.push_back(search.Label(EdgeNo{i}));

  SearchInto(search, d, 3, box);  // from Delta: Ziel at 1
  EXPECT_EQ(search.Result().nearestDistance, 1);
  EXPECT_EQ(search.Result().nearestEdge, EdgeNo{7});
  EXPECT_EQ(box.Names(), Names{"Ziel"});

  SearchInto(search, d, 0, box);
  EXPECT_EQ(search.Result().nearestDistance, 56);
  EXPECT_EQ(box.Names(), (Names{"Brunn", "Ziel"}));
  for (std::size_t i = 0; i < first.size(); ++i) {
    const EdgeLabel& now = search.Label(EdgeNo{static_cast<std::uint32_t>(i)});
    EXPECT_EQ(now.bestDistance, first[i].bestDistance) << i;
    EXPECT_EQ(now.prevEdge, first[i].prevEdge) << i;
    EXPECT_EQ(now.done, first[i].done) << i;
  }
}

// A data set that was never checked may store the huts' runs of edges out of
// hut order. Equal labels still go by edge number, not by hut number: here
// Dhütte is reached at 10 from Bhütte (edge 3) and from Chütte (edge 2,
// whose run comes first), and the edge into it taken first is edge 2.
TEST(HutSearchNearest, TiesFollowEdgeNumbersWhenRunsAreOutOfHutOrder) {
  WalkNet net;
  const NodeNo a = net.Hut("Ahütte");
  const NodeNo b = net.Hut("Bhütte");
  const NodeNo c = net.Hut("Chütte");
  const NodeNo dh = net.Hut("Dhütte");
  const StationNo tal = net.Listed(1, "Tal");
  net.Edge(a, b, 5);
  net.Edge(a, c, 5);
  net.Edge(c, dh, 5);  // moved behind Bhütte's edge below
  net.Edge(dh, tal, 1);
  Dataset d = net.Build();
  // Table: A->B, A->C, C->D, B->D, D->Tal; runs A 0, C 2, B 3, D 4.
  HutEdge bd = d.hutEdges[2];
  bd.from = b;
  d.hutEdges.insert(d.hutEdges.begin() + 3, bd);
  for (HutEdge& e : d.hutEdges) e.firstEdgeOfHut = EdgeNo{0};
  d.hutEdges[1].firstEdgeOfHut = EdgeNo{3};
  d.hutEdges[2].firstEdgeOfHut = EdgeNo{2};
  d.hutEdges[3].firstEdgeOfHut = EdgeNo{4};

  HutSearch search(d);
  LiteralHutSearch literal(d);
  RecordingBox box, literalBox;
  EXPECT_EQ(search.FindNearestStation(0, box.Seen(d)).nearestDistance, 11);
  literal.FindNearestStation(0, literalBox);
  EXPECT_EQ(search.Label(EdgeNo{4}).prevEdge, EdgeNo{2});
  EXPECT_EQ(search.WalkFrom(EdgeNo{4}).legs, (std::vector<EdgeNo>{EdgeNo{4}, EdgeNo{2}, EdgeNo{1}}));
  EXPECT_EQ(search.Expansions(), literal.Expansions());
  for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) {
    EXPECT_EQ(search.Label(EdgeNo{i}).bestDistance, literal.Label(EdgeNo{i}).bestDistance) << i;
    EXPECT_EQ(search.Label(EdgeNo{i}).prevEdge, literal.Label(EdgeNo{i}).prevEdge) << i;
    EXPECT_EQ(search.Label(EdgeNo{i}).done, literal.Label(EdgeNo{i}).done) << i;
  }
}

// Random networks against a plain shortest-path computation over the huts:
// the nearest distance is the true one, every scanned station edge carries its
// hut's shortest distance plus its length, and every listed route adds up.
TEST(HutSearchNearest, AgreesWithShortestPathsOnRandomNetworks) {
  std::mt19937 random(20260816);
  auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 300; ++round) {
    WalkNet net;
    const int huts = roll(1, 25);
    const int stations = roll(1, 8);
    for (int h = 0; h < huts; ++h) net.Hut("Hütte " + std::string(1, static_cast<char>('A' + h)));
    std::vector<StationNo> station;
    for (int s = 1; s <= stations; ++s) {
      const auto number = static_cast<std::uint16_t>(s);
      station.push_back(
          roll(0, 3) == 0
              ? net.Unlisted(number)
              : net.Listed(number, "Ort " + std::string(1, static_cast<char>('a' + s))));
    }
    for (int h = 0; h < huts; ++h) {
      const int edges = roll(h == 0 ? 1 : 0, 4);  // hut 0 owns edge 0
      for (int e = 0; e < edges; ++e) {
        const auto length = static_cast<std::uint16_t>(roll(0, 3) == 0 ? 0 : roll(1, 80));
        const NodeNo from = NodeOfHut(static_cast<std::uint32_t>(h), kHutNodeBase);
        if (huts == 1 || roll(0, 2) == 0) {
          net.Edge(from, station[static_cast<std::size_t>(roll(0, stations - 1))], length);
        } else {
          int to = roll(0, huts - 2);  // any other hut
          if (to >= h) ++to;
          net.Edge(from, NodeOfHut(static_cast<std::uint32_t>(to), kHutNodeBase), length);
        }
      }
    }
    Dataset d;
    try {
      d = net.Build();
    } catch (const std::logic_error&) {
      continue;  // a hut whose first-edge word lies beyond the table
    }
    const auto chosen = static_cast<std::uint16_t>(roll(0, huts - 1));

    // Shortest walking distance to every hut, by plain relaxation to a fixpoint.
    std::vector<std::uint32_t> dist(static_cast<std::size_t>(huts), UINT32_MAX);
    dist[chosen] = 0;
    for (bool changed = true; changed;) {
      changed = false;
      for (const HutEdge& e : d.hutEdges) {
        const std::uint32_t at = dist[HutOfNode(e.from, kHutNodeBase)];
        if (at == UINT32_MAX || !IsHutNode(e.to, kHutNodeBase)) continue;
        if (at + e.distance < dist[HutOfNode(e.to, kHutNodeBase)]) {
          dist[HutOfNode(e.to, kHutNodeBase)] = at + e.distance;
          changed = true;
        }
      }
    }
    std::uint32_t nearest = 0xFFFF;
    for (const HutEdge& e : d.hutEdges) {
      const std::uint32_t at = dist[HutOfNode(e.from, kHutNodeBase)];
      if (at != UINT32_MAX && !IsHutNode(e.to, kHutNodeBase) && IsListedStation(d, StationOfNode(e.to))) {
        nearest = std::min(nearest, at + e.distance);
      }
    }

    HutSearch search(d);
    SortedNameList box;
    const NearestResult& r = SearchInto(search, d, chosen, box);
    ASSERT_EQ(r.nearestDistance, nearest) << "round " << round;
    for (std::uint16_t i = 0; i < d.EdgeCount(); ++i) {
      const HutEdge& e = d.hutEdges[i];
      const EdgeLabel& label = search.Label(EdgeNo{i});
      if (IsHutNode(e.to, kHutNodeBase) || label.done == 0) continue;
      ASSERT_EQ(label.bestDistance, dist[HutOfNode(e.from, kHutNodeBase)] + e.distance) << "round " << round;
      std::uint32_t walked = 0;
      ListWalk(
          d, search.WalkFrom(EdgeNo{i}),
          [&](std::string_view line) {
            if (line.starts_with("Gehstrecke: ")) return;
            const auto comma = line.find(", ");
            const auto km = line.find(" km", comma);
            const std::string value(line.substr(comma + 2, km - comma - 2));
            const auto dot = value.find('.');
            walked += dot == std::string::npos
                          ? static_cast<std::uint32_t>(std::stoul(value)) * 10
                          : static_cast<std::uint32_t>(std::stoul(value.substr(0, dot)) * 10 +
                                                       std::stoul(value.substr(dot + 1)));
          },
          ".");
      ASSERT_EQ(walked, label.bestDistance) << "round " << round << " edge " << i;
    }
    // Every hut no farther than the nearest station has had its stations scanned.
    for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) {
      const HutEdge& e = d.hutEdges[i];
      if (!IsHutNode(e.to, kHutNodeBase) && dist[HutOfNode(e.from, kHutNodeBase)] <= nearest) {
        ASSERT_EQ(search.Label(EdgeNo{i}).done, 1) << "round " << round;
      }
    }
  }
}

// The queued search against the reference that scans the whole table at each
// step, on random networks full of ties (short and zero lengths, parallel
// edges, unlisted stations), one HutSearch for many searches in a row so that
// each reset must clear what the one before left: the same results, box calls,
// expansions, labels on every edge and arrival edges.
TEST(HutSearchNearest, AgreesWithTheTableScanningSearchLabelForLabel) {
  std::mt19937 random(20261217);
  auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int compared = 0;
  for (int round = 0; round < 200; ++round) {
    WalkNet net;
    const int huts = roll(1, 40);
    const int stations = roll(1, 12);
    const int maxLength = roll(0, 2) == 0 ? 3 : 60;  // short lengths make many ties
    for (int h = 0; h < huts; ++h) net.Hut("Hütte " + std::to_string(h));
    std::vector<StationNo> station;
    for (int s = 1; s <= stations; ++s) {
      const auto number = static_cast<std::uint16_t>(s);
      station.push_back(roll(0, 4) == 0 ? net.Unlisted(number)
                                        : net.Listed(number, "Ort " + std::to_string(s)));
    }
    for (int h = 0; h < huts; ++h) {
      const int edges = roll(h == 0 ? 1 : 0, 6);
      const NodeNo from = NodeOfHut(static_cast<std::uint32_t>(h), kHutNodeBase);
      for (int e = 0; e < edges; ++e) {
        const auto length = static_cast<std::uint16_t>(roll(0, maxLength));
        if (huts == 1 || roll(0, 2) == 0) {
          net.Edge(from, station[static_cast<std::size_t>(roll(0, stations - 1))], length);
        } else {
          int to = roll(0, huts - 2);
          if (to >= h) ++to;
          net.Edge(from, NodeOfHut(static_cast<std::uint32_t>(to), kHutNodeBase), length);
        }
      }
    }
    Dataset d;
    try {
      d = net.Build();
    } catch (const std::logic_error&) {
      continue;
    }
    HutSearch search(d);
    LiteralHutSearch literal(d);
    for (int query = 0; query < 8; ++query) {
      const auto chosen = static_cast<std::uint32_t>(roll(0, huts));  // huts: outside the list
      RecordingBox box, literalBox;
      const NearestResult r = search.FindNearestStation(chosen, box.Seen(d));
      const NearestResult l = literal.FindNearestStation(chosen, literalBox);
      SCOPED_TRACE("round " + std::to_string(round) + " hut " + std::to_string(chosen));
      ASSERT_EQ(r.nearestEdge, l.nearestEdge);
      ASSERT_EQ(r.nearestDistance, l.nearestDistance);
      ASSERT_EQ(r.nearestStation, l.nearestStation);
      ASSERT_EQ(box.calls, literalBox.calls);
      ASSERT_EQ(search.Expansions(), literal.Expansions());
      for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) {
        const EdgeLabel& a = search.Label(EdgeNo{i});
        const EdgeLabel& b = literal.Label(EdgeNo{i});
        ASSERT_EQ(a.bestDistance, b.bestDistance) << "edge " << i;
        ASSERT_EQ(a.done, b.done) << "edge " << i;
        ASSERT_EQ(a.prevEdge, b.prevEdge) << "edge " << i;
      }
      for (const StationNo s : station) ASSERT_EQ(search.FindArrivalEdge(s), literal.FindArrivalEdge(s));
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace pendlix
