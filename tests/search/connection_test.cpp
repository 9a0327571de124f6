// The connection search through its front end: input checks, the search's
// rules shown by the journey it prints, and the result text.
#include "search/connection.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/date.hpp"
#include "tests/search/fixture.hpp"

namespace pendlix {
namespace {

using test::BuildTimetable;
using test::CourseSpec;
using test::FakeUi;
using test::RecordOf;

// A template so that the same check can run on SearchState and on LiteralSearchState. The log is
// taken after each search, so a test that searches several times compares only the text of the
// latest one.
template <class State>
std::string Search(State& st, FakeUi& ui) {
  RunSearch(st, ui);
  EXPECT_EQ(ui.busyDepth, 0) << "busy cursor restored";
  return ui.TakeLog();
}

// The smallest set that gives a journey: stations 1 and 2 exist, so any higher station number is
// invalid.
Dataset TwoStations() {
  return BuildTimetable({"Alpha", "Beta"}, {{"tgl Zug 1", {{1, 0, 800}, {2, 810, 0}}}});
}

// Calls FindConnection directly with station numbers already filled in. A rejected query must
// leave no trace: one message box, no busy cursor, and work tables not yet set up.
TEST(FindConnectionInput, MessagesEndTheSearchBeforeTheCursor) {
  struct Case {
    std::uint32_t start;        // stations as the planner resolved them, 0 = none
    std::uint32_t destination;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, 2, "[box] Ungültige Eingabe: Startort!\n"},
      {3, 2, "[box] Ungültige Eingabe: Startort!\n"},  // no such station
      {1, 0, "[box] Ungültige Eingabe: Zielort!\n"},
      {1, 9, "[box] Ungültige Eingabe: Zielort!\n"},  // no such station
      {2, 2, "[box] Ungültige Eingabe: Startort=Zielort!\n"},
  };
  for (const Case& c : cases) {
    // Each case gets its own state, since the check that the tables are still uninitialised would
    // mean nothing after an earlier search had set them up.
    Dataset d = TwoStations();
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    FakeUi ui;
    ui.query.start = StationNo{c.start};
    ui.query.destination = StationNo{c.destination};
    FindConnection(st, ui.query, ui);
    EXPECT_EQ(ui.TakeLog(), c.expected);
    EXPECT_EQ(ui.busyCalls, 0);
    EXPECT_FALSE(st.TablesInitialised());
  }
}

TEST(FindConnection, InitialisesTablesOnFirstSearchAndPrintsJourney) {
  Dataset d = TwoStations();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 2);
  ui.walk = true;  // the walking route stands between the travel time and the end line
  EXPECT_EQ(Search(st, ui),
            "Alpha ab 08:00 tgl Zug 1\nBeta an 08:10\n"
            "Fahrzeit: 0 Std 10 Min. Alle Kurse täglich\n[walk from 2]\n------\n");
  EXPECT_TRUE(st.TablesInitialised());
  EXPECT_EQ(ui.busyCalls, 1);
  // The departure is kept as HHMM, not as minutes. A later search for the next departure starts
  // from this value.
  EXPECT_EQ(st.vars.lastDepartureShown, 800);
}

// Both states work on one data set, one after the other. The first search leaves a value of 20 at
// C, counted from 08:00; the second counts from midnight, where 08:20 is 500. If the 20 carried
// over, it would beat the right value and spoil the second journey.
TEST(FindConnection, SecondStateOnTheSameDataSetStartsFresh) {
  Dataset d =
      BuildTimetable({"A", "B", "C"}, {{"tgl Zug 1", {{1, 0, 800}, {2, 810, 810}, {3, 820, 0}}}});
  const std::string expected =
      "B ab 08:10 tgl Zug 1\nC an 08:20\nFahrzeit: 0 Std 10 Min. Alle Kurse täglich\n------\n";
  FakeUi ui;
  {
    const PreparedTimetable firstTimetable(d);
    SearchState first(firstTimetable);
    ui.Route(1, 3);
    ui.query.from = Clock{800};  // small values that a stale record would keep
    Search(first, ui);
  }
  // The same FakeUi serves both searches, so the window start set for the first one has to be
  // taken back.
  ui.query.from = Clock{0};
  const PreparedTimetable secondTimetable(d);
  SearchState second(secondTimetable);  // the first state's work words stay with it
  EXPECT_FALSE(second.TablesInitialised());
  ui.Route(2, 3);
  EXPECT_EQ(Search(second, ui), expected);
}

// Course 1 rides A-B-C, course 2 leaves B at the minute course 1 arrives,
// course 3 runs A-D directly, arriving at `directArrival`.
Dataset ChangeTimetable(std::uint16_t directArrival) {
  // Stations 1 to 4 are A to D. The change at B has no minutes to spare, 08:10 to 08:10, so it
  // shows that the cost of a change is a weight in the comparison and not a minimum time needed on
  // the platform.
  return BuildTimetable({"A", "B", "C", "D"},
                        {{"tgl Zug 1", {{1, 0, 800}, {2, 810, 810}, {3, 820, 0}}},
                         {"tgl Bus 2", {{2, 0, 810}, {4, 830, 0}}},
                         {"tgl Bus 3", {{1, 0, 800}, {4, directArrival, 0}}}});
}

TEST(FindConnection, ChangeCostsTwoMinutesStayingOnBoardNothing) {
  {
    // With the direct course arriving at 09:00 only the ride A-B-C matters here.
    Dataset d = ChangeTimetable(900);
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    FakeUi ui;
    ui.Route(1, 3);
    ui.query.from = Clock{800};  // values count from the window start
    EXPECT_EQ(Search(st, ui),
              "A ab 08:00 tgl Zug 1\nC an 08:20\nFahrzeit: 0 Std 20 Min. Alle Kurse täglich\n"
              "------\n");
    // 08:00 to 08:20 gives 20 with nothing added, because the ride through B is no change.
    EXPECT_EQ(st.Work(RecordOf(d, 1, 3)).bestArrival, 20);
    // A record whose previous course is its own course was reached by staying on; 0 marks the stop
    // where the journey begins.
    EXPECT_EQ(st.Work(RecordOf(d, 1, 2)).prevCourse.v, 1) << "stayed on board at B";
    EXPECT_EQ(st.Work(RecordOf(d, 1, 1)).prevCourse.v, 0) << "first leg";
  }
  // Via B the value is 30 + 2: the direct course wins up to 08:32 (on equal
  // values the destination course found first stays) and loses at 08:33.
  const std::string viaB =
      "A ab 08:00 tgl Zug 1\nB an 08:10\nB ab 08:10 tgl Bus 2\nD an 08:30\n"
      "Fahrzeit: 0 Std 30 Min. Alle Kurse täglich\n------\n";
  // Against the 32 via B the direct course counts 31, 32 and 33 minutes from 08:00, which puts one
  // case on each side of the tie and one on it. The window start shifts both values alike, so it
  // does not affect the choice.
  for (int direct : {831, 832, 833}) {
    Dataset d = ChangeTimetable(static_cast<std::uint16_t>(direct));
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    FakeUi ui;
    ui.Route(1, 4);
    const std::string got = Search(st, ui);
    if (direct == 833) {
      // The printed travel time is 30 minutes, not 32: the two minutes for the change steer the
      // choice but are not shown to the traveller.
      EXPECT_EQ(got, viaB);
    } else {
      const std::string minutes = std::to_string(direct - 800);
      EXPECT_EQ(got, "A ab 08:00 tgl Bus 3\nD an 08:" + minutes + "\nFahrzeit: 0 Std " + minutes +
                         " Min. Alle Kurse täglich\n------\n")
          << direct;
    }
  }
}

// On a tie the larger sum of waiting is preferred, which here means leaving A later: 55 minutes of
// travel by Zug Q instead of 90 by Zug P.
TEST(FindConnection, EqualValueWithMoreWaitingWins) {
  // Both feeders reach course Z's stop at C with 92: 20 + 70 + 2 and 50 + 40 + 2;
  // the later one waits 45 minutes in all, the earlier 40.
  Dataset d = BuildTimetable({"A", "B", "C"}, {{"tgl Zug P", {{1, 0, 800}, {2, 820, 0}}},
                                               {"tgl Zug Q", {{1, 0, 835}, {2, 850, 0}}},
                                               {"tgl Bus Z", {{2, 0, 900}, {3, 930, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 3);
  ui.query.from = Clock{800};
  EXPECT_EQ(Search(st, ui),
            "A ab 08:35 tgl Zug Q\nB an 08:50\nB ab 09:00 tgl Bus Z\nC an 09:30\n"
            "Fahrzeit: 0 Std 55 Min. Alle Kurse täglich\n------\n");
  const WorkWords z = st.Work(RecordOf(d, 3, 3));
  EXPECT_EQ(z.bestArrival, 92);
  // The sum is made of 35 minutes from the window start at 08:00 to the departure at 08:35 and 10
  // minutes at B from 08:50 to 09:00.
  EXPECT_EQ(z.waitSum, 45);
}

// A-B rides past midnight; A-C-D needs a wait past midnight at C; E-F-G
// stops at F from 23:59 to 00:01.
Dataset MidnightTimetable() {
  // Stations 1 to 7 are A to G. Each way of crossing midnight has its own courses: during a ride
  // (N), while waiting for a change (W to X), and during a stop on the same course (S).
  return BuildTimetable({"A", "B", "C", "D", "E", "F", "G"},
                        {{"tgl Zug N", {{1, 0, 2350}, {2, 10, 0}}},
                         {"tgl Zug W", {{1, 0, 2300}, {3, 2330, 0}}},
                         {"tgl Bus X", {{3, 0, 30}, {4, 100, 0}}},
                         {"tgl Zug S", {{5, 0, 2350}, {6, 2359, 1}, {7, 10, 0}}}});
}

TEST(FindConnection, MidnightRules) {
  struct Case {
    std::uint16_t from, to, fromTime, toTime;
    bool overnight;
    std::string expected;
  };
  const std::string none = "[box] Es existiert keine (weitere) Verbindung!\n";
  // Without the overnight option a ride may pass midnight between two stops, as Zug N does.
  // Waiting past midnight needs the option, both for the change at C and for the stop of Zug S at
  // F. A window that itself passes midnight reaches the 00:30 from C without the option.
  const std::vector<Case> cases = {
      {1, 2, 2340, 2355, false,
       "A ab 23:50 tgl Zug N\nB an 00:10\nFahrzeit: 0 Std 20 Min. Alle Kurse täglich\n------\n"},
      {1, 4, 2250, 2310, false, none},
      {1, 4, 2250, 2310, true,
       "A ab 23:00 tgl Zug W\nC an 23:30\nC ab 00:30 tgl Bus X\nD an 01:00\n"
       "Fahrzeit: 2 Std 0 Min. Alle Kurse täglich\n------\n"},
      {5, 7, 2340, 2355, false, none},
      {5, 7, 2340, 2355, true,
       "E ab 23:50 tgl Zug S\nG an 00:10\nFahrzeit: 0 Std 20 Min. Alle Kurse täglich\n------\n"},
      {3, 4, 2300, 100, false,
       "C ab 00:30 tgl Bus X\nD an 01:00\nFahrzeit: 0 Std 30 Min. Alle Kurse täglich\n------\n"},
  };
  for (const Case& c : cases) {
    // A new data set and state for each case keeps the cases independent of their order.
    Dataset d = MidnightTimetable();
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    FakeUi ui;
    ui.Route(c.from, c.to);
    ui.query.from = Clock{c.fromTime};
    ui.query.to = Clock{c.toTime};
    ui.query.overnight = c.overnight;
    EXPECT_EQ(Search(st, ui), c.expected) << c.from << "-" << c.to << " overnight " << c.overnight;
  }
  // A window past midnight lets the first pass wait into the next day: the
  // value counts from 23:00.
  Dataset d = MidnightTimetable();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(3, 4);
  ui.query.from = Clock{2300};
  ui.query.to = Clock{100};
  Search(st, ui);
  // One hour from 23:00 to midnight and one more to the arrival at 01:00 make 120. The wait for
  // the first departure counts, and no change is added on a first leg.
  EXPECT_EQ(st.Work(RecordOf(d, 3, 4)).bestArrival, 120);
}

// In normal mode both courses count from the window start at 07:00: 180 minutes for the arrival at
// 10:00 against 210 for 10:30, so the slow train wins. In fastest mode each counts from its own
// departure, 120 against 90, and the result turns round.
TEST(FindConnection, FastestModeStartsAClockPerFirstDeparture) {
  Dataset d = BuildTimetable({"A", "B"}, {{"tgl Zug langsam", {{1, 0, 800}, {2, 1000, 0}}},
                                          {"tgl Zug schnell", {{1, 0, 900}, {2, 1030, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 2);
  ui.query.from = Clock{700};
  EXPECT_EQ(Search(st, ui),
            "A ab 08:00 tgl Zug langsam\nB an 10:00\nFahrzeit: 2 Std 0 Min. Alle Kurse täglich\n"
            "------\n");
  ui.query.fastest = true;
  EXPECT_EQ(Search(st, ui),
            "A ab 09:00 tgl Zug schnell\nB an 10:30\nFahrzeit: 1 Std 30 Min. Alle Kurse täglich\n"
            "------\n");
  EXPECT_EQ(st.Work(RecordOf(d, 2, 2)).bestArrival, 90);
  // The hour between 07:00 and the departure at 09:00 and beyond is not counted as waiting, since
  // the clock starts only when the train leaves.
  EXPECT_EQ(st.Work(RecordOf(d, 2, 2)).waitSum, 0);
}

// Departures at 00:01, 07:59, 08:00 and 09:00 let the first printed line tell which window start
// was used.
TEST(FindConnection, WindowStartRules) {
  std::vector<CourseSpec> courses;
  for (std::uint16_t t : std::initializer_list<std::uint16_t>{1, 759, 800, 900}) {
    const auto arrival = static_cast<std::uint16_t>(t + 10);
    courses.push_back({"tgl Bus " + std::to_string(t), {{1, 0, t}, {2, arrival, 0}}});
  }
  Dataset d = BuildTimetable({"A", "B"}, courses);
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 2);
  struct Step {
    std::uint16_t from, to;
    bool next;
    std::string firstLine;
  };
  // The steps share one state and depend on their order, because each journey shown sets the
  // departure from which the next one continues. With next set, the start field is ignored: the
  // first step finds 00:01 although the field says 05:00. The fourth step shows 00:01 again and
  // the fifth shows nothing, so the sixth starts at 0 + 1 + 1 = 2 and finds 07:59.
  const std::vector<Step> steps = {
      {500, 2400, true, "A ab 00:01 tgl Bus 1"},  // nothing shown yet: 0 + 1
      {500, 2400, false, "A ab 07:59 tgl Bus 759"},
      {500, 2400, true, "A ab 08:00 tgl Bus 800"},  // 0759 + 1 = 0760
      {2401, 2400, false, "A ab 00:01 tgl Bus 1"},  // above 2400 means 00:01
      {2400, 2400, false, "[box] Es existiert keine (weitere) Verbindung!"},
      {500, 2400, true, "A ab 07:59 tgl Bus 759"},  // the last shown survived the failure
  };
  for (const Step& s : steps) {
    ui.query.from = Clock{s.from};
    ui.query.to = Clock{s.to};
    ui.query.nextDeparture = s.next;
    const std::string got = Search(st, ui);
    // The first line is either the departure or the message box, which is enough to tell the steps
    // apart.
    EXPECT_EQ(got.substr(0, got.find('\n')), s.firstLine) << s.from << " next " << s.next;
  }
}

// Four searches on one state, each building on the strikes left by those before it. The narrow
// window from 08:00 to 08:10 admits only the 08:08 from the start station.
TEST(FindConnection, LatestNonDailyDepartureStruckAndHonouredOnlyWhenTicked) {
  Dataset d = BuildTimetable(
      {"Mürzzuschlag", "Krieglach", "Mitterdorf-Veitsch"},
      {{"Mo-Sa;Bruck-Neumarkt tgl; Zug R1707", {{1, 0, 808, 0}, {2, 818, 818, 0}, {3, 821, 0}}},
       {"Mo-Fr;Bruck-Friesach tgl Zug R1709", {{2, 0, 1018, 1}, {3, 1021, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 3);
  ui.query.from = Clock{800};
  ui.query.to = Clock{810};
  const std::string direct =
      "Mürzzuschlag ab 08:08 Mo-Sa;Bruck-Neumarkt tgl; Zug R1707\nMitterdorf-Veitsch an 08:21\n"
      "Fahrzeit: 0 Std 13 Min. Nicht alle Kurse täglich\n------\n";
  // Both records belong to R1707: its departure at 08:08 and its onward departure at 08:18 from
  // Krieglach, which the traveller passes without changing.
  const RecordNo atStart = RecordOf(d, 1, 1), atKrieglach = RecordOf(d, 1, 2);

  EXPECT_EQ(Search(st, ui), direct);
  EXPECT_TRUE(st.IsStruck(atKrieglach)) << "struck although the option is not ticked";
  EXPECT_FALSE(st.IsStruck(atStart)) << "only the latest non-daily departure";

  // With the option ticked the 08:18 can no longer be used to ride on, but the train may still be
  // taken as far as Krieglach. The journey therefore changes there to the 10:18.
  ui.query.strikeNonDaily = true;
  EXPECT_EQ(Search(st, ui),
            "Mürzzuschlag ab 08:08 Mo-Sa;Bruck-Neumarkt tgl; Zug R1707\nKrieglach an 08:18\n"
            "Krieglach ab 10:18 Mo-Fr;Bruck-Friesach tgl Zug R1709\nMitterdorf-Veitsch an 10:21\n"
            "Fahrzeit: 2 Std 13 Min. Nicht alle Kurse täglich\n------\n");
  // The second journey adds the 08:08 to the strikes and the earlier one stays. That takes away
  // the only departure in the window, so the next search finds nothing.
  EXPECT_TRUE(st.IsStruck(atStart));
  EXPECT_TRUE(st.IsStruck(atKrieglach));

  EXPECT_EQ(Search(st, ui), "[box] Es existiert keine (weitere) Verbindung!\n");
  // A search without a result leaves the last departure shown as it was.
  EXPECT_EQ(st.vars.lastDepartureShown, 808);

  ui.query.strikeNonDaily = false;
  // Once the option is off, the strikes made so far no longer keep the direct train from being
  // found.
  EXPECT_EQ(Search(st, ui), direct);
}

// Bus 2 leaves B at 08:30, half an hour before Zug 1 arrives, so the change waits until the next
// day. From 08:00 to 09:30 a day later is 24 hours plus 90 minutes, printed as 25 hours and 30
// minutes and not folded into days.
TEST(FindConnection, TravelTimeCountsDaysAndShowsHoursAboveTwentyThree) {
  Dataset d = BuildTimetable({"A", "B", "C"}, {{"tgl Zug 1", {{1, 0, 800}, {2, 900, 0}}},
                                               {"tgl Bus 2", {{2, 0, 830}, {3, 930, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  ui.Route(1, 3);
  ui.query.to = Clock{759};  // the window 00:00-07:59 has no departure
  EXPECT_EQ(Search(st, ui), "[box] Es existiert keine (weitere) Verbindung!\n");
  ui.query.to = Clock{2400};
  // The option is needed for the wait at B, which runs past midnight.
  ui.query.overnight = true;
  EXPECT_EQ(Search(st, ui),
            "A ab 08:00 tgl Zug 1\nB an 09:00\nB ab 08:30 tgl Bus 2\nC an 09:30\n"
            "Fahrzeit: 25 Std 30 Min. Alle Kurse täglich\n------\n");
}

// A later leg that boards at record 1, the first stop of course 1: the walk
// back must not end the journey there, for both picks.
TEST(FindConnection, LaterLegBoardingAtRecordOneKeepsTheEarlierLegs) {
  // The bus is listed first although it is the second leg, because records are numbered in course
  // order and its stop at B must become record 1.
  const Dataset d = BuildTimetable({"A", "B", "C"}, {{"tgl Bus 1", {{2, 0, 2151}, {3, 2158, 0}}},
                                                     {"tgl Zug 2", {{1, 0, 2146}, {2, 2149, 0}}}});
  // The case tests nothing unless the boarding stop of the later leg is record 1, so a change in
  // the numbering has to stop the test here.
  ASSERT_EQ(RecordOf(d, 1, 2).v, 1u);
  const PreparedTimetable fastTimetable(d);
  SearchState fast(fastTimetable);
  const PreparedTimetable literalTimetable(d);
  LiteralSearchState literal(literalTimetable);
  // Takes either type of state; both must print the same two legs. The user interface is created
  // inside, so the second run starts from the same query as the first.
  auto check = [](auto& st) {
    FakeUi ui;
    ui.Route(1, 3);
    ui.query.from = Clock{2146};
    ui.query.to = Clock{2246};
    EXPECT_EQ(Search(st, ui),
              "A ab 21:46 tgl Zug 2\nB an 21:49\nB ab 21:51 tgl Bus 1\nC an 21:58\n"
              "Fahrzeit: 0 Std 12 Min. Alle Kurse täglich\n------\n");
  };
  check(fast);
  check(literal);
}

// "nächste Abfahrt" after a departure past midnight goes on with that day's
// courses. Day 0 is Saturday 21 June 2025, day 1 Sunday: Bus 1 and Bus 3 run
// on Sunday, Bus 2 early on Saturday only.
TEST(FindConnection, NextDepartureAfterMidnightKeepsTheDayOfTheDepartureShown) {
  Dataset d = BuildTimetable({"A", "B"}, {{"Bus 1", {{1, 0, 20}, {2, 50, 0}}},
                                          {"Bus 2", {{1, 0, 30}, {2, 100, 0}}},
                                          {"Bus 3", {{1, 0, 40}, {2, 110, 0}}}});
  const DayNumber saturday = *ParseIsoDate("2025-06-21");
  d.calendar.firstDay = saturday;
  d.calendar.dayCount = 2;
  // All bits start at zero, so a course runs on no day until it is set below. The calendar must be
  // complete before the timetables are prepared from the data set.
  d.calendar.runs.assign(d.courses.size() * d.calendar.BytesPerCourse(), 0);
  d.calendar.SetRuns(CourseNo{1}, CalendarDay{1});
  d.calendar.SetRuns(CourseNo{2}, CalendarDay{0});
  d.calendar.SetRuns(CourseNo{3}, CalendarDay{1});
  const PreparedTimetable fastTimetable(d);
  SearchState fast(fastTimetable);
  const PreparedTimetable literalTimetable(d);
  LiteralSearchState literal(literalTimetable);
  auto check = [saturday](auto& st) {
    FakeUi ui;
    ui.Route(1, 2);
    ui.query.date = saturday;
    ui.query.from = Clock{2300};
    // The window starts on Saturday at 23:00 and ends on Sunday at 01:00, so departures after
    // midnight are looked up on day 1.
    ui.query.to = Clock{100};
    EXPECT_EQ(Search(st, ui), "A ab 00:20 Bus 1\nB an 00:50\nFahrzeit: 0 Std 30 Min. Alle Kurse täglich\n------\n");
    // The search goes on from 00:20 + 1 = 00:21. Read as Saturday, the query's date, that would
    // lead to Bus 2 at 00:30; kept on Sunday, it leads to Bus 3 at 00:40. The option stays set, so
    // the third search starts at 00:41 and finds nothing up to 01:00.
    ui.query.nextDeparture = true;
    EXPECT_EQ(Search(st, ui), "A ab 00:40 Bus 3\nB an 01:10\nFahrzeit: 0 Std 30 Min. Alle Kurse täglich\n------\n");
    EXPECT_EQ(Search(st, ui), "[box] Es existiert keine (weitere) Verbindung!\n");
  };
  check(fast);
  check(literal);
}

}  // namespace
}  // namespace pendlix
