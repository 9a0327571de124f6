// Arrive-by: the connection that leaves latest and still arrives by a given
// time, found by one scan backwards in time over the rides of the timetable
// (a profile connection scan), not by trying departure windows one by one.
//
// What "arrives by" means is the forward search's own measure: the arrival
// plus 2 minutes for every change, the value `route` minimises. So the answer
// is the latest departure t at the start station whose earliest arrival, as
// a forward search from exactly t counts it, is by the time asked; the
// journey printed is the one that forward search finds from t (on equal
// departures the earlier arrival, and on equal arrivals the fewer changes).
//
// Midnight. The time asked is a clock value from 00:01 to 24:00 on the travel
// day (the date, or any day without one). Without "warten über Mitternacht"
// the journey leaves on that day, from 00:00 on, and so never passes
// midnight. With it, the journey may leave up to 24 hours earlier, in the
// evening before, waiting or riding past midnight; at 24:00 that adds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "search/connection.hpp"
#include "search/output_sink.hpp"
#include "search/query.hpp"
#include "search/search_state.hpp"

namespace pendlix {

// A moment of the scan: minutes from 00:00 of the travel day; negative in
// the evening before.
using ScanMinutes = std::int32_t;

// The minute of the travel day an arrive-by time stands for (ArriveByOf).
ScanMinutes DeadlineOf(Clock arriveBy);

struct LatestDeparture {
  ScanMinutes at = 0;
  Clock ClockValue() const;        // the clock value of `at`
  std::int32_t DayOffset() const;  // 0 on the travel day, -1 the evening before
};

// The rides of one data set in order of departure, built once, and the work
// of one scan, reused from query to query. Holds on to the timetable, which
// must outlive it.
class LatestDepartureSearch {
 public:
  explicit LatestDepartureSearch(const PreparedTimetable& timetable);

  struct Query {
    StationNo destination;
    Clock arriveBy = kEndOfDay;     // see ArriveByOf
    bool overnight = false;            // "warten über Mitternacht"
    std::optional<DayNumber> date;  // the date of the arrival
  };

  // For each station of `starts`, the latest
  // departure from it that arrives by the time asked; nullopt where none does
  // (and for the destination itself). Departures struck in `struck` are not
  // taken. The scan ends as soon as every start has its answer.
  std::vector<std::optional<LatestDeparture>> Run(const Query& query,
                                                  const std::vector<StationNo>& starts,
                                                  const StruckMarks& struck);

 private:
  struct Ride {
    RecordNo from;  // the departure record
    RecordNo next;  // the record the ride reaches
    StationNo fromStation;
    StationNo nextStation;
    std::uint32_t fromSlot = 0;   // MemberSlots slot of the departure's stop
    std::uint16_t departure = 0;  // minutes of the day
    std::uint16_t duration = 0;   // minutes, below a day
    std::uint16_t nextMember = kNoMember;  // member stop the ride arrives at
  };
  // A departure from a station (at a joined station: from one of its member
  // stops) and the smallest value reachable by boarding there at or after
  // it; per slot these stand latest first, with values falling, so a later
  // departure never has a smaller one.
  struct ProfileEntry {
    ScanMinutes departure;
    ScanMinutes value;
  };
  static constexpr ScanMinutes kUnreached = 0x7FFFFFFF;

  bool OfferedOn(const Ride& ride, std::int32_t day) const;
  // The smallest value (arrival at the destination plus 2 minutes per change)
  // of standing in the ride's course at its next stop at `arrival`.
  ScanMinutes ArrivalValue(const Ride& ride, ScanMinutes arrival) const;
  // The smallest value of boarding from the profile of `slot` at or after `at`.
  ScanMinutes Boarding(std::uint32_t slot, ScanMinutes at) const;
  // The same for a change at station s after arriving at member `arrivedAt`
  // at `at`: at a joined station each member's departures from the change
  // time on.
  ScanMinutes Change(StationNo s, std::uint16_t arrivedAt, ScanMinutes at) const;
  void Enter(std::uint32_t slot, ScanMinutes departure, ScanMinutes value);
  void ClearWork();

  const PreparedTimetable& timetable_;
  const StruckMarks* struck_ = nullptr;  // those of the scan being run
  std::vector<Ride> rides_;                   // by departure minute, then record number, ascending
  std::vector<std::uint16_t> rideDeparture_;  // rides_[i].departure, for the binary search
  // Work of one scan. onward_[2 r + d]: the value of riding on from departure
  // record r on day d - 1 (d = 0: the evening before, 1: the travel day).
  std::vector<ScanMinutes> onward_;
  std::vector<std::uint32_t> touchedOnward_;
  std::vector<std::vector<ProfileEntry>> profile_;  // per MemberSlots slot; keeps its capacity
  std::vector<std::uint32_t> touchedSlots_;
  std::vector<std::int32_t> startIndex_;  // per station: its place in `starts`, -1 = none
  // The query being run.
  StationNo destination_;
  bool dated_ = false;
  std::int32_t travelDay_ = 0;  // calendar index of the travel day
};

// The arrive-by search behind `route --arrive-by` and "Ankunft bis": the
// input checks of FindConnection, the scan, and then the journey printed as
// FindConnection prints it for a window of exactly the departure found, which
// it returns as FindConnection does. `query.arriveBy` must be set.
std::optional<Journey> FindArrivalConnection(SearchState& state, LatestDepartureSearch& scan,
                                             const Query& query, OutputSink& out,
                                             JourneyAddendum* addendum = nullptr);

// The scan's query for `query`: its destination, its arrive-by time (24:00
// when it has none), "warten über Mitternacht" and its date.
LatestDepartureSearch::Query ScanQueryOf(const Query& query);

// The query FindConnection needs to print the journey that leaves at `found`.
Query ForwardQueryFor(const Query& query, const LatestDeparture& found);

}  // namespace pendlix
