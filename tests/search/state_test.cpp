// Departure-window walks, the pick of the next record, the course lookup and
// the resets of the search state.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/search/literal_state.hpp"
#include "search/search_state.hpp"
#include "tests/search/fixture.hpp"

namespace pendlix {
namespace {

using test::BuildTimetable;
using test::RecordOf;

// Station 1 has seven departures, each course running on to station 2.
Dataset WindowTimetable() {
  std::vector<test::CourseSpec> courses;
  for (std::uint16_t t : std::initializer_list<std::uint16_t>{5, 44, 56, 600, 2305, 2308, 2335}) {
    courses.push_back({"tgl Bus " + std::to_string(t), {{1, 0, t}, {2, t, 0}}});
  }
  return BuildTimetable({"Talort", "Bergdorf"}, courses);
}

std::vector<std::uint16_t> WalkWindow(SearchState& st, std::uint16_t start, std::uint16_t end) {
  st.SetWindow(Clock{start}, Clock{end});
  st.vars.currentStation = StationNo{1};
  const RecordNo head = st.Data().Station(StationNo{1}).firstDeparture;
  std::vector<std::uint16_t> times;
  RecordNo r =
      st.vars.wrap ? st.FirstDepartureInWrappedWindow(head) : st.FirstDepartureInWindow(head);
  while (r.v != 0) {
    times.push_back(st.Data().Stop(r).departure);
    r = st.NextDepartureInWindow(r);
  }
  return times;
}

struct WindowCase {
  std::uint16_t start, end;
  std::vector<std::uint16_t> struckTimes;
  std::vector<std::uint16_t> expected;
};

TEST(DepartureWindow, YieldsEachDepartureInsideOnceInChainOrder) {
  const std::vector<WindowCase> cases = {
      {5, 56, {}, {5, 44, 56}},  // both bounds included
      {6, 55, {}, {44}},
      {2300, 100, {}, {2305, 2308, 2335, 5, 44, 56}},
      {2300, 2400, {}, {2305, 2308, 2335}},
      {0, 30, {}, {5}},
      {2340, 50, {}, {5, 44}},  // nothing after the start: straight to the day's first departures
      {2340, 4, {}, {}},
      {2400, 2400, {}, {}},
      {1200, 1300, {}, {}},
      // struck departures are passed over, also at the head after the wrap
      {2300, 100, {5, 2308}, {2305, 2335, 44, 56}},
      {2340, 100, {5}, {44, 56}},
      {0, 2400, {5, 44, 56, 600, 2305, 2308, 2335}, {}},
  };
  for (const WindowCase& c : cases) {
    Dataset d = WindowTimetable();
    const PreparedTimetable stTimetable(d);
    SearchState st(stTimetable);
    for (std::uint32_t r = 1; r < d.stops.size(); ++r) {
      for (std::uint16_t t : c.struckTimes) {
        if (d.stops[r].departure == t) st.Strike(RecordNo{r});
      }
    }
    EXPECT_EQ(WalkWindow(st, c.start, c.end), c.expected) << c.start << "-" << c.end;
  }
}

TEST(DepartureWindow, WrappedWalkLeavesFlagClearAndStartZero) {
  Dataset d = WindowTimetable();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  for (std::uint16_t start : std::initializer_list<std::uint16_t>{
           2300, 2340}) {  // wrap inside the chain, and before its first step
    WalkWindow(st, start, 100);
    EXPECT_FALSE(st.vars.wrap) << start;
    EXPECT_EQ(st.vars.windowEnd, 100);
  }
  WalkWindow(st, 2300, 100);
  EXPECT_EQ(st.vars.windowStart, 0);  // set when the chain's end is passed
  WalkWindow(st, 2300, 2400);
  EXPECT_EQ(st.vars.windowStart, 2300);
}

// Records: 1-3 course 1 at stations 1,2,3; 4-6 course 2 at 1,2,3; 7-8 course 3
// at 2,1. Station 3 has no departures.
Dataset PickTimetable() {
  return BuildTimetable({"Eins", "Zwei", "Drei"},
                        {{"tgl Zug 1", {{1, 0, 800}, {2, 810, 810}, {3, 820, 0}}},
                         {"tgl Zug 2", {{1, 0, 900}, {2, 910, 910}, {3, 920, 0}}},
                         {"tgl Bus 3", {{2, 0, 1000}, {1, 1010, 0}}}});
}

// The fast search's state and the reference search's.
template <class State>
class BothStates : public ::testing::Test {};
using StateTypes = ::testing::Types<SearchState, LiteralSearchState>;
TYPED_TEST_SUITE(BothStates, StateTypes);

TYPED_TEST(BothStates, PickSmallestValueThenFirstReached) {
  const Dataset d = PickTimetable();
  const PreparedTimetable stTimetable(d);
  TypeParam st(stTimetable);
  st.InitSearchTables();
  st.ResetSearchState(true, StationNo{0});
  EXPECT_EQ(st.PickNextToSettle().v, 0) << "empty list";

  st.SetBestArrival(RecordNo{3}, 1, 0);  // station without departures: never picked
  st.SetBestArrival(RecordNo{5}, 30, 0);
  st.SetBestArrival(RecordNo{2}, 30, 0);
  st.SetBestArrival(RecordNo{7}, 40, 0);
  EXPECT_EQ(st.PickNextToSettle().v, 5) << "equal values: the one reached first";
  EXPECT_EQ(st.PickNextToSettle().v, 5) << "picking does not settle";

  st.SetBestArrival(RecordNo{5}, 30, 9);  // equal value, more waiting: keeps its place
  EXPECT_EQ(st.PickNextToSettle().v, 5);
  st.SetBestArrival(RecordNo{7}, 20, 0);  // improved later: now the smallest
  EXPECT_EQ(st.PickNextToSettle().v, 7);
  st.Settle(RecordNo{7});
  EXPECT_EQ(st.PickNextToSettle().v, 5);
  st.Settle(RecordNo{5});
  st.SetBestArrival(RecordNo{5}, 10, 0);  // a settled record is not settled again
  EXPECT_EQ(st.PickNextToSettle().v, 2);
  st.Settle(RecordNo{2});
  st.SetBestArrival(RecordNo{8}, kNone16, 3);  // a wrapped sum of 0xFFFF is never picked
  EXPECT_EQ(st.PickNextToSettle().v, 0);

  std::vector<std::uint32_t> list;
  for (RecordNo r = st.OpenListHead(); r.v != 0; r = st.Work(r).openNext) list.push_back(r.v);
  EXPECT_EQ(list, (std::vector<std::uint32_t>{3, 5, 2, 7, 8}));
  EXPECT_EQ(st.OpenListTail().v, 8);
}


TEST(RecordOfCourseAt, FindsStopOrStopsAtNextCourseOrTableEnd) {
  Dataset d = PickTimetable();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  const RecordNo first2 = d.Course(CourseNo{2}).firstStop;
  EXPECT_EQ(st.RecordOfCourseAt(first2, CourseNo{2}, StationNo{3}).v, 6);
  EXPECT_EQ(st.RecordOfCourseAt(first2, CourseNo{2}, StationNo{1}).v, 4);
  // course 2 does not call at station 4: the first record of course 3
  EXPECT_EQ(st.RecordOfCourseAt(first2, CourseNo{2}, StationNo{4}).v, 7);
  // the last course of the table: the walk ends with 0
  EXPECT_EQ(st.RecordOfCourseAt(d.Course(CourseNo{3}).firstStop, CourseNo{3}, StationNo{3}).v, 0);
}

TYPED_TEST(BothStates, ResetStartStationAtZeroStruckMarksKeptUnlessCleared) {
  const Dataset d = PickTimetable();
  const PreparedTimetable stTimetable(d);
  TypeParam st(stTimetable);
  EXPECT_FALSE(st.TablesInitialised());
  st.Strike(RecordNo{4});
  st.SetPrevCourse(RecordNo{6}, CourseNo{2});
  st.Settle(RecordNo{6});
  st.InitSearchTables();
  EXPECT_TRUE(st.TablesInitialised());
  EXPECT_EQ(st.Work(RecordNo{4}).struck, 1);
  EXPECT_EQ(st.Work(RecordNo{6}).prevCourse.v, 2) << "init touches only bestArrival";
  EXPECT_EQ(st.Work(RecordNo{6}).settled, 1) << "init touches only bestArrival";
  for (std::uint32_t r = 1; r < d.stops.size(); ++r) {
    EXPECT_EQ(st.Work(RecordNo{r}).bestArrival, kNone16) << r;
  }

  st.ResetSearchState(false, StationNo{1});
  EXPECT_EQ(st.Work(RecordNo{4}).struck, 1);
  EXPECT_EQ(st.OpenListHead().v, 0);
  for (std::uint32_t r = 1; r < d.stops.size(); ++r) {
    const WorkWords w = st.Work(RecordNo{r});
    EXPECT_EQ(w.bestArrival, d.stops[r].station.v == 1 ? 0 : kNone16) << r;
    EXPECT_EQ(w.prevCourse.v + w.settled + w.waitSum + w.openNext.v, 0) << r;
  }
  st.ResetSearchState(true, StationNo{1});
  EXPECT_EQ(st.Work(RecordNo{4}).struck, 0);
  EXPECT_FALSE(st.IsStruck(RecordNo{4}));

  // A state started afresh has nothing struck and its tables to set up, and
  // works on as a new one: nothing a search wrote is left.
  st.SetBestArrival(RecordNo{5}, 30, 2);
  st.Settle(RecordNo{5});
  st.SetPrevCourse(RecordNo{6}, CourseNo{2});
  st.Strike(RecordNo{7});
  st.StartAfresh();
  EXPECT_FALSE(st.TablesInitialised());
  EXPECT_FALSE(st.IsStruck(RecordNo{7}));
  const PreparedTimetable freshTimetable(d);
  TypeParam fresh(freshTimetable);
  for (int step = 0; step < 2; ++step) {
    for (TypeParam* s : {&st, &fresh}) {
      if (step == 0) s->InitSearchTables();
      if (step == 1) s->ResetSearchState(false, StationNo{2});
    }
    for (std::uint32_t r = 0; r < d.stops.size(); ++r) {
      EXPECT_EQ(st.Work(RecordNo{r}), fresh.Work(RecordNo{r})) << "step " << step << ", " << r;
    }
  }
}

}  // namespace
}  // namespace pendlix
