// The fast pick must choose exactly the record that the walk of the whole
// OpenList chooses. The same random sequence of searches and boards runs on two
// copies of a timetable, one per pick; every text and every work word is
// compared after each step, so struck marks and "nächste Abfahrt" carry over.
#include "tests/search/differential.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "data/date.hpp"
#include "data/lookup.hpp"
#include "search/board.hpp"
#include "tests/search/fixture.hpp"

namespace pendlix::test {

namespace {

std::uint16_t RandomTime(std::mt19937& rng) {
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  if (kind == 0) return 2400;
  if (kind == 1) return 0;
  if (kind == 2)
    return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(2401, 9999)(rng));
  const int minutes = std::uniform_int_distribution<int>(0, 1439)(rng);
  return static_cast<std::uint16_t>((minutes / 60) * 100 + minutes % 60);
}

// Returns the station of the drawn destination position, for a board.
StationNo RandomInputs(std::mt19937& rng, const Dataset& d, FakeUi& ui) {
  const int names = static_cast<int>(d.stationNames.size());
  auto coin = [&rng](int oneIn) {
    return std::uniform_int_distribution<int>(0, oneIn - 1)(rng) == 0;
  };
  ui.query.start =
      StationOfListPosition(d, std::uniform_int_distribution<int>(coin(50) ? -1 : 0, names - 1)(rng));
  const bool hasDestination = !coin(50);
  const int destination = std::uniform_int_distribution<int>(0, names - 1)(rng);
  ui.query.destination = StationOfListPosition(d, hasDestination ? destination : -1);
  if (coin(4)) {  // a night window
    ui.query.from =
        Clock{static_cast<std::uint16_t>(std::uniform_int_distribution<int>(20, 23)(rng) * 100)};
    ui.query.to =
        Clock{static_cast<std::uint16_t>(std::uniform_int_distribution<int>(1, 7)(rng) * 100)};
  } else if (coin(3)) {
    ui.query.from = Clock{0};
    ui.query.to = Clock{2400};
  } else {
    ui.query.from = Clock{RandomTime(rng)};
    ui.query.to = Clock{RandomTime(rng)};
  }
  ui.query.fastest = coin(2);
  ui.query.overnight = coin(2);
  ui.query.nextDeparture = coin(3);
  ui.query.strikeNonDaily = coin(3);
  ui.walk = coin(5);
  return d.stations[static_cast<std::size_t>(destination)].stationOfName;
}

// Days 0..n-1 from 2025-06-16 on; each course runs on about two days of three.
CourseCalendar RandomCalendar(std::mt19937& rng, std::size_t courseSlots) {
  CourseCalendar cal;
  cal.firstDay = DayNumber{20255};  // 2025-06-16
  cal.dayCount = static_cast<std::uint32_t>(std::uniform_int_distribution<int>(1, 9)(rng));
  cal.runs.assign(courseSlots * cal.BytesPerCourse(), 0);
  for (std::size_t c = 1; c < courseSlots; ++c) {
    for (std::uint32_t day = 0; day < cal.dayCount; ++day) {
      if (std::uniform_int_distribution<int>(0, 2)(rng) != 0)
        cal.SetRuns(CourseNo{static_cast<std::uint32_t>(c)}, CalendarDay{static_cast<std::int32_t>(day)});
    }
  }
  return cal;
}

// No date in one step of three; else a day of the calendar or one just outside.
std::optional<DayNumber> RandomDate(std::mt19937& rng, const CourseCalendar& cal) {
  if (cal.Empty() || std::uniform_int_distribution<int>(0, 2)(rng) == 0) return std::nullopt;
  return cal.firstDay +
         std::uniform_int_distribution<std::int32_t>(-1, static_cast<std::int32_t>(cal.dayCount))(rng);
}

std::string Words(const WorkWords& w) {
  return "bestArrival " + std::to_string(w.bestArrival) + ", prevCourse " +
         std::to_string(w.prevCourse.v) + ", settled " + std::to_string(w.settled) + ", struck " +
         std::to_string(w.struck) + ", waitSum " + std::to_string(w.waitSum) + ", openNext " +
         std::to_string(w.openNext.v);
}

// Work words of every record, whether the tables are set up, and the module
// variables.
void ExpectSameState(const LiteralSearchState& a, const SearchState& b, int step) {
  ASSERT_EQ(a.TablesInitialised(), b.TablesInitialised()) << "step " << step;
  for (std::size_t r = 0; r < a.Data().stops.size(); ++r) {
    const RecordNo n{static_cast<std::uint32_t>(r)};
    const WorkWords x = a.Work(n);
    const WorkWords y = b.Work(n);
    ASSERT_TRUE(x == y) << "record " << r << " step " << step << ": " << Words(x) << " against "
                        << Words(y);
  }
  const SearchVariables& va = a.vars;
  const SearchVariables& vb = b.vars;
  ASSERT_TRUE(va.currentStation == vb.currentStation && va.currentCourse == vb.currentCourse &&
              va.windowStart == vb.windowStart && va.wrap == vb.wrap &&
              va.lastDepartureShown == vb.lastDepartureShown && va.dated == vb.dated &&
              va.travelDay == vb.travelDay && va.legDay == vb.legDay &&
              va.dayReference == vb.dayReference)
      << "step " << step;
  ASSERT_EQ(a.OpenListTail(), b.OpenListTail()) << "step " << step;
}

}  // namespace

int RunBothPicks(const Dataset& timetable, std::uint32_t seed, int steps, bool dated) {
  std::mt19937 rng(seed);
  Dataset da = timetable;
  if (dated && da.calendar.Empty()) da.calendar = RandomCalendar(rng, da.courses.size());
  const PreparedTimetable prepared(da);
  LiteralSearchState ref(prepared);
  SearchState fast(prepared);  // both only read it
  FakeUi ua, ub;
  int journeys = 0;
  for (int step = 0; step < steps; ++step) {
    const StationNo boardStation = RandomInputs(rng, timetable, ua);
    const std::optional<DayNumber> date = RandomDate(rng, da.calendar);
    ua.query.date = date;  // the search and the board set the state's date from it
    const std::string inputs =
        std::to_string(ua.query.start.v) + " -> " + std::to_string(ua.query.destination.v) + " " +
        std::to_string(ua.query.from.v) + "-" + std::to_string(ua.query.to.v) + " on " +
        (date ? FormatIsoDate(*date) : std::string("any day"));
    ub = ua;  // same inputs; both logs are empty here
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
      ShowDepartureBoard(ref.WindowState(), ua.query, boardStation, ua);
      ShowDepartureBoard(fast, ub.query, boardStation, ub);
    } else {
      RunSearch(ref, ua);
      RunSearch(fast, ub);
    }
    if (ua.log.find("------") != std::string::npos && ua.log.find(" an ") != std::string::npos) {
      ++journeys;
    }
    EXPECT_EQ(ua.log, ub.log) << "seed " << seed << " step " << step << ": " << inputs;
    ExpectSameState(ref, fast, step);
    if (::testing::Test::HasFailure()) break;
    ua.log.clear();
  }
  return journeys;
}

}  // namespace pendlix::test
