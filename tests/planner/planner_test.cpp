// The planner session on a small Tyrolean data set with huts: the hut-mode
// destination rule, the walk after a journey, the departure board through the
// station boxes, and what carries over or starts afresh.
#include "planner/planner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/lookup.hpp"
#include "data/text_form.hpp"
#include "search/board.hpp"
#include "tests/search/fixture.hpp"

namespace pendlix {
namespace {

using test::FakeUi;

// List positions of the stations of the data set.
constexpr int kAlpbach = 0, kBrixlegg = 1, kInnsbruck = 2, kKufstein = 4;
// Hut list positions.
constexpr int kGamskogel = 0, kKreuzjoch = 1, kZireiner = 3;

Dataset Tirol() {
  return ReadTextForm(PENDLIX_TIROL_FIXTURE);
}

// Collects the destination box the hut search fills.
class Box final : public DestinationCollector {
 public:
  std::vector<std::string> names;
  void ClearAndSort() override { names.clear(); }
  void AddUnlessPresent(std::string_view name) override { names.emplace_back(name); }
};

SearchRequest HutRequest(int hut, std::string destinationName) {
  SearchRequest r;
  r.start = kInnsbruck;
  r.hutMode = true;
  r.hut = hut;
  r.destinationName = std::move(destinationName);
  return r;
}

TEST(Planner, DestinationRuleOfEachMode) {
  const Planner planner(Tirol());
  const Dataset& d = planner.Data();
  struct Case {
    bool hutMode;
    int destination;
    std::string name;
    int expectedPosition;  // -1: no station
  };
  const std::vector<Case> cases = {
      {false, kKufstein, "Alpbach", kKufstein},  // the list position counts, not the name
      {false, -1, "Alpbach", -1},                // no selection
      {false, 99, "", -1},                       // outside the list
      {true, kKufstein, "Alpbach", kAlpbach},    // the name counts, not the position
      {true, kKufstein, "bRIXLEGG", kBrixlegg},  // looked up as the boxes do: any letter case
      {true, kKufstein, "", -1},                 // the short list has no selection
      {true, kKufstein, "Kitzbühel", -1},        // a name the station list lacks
  };
  for (const Case& c : cases) {
    SearchRequest r;
    r.hutMode = c.hutMode;
    r.destination = c.destination;
    r.destinationName = c.name;
    const StationNo expected =
        c.expectedPosition < 0 ? StationNo{0} : StationOfListPosition(d, c.expectedPosition);
    EXPECT_EQ(planner.DestinationStation(r), expected) << c.hutMode << " " << c.name;
  }
}

TEST(Planner, HutModeSearchListsTheWalkOfTheRequestedHut) {
  Planner planner(Tirol());
  FakeUi ui;
  Box box;
  const HutReach& reach = planner.FindHutStations(kGamskogel, ui);
  ASSERT_EQ(reach.nearest, StationOfListPosition(planner.Data(), kAlpbach));
  FillDestinations(planner.Data(), reach, box);
  EXPECT_EQ(box.names, (std::vector<std::string>{"Alpbach", "Brixlegg"}));

  planner.Search(HutRequest(kGamskogel, "Brixlegg"), ui);
  EXPECT_EQ(ui.TakeLog(),
            "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\n"
            "Fahrzeit: 0 Std 28 Min. Alle Kurse täglich\n"
            "Kreuzjochhütte, 7,5 km, 1100 hm auf \n"
            "Gamskogelhütte, 2 km, 250 hm auf , 100 hm ab \n"
            "Gehstrecke: 9,5 km , 1350 hm auf , 100 hm ab \n------\n");

  // The last hut search was for another hut: the walk still leads to the one
  // the request names.
  planner.Search(HutRequest(kKreuzjoch, "Brixlegg"), ui);
  EXPECT_EQ(ui.TakeLog(),
            "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\n"
            "Fahrzeit: 0 Std 28 Min. Alle Kurse täglich\n"
            "Kreuzjochhütte, 7,5 km, 1100 hm auf \n------\n");

  // "nur zur Hütte" without a hut chosen: no walk.
  planner.Search(HutRequest(-1, "Brixlegg"), ui);
  EXPECT_EQ(ui.TakeLog(),
            "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\n"
            "Fahrzeit: 0 Std 28 Min. Alle Kurse täglich\n------\n");

  planner.Search(HutRequest(kGamskogel, ""), ui);
  EXPECT_EQ(ui.TakeLog(), "[box] Ungültige Eingabe: Zielort!\n");
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST(Planner, HutWithoutStationsSaysSoOnce) {
  Planner planner(Tirol());
  FakeUi ui;
  EXPECT_FALSE(planner.FindHutStations(kZireiner, ui).Found());
  EXPECT_EQ(ui.TakeLog(), "[box] Kein Ort gefunden!\n");
  EXPECT_FALSE(planner.FindHutStations(-1, ui).Found()) << "no hut chosen: no search";
  EXPECT_EQ(ui.TakeLog(), "");
}

TEST(Planner, StationBoxesShowTheirBoardOnF6Only) {
  Planner planner(Tirol());
  FakeUi ui;
  SearchRequest r = HutRequest(kGamskogel, "Kufstein");
  r.start = -1;
  r.from = Clock{2300};
  r.to = Clock{100};
  planner.DepartureBoard(r, StationBox::Start, ui);  // no start chosen
  planner.StationBoxKeyPressed(r, StationBox::Destination);
  EXPECT_EQ(ui.TakeLog(), "");
  EXPECT_TRUE(planner.State().vars.wrap) << "any key sets the window";
  planner.DepartureBoard(r, StationBox::Destination, ui);
  EXPECT_EQ(ui.TakeLog(), "Kufstein, ab\n23:30 nach Wien HauptBf (04:15) tgl Zug NJ446\n------\n");
  r.destinationName.clear();
  planner.DepartureBoard(r, StationBox::Destination, ui);
  EXPECT_EQ(ui.TakeLog(), "");
}

TEST(Planner, CarriesOverBetweenSearchesAndStartsAfreshOnOpen) {
  Planner planner(Tirol());
  FakeUi ui;
  SearchRequest r;
  r.start = kInnsbruck;
  r.destination = kAlpbach;
  planner.Search(r, ui);
  const std::string first = ui.TakeLog();
  ASSERT_NE(first.find("Innsbruck ab 07:00"), std::string::npos) << first;
  EXPECT_EQ(planner.State().vars.lastDepartureShown, 700);
  r.nextDeparture = true;
  planner.Search(r, ui);
  EXPECT_EQ(ui.TakeLog().find("Innsbruck ab 07:00"), std::string::npos)
      << "the next departure follows the one shown";

  planner.Open(Tirol());
  EXPECT_EQ(planner.State().vars.lastDepartureShown, 0);
  EXPECT_TRUE(planner.State().TablesInitialised());
  r.nextDeparture = false;
  planner.Search(r, ui);
  EXPECT_EQ(ui.TakeLog(), first);
  // The hut search starts afresh too: the walk needs a search of its own.
  planner.Search(HutRequest(kGamskogel, "Alpbach"), ui);
  EXPECT_NE(ui.TakeLog().find("Gamskogelhütte, 3,5 km, 800 hm auf \n------\n"), std::string::npos);
}

TEST(OutputSink, BlockSplitsAtCrLfOnly) {
  struct Lines final : OutputSink {
    std::vector<std::string> lines;
    void Line(std::string_view text) override { lines.emplace_back(text); }
    void Message(std::string_view) override {}
  };
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a\r\nb", {"a", "b"}},     {"", {""}}, {"a\r\n", {"a", ""}}, {"a\nb\rc", {"a\nb\rc"}},
      {"\r\n\r\n", {"", "", ""}},
  };
  for (const auto& [block, expected] : cases) {
    Lines out;
    out.Block(block);
    EXPECT_EQ(out.lines, expected);
  }
}

}  // namespace
}  // namespace pendlix
