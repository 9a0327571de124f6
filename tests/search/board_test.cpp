// The departure board: order across midnight, equal times in chain order,
// struck departures, other keys.
#include "search/board.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/search/fixture.hpp"

namespace pendlix {
namespace {

using test::BuildTimetable;
using test::FakeUi;

// Station 1: departures 23:05, 23:35, 00:05 and two at 06:40 (records 8 and
// 10, chained 10 before 8).
Dataset BoardTimetable() {
  // Records are numbered from 1 through the courses in order: course 1 holds 1 to 3, course 2
  // holds 4 and 5, course 3 holds 6 and 7, course 4 holds 8 and 9, course 5 holds 10 to 12. The
  // tests below name records by these numbers, so a stop added or moved here shifts them.
  Dataset d = BuildTimetable({"Innsbruck", "Kufstein", "Grinzens", "Wien HauptBf", "Budapest"},
                             {{"Mo-Sa Bus 350", {{1, 0, 2305}, {3, 2330, 2331}, {2, 29, 0}}},
                              {"tgl Zug S4", {{1, 0, 2335}, {2, 48, 0}}},
                              {"tgl Bus 404", {{1, 0, 5}, {3, 43, 0}}},
                              {"tgl Zug RJ 1", {{1, 0, 640}, {5, 1000, 0}}},
                              {"tgl Zug EC 2", {{1, 0, 640}, {4, 700, 700}, {5, 1002, 0}}}});
  // The chain runs by departure from 00:05 to 23:35. The two 06:40 records stand against the
  // course order, so EC 2 comes first on the board only if the chain is followed.
  test::SetChainOrder(d, StationNo{1}, {6, 10, 8, 1, 4});
  return d;
}

std::string Board(SearchState& st, FakeUi& ui, std::uint16_t from, std::uint16_t to) {
  ui.query.from = Clock{from};
  ui.query.to = Clock{to};
  ShowDepartureBoard(st, ui.query, StationNo{1}, ui);
  return ui.TakeLog();
}

TEST(DepartureBoard, ListsWindowAcrossMidnightInChainOrder) {
  Dataset d = BoardTimetable();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  FakeUi ui;
  // The end lies before the start, so the list runs to the last record of the chain, 23:35, and
  // goes on at its head, 00:05.
  EXPECT_EQ(Board(st, ui, 2300, 700),
            "Innsbruck, ab\n"
            "23:05 nach Kufstein (00:29) Mo-Sa Bus 350\n"
            "23:35 nach Kufstein (00:48) tgl Zug S4\n"
            "00:05 nach Grinzens (00:43) tgl Bus 404\n"
            "06:40 nach Budapest (10:02) tgl Zug EC 2\n"
            "06:40 nach Budapest (10:00) tgl Zug RJ 1\n"
            "------\n");
  EXPECT_EQ(Board(st, ui, 2400, 2400), "Innsbruck, ab\n------\n");
  // The end minute belongs to the window: 00:05 is still listed when the window ends at 5.
  EXPECT_EQ(Board(st, ui, 2401, 5),
            "Innsbruck, ab\n00:05 nach Grinzens (00:43) tgl Bus 404\n------\n");

  st.Strike(RecordNo{6});  // the head of the chain
  st.Strike(RecordNo{4});
  EXPECT_EQ(Board(st, ui, 2300, 2400),
            "Innsbruck, ab\n23:05 nach Kufstein (00:29) Mo-Sa Bus 350\n------\n");
  // The window now begins at the struck head, which must be passed over without losing the records
  // chained behind it.
  EXPECT_EQ(Board(st, ui, 0, 700),
            "Innsbruck, ab\n06:40 nach Budapest (10:02) tgl Zug EC 2\n"
            "06:40 nach Budapest (10:00) tgl Zug RJ 1\n------\n");
  const PreparedTimetable freshTimetable(d);
  const SearchState fresh(freshTimetable);
  for (std::uint32_t r = 0; r < d.stops.size(); ++r) {
    // This is a copy, so clearing the mark leaves the state alone. The two strikes above are the
    // one difference allowed against a state that never showed a board.
    WorkWords w = st.Work(RecordNo{r});
    w.struck = 0;
    EXPECT_TRUE(w == fresh.Work(RecordNo{r})) << r << ": the board changes no work word";
  }
}

// What every key in a station box does, F6 or not: the window and the
// station are set, and a wrapped window with nothing left today unwraps.
TEST(DepartureBoard, EnteringTheWindowSetsItWithoutWriting) {
  Dataset d = BoardTimetable();
  const PreparedTimetable stTimetable(d);
  SearchState st(stTimetable);
  Query request;
  request.from = Clock{2300};
  request.to = Clock{30};
  const RecordNo first = EnterBoardWindow(st, request, StationNo{1});
  EXPECT_EQ(d.Stop(first).departure, 2305);
  EXPECT_EQ(st.vars.windowStart, 2300);
  EXPECT_EQ(st.vars.windowEnd, 30);
  EXPECT_TRUE(st.vars.wrap);
  EXPECT_EQ(st.vars.currentStation.v, 1);

  // Nothing leaves at or after 23:40, so the first departure is the 00:05 of the next day and the
  // window no longer wraps.
  request.from = Clock{2340};
  request.to = Clock{10};
  EXPECT_EQ(d.Stop(EnterBoardWindow(st, request, StationNo{1})).departure, 5);
  EXPECT_FALSE(st.vars.wrap) << "past the day's last departure the window unwraps";
}

TEST(DepartureBoard, TerminusIsTheCoursesLastStop) {
  const Dataset d = BoardTimetable();
  const Terminus t = TerminusOf(d, RecordNo{1});
  EXPECT_EQ(t.station.v, 2);
  EXPECT_EQ(t.arrival, Clock{29});
  // Record 11 is the EC 2's call at Wien, in the middle of its course; the terminus is still
  // Budapest.
  EXPECT_EQ(TerminusOf(d, RecordNo{11}).station.v, 5);
}

}  // namespace
}  // namespace pendlix
