// Small timetables built in code for the search tests, and a front end: a
// request and a sink that writes everything it is asked to show into one log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "tests/search/literal_state.hpp"
#include "search/output_sink.hpp"
#include "search/query.hpp"
#include "search/search_state.hpp"

namespace pendlix::test {

struct StopSpec {
  std::uint16_t station;    // 1-based: station s has the name at list position s - 1
  std::uint16_t arrival;    // HHMM, 0 at the first stop
  std::uint16_t departure;  // HHMM, 0 at the last stop
  std::uint16_t daily = 1;  // forced to 0 at the last stop
};

struct CourseSpec {
  std::string text;  // UTF-8, Windows-1252 characters only
  std::vector<StopSpec> stops;
};

// Records follow the courses in the given order (course k = k-th spec, from 1);
// each chain is ordered by departure, equal times in record order.
Dataset BuildTimetable(const std::vector<std::string>& stationNames,
                       const std::vector<CourseSpec>& courses);

// Threads the chain of `station` through exactly `order` (all its departures).
void SetChainOrder(Dataset& d, StationNo station, std::initializer_list<std::uint16_t> order);

// The record of course `course` at `station`, found by scanning; 0 when none.
RecordNo RecordOf(const Dataset& d, std::uint16_t course, std::uint16_t station);

// The front end of the tests: the query of the next search or board, and a
// sink that turns every output into lines of `log` (a line with a CR or LF of
// its own is marked).
class FakeUi : public OutputSink {
 public:
  Query query;
  bool walk = false;  // a walk stand-in follows a journey: "[walk from <station>]"

  std::string log;
  int busyDepth = 0;
  int busyCalls = 0;

  // Sets start and destination by station number.
  void Route(std::uint16_t fromStation, std::uint16_t toStation);
  std::string TakeLog();

  void Line(std::string_view line) override;
  void Message(std::string_view message) override;
  void BeginBusy() override;
  void EndBusy() override;
};

// FindConnection as the planner runs it, with what the journey shown carries
// over applied. The same on the reference search.
void RunSearch(SearchState& state, FakeUi& ui);
void RunSearch(LiteralSearchState& state, FakeUi& ui);

}  // namespace pendlix::test
