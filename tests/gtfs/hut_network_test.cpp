// Joining a hut network in CSV form to the stations of an imported feed.
#include "tools/gtfs/hut_network.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/lookup.hpp"
#include "tests/gtfs/test_support.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

// The stations the hut files refer to, such as Igls and Patscherkofelbahn Tal, come from this
// feed; only the data of the import is kept, not its summary.
Dataset BasicFeed() {
  ImportOptions o;
  o.date = *ParseIsoDate("2025-06-17");
  return ImportFeed(*OpenFeed(test::FeedDir("basic")), o).data;
}

// Huts and stations share one range of node numbers, so IsHutNode has to be asked before a number
// is turned into a station.
std::string NodeName(const Dataset& d, NodeNo n) {
  return d.IsHutNode(n) ? HutNameOfNode(d, n) : StationName(d, StationOfNode(n));
}

// Names match regardless of case and umlauts, a walk between huts gives both
// directions, and a walk listed again the other way round is kept once.
TEST(HutNetwork, JoinsHutsToStationsByName) {
  Dataset d = BasicFeed();
  AttachHuts(d, test::FeedDir("huts"));
  std::string edges;
  // firstEdgeOfHut is indexed by hut, not by the edge it is printed with: rows 0, 1 and 2 hold 0,
  // 3 and 5, where the edges of the three huts begin, and the remaining rows hold 0.
  for (const HutEdge& e : d.hutEdges) {
    edges += NodeName(d, e.from) + " <- " + NodeName(d, e.to) + " " + std::to_string(e.distance) +
             " up " + std::to_string(e.ascent) + " down " + std::to_string(e.descent) + " first " +
             std::to_string(e.firstEdgeOfHut.v) + "\n";
  }
  // The way back swaps the climbs: up 700 down 350 becomes up 350 down 700. A walk to a station,
  // such as Igls, is listed under its hut only.
  EXPECT_EQ(edges,
            "Glungezerhütte <- Patscherkofelhaus 60 up 700 down 350 first 0\n"
            "Glungezerhütte <- Patscherkofelbahn Tal 83 up 1700 down 50 first 3\n"
            "Glungezerhütte <- Tuxerjochhaus 42 up 300 down 120 first 5\n"
            "Patscherkofelhaus <- Igls 55 up 1100 down 20 first 0\n"
            "Patscherkofelhaus <- Glungezerhütte 60 up 350 down 700 first 0\n"
            "Tuxerjochhaus <- Glungezerhütte 42 up 120 down 300 first 0\n");
  for (const auto& f : CheckDataset(d)) ADD_FAILURE() << f.ToString();
}

TEST(HutNetwork, RefusesWithFileLineAndReason) {
  struct Case {
    const char* huts;
    const char* edges;
    const char* message;
  };
  const Case cases[] = {
      {"name\nA-Hütte\nB-Hütte\n",
       "hut,other,distance_km,ascent,descent\nA-Hütte,Igls,1,2,3\nB-Hütte,Nirgendwo,1,2,3\n",
       "hut_edges.csv line 3: 'Nirgendwo' is neither a hut of huts.csv nor an imported station"},
      {"name\nA-Hütte\n", "hut,other,distance_km,ascent,descent\nC-Hütte,Igls,1,2,3\n",
       "hut_edges.csv line 2: hut 'C-Hütte' is not in huts.csv"},
      {"name\nA-Hütte\nA-HÜTTE\n", "hut,other,distance_km,ascent,descent\n",
       "huts.csv line 3: 'A-HÜTTE' and 'A-Hütte' name the same hut"},
      {"name\nA-Hütte\n", "hut,other,distance_km,ascent,descent\nA-Hütte,Igls,1;5,2,3\n",
       "hut_edges.csv line 2: distance_km '1;5' is not a distance in kilometres such as 4.5"},
      {"name\nA-Hütte\n", "hut,other,distance_km,ascent,descent\nA-Hütte,Igls,1,-2,3\n",
       "hut_edges.csv line 2: ascent '-2' is not a number of metres"},
      {"name\nA-Hütte\nB-Hütte\nC-Hütte\n",
       "hut,other,distance_km,ascent,descent\nA-Hütte,Igls,1,2,3\n",
       "hut_edges.csv: 3 huts need at least as many walking edges, there are 1; huts without any: "
       "B-Hütte, C-Hütte"},
      {"name\nHütte zum allerhöchsten Gipfel der ganzen Alpen\n",
       "hut,other,distance_km,ascent,descent\n",
       "huts.csv line 2: 'Hütte zum allerhöchsten Gipfel der ganzen Alpen' is longer than 39 "
       "characters"},
  };
  const Dataset base = BasicFeed();
  for (const Case& c : cases) {
    test::TempDir tmp;
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before AttachHuts reads them.
    std::ofstream(tmp.path() / "huts.csv") << c.huts;
    std::ofstream(tmp.path() / "hut_edges.csv") << c.edges;
    // A fresh copy, as AttachHuts changes the set in place and one case must not affect the next.
    Dataset d = base;
    try {
      AttachHuts(d, tmp.path());
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // A refused network must leave no edges behind, even if earlier rows were good, as in the
    // first case.
    EXPECT_TRUE(d.hutEdges.empty());
  }
}

}  // namespace
}  // namespace pendlix::gtfs
