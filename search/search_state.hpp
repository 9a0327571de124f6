// The state of the connection search, one object for the whole run: the
// module variables, the walks over a station's departure chain inside the
// user's time window, and the fast pick of the next record to settle. The
// struck marks and the last departure shown carry over from one search to
// the next.
//
// The timetable is only read: every word a search writes (the work words,
// the struck marks, whether the search tables are set up) is kept here, so
// that any number of states may search one PreparedTimetable.
//
// Its parts, each with its own invariants:
// - the PreparedTimetable's SearchIndex: the data set's static words in the
//   layout of the walks, read-only;
// - WorkSlots: the fast pick's work words, one 16-byte slot per record, and
//   the touched reset;
// - BucketQueue: the fast pick's reached records in (bestArrival, OpenList)
//   order;
// - DominanceFront: the labels settled at each station, which spare the walk
//   after settling the departures it could not improve.
// The reference search that the fast one is checked against lives with the
// tests; it is a type of its own, not a SearchState.
// Nothing allocates per search once the bucket arrays, the OpenList and the
// lists of struck and boarded records have grown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/dataset.hpp"
#include "data/quantities.hpp"
#include "data/types.hpp"
#include "search/bucket_queue.hpp"
#include "search/dominance_front.hpp"
#include "search/member_slots.hpp"
#include "search/search_index.hpp"
#include "search/struck_marks.hpp"
#include "search/timetable.hpp"
#include "search/work_slots.hpp"

namespace pendlix {

// The module variables shared by the search, the reconstruction and the board.
struct SearchVariables {
  std::uint32_t recordCount = 0;  // records covered by ResetSearchState
  StationNo startStation;
  StationNo destinationStation;
  StationNo currentStation;              // the station whose departures are being walked
  CourseNo currentCourse;                // course of the record settled last; 0 in the first pass
  std::uint16_t windowStart = 0;         // HHMM
  std::uint16_t windowEnd = 0;           // HHMM
  bool wrap = false;                     // the window runs past midnight and has not wrapped yet
  std::uint16_t lastDepartureShown = 0;  // HHMM of the first leg printed last; 0 at start
  // On a travel date: the days after the requested date on which the first
  // leg printed last left (1 when it left after midnight), so that "nächste
  // Abfahrt" goes on from that departure on its own day.
  std::int32_t lastDepartureDays = 0;
  // The travel date, on a data set with a calendar (see SetTravelDate). Days
  // are indices into the data set's calendar. legDay is the day of the time
  // base at the station being walked: a departure there before dayReference
  // (HHMM) leaves on legDay + 1, any other on legDay.
  bool dated = false;
  std::int32_t travelDay = 0;
  std::int32_t legDay = 0;
  std::uint16_t dayReference = 0;
};

// The six work words of one record, as a search leaves them (Work): the
// words the search tables were described with, whichever state keeps them.
struct WorkWords {
  std::uint16_t bestArrival = 0;
  CourseNo prevCourse;
  std::uint16_t settled = 0;
  std::uint16_t struck = 0;
  std::uint16_t waitSum = 0;
  RecordNo openNext;
  bool operator==(const WorkWords&) const = default;
};

// Holds on to `timetable`, which must outlive it. The fast pick
// keeps the work words in a dense slot per record beside its queue of value
// buckets (a search writes about one record in two of a country's table),
// walks the index's copies of the chains, and resets only what the last
// search touched.
class SearchState {
 public:
  explicit SearchState(const PreparedTimetable& timetable);
  // The same, with the bucket queue of a state given up before (see
  // TakeQueue): its one bucket per 16-bit value costs more to build than
  // a small data set's index.
  SearchState(const PreparedTimetable& timetable, BucketQueue<WorkSlots>&& queue);

  // The bucket queue, emptied, for the next state object; this one is done.
  BucketQueue<WorkSlots> TakeQueue() && {
    queue_.Clear();
    return std::move(queue_);
  }

  // Starts again as a new state: no struck mark, the tables not set up, the
  // search variables and slots as at construction. The index, built from
  // the data set, stays; the data set must not have changed. Costs what the
  // searches since the last reset wrote, not the whole table.
  void StartAfresh();

  const Dataset& Data() const { return data_; }
  const PreparedTimetable& Timetable() const { return timetable_; }

  // The work words of record r as the search left them. Record 0 holds the
  // OpenList head.
  WorkWords Work(RecordNo r) const;
  CourseNo PrevCourse(RecordNo r) const { return slots_[r.v].prevCourse; }

  SearchVariables vars;

  // Sets up the search tables, as the window does when it opens and the
  // first search does when nothing has: record count := all records,
  // current station/course := 0, bestArrival := 0xFFFF in records
  // 1..count. The other work words and the struck marks stay.
  void InitSearchTables();
  bool TablesInitialised() const { return tablesInitialised_; }

  // Per-search reset of records 1..record count. Every record at `start` begins
  // with bestArrival 0, so no route passes through the start station again.
  // Empties the OpenList. Only the records that the last search touched are
  // reset; the first reset of a state (and after StartAfresh) covers every
  // record.
  void ResetSearchState(bool clearStruck, StationNo start);

  // The one test of whether a departure may be taken: not struck and, on a
  // travel date, its course runs on the day the departure leaves. An
  // undated walk over a chain reads no record of the data set for it.
  bool Offered(RecordNo r) const {
    if (IsStruck(r)) return false;
    if (!vars.dated) return true;
    const SettleRecord& s = index_.Settle(r);
    return timetable_.RunsOn(s.course, ServiceDay(s.departure, index_.DepartureShift(r)));
  }
  bool IsStruck(RecordNo r) const { return struck_.IsStruck(r); }
  // The marks as they stand, for the arrive-by scan.
  const StruckMarks& Struck() const { return struck_; }
  // The read-only index the walks read.
  const SearchIndex& Index() const { return index_; }
  // The slots per member stop of joined stations.
  const MemberSlots& Members() const { return memberSlots_; }
  // The same for the departure at chain position i, from the copies beside
  // the chain, so that a dated walk reads neither the departures' records nor
  // the rides' next ones; `arrivalDay` becomes its RideArrivalDay.
  bool OfferedAt(std::uint32_t i, std::int32_t& arrivalDay) const {
    if (IsStruck(index_.ChainRecord(i))) return false;
    if (!vars.dated) return true;
    const std::int32_t day =
        ServiceDay(index_.ChainDepartures()[i], index_.ChainDepartureShift(i));
    if (!timetable_.RunsOn(index_.ChainCourse(i), day)) return false;
    arrivalDay = day + index_.ChainArrivalShift(i);
    return true;
  }
  // On a travel date: the calendar day on which the ride of departure d,
  // leaving at the station being walked, reaches `next` (the day its course
  // made its first departure, and the midnights until `next`); 0 without.
  std::int32_t RideArrivalDay(RecordNo d, RecordNo next) const {
    if (!vars.dated) return 0;
    return ServiceDay(index_.Settle(d).departure, index_.DepartureShift(d)) +
           index_.ArrivalShift(next);
  }
  // bestArrival and waitSum of record r.
  Label LabelOf(RecordNo r) const { return slots_[r.v].label; }
  // The searches and the board that follow use only the courses running on
  // the days of their legs, from the date's window start on (day number since
  // 1970-01-01); nullopt, or a data set without calendar: every course, as
  // always. A date outside the calendar offers nothing.
  void SetTravelDate(std::optional<DayNumber> dayNumber);
  // The search stands at the station of record p at its arrival time, on the
  // day its arrival was noted with NoteArrivalDay.
  void EnterStationOf(RecordNo p) {
    if (!vars.dated) return;
    vars.legDay = vars.travelDay + slots_[p.v].arrivalDay;
    vars.dayReference = index_.Settle(p).arrival;
  }
  // A departure offered at the station being walked reaches record `next` of
  // its course on calendar day `arrivalDay` (RideArrivalDay): keeps that day
  // with next's bestArrival.
  void NoteArrivalDay(std::int32_t arrivalDay, RecordNo next) {
    if (!vars.dated) return;
    // A search spans at most 0xFFFF minutes, well inside 16 bits of days.
    slots_[next.v].arrivalDay = static_cast<std::int16_t>(arrivalDay - vars.travelDay);
  }
  // Strikes departure r ("nicht tgl"-Kurs streichen); the mark stays until a
  // reset clears the struck marks.
  void Strike(RecordNo r) { struck_.Strike(r); }
  // Remembers on boarding record r the course the traveller arrived with.
  void SetPrevCourse(RecordNo r, CourseNo course) { slots_.SetPrevCourse(r, course); }

  // Sets window start and end; the wrap flag is end < start. The walk at the
  // start station begins on the travel day: departures before the window
  // start leave on the day after.
  void SetWindow(Clock start, Clock end);

  // The three departure walks; 0 = none. Struck records are passed over.
  RecordNo FirstDepartureInWindow(RecordNo head) const;
  RecordNo FirstDepartureInWrappedWindow(RecordNo head);
  RecordNo NextDepartureInWindow(RecordNo r);

  // The unsettled record with the smallest bestArrival at a station that has
  // departures; of equal values the one reached first. 0 when there is none.
  // Does not settle the record.
  RecordNo PickNextToSettle();
  void Settle(RecordNo r) { slots_[r.v].settled = 1; }

  // Gives record r a new bestArrival and waitSum; a record leaving 0xFFFF is
  // appended to the OpenList. The only way the search changes bestArrival, so
  // the queue stays in step with the work words.
  void SetBestArrival(RecordNo r, std::uint16_t value, std::uint16_t waitSum) {
    SetBestArrival(r, value, waitSum, data_.Stop(r).station);
  }
  // `station` is r's; the search has it from the ride, without reading the record.
  void SetBestArrival(RecordNo r, std::uint16_t value, std::uint16_t waitSum, StationNo station) {
    WorkSlot& q = slots_[r.v];
    const std::uint16_t old = q.label.bestArrival;
    q.label = {value, waitSum};
    if (old == kNone16 && q.order == 0) {
      slots_.List(r);
      // Queued with its new value, if it has departures to walk.
      if (index_.Departs(station)) queue_.Push(slots_, r.v, value);
      return;
    }
    if (value != old) queue_.Move(slots_, r.v, value);
  }
  // See the free RecordOfCourseAt, on this state's data set.
  RecordNo RecordOfCourseAt(RecordNo from, CourseNo course, StationNo station) const {
    return pendlix::RecordOfCourseAt(data_, from, course, station);
  }

  // The walk of the search after its first pass, over a copy of each chain
  // kept in one array (same records, same order): f(r, h = HopOf(r),
  // RideArrivalDay(r, h.next), DepartureMember(r)) for the first offered departure r of station
  // s that, unless anyTime, leaves at or after `time`, and for every offered
  // departure after it.
  template <class F>
  void ForEachChainDeparture(StationNo s, std::uint16_t time, bool anyTime, F& f) const {
    WalkChain(FirstChainPosition(s, time, anyTime), index_.ChainEnd(s), f);
  }
  // f(r, h, RideArrivalDay(r, h.next), DepartureMember(r)) for the offered
  // records of chain positions [from, to). The slots the rides reach lie all over the table:
  // their cache lines are asked for kAhead positions ahead, the first kAhead
  // all at once before the walk (most walks are shorter than that), so that
  // the misses overlap.
  template <class F>
  void WalkChain(std::uint32_t from, std::uint32_t to, F& f) const {
    constexpr std::uint32_t kAhead = 8;
    const std::uint32_t head = std::min(to, from + kAhead);
    const std::uint16_t* const members = index_.ChainMembers();
    for (std::uint32_t i = from; i < head; ++i) slots_.Prefetch(index_.ChainHop(i).next.v);
    for (std::uint32_t i = from; i < to; ++i) {
      if (i + kAhead < to) slots_.Prefetch(index_.ChainHop(i + kAhead).next.v);
      std::int32_t day = 0;
      if (OfferedAt(i, day)) {
        f(index_.ChainRecord(i), index_.ChainHop(i), day, members ? members[i] : kNoMember);
      }
    }
  }
  // The walk after settling record p (its bestArrival `value` and `waitSum`
  // as settled): the departures that ForEachChainDeparture gives from p's
  // arrival (every departure of the day when anyTime), less those that an
  // earlier settled record at the same station has already relaxed at least
  // as well. Skipped relaxations are exactly those that could not change a
  // work word, so the search's results stay those of the full walk; the rest
  // run in chain order. See DominanceFront for the rule.
  template <class F>
  void ForEachUndominatedDeparture(RecordNo p, std::uint16_t value, std::uint16_t waitSum,
                                   bool anyTime, F& f) {
    const SettleRecord& ps = index_.Settle(p);
    const StationNo s = ps.station;
    const std::uint16_t arrival = ps.arrival;
    if (!index_.ChainSorted(s)) {
      ForEachChainDeparture(s, arrival, anyTime, f);
      return;
    }
    const std::uint32_t begin = index_.ChainBegin(s);
    const std::uint32_t end = index_.ChainEnd(s);
    // At a joined station the labels compare with the member arrived at.
    const RecordMembers pm = memberSlots_.Joined(s) ? data_.members.records[p.v] : RecordMembers{};
    const std::uint16_t member = pm.arrival;
    const MemberChanges* const changes =
        member != kNoMember ? &memberSlots_.Changes(s) : nullptr;
    const std::uint32_t until =
        front_.Enter(s, member, changes, arrival, value, waitSum, vars.legDay, vars.dated);
    if (until == DominanceFront::kNoDominator) {
      // The walk from the first departure at or after the arrival offers
      // exactly what FirstChainPosition would start with.
      WalkChain(anyTime ? begin : ps.arrivalPosition, end, f);
      return;
    }
    const std::uint16_t* const deps = index_.ChainDepartures();
    const std::uint32_t from = ps.arrivalPosition;  // p's chain is sorted here
    // p's own departure (staying on board) carries no change penalty, so no
    // other label covers it; a course calls at a station once.
    bool own = ps.departure != 0 && (anyTime || ps.departure >= arrival);
    if (anyTime && (vars.dated || changes != nullptr)) {
      // Before the arrival every departure leaves on the next day, which an
      // earlier label at this station may have walked as today (on a travel
      // date a day it may not run, at a joined station too soon after its
      // arrival for a change): all of them.
      WalkChain(begin, from, f);
      if (ps.departure < arrival) own = false;
    } else if (anyTime && own && ps.departure < arrival) {
      if (Offered(p)) f(p, ps.own, RideArrivalDay(p, ps.own.next), pm.departure);
      own = false;
    }
    if (until > arrival) {
      const std::uint32_t to = static_cast<std::uint32_t>(
          std::lower_bound(deps + from, deps + end, until) - deps);
      WalkChain(from, to, f);
      if (ps.departure < until) own = false;
    }
    if (own && Offered(p)) f(p, ps.own, RideArrivalDay(p, ps.own.next), pm.departure);
  }

  // The ride of departure d as copied at construction (the boarding record
  // is RecordOfCourseAt from the course's firstStop, worked out once per
  // record).
  Hop HopOf(RecordNo d) const { return index_.Settle(d).own; }
  // The member stop departure d leaves from; kNoMember but at a joined station.
  std::uint16_t DepartureMember(RecordNo d) const {
    return memberSlots_.Joined(index_.Settle(d).station) ? data_.members.records[d.v].departure
                                                         : kNoMember;
  }
  const SettleRecord& SettleRecordOf(RecordNo r) const { return index_.Settle(r); }

  RecordNo OpenListHead() const { return slots_.Head(); }
  RecordNo OpenListTail() const { return slots_.Tail(); }

  // For a pick that keeps its own work words beside these slots (the
  // reference search): the first offered departure of the chain from r on,
  // 0 when none; making the next ResetSearchState cover every record; and
  // appending r to the OpenList unless it is listed (false then; the tail
  // before it is OpenListTail()).
  RecordNo FirstOfferedFrom(RecordNo r) const;
  void ResetEveryRecordNext() { fullResetPending_ = true; }
  bool List(RecordNo r) { return slots_.List(r); }

 private:
  // Calendar day on which the course of a departure leaving the station being
  // walked at HHMM `departure` made its first departure, `shift` midnights
  // before this one: it leaves on the day of the time base, or the next
  // when it leaves before the time base's clock value.
  std::int32_t ServiceDay(std::uint16_t departure, std::uint8_t shift) const {
    return PreparedTimetable::RunDay(vars.legDay + (departure < vars.dayReference ? 1 : 0),
                                     shift);
  }

  // Position in the index's chain arrays of the walk's first departure; the
  // chain's end when none.
  std::uint32_t FirstChainPosition(StationNo s, std::uint16_t time, bool anyTime) const;
  // Slots, struck marks and record count as at construction, with the next
  // reset covering every record.
  void Clear();
  // The slots the searches since the last reset wrote, as a reset leaves them.
  void PutBackTouchedSlots();
  RecordNo WrapToDayStart();
  // Asks for the data of the records most likely settled next.
  void AskForTheNextSettles();

  const PreparedTimetable& timetable_;
  const Dataset& data_;            // the timetable's
  const SearchIndex& index_;       // the timetable's
  const MemberSlots& memberSlots_;  // joined stations' change times and slots per member
  WorkSlots slots_;               // the work words and the OpenList
  BucketQueue<WorkSlots> queue_;  // reached records at stations with departures
  DominanceFront front_;          // labels of settled records
  StruckMarks struck_;  // read by the walks for every departure they try
  StationNo lastStart_;  // the last search's records here began with bestArrival 0
  bool fullResetPending_ = true;
  bool tablesInitialised_ = false;  // InitSearchTables ran since construction or StartAfresh
};

// The walks of the product's search as a policy of EarliestArrival; the
// reference search's policy lives with the tests.
struct FastWalks {
  using State = SearchState;
  // Calls f(r, h = HopOf(r), RideArrivalDay(r, h.next), DepartureMember(r)) for the first
  // offered departure r of station st that, unless anyTime, leaves at or
  // after `time`, and for every offered departure after it in the chain.
  template <class F>
  static void ForEachDepartureFrom(const SearchState& s, StationNo st, std::uint16_t time,
                                   bool anyTime, F&& f) {
    s.ForEachChainDeparture(st, time, anyTime, f);
  }
  // The same after settling record p with `value` and `waitSum`, less the
  // departures whose relaxation could change nothing (see
  // SearchState::ForEachUndominatedDeparture); `time` is p's arrival.
  template <class F>
  static void ForEachDepartureAfterSettling(SearchState& s, RecordNo p, std::uint16_t value,
                                            std::uint16_t waitSum, std::uint16_t,
                                            bool anyTime, F&& f) {
    s.ForEachUndominatedDeparture(p, value, waitSum, anyTime, f);
  }
  static RecordNo PickNextToSettle(SearchState& s) { return s.PickNextToSettle(); }
  // Station, course and arrival of the record being settled.
  static const SettleRecord& Settling(const SearchState& s, RecordNo p) {
    return s.SettleRecordOf(p);
  }
  static Hop HopOf(const SearchState& s, RecordNo d) { return s.HopOf(d); }
  static Label LabelOf(const SearchState& s, RecordNo r) { return s.LabelOf(r); }
  static void SetBestArrival(SearchState& s, RecordNo r, std::uint16_t value, std::uint16_t waitSum,
                             StationNo station) {
    s.SetBestArrival(r, value, waitSum, station);
  }
  static void SetPrevCourse(SearchState& s, RecordNo r, CourseNo c) { s.SetPrevCourse(r, c); }
  static void Settle(SearchState& s, RecordNo r) { s.Settle(r); }
};

}  // namespace pendlix
