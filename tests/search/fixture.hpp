// Small timetables built in code for the search tests, and a front end that
// writes everything it is asked to show into one log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "search/front_end.hpp"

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

// The connection front end of the tests: inputs are plain fields, every output
// becomes lines of `log` (a block is split at its CR LF).
class FakeUi : public ConnectionFrontEnd {
 public:
  int start = -1;  // list position
  bool hasDestination = true;
  StationNo destination;
  std::uint16_t from = 0;
  std::uint16_t to = 2400;
  bool fastest = false;
  bool overnight = false;
  bool next = false;
  bool strike = false;
  bool hutMode = false;

  std::string log;
  int busyDepth = 0;
  int busyCalls = 0;

  // Sets start and destination by station number (list position = station - 1).
  void Route(std::uint16_t fromStation, std::uint16_t toStation);
  std::string TakeLog();

  int StartSelection() const override { return start; }
  bool HasDestination() const override { return hasDestination; }
  StationNo DestinationStation() const override { return destination; }
  std::uint16_t FromValue() const override { return from; }
  std::uint16_t ToValue() const override { return to; }
  bool Fastest() const override { return fastest; }
  bool Overnight() const override { return overnight; }
  bool NextDeparture() const override { return next; }
  bool StrikeNonDaily() const override { return strike; }
  bool HutModeWithHut() const override { return hutMode; }

  void AppendResultLine(std::string_view line) override;
  void AppendResultBlock(std::string_view block) override;
  void ShowInformation(std::string_view message) override;
  void BeginBusy() override;
  void EndBusy() override;
  void AppendWalkingRoute(StationNo destination) override;
};

}  // namespace pendlix::test
