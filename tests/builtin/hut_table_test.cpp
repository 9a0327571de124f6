// The built-in hut network's tables: the telling rows, the pinned list
// positions, and every stated figure measured on the whole network.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/builtin.hpp"
#include "data/lookup.hpp"
#include "tests/builtin/hut_dataset.hpp"
#include "tools/generator/hut_figures.hpp"

namespace pendlix {
namespace {

TEST(HutTable, TellingRows) {
  const Dataset d = test::HutNetworkDataset();
  ASSERT_EQ(d.hutEdges.size(), 2786u);
  struct Row {
    // The last value does not belong to the edge but to the hut whose number equals the row index.
    // Row 1 is an edge leaving 7000, which is hut 0, yet its 2 is where the edges of hut 1 begin.
    std::uint16_t edge, from, to, distance, descent, ascent, firstEdgeOfHut;
  };
  // Edges 0 and 703 are one walk in both directions between 7000 and 7222, so the distance stays
  // 40 while descent and ascent swap from 100 and 295 to 295 and 100.
  constexpr std::array<Row, 7> rows{{
      {0, 7000, 7222, 40, 100, 295, 0},
      {1, 7000, 7207, 50, 905, 500, 2},
      {2, 7001, 7362, 90, 100, 590, 6},
      {3, 7001, 428, 110, 0, 1255, 7},
      {120, 7039, 501, 0, 0, 0, 366},
      {703, 7222, 7000, 40, 295, 100, 2177},
      {2087, 7672, 274, 40, 0, 265, 0},
  }};
  for (const Row& r : rows) {
    SCOPED_TRACE("edge " + std::to_string(r.edge));
    const HutEdge& e = d.hutEdges[r.edge];
    EXPECT_EQ(e.from.v, r.from);
    EXPECT_EQ(e.to.v, r.to);
    EXPECT_EQ(e.distance, r.distance);
    EXPECT_EQ(e.descent, r.descent);
    EXPECT_EQ(e.ascent, r.ascent);
    EXPECT_EQ(e.firstEdgeOfHut.v, r.firstEdgeOfHut);
  }
}

TEST(HutTable, RunsOfEdgesPerHut) {
  const Dataset d = test::HutNetworkDataset();
  struct Run {
    std::uint16_t hut, begin, end;  // end 0: not checked
  };
  // The ranges are half-open and adjoin: hut 0 ends at 2, where hut 1 begins, and hut 904 ends at
  // 2786, the size of the edge table.
  for (const Run& r :
       {Run{0, 0, 2}, Run{1, 2, 6}, Run{2, 6, 7}, Run{3, 7, 0}, Run{120, 366, 0}, Run{703, 2177, 0},
        Run{672, 2087, 2088}, Run{904, 2779, 2786}, Run{534, 0, 0}, Run{573, 0, 0}}) {
    SCOPED_TRACE("hut " + std::to_string(r.hut));
    const EdgeRange range = EdgesOfHut(d, r.hut);
    // Hut 0 rightly begins at edge 0, so a stored 0 alone cannot mark a hut without edges;
    // EdgesOfHut has to tell these two from it.
    if (r.hut == 534 || r.hut == 573) {
      EXPECT_TRUE(range.empty());
      EXPECT_EQ(d.hutEdges[r.hut].firstEdgeOfHut.v, 0);  // stored 0, not edge 0
      continue;
    }
    EXPECT_EQ(range.begin, r.begin);
    if (r.end) {
      EXPECT_EQ(range.end, r.end);
    }
  }
}

TEST(HutTable, PinnedListPositions) {
  const Dataset d = test::HutNetworkDataset();
  // Stops here on a list of another length, since the pins below index it up to 904.
  ASSERT_EQ(d.hutNames.size(), 905u);
  struct Pin {
    std::size_t position;
    const char* name;
  };
  for (const Pin& p :
       {Pin{0, "Ackerlhütte"}, Pin{1, "Adamekhütte"}, Pin{2, "Adlerhorst"},
        Pin{3, "Adlerhorst (Riezlern)"}, Pin{4, "Admonter Haus"}, Pin{39, "Arthurhaus"},
        Pin{207, "Fritz-Pflaum-Hütte"}, Pin{222, "Gaudeamushütte"}, Pin{362, "Hofpürglhütte"},
        Pin{534, "Neubergerhütte"}, Pin{573, "Patscherkofelhütte NF"}, Pin{672, "Saloberalm"},
        Pin{900, "Zittelhaus"}, Pin{901, "Zollnersee Hütte"}, Pin{902, "Zunig Alm"},
        Pin{903, "Zupalseehütte"}, Pin{904, "Zwieselstein Talhütte"}}) {
    EXPECT_EQ(d.hutNames[p.position], p.name) << p.position;
  }
  // "Arthurhaus" before "Arthur-von-Schmid-Haus": hyphens do not count.
  EXPECT_EQ(d.hutNames[40], "Arthur-von-Schmid-Haus");
}

// Every figure stated for the network, the counts of the table and what the
// nearest-station search gives over all 905 huts.
TEST(HutTable, StatedFiguresHold) {
  Dataset d = test::HutNetworkDataset();
  auto figures = gen::MeasureHutTable(d);
  const auto searches = gen::MeasureHutSearches(d);
  figures.insert(figures.end(), searches.begin(), searches.end());
  // Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
  // entries.
  EXPECT_EQ(gen::FailedFigures(figures), std::vector<std::string>{});
}

TEST(HutTable, BuiltinDataIsTheGeneratedNetwork) {
  if (!test::BuiltinHasHutNetwork())
    GTEST_SKIP() << "data/builtin/ still holds the placeholder hut network";
  const Dataset builtin = LoadBuiltinDataset();
  // Both sources are called directly, because HutNetworkDataset would hand out only one of them.
  const Dataset generated = test::GeneratedHutNetwork();
  EXPECT_EQ(builtin.hutNames, generated.hutNames);
  // The loop indexes both tables with one i, so unequal sizes must end the test first.
  ASSERT_EQ(builtin.hutEdges.size(), generated.hutEdges.size());
  for (std::size_t i = 0; i < builtin.hutEdges.size(); ++i) {
    const HutEdge& a = builtin.hutEdges[i];
    const HutEdge& b = generated.hutEdges[i];
    // The first differing edge ends the test; one shifted row could otherwise report a failure for
    // nearly every edge after it.
    ASSERT_TRUE(a.from == b.from && a.to == b.to && a.distance == b.distance &&
                a.descent == b.descent && a.ascent == b.ascent &&
                a.firstEdgeOfHut == b.firstEdgeOfHut)
        << "edge " << i;
  }
}

}  // namespace
}  // namespace pendlix
