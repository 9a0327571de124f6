// The worked examples on the built-in timetable: every search and departure
// board quoted for it, as the exact lines of the result box. Each case runs
// its steps in one planner session, as one open window would, so struck marks
// and "nächste Abfahrt" carry over between the steps of a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/builtin.hpp"
#include "data/lookup.hpp"
#include "search/board.hpp"
#include "planner/planner.hpp"
#include "tests/builtin/timetable_front_end.hpp"

namespace pendlix::test {
namespace {

// One user action and what it must add to the result box. The cases fill this struct by position,
// so the order of the members is fixed, and a new member belongs at the end with a default value.
struct Step {
  enum Kind { Search, Board } kind;
  const char* start;        // station of the search, or of the board
  const char* destination;  // searches only
  SearchRequest options;    // from, to and the ticks (stations are filled in)
  std::vector<std::string> lines;
  // Left unset, it does not mean unchecked: the test then demands that the step raised no message
  // at all.
  std::optional<std::string> message = std::nullopt;
  bool f6 = true;  // a board step's key: F6, or another key that only sets the window
};

// Times are written as hours times 100 plus minutes, so Window(2320, 2330) is 23:20 to 23:30. The
// end may be smaller than the start: Window(2200, 600) runs over midnight to 06:00, and its case
// expects a departure at 22:55.
SearchRequest Window(std::uint16_t from, std::uint16_t to) {
  SearchRequest in;
  in.from = Clock{from};
  in.to = Clock{to};
  return in;
}
// The pointer to member lets one helper set whichever bool option is named. The request is taken
// by value, so the other settings carry over and calls can be nested to set two options.
SearchRequest With(SearchRequest in, bool SearchRequest::*tick) {
  in.*tick = true;
  return in;
}

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Expected by two cases: the plain search over the whole day, and a "nächste Abfahrt" search
// without an earlier result, which shows this 05:28 departure although its window begins at 18:00.
// The travel time counts from first departure to last arrival, waiting included: 05:28 to 11:37 is
// 6 hours 9 minutes.
const std::vector<std::string> kSoelden = {"Wien HauptBf ab 05:28 tgl Zug RJX368*",
                                           "Ötztal an 10:10",
                                           "Ötztal ab 10:35 tgl Bus 320",
                                           "Sölden an 11:37",
                                           "Fahrzeit: 6 Std 9 Min. Alle Kurse täglich",
                                           "------"};

// The InnsbruckBoards case picks lines from here by index: 0 is the heading, 1 to 3 leave before
// midnight, 4 to 6 after it. The window 23:00 to 24:00 therefore takes 1 to 3, and 00:00 to 00:30
// takes only 4, as 00:44 is too late. Inserting or moving a line shifts those picks.
const std::vector<std::string> kInnsbruckLate = {"Innsbruck, ab",
                                                 "23:05 nach Nassereith (00:29) Mo-Sa Bus 350",
                                                 "23:08 nach Scharnitz (23:57) tgl Zug R5436",
                                                 "23:35 nach Kufstein (00:48) tgl Zug S4",
                                                 "00:05 nach Grinzens (00:43) tgl Bus 404",
                                                 "00:44 nach Wien HauptBf (06:58) tgl Zug NJ447",
                                                 "00:56 nach Graz (06:58) tgl Zug NJ465",
                                                 "------"};

// Built on the first call. The cases copy kSoelden and kInnsbruckLate, which must be initialised
// by then; they are, for code further down, as long as they stand above it in the same source
// file.
const std::vector<Case>& Cases() {
  static const std::vector<Case> kCases = {
      {"SoeldenWholeDayThenNextDeparture",
       {{Step::Search, "Wien HauptBf", "Sölden", Window(0, 2400), kSoelden},
        {Step::Search,
         "Wien HauptBf",
         "Sölden",
         With(Window(0, 2400), &SearchRequest::nextDeparture),
         {"Wien HauptBf ab 06:28 tgl Zug RJX660*", "Innsbruck an 10:33",
          "Innsbruck ab 10:43 tgl Zug S5", "Ötztal an 11:25", "Ötztal ab 11:35 tgl Bus 320",
          "Sölden an 12:37", "Fahrzeit: 6 Std 9 Min. Alle Kurse täglich", "------"}}}},
      {"NextDepartureBeforeAnyResultStartsAtOneMinutePastMidnight",
       {{Step::Search, "Wien HauptBf", "Sölden",
         With(Window(1800, 2400), &SearchRequest::nextDeparture), kSoelden}}},
      {"SoeldenFastest",
       {{Step::Search,
         "Wien HauptBf",
         "Sölden",
         With(Window(0, 2400), &SearchRequest::fastest),
         {"Wien HauptBf ab 07:28 tgl Zug RJX160", "Ötztal an 12:10", "Ötztal ab 12:35 tgl Bus 320",
          "Sölden an 13:37", "Fahrzeit: 6 Std 9 Min. Alle Kurse täglich", "------"}}}},
      {"SoeldenOverNight",
       {{Step::Search,
         "Wien HauptBf",
         "Sölden",
         Window(2200, 600),
         {"Wien HauptBf ab 22:55 tgl Zug NJ446", "Ötztal an 05:48", "Ötztal ab 06:35 tgl Bus 320",
          "Sölden an 07:35", "Fahrzeit: 8 Std 40 Min. Alle Kurse täglich", "------"}}}},
      // Without waiting over midnight the night train cannot be ridden on
      // through St. Pölten: Linz at 06:28 after three changes (428 + 3 * 2 = 434).
      {"LinzLateWithoutWaitingOverMidnight",
       {{Step::Search,
         "Wien HauptBf",
         "Linz",
         Window(2320, 2330),
         {"Wien HauptBf ab 23:22 tgl Zug R2191", "St. Pölten an 00:20",
          "St. Pölten ab 04:52 tgl Zug REX1601", "Melk an 05:10", "Melk ab 05:15 tgl Zug R1611",
          "Amstetten an 05:40", "Amstetten ab 05:48 tgl Zug R1621", "Linz an 06:28",
          "Fahrzeit: 7 Std 6 Min. Alle Kurse täglich", "------"}}}},
      {"LinzLateWaitingOverMidnight",
       {{Step::Search,
         "Wien HauptBf",
         "Linz",
         With(Window(2320, 2330), &SearchRequest::overnight),
         {"Wien HauptBf ab 23:27 tgl Zug EN40462", "Linz an 00:48",
          "Fahrzeit: 1 Std 21 Min. Alle Kurse täglich", "------"}}}},
      {"MuerzStrikeAndTheBoardWithoutTheStruckDeparture",
       {{Step::Board,
         "Krieglach",
         nullptr,
         Window(800, 830),
         {"Krieglach, ab", "08:18 nach Friesach (10:23) Mo-Sa;Bruck-Neumarkt tgl; Zug R1707",
          "------"}},
        {Step::Search,
         "Mürzzuschlag",
         "Mitterdorf-Veitsch",
         Window(800, 810),
         {"Mürzzuschlag ab 08:08 Mo-Sa;Bruck-Neumarkt tgl; Zug R1707",
          "Mitterdorf-Veitsch an 08:21", "Fahrzeit: 0 Std 13 Min. Nicht alle Kurse täglich",
          "------"}},
        {Step::Board, "Krieglach", nullptr, Window(800, 830), {"Krieglach, ab", "------"}},
        {Step::Search,
         "Mürzzuschlag",
         "Mitterdorf-Veitsch",
         With(Window(800, 810), &SearchRequest::strikeNonDaily),
         {"Mürzzuschlag ab 08:08 Mo-Sa;Bruck-Neumarkt tgl; Zug R1707", "Krieglach an 08:18",
          "Krieglach ab 10:18 Mo-Fr;Bruck-Friesach tgl Zug R1709", "Mitterdorf-Veitsch an 10:21",
          "Fahrzeit: 2 Std 13 Min. Nicht alle Kurse täglich", "------"}}}},
      {"NoConnectionAndInputErrorsAddNothing",
       {{Step::Search,
         "Wien HauptBf",
         "Sölden",
         Window(2400, 2400),
         {},
         "Es existiert keine (weitere) Verbindung!"},
        {Step::Search,
         "Innsbruck",
         "Innsbruck",
         Window(0, 2400),
         {},
         "Ungültige Eingabe: Startort=Zielort!"}}},
      {"InnsbruckBoards",
       {{Step::Board, "Innsbruck", nullptr, Window(2300, 100), kInnsbruckLate},
        {Step::Board,
         "Innsbruck",
         nullptr,
         Window(2300, 2400),
         {kInnsbruckLate[0], kInnsbruckLate[1], kInnsbruckLate[2], kInnsbruckLate[3], "------"}},
        {Step::Board,
         "Innsbruck",
         nullptr,
         Window(0, 30),
         {kInnsbruckLate[0], kInnsbruckLate[4], "------"}},
        {Step::Board, "Innsbruck", nullptr, Window(2300, 100), {}, std::nullopt, false}}},
      {"WienHauptBfMorningBoard",
       {{Step::Board,
         "Wien HauptBf",
         nullptr,
         Window(600, 700),
         {"Wien HauptBf, ab", "06:12 nach Wien Flughafen (Airport VIE) (06:28) tgl Zug RJ1021",
          "06:15 nach Wien Flughafen (Airport VIE) (06:31) tgl Zug S7",
          "06:18 nach Villach (10:46) tgl Zug RJ533",
          "06:22 nach Wiener Neustadt (07:10) tgl Zug R2305",
          "06:28 nach Innsbruck (10:33) tgl Zug RJX660*",
          "06:33 nach Payerbach-Reichenau (07:36) Mo-Fr Zug REX2511",
          "06:40 nach Budapest (09:19) tgl ab 6.7.25 Zug RJX61",
          "06:40 nach Budapest (09:19) tgl bis 5.7.25 Zug RJX61",
          "06:42 nach St. Pölten (07:34) Mo-Sa Zug REX51",
          "06:45 nach Wien Flughafen (Airport VIE) (07:01) tgl Zug S7",
          "06:48 nach Bruck/Leitha (07:21) tgl Zug S60",
          "06:50 nach Eisenstadt (07:45) Mo-Fr Bus 990",
          "06:52 nach Wiener Neustadt (07:40) tgl Zug R2307",
          "06:55 nach Hegyeshalom (07:50) Mo-Fr Zug REX7", "06:58 nach Graz (09:23) tgl Zug RJ553",
          "07:00 nach Wiener Neustadt (07:48) Mo-Fr Zug REX2303",
          "07:00 nach Mariazell (09:45) tgl Bus 169", "------"}},
        {Step::Board,
         "Wien HauptBf",
         nullptr,
         Window(2400, 2400),
         {"Wien HauptBf, ab", "------"}}}},
  };
  return kCases;
}

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class BuiltinExamples : public ::testing::TestWithParam<Case> {};

TEST_P(BuiltinExamples, ResultBoxLines) {
  // Created outside the loop, so that one step can affect the next. In the Krieglach case the
  // first board lists the 08:18 departure of R1707; after the search that rides this train, the
  // same board over the same window must be empty.
  Planner planner(LoadBuiltinDataset());
  const Dataset& d = planner.Data();
  RecordingSink ui;
  for (const auto& step : GetParam().steps) {
    // Only the sink is emptied between steps, never the planner, so each comparison sees just what
    // its own step added.
    ui.lines.clear();
    ui.messages.clear();
    SearchRequest request = step.options;
    request.start = PositionOf(d, step.start);
    // A negative position means that the name was not found. That ends the whole case, because
    // later steps build on what this one leaves in the planner.
    ASSERT_GE(request.start, 0) << step.start;
    if (step.kind == Step::Search) {
      // Looked up for searches only; board steps carry a null destination, which must not reach
      // PositionOf.
      request.destination = PositionOf(d, step.destination);
      ASSERT_GE(request.destination, 0) << step.destination;
      planner.Search(request, ui);
    } else {
      if (step.f6) {
        planner.DepartureBoard(request, StationBox::Start, ui);
      } else {
        // This call gets no sink, so the step can print nothing and its expected lines are empty.
        planner.StationBoxKeyPressed(request, StationBox::Start);
      }
    }
    // A mismatch is recorded without leaving the loop, so one run shows the differences of all
    // steps.
    EXPECT_EQ(ui.lines, step.lines);
    if (step.message) {
      // The whole list is compared, so a second message fails the step as much as a wrong one.
      EXPECT_EQ(ui.messages, std::vector<std::string>{*step.message});
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Quoted, BuiltinExamples, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // gtest allows only letters, digits and underscores in this name and
                           // wants it unique within the suite, so a new case needs a run-together
                           // name of its own.
                           return std::string(p.param.name);
                         });

// A plain TEST, so it is registered under BuiltinExamples, while the cases above run as
// Quoted/BuiltinExamples; a filter for one of the two does not select the other.
TEST(BuiltinExamples, FirstDepartureShownAfterTheSoeldenSearch) {
  Planner planner(LoadBuiltinDataset());
  RecordingSink ui;
  SearchRequest request = Window(0, 2400);
  request.start = PositionOf(planner.Data(), "Wien HauptBf");
  request.destination = PositionOf(planner.Data(), "Sölden");
  planner.Search(request, ui);
  // The value is clock notation, not minutes: 05:28, the first line of kSoelden, is 528 here,
  // where minutes since midnight would give 328.
  EXPECT_EQ(planner.State().vars.lastDepartureShown, 528);
}

// The best destination arrival of a search is the smallest value with which a
// stop record at the destination was reached: minutes from the window start,
// plus 2 for every change.
TEST(BuiltinExamples, BestDestinationArrivals) {
  struct Row {
    const char* to;
    SearchRequest in;
    std::uint16_t best;
  };
  // Sölden is reached at 11:37, 697 minutes after the window start at 00:00, and the one change at
  // Ötztal makes it 699. Linz with the overnight option is reached at 00:48, 88 minutes after
  // 23:20, on a direct train, so nothing is added.
  for (const auto& row :
       std::vector<Row>{{"Sölden", Window(0, 2400), 699},
                        {"Linz", Window(2320, 2330), 434},
                        {"Linz", With(Window(2320, 2330), &SearchRequest::overnight), 88}}) {
    // A new planner for each row, so the work values read below come from this row's search alone.
    Planner planner(LoadBuiltinDataset());
    const Dataset& d = planner.Data();
    RecordingSink ui;
    SearchRequest request = row.in;
    request.start = PositionOf(d, "Wien HauptBf");
    request.destination = PositionOf(d, row.to);
    planner.Search(request, ui);
    const StationNo destination = planner.DestinationStation(request);
    // The search keeps its values per stop record, not per station, so the station's best is the
    // minimum over all records that stop there. It stays kNone16 if no record does, and the
    // comparison below then fails.
    std::uint16_t best = kNone16;
    for (std::size_t r = 1; r < d.stops.size(); ++r) {
      // The index in d.stops doubles as the record number, which both d.Stop and the planner's
      // Work take.
      const RecordNo n{static_cast<std::uint32_t>(r)};
      if (d.Stop(n).station == destination)
        best = std::min(best, planner.State().Work(n).bestArrival);
    }
    EXPECT_EQ(best, row.best) << row.to;
  }
}

}  // namespace
}  // namespace pendlix::test
