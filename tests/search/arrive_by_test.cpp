// The arrive-by search: the backward scan against the answer of forward
// searches alone, on random timetables (with and without calendar, with and
// without "warten über Mitternacht", with struck departures) and on the
// built-in data; the rules for midnight and ties on small timetables; and the
// printed text, which is route's for the departure found.
#include "search/arrive_by.hpp"

#include <gtest/gtest.h>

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

// Runs `steps` random queries on `d` and compares the scan with the oracle.
// Now and then a printed forward search strikes a departure, which the
// queries with the strike option then pass over. Returns how many queries
// found a departure.
int CompareWithForwardSearches(Dataset& d, std::uint32_t seed, int steps, bool dated) {
  std::mt19937 rng(seed);
  if (dated) d.calendar = RandomCalendar(rng, d.courses.size());
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
  LatestDepartureSearch scan(stateTimetable);
  const int names = static_cast<int>(d.stationNames.size());
  auto draw = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  int found = 0;
  for (int step = 0; step < steps; ++step) {
    Query request;
    request.start = StationOfListPosition(d, draw(0, names - 1));
    request.destination = StationOfListPosition(d, draw(0, names - 1));
    if (request.start == request.destination) continue;
    const int minutes = draw(0, 9) == 0 ? 1440 : draw(1, 1439);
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
    // The product resets the struck marks as the forward search would.
    state.ResetSearchState(!request.strikeNonDaily, request.start);
    LatestDepartureSearch::Query query{request.destination, *request.arriveBy, request.overnight,
                                       request.date};
    const std::optional<LatestDeparture> got = scan.Run(query, {request.start}, state.Struck())[0];
    const std::optional<ScanMinutes> want = test::LatestDepartureByForwardSearches(state, request);
    EXPECT_EQ(got.has_value(), want.has_value()) << Describe(request) << " step " << step;
    if (got && want) {
      EXPECT_EQ(got->at, *want) << Describe(request) << " step " << step;
      ++found;
    }
    if (::testing::Test::HasFailure()) break;
  }
  return found;
}

TEST(ArriveBy, SameAsForwardSearchesOnRandomTimetables) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    test::RandomTimetableSize size;
    if (seed % 3 == 0) size = {12, 60, 5};  // dense: many changes and equal minutes
    Dataset d = test::RandomTimetable(rng, size);
    const int found = CompareWithForwardSearches(d, seed * 7919, 60, /*dated=*/seed % 2 == 0);
    EXPECT_GT(found, 5) << "seed " << seed << ": too few queries found a connection";
    if (HasFailure()) return;
  }
}

// Where a change between two stops of a joined station needs its change
// time, the scan must leave that time as the forward search does.
TEST(ArriveBy, SameAsForwardSearchesOnJoinedRandomTimetables) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed + 500);
    test::RandomTimetableSize size;
    if (seed % 3 == 0) size = {12, 60, 5};
    Dataset d = test::RandomTimetable(rng, size);
    test::JoinRandomly(rng, d);
    const int found = CompareWithForwardSearches(d, seed * 6007, 60, /*dated=*/seed % 2 == 0);
    EXPECT_GT(found, 5) << "seed " << seed << ": too few queries found a connection";
    if (HasFailure()) return;
  }
}

TEST(ArriveBy, SameAsForwardSearchesOnBuiltinTimetable) {
  Dataset d = LoadBuiltinDataset();
  EXPECT_GT(CompareWithForwardSearches(d, 2026, 40, false), 5);
  Dataset dated = LoadBuiltinDataset();
  EXPECT_GT(CompareWithForwardSearches(dated, 2027, 30, true), 2);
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
  // From Alpha at 08:00 three ways to Delta: direct (09:00), with a change at
  // Beta (08:50, counted 08:52), and with a change leaving later (08:10).
  Dataset d = BuildTimetable({"Alpha", "Beta", "Gamma", "Delta"},
                             {{"tgl Bus 1", {{1, 0, 800}, {4, 900, 0}}},
                              {"tgl Bus 2", {{1, 0, 800}, {2, 820, 0}}},
                              {"tgl Bus 3", {{2, 0, 820}, {4, 850, 0}}},
                              {"tgl Bus 4", {{1, 0, 810}, {3, 830, 0}}},
                              {"tgl Bus 5", {{3, 0, 830}, {4, 958, 0}}}});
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
  const std::vector<Case> cases = {
      // 10:00: Bus 4 leaves latest, though it arrives last (09:58 + 2 = 10:00).
      {1000,
       "Alpha ab 08:10 tgl Bus 4\nGamma an 08:30\nGamma ab 08:30 tgl Bus 5\nDelta an "
       "09:58\nFahrzeit: 1 Std 48 Min. Alle Kurse täglich\n------\n"},
      // 09:59: 09:58 with a change counts 10:00; at 08:00 the change at Beta
      // arrives earliest.
      {959,
       "Alpha ab 08:00 tgl Bus 2\nBeta an 08:20\nBeta ab 08:20 tgl Bus 3\nDelta an "
       "08:50\nFahrzeit: 0 Std 50 Min. Alle Kurse täglich\n------\n"},
      // 08:51: the change at 08:50 counts 08:52, too late; nothing else.
      {851, "[box] Es existiert keine (weitere) Verbindung!\n"},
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
// station: the latest departure home from each station in reach (by forward
// searches), less its walk down; the latest of these is the time to leave.
TEST(ReturnFromHut, LeavesAsLateAsTheBestStationInReachAllows) {
  Planner planner(LoadBuiltinDataset());
  Dataset d = LoadBuiltinDataset();
  const PreparedTimetable stateTimetable(d);
  SearchState state(stateTimetable);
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
      std::optional<ScanMinutes> latest;
      for (const StationInReach& station : reach.stations) {
        if (station.station == StationOfListPosition(d, home)) continue;
        ASSERT_FALSE(station.walk.legs.empty());
        const std::optional<std::uint32_t> walk = station.walk.Minutes(WalkDirection::Down);
        Query r;
        r.start = station.station;
        r.destination = StationOfListPosition(d, home);
        r.arriveBy = Clock{2400};
        const auto t = test::LatestDepartureByForwardSearches(state, r);
        if (!t || *t < static_cast<ScanMinutes>(*walk)) continue;
        latest = std::max(latest.value_or(-1), *t - static_cast<ScanMinutes>(*walk));
      }
      FakeUi ui;
      SearchRequest back;
      back.start = home;
      back.hut = hut;
      planner.ReturnFromHut(back, std::nullopt, ui);
      const std::string log = ui.TakeLog();
      if (!latest) {
        EXPECT_TRUE(log.starts_with("[box] ")) << d.hutNames[static_cast<std::size_t>(hut)];
        continue;
      }
      const Clock clock{static_cast<std::uint16_t>(*latest / 60 * 100 + *latest % 60)};
      EXPECT_TRUE(log.starts_with("Abmarsch spätestens " + FormatClock(clock) + "\n"))
          << d.hutNames[static_cast<std::size_t>(hut)] << " to " << homeName << ":\n" << log;
      ++checked;
    }
  }
  EXPECT_GT(checked, 5);
}

}  // namespace
}  // namespace pendlix
