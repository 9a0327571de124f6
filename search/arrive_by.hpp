// Arrive-by: the connection that leaves latest and still arrives by a given
// time, found by one scan backwards in time over the rides of the timetable
// (a profile connection scan), not by trying departure windows one by one.
//
// "Arrives by" is read off the clock: the printed arrival is at or before the
// time asked. The 2 minutes the forward search adds for a change rank its
// journeys but are no minutes of the hiker's, so they play no part here. The
// answer is the latest departure t at the start station from which some
// journey arrives by the time asked; of the journeys leaving at t the one
// printed arrives earliest and, of those, has the fewest changes. The scan
// ranks by that pair and rebuilds that journey itself.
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

  // After Run: the journey from `start` (one of its starts) leaving at
  // `found` (its answer there) that arrives earliest, then with the fewest
  // changes (none only when the scan ran without them). On a date its
  // daysAfterRequestDate is -1 when it leaves the evening before, else 0.
  std::optional<Journey> JourneyFrom(StationNo start, const LatestDeparture& found) const;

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
  // How a journey ranks from some point on: its arrival at the destination
  // times kChangeRank plus the changes still to come, so that the earlier
  // arrival ranks first and on equal arrivals the fewer changes.
  using Rank = std::int32_t;
  static constexpr Rank kChangeRank = 1;
  static constexpr Rank kArrivalRank = 4096;  // above any count of changes
  static constexpr Rank kUnreached = 0x7FFFFFFF;
  // A departure from a station (at a joined station: from one of its member
  // stops), the smallest rank reachable by boarding there at or after it,
  // and the ride that leads to it; per slot these stand latest first, with
  // ranks falling, so a later departure never has a smaller one.
  struct ProfileEntry {
    ScanMinutes departure;
    Rank value;
    std::uint32_t ride;  // index into rides_
  };

  bool OfferedOn(const Ride& ride, std::int32_t day) const;
  // The smallest rank of standing in the ride's course at its next stop at
  // `arrival`.
  Rank ArrivalValue(const Ride& ride, ScanMinutes arrival) const;
  // The onward slot of staying on board at the ride's next stop reached at
  // `arrival`, and the minute the course leaves there; none where it ends
  // or leaves outside the scanned days.
  struct OnBoard {
    std::uint32_t onward;
    ScanMinutes departure;
  };
  std::optional<OnBoard> StayOnBoard(const Ride& ride, ScanMinutes arrival) const;
  // The entry of the smallest rank boarding from the profile of `slot` at or
  // after `at`, nullptr when none.
  const ProfileEntry* Boarding(std::uint32_t slot, ScanMinutes at) const;
  // The same for a change at station s after arriving at member `arrivedAt`
  // at `at`: at a joined station each member's departures from the change
  // time on.
  const ProfileEntry* Change(StationNo s, std::uint16_t arrivedAt, ScanMinutes at) const;
  void Enter(std::uint32_t slot, ScanMinutes departure, Rank value, std::uint32_t ride);
  void ClearWork();

  const PreparedTimetable& timetable_;
  const StruckMarks* struck_ = nullptr;  // those of the scan being run
  std::vector<Ride> rides_;                   // by departure minute, then record number, ascending
  std::vector<std::uint16_t> rideDeparture_;  // rides_[i].departure, for the binary search
  std::vector<std::uint32_t> rideOf_;         // per departure record: its index in rides_
  // Work of one scan. onward_[2 r + d]: the rank of riding on from departure
  // record r on day d - 1 (d = 0: the evening before, 1: the travel day).
  std::vector<Rank> onward_;
  std::vector<std::uint32_t> touchedOnward_;
  std::vector<std::vector<ProfileEntry>> profile_;  // per MemberSlots slot; keeps its capacity
  std::vector<std::uint32_t> touchedSlots_;
  std::vector<std::int32_t> startIndex_;  // per station: its place in `starts`, -1 = none
  // The query being run.
  StationNo destination_;
  bool dateAsked_ = false;  // the query has a date
  bool dated_ = false;      // ... and the data set a calendar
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
