// The arrive-by search: the backward scan and its printed journey against
// forward searches alone, on random timetables (with and without calendar,
// with and without "warten über Mitternacht", with struck departures and
// joined stations); the rules for midnight and ties on small timetables.
#include "search/arrive_by.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "data/builtin.hpp"
#include "data/clock.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "huts/hut_search.hpp"
#include "planner/planner.hpp"
#include "tests/search/arrive_by_oracle.hpp"
#include "tests/search/fixture.hpp"
#include "tests/search/random_timetable.hpp"

namespace pendlix {
namespace {

using test::BuildTimetable;
using test::FakeUi;

// Days 0..n-1 from 2025-06-16 on; each course runs on about two days of three.
CourseCalendar RandomCalendar(std::mt19937& rng, std::size_t courseSlots) {
  CourseCalendar cal;
  cal.firstDay = DayNumber{20255};
  cal.dayCount = static_cast<std::uint32_t>(std::uniform_int_distribution<int>(2, 6)(rng));
  cal.runs.assign(courseSlots * cal.BytesPerCourse(), 0);
  for (std::size_t c = 1; c < courseSlots; ++c) {
    for (std::uint32_t day = 0; day < cal.dayCount; ++day) {
      if (std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        cal.SetRuns(CourseNo{static_cast<std::uint32_t>(c)}, CalendarDay{static_cast<std::int32_t>(day)});
      }
    }
  }
  return cal;
}

std::string Describe(const Query& r) {
  return std::to_string(r.start.v) + " -> " + std::to_string(r.destination.v) + " by " +
         std::to_string(r.arriveBy->v) + (r.overnight ? " overnight" : "") +
         (r.strikeNonDaily ? " strike" : "") +
         (r.date ? " on " + FormatIsoDate(*r.date) : std::string());
}

// Each leg rides one course from its boarding to its alighting record, and
// each leg goes on from where the one before ended.
void ExpectJourneyOfTheTimetable(const Dataset& d, const Query& request, const Journey& j) {
  EXPECT_EQ(j.legs.front().from, request.start);
  EXPECT_EQ(j.legs.back().to, request.destination);
  for (std::size_t i = 0; i < j.legs.size(); ++i) {
    const Leg& leg = j.legs[i];
    ASSERT_LT(leg.boarding.v, leg.alighting.v);
    for (RecordNo u = leg.boarding; u.v <= leg.alighting.v; ++u.v)
      EXPECT_EQ(d.Stop(u).course, leg.course) << "leg " << i;
    EXPECT_EQ(d.Stop(leg.boarding).station, leg.from);
    EXPECT_EQ(d.Stop(leg.alighting).station, leg.to);
    EXPECT_EQ(leg.departure.v, d.Stop(leg.boarding).departure);
    EXPECT_EQ(leg.arrival.v, d.Stop(leg.alighting).arrival);
    if (i > 0) {
      EXPECT_EQ(j.legs[i - 1].to, leg.from) << "leg " << i;
    }
  }
}

// Grid of the random timetables compared with forward searches: journeys of
// fewer than 15 changes keep their arrival order when the forward search
// counts their changes.
constexpr int kGrid = 30;

struct Tally {
  int found = 0;
  // Found journeys with two changes or more that arrive by the time asked
  // only when the changes count no minutes.
  int closeWithChanges = 0;
};

// Runs `steps` random queries on `d` (times on kGrid) and compares the scan
// and the text printed with the oracle and with route's text for the
// departure found. Now and then a printed forward search strikes a
// departure, which the queries with the strike option then pass over.
Tally CompareWithForwardSearches(Dataset& d, std::uint32_t seed, int steps, bool dated) {
  std::mt19937 rng(seed);
  if (dated) d.calendar = RandomCalendar(rng, d.courses.size());
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
  LatestDepartureSearch scan(stateTimetable);
  const int names = static_cast<int>(d.stationNames.size());
  auto draw = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  Tally tally;
  for (int step = 0; step < steps; ++step) {
    Query request;
    request.start = StationOfListPosition(d, draw(0, names - 1));
    request.destination = StationOfListPosition(d, draw(0, names - 1));
    if (request.start == request.destination) continue;
    // Often a few minutes after a minute of the grid, where a journey with
    // changes arrives by the clock but not with 2 minutes per change.
    const int roll = draw(0, 9);
    const int minutes =
        roll == 0 ? 1440 : roll <= 4 ? 5 + draw(0, 1440 / kGrid - 1) * kGrid + draw(0, 6)
                                     : draw(1, 1439);
    request.arriveBy = Clock{static_cast<std::uint16_t>(minutes / 60 * 100 + minutes % 60)};
    request.overnight = draw(0, 1) == 0;
    request.strikeNonDaily = draw(0, 2) == 0;
    if (dated && draw(0, 3) != 0) {
      request.date = d.calendar.firstDay + draw(-1, static_cast<int>(d.calendar.dayCount));
    }
    if (draw(0, 4) == 0) {
      // A printed journey strikes its latest non-daily departure.
      FakeUi ui;
      ui.query = request;
      ui.query.arriveBy.reset();
      ui.query.from = Clock{static_cast<std::uint16_t>(draw(0, 23) * 100)};
      test::RunSearch(state, ui);
    }
    const std::optional<test::ForwardAnswer> want =
        test::LatestDepartureByForwardSearches(state, request, kGrid);
    FakeUi ui;
    ui.query = request;
    const std::optional<Journey> got = FindArrivalConnection(state, scan, request, ui);
    EXPECT_EQ(got.has_value(), want.has_value()) << Describe(request) << " step " << step;
    if (got && want) {
      // Route's journey from that departure may differ on a tie; its
      // departure, arrival and changes may not.
      EXPECT_EQ(got->legs.front().departure, ClockOf(Minutes{want->departure}))
          << Describe(request) << " step " << step;
      EXPECT_EQ(got->travelMinutes.v, want->arrival - want->departure) << Describe(request);
      EXPECT_EQ(got->legs.back().arrival, ClockOf(Minutes{want->arrival})) << Describe(request);
      EXPECT_EQ(static_cast<int>(got->legs.size()) - 1, want->changes) << Describe(request);
      // On a date: the day it leaves, counted from the date asked.
      if (request.date) {
        EXPECT_EQ(*got->daysAfterRequestDate, want->departure < 0 ? -1 : 0) << Describe(request);
      }
      ExpectJourneyOfTheTimetable(d, request, *got);
      ++tally.found;
      if (want->changes >= 2 && want->arrival + 2 * want->changes > DeadlineOf(*request.arriveBy))
        ++tally.closeWithChanges;
    }
    if (::testing::Test::HasFailure()) break;
  }
  return tally;
}

void CompareOnRandomTimetables(std::uint32_t seedBase, int count, bool joined) {
  Tally all;
  for (std::uint32_t seed = 1; seed <= static_cast<std::uint32_t>(count); ++seed) {
    std::mt19937 rng(seed + seedBase);
    test::RandomTimetableSize size;
    if (seed % 3 == 0) size = {12, 60, 5};  // dense: many changes and equal minutes
    size.grid = kGrid;
    Dataset d = test::RandomTimetable(rng, size);
    if (joined) test::JoinRandomly(rng, d);
    const Tally t = CompareWithForwardSearches(d, seed * 7919 + seedBase, 60, seed % 2 == 0);
    EXPECT_GT(t.found, 5) << "seed " << seed << ": too few queries found a connection";
    all.found += t.found;
    all.closeWithChanges += t.closeWithChanges;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(all.closeWithChanges, 0) << "no journey with changes close to the time asked";
}

TEST(ArriveBy, SameAsForwardSearchesOnRandomTimetables) {
  CompareOnRandomTimetables(0, 12, /*joined=*/false);
}

// Where a change between two stops of a joined station needs its change
// time, the scan must leave that time as the forward search does.
TEST(ArriveBy, SameAsForwardSearchesOnJoinedRandomTimetables) {
  CompareOnRandomTimetables(500, 8, /*joined=*/true);
}

// The text printed: route's for a window of exactly the departure found.
std::string ArriveBy(SearchState& st, LatestDepartureSearch& scan, const Query& query) {
  FakeUi ui;
  ui.query = query;
  FindArrivalConnection(st, scan, ui.query, ui);
  EXPECT_EQ(ui.busyDepth, 0);
  return ui.TakeLog();
}

TEST(ArriveBy, MidnightWithAndWithoutWaitingOverIt) {
  // A night course from Alpha past midnight to Beta, and a morning course.
  Dataset d = BuildTimetable({"Alpha", "Beta"}, {{"tgl Zug N", {{1, 0, 2300}, {2, 30, 0}}},
                                                 {"tgl Zug M", {{1, 0, 600}, {2, 650, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  LatestDepartureSearch scan(stTimetable);
  Query r;
  r.start = StationNo{1};
  r.destination = StationNo{2};
  r.arriveBy = Clock{100};
  // Without it the journey leaves on the travel day: nothing arrives by 01:00.
  EXPECT_EQ(ArriveBy(st, scan, r), "[box] Es existiert keine (weitere) Verbindung!\n");
  // With it the night course of the evening before counts.
  r.overnight = true;
  EXPECT_EQ(ArriveBy(st, scan, r),
            "Alpha ab 23:00 tgl Zug N\nBeta an 00:30\nFahrzeit: 1 Std 30 Min. Alle Kurse "
            "täglich\n------\n");
  // At 24:00 the evening before adds nothing: the last arrival of the day.
  r.arriveBy = Clock{2400};
  EXPECT_EQ(ArriveBy(st, scan, r),
            "Alpha ab 06:00 tgl Zug M\nBeta an 06:50\nFahrzeit: 0 Std 50 Min. Alle Kurse "
            "täglich\n------\n");
}

TEST(ArriveBy, LatestDepartureThenEarliestArrivalThenFewerChanges) {
  // From Alpha at 08:00 two ways to Delta: direct (09:00) and with a change
  // at Beta (08:50); one with a change leaving later (08:10, arriving 09:58);
  // at 07:50 two arriving at 08:40, direct and with a change.
  Dataset d = BuildTimetable({"Alpha", "Beta", "Gamma", "Delta"},
                             {{"tgl Bus 1", {{1, 0, 800}, {4, 900, 0}}},
                              {"tgl Bus 2", {{1, 0, 800}, {2, 820, 0}}},
                              {"tgl Bus 3", {{2, 0, 820}, {4, 850, 0}}},
                              {"tgl Bus 4", {{1, 0, 810}, {3, 830, 0}}},
                              {"tgl Bus 5", {{3, 0, 830}, {4, 958, 0}}},
                              {"tgl Bus 6", {{1, 0, 750}, {4, 840, 0}}},
                              {"tgl Bus 7", {{1, 0, 750}, {2, 800, 0}}},
                              {"tgl Bus 8", {{2, 0, 805}, {4, 840, 0}}}});
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  LatestDepartureSearch scan(stTimetable);
  Query r;
  r.start = StationNo{1};
  r.destination = StationNo{4};
  struct Case {
    std::uint16_t by;
    std::string expected;
  };
  const std::string bus45 =
      "Alpha ab 08:10 tgl Bus 4\nGamma an 08:30\nGamma ab 08:30 tgl Bus 5\nDelta an "
      "09:58\nFahrzeit: 1 Std 48 Min. Alle Kurse täglich\n------\n";
  const std::string bus23 =
      "Alpha ab 08:00 tgl Bus 2\nBeta an 08:20\nBeta ab 08:20 tgl Bus 3\nDelta an "
      "08:50\nFahrzeit: 0 Std 50 Min. Alle Kurse täglich\n------\n";
  const std::vector<Case> cases = {
      // Bus 4 leaves latest, though it arrives last.
      {1000, bus45},
      // By the clock: the change at Gamma costs no minutes of the time asked.
      {958, bus45},
      // At 08:00 the change at Beta arrives earliest, before the direct bus.
      {957, bus23},
      {850, bus23},
      // At 07:50 both arrive at 08:40: the one without a change.
      {849,
       "Alpha ab 07:50 tgl Bus 6\nDelta an 08:40\nFahrzeit: 0 Std 50 Min. Alle Kurse "
       "täglich\n------\n"},
      {839, "[box] Es existiert keine (weitere) Verbindung!\n"},
  };
  for (const Case& c : cases) {
    r.arriveBy = Clock{c.by};
    EXPECT_EQ(ArriveBy(st, scan, r), c.expected) << "by " << c.by;
  }
}

TEST(ArriveBy, ChangeBetweenTwoStopsNeedsItsChangeTime) {
  // Beta is a railway stop and a bus stop 5 minutes apart. The later train
  // leaves 2 minutes for the change to the bus, too few; the earlier 12.
  Dataset d = BuildTimetable({"Alpha", "Beta", "Gamma"},
                             {{"tgl Zug 1", {{1, 0, 750}, {2, 820, 0}}},
                              {"tgl Zug 2", {{1, 0, 800}, {2, 830, 0}}},
                              {"tgl Bus 3", {{2, 0, 832}, {3, 900, 0}}}});
  const StationNo beta = d.stations[1].stationOfName;
  JoinedStation j;
  j.station = beta;
  j.members = {"Beta", "Beta, Post"};
  j.changeMinutes = {0, 5, 5, 0};
  d.members.stations.push_back(j);
  d.members.records.assign(d.stops.size(), RecordMembers{});
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    if (d.stops[r].station != beta) continue;
    const std::uint16_t m = d.stops[r].departure == 832 ? 2 : 1;
    d.members.records[r] = {m, m};
  }
  Query r;
  r.start = StationNo{1};
  r.destination = StationNo{3};
  r.arriveBy = Clock{915};
  {
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    LatestDepartureSearch scan(stTimetable);
    EXPECT_EQ(ArriveBy(st, scan, r),
              "Alpha ab 07:50 tgl Zug 1\nBeta an 08:20\nFußweg ca. 5 Min zur Haltestelle „Beta, "
              "Post“\nBeta ab 08:32 tgl Bus 3\nGamma an 09:00\nFahrzeit: 1 Std 10 Min. Alle "
              "Kurse täglich\n------\n");
  }
  // The same stations without their stops: the change at the minute is possible.
  d.members = {};
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  LatestDepartureSearch scan(stTimetable);
  EXPECT_EQ(ArriveBy(st, scan, r),
            "Alpha ab 08:00 tgl Zug 2\nBeta an 08:30\nBeta ab 08:32 tgl Bus 3\nGamma an "
            "09:00\nFahrzeit: 1 Std 0 Min. Alle Kurse täglich\n------\n");
}

// The way back from a hut against the same answer worked out station by
// station: the latest departure home from each station in reach (by an
// arrive-by search from it alone), less its walk down and the reserve at the
// station; the latest of these is the time to leave, and the first line says
// the reserve unless it is 0.
TEST(ReturnFromHut, LeavesAsLateAsTheBestStationInReachAllows) {
  Planner planner(LoadBuiltinDataset());
  Dataset d = LoadBuiltinDataset();
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
  LatestDepartureSearch scan(stateTimetable);
  HutSearch huts(d);
  const auto& names = d.stationNames;
  const auto positionOf = [&names](const std::string& name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  };
  int checked = 0;
  for (const char* homeName : {"Wien HauptBf", "Innsbruck", "Salzburg"}) {
    const int home = positionOf(homeName);
    for (int hut = 3; hut < static_cast<int>(d.hutNames.size()); hut += 97) {
      const HutReach reach = huts.Reach(HutNo{static_cast<std::uint32_t>(hut)});
      // The latest departure home from each station, less its walk down.
      std::vector<ScanMinutes> setOffs;  // without the reserve
      for (const StationInReach& station : reach.stations) {
        if (station.station == StationOfListPosition(d, home)) continue;
        ASSERT_FALSE(station.walk.legs.empty());
        const std::optional<std::uint32_t> walk = station.walk.Minutes(WalkDirection::Down);
        Query r;
        r.start = station.station;
        r.destination = StationOfListPosition(d, home);
        r.arriveBy = Clock{2400};
        state.ResetSearchState(true, r.start);
        const auto t = scan.Run(ScanQueryOf(r), {r.start}, state.Struck())[0];
        if (t) setOffs.push_back(t->at - static_cast<ScanMinutes>(*walk));
      }
      for (const int reserve : {0, 15, 47}) {
        std::optional<ScanMinutes> latest;
        for (const ScanMinutes at : setOffs) {
          if (at - reserve >= 0) latest = std::max(latest.value_or(-1), at - reserve);
        }
        FakeUi ui;
        SearchRequest back;
        back.start = home;
        back.hut = hut;
        back.stationReserve = Minutes{reserve};
        planner.ReturnFromHut(back, std::nullopt, ui);
        const std::string log = ui.TakeLog();
        if (!latest) {
          EXPECT_TRUE(log.starts_with("[box] ")) << d.hutNames[static_cast<std::size_t>(hut)];
          continue;
        }
        const Clock clock{static_cast<std::uint16_t>(*latest / 60 * 100 + *latest % 60)};
        const std::string said =
            reserve == 0 ? ""
                         : " (" + std::to_string(reserve) + " Min Reserve an der Haltestelle)";
        EXPECT_TRUE(log.starts_with("Abmarsch spätestens " + FormatClock(clock) + said + "\n"))
            << d.hutNames[static_cast<std::size_t>(hut)] << " to " << homeName << ", reserve "
            << reserve << ":\n" << log;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 15);
}

// Leaving the hut at a given time, the reserve decides which connection the
// hiker still catches, and so which station wins: from the Olpererhütte at
// 13:00 the walk reaches Schlegeisspeicher at 16:30, three minutes before its
// bus; with 15 minutes' reserve that bus is gone and Hintertux wins.
TEST(ReturnFromHut, ReserveAtTheStationCanChangeTheStationWhenLeavingAtATime) {
  Planner planner(LoadBuiltinDataset());
  const Dataset& d = planner.Data();
  const auto positionOf = [](const std::vector<std::string>& names, const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name;
    return static_cast<int>(at - names.begin());
  };
  SearchRequest back;
  back.start = positionOf(d.stationNames, "Innsbruck");
  back.hut = positionOf(d.hutNames, "Olpererhütte");
  const struct {
    int reserve;
    std::string walkEnd;  // the last walk line and the first leg
  } cases[] = {
      {0, "Ankunft ca. 16:30\nSchlegeisspeicher ab 16:33 "},
      {3, "Ankunft ca. 16:30\nSchlegeisspeicher ab 16:33 "},
      {4, "Ankunft ca. 16:15\nHintertux ab 17:29 "},
      {15, "Ankunft ca. 16:15\nHintertux ab 17:29 "},
  };
  for (const auto& c : cases) {
    back.stationReserve = Minutes{c.reserve};
    FakeUi ui;
    planner.ReturnFromHut(back, Clock{1300}, ui);
    const std::string log = ui.TakeLog();
    EXPECT_NE(log.find(c.walkEnd), std::string::npos) << c.reserve << ":\n" << log;
    EXPECT_EQ(log.find("Abmarsch"), std::string::npos) << "a given time to leave is not repeated";
  }
}

}  // namespace
}  // namespace pendlix
