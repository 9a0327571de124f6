// The rules every search shares (PreparedTimetable and the end of the day),
// and that the reference search cannot stand in for the fast one unnoticed.
#include <gtest/gtest.h>

#include <type_traits>

#include "search/search_state.hpp"
#include "search/timetable.hpp"
#include "tests/search/fixture.hpp"
#include "tests/search/literal_state.hpp"

namespace pendlix {
namespace {

// A function that takes a SearchState runs the fast walks; a literal state
// handed to it would be checked against itself. It converts to none.
static_assert(!std::is_convertible_v<LiteralSearchState&, SearchState&>);
static_assert(!std::is_convertible_v<LiteralSearchState*, SearchState*>);
static_assert(!std::is_base_of_v<SearchState, LiteralSearchState>);

TEST(EndOfDay, EachUseOfATimePast2400HasItsMeaning) {
  struct Case {
    std::uint16_t typed, windowStart, arriveBy, leave;
  };
  for (const Case& c : {Case{0, 0, 2400, 0}, Case{1, 1, 1, 1}, Case{1230, 1230, 1230, 1230},
                        Case{2400, 2400, 2400, 2400}, Case{2401, 1, 2400, 2400},
                        Case{2460, 1, 2400, 2400}, Case{9999, 1, 2400, 2400}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(WindowStartOf(Clock{c.typed}).v, c.windowStart);
    EXPECT_EQ(ArriveByOf(Clock{c.typed}).v, c.arriveBy);
    EXPECT_EQ(LeaveTimeOf(Clock{c.typed}).v, c.leave);
  }
}

TEST(PreparedTimetable, StationsTravelDayAndRunDays) {
  Dataset d = test::BuildTimetable({"Talort", "Bergdorf"},
                                   {{"tgl Bus 1", {{1, 0, 800}, {2, 830, 0}}},
                                    {"tgl Bus 2", {{2, 0, 900}, {1, 930, 0}}}});
  {
    const PreparedTimetable t(d);
    EXPECT_FALSE(t.IsStation(StationNo{0})) << "slot 0 holds no station";
    EXPECT_TRUE(t.HasSlot(StationNo{0}));
    const StationNo last{static_cast<std::uint32_t>(d.stations.size() - 1)};
    const StationNo beyond{static_cast<std::uint32_t>(d.stations.size())};
    EXPECT_TRUE(t.IsStation(last));
    EXPECT_FALSE(t.IsStation(beyond));
    EXPECT_FALSE(t.HasSlot(beyond));
    EXPECT_EQ(t.TravelDayOf(DayNumber{20000}), std::nullopt) << "no calendar: undated";
  }
  d.calendar.firstDay = DayNumber{20000};
  d.calendar.dayCount = 3;
  d.calendar.runs.assign(d.courses.size() * d.calendar.BytesPerCourse(), 0);
  d.calendar.SetRuns(CourseNo{1}, CalendarDay{1});
  const PreparedTimetable t(d);
  EXPECT_EQ(t.TravelDayOf(std::nullopt), std::nullopt);
  EXPECT_EQ(t.TravelDayOf(DayNumber{20002}), 2);
  EXPECT_EQ(t.TravelDayOf(DayNumber{19999}), -1) << "outside the calendar, still counted";
  // A departure two midnights into its run belongs to the run begun two days before.
  EXPECT_EQ(PreparedTimetable::RunDay(3, 2), 1);
  EXPECT_TRUE(t.RunsOn(CourseNo{1}, PreparedTimetable::RunDay(3, 2)));
  EXPECT_FALSE(t.RunsOn(CourseNo{1}, 0));
  EXPECT_FALSE(t.RunsOn(CourseNo{2}, 1));
  EXPECT_FALSE(t.RunsOn(CourseNo{1}, 7)) << "a day outside the calendar runs nothing";
}

}  // namespace
}  // namespace pendlix
