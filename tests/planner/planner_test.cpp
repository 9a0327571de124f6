// The planner session on a small Tyrolean data set with huts: the hut-mode
// destination rule, the walk after a journey, the departure board through the
// station boxes, and what carries over or starts afresh.
#include "planner/planner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/builtin.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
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

// On a date, with the hut's place known: a walk that ends after sunset there
// and a way back that must start before sunrise are warned of. Without a date
// nothing is said.
TEST(Planner, DaylightWarningsOnADateWhereTheHutsPlaceIsKnown) {
  Dataset d = LoadBuiltinDataset();
  const auto position = [](const std::vector<std::string>& names, std::string_view name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  const int biwak = position(d.hutNames, "Gößnitzkopf-Biwak");
  d.geometry.hutSites.assign(d.hutNames.size(), HutSite{});
  d.geometry.hutSites[static_cast<std::size_t>(biwak)].at = GeoPoint::FromDegrees(47.03, 12.80);
  const int innsbruck = position(d.stationNames, "Innsbruck");
  const int salzburg = position(d.stationNames, "Salzburg");
  Planner planner(std::move(d));
  const DayNumber winter = DayNumberOf({2023, 12, 21});  // there 07:51 to 16:22
  const DayNumber summer = DayNumberOf({2024, 6, 21});
  const std::string dark = "Achtung: Ankunft nach Sonnenuntergang (16:22)\n";
  const std::string night = "Achtung: Abmarsch vor Sonnenaufgang (07:51)\n";
  // The text from the walk's last line on.
  const auto tail = [](const std::string& log) { return log.substr(log.find("Gehzeit")); };

  struct Up {
    std::optional<DayNumber> date;
    Clock from;
    std::string tail;
  };
  const std::vector<Up> ups = {
      {winter, Clock{1200},
       "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 02:08 (+1 Tag)\n" + dark + "------\n"},
      {winter, Clock{500}, "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 19:00\n" + dark + "------\n"},
      {summer, Clock{500}, "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 19:00\n------\n"},
      {std::nullopt, Clock{1200}, "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 02:08 (+1 Tag)\n------\n"},
  };
  FakeUi ui;
  for (const Up& c : ups) {
    SearchRequest up;
    up.start = innsbruck;
    up.hutMode = true;
    up.hut = biwak;
    up.destinationName = "Heiligenblut";
    up.date = c.date;
    up.walkTime = true;
    up.from = c.from;
    planner.Search(up, ui);
    EXPECT_EQ(tail(ui.TakeLog()), c.tail) << c.from.v;
  }

  struct Back {
    std::optional<DayNumber> date;
    Clock by;
    std::string head;  // the lines up to the first of the walk
  };
  const std::vector<Back> backs = {
      {winter, Clock{1100}, "Reisetag: Donnerstag, 21.12.2023\nAbmarsch spätestens 00:32\n" + night},
      {std::nullopt, Clock{1100}, "Abmarsch spätestens 00:32\n"},
      {winter, Clock{2400}, "Reisetag: Donnerstag, 21.12.2023\nAbmarsch spätestens 13:36\n"},
  };
  for (const Back& c : backs) {
    SearchRequest back;
    back.start = salzburg;
    back.hut = biwak;
    back.date = c.date;
    back.arriveBy = c.by;
    back.stationReserve = Minutes{0};  // the times as the walk and the timetable give them
    planner.ReturnFromHut(back, std::nullopt, ui);
    const std::string log = ui.TakeLog();
    EXPECT_EQ(log.substr(0, log.find("Elberfelder")), c.head) << c.by.v;
    // The walk down from 13:36 ends at 20:16, in the dark.
    const bool late = c.by == Clock{2400};
    EXPECT_EQ(log.find("Ankunft ca. 20:16\n" + dark) != std::string::npos, late) << log;
  }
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
