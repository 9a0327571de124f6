// The state of the connection search: six work words at the end of every stop
// record, a handful of module variables, and the walks over a station's
// departure chain inside the user's time window. One object lives for the
// whole run; the struck marks and the last departure shown carry over from
// one search to the next. Nothing here allocates after construction.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/dataset.hpp"
#include "data/types.hpp"

namespace pendlix {

// Marker in the firstStop word of CourseTable slot 0 once InitSearchTables ran.
inline constexpr std::uint16_t kTablesInitialisedMarker = 1952;

// A window start above 2400 (typed, or from "nächste Abfahrt") means 00:01;
// 2400 itself stays and admits nothing.
constexpr std::uint16_t WindowStartOf(std::uint16_t value) {
  return value > 2400 ? 1 : value;
}

// How the search finds the next record to settle and the departures to try.
// Both give the same results every time. Reference keeps its work words in
// the stop records, walks the whole OpenList, the departure chains and the
// course records as they stand in the tables, and resets every record before
// a search; it is kept to check Fast. Fast keeps the work words in a dense
// slot per record beside its queue of value buckets (a search writes about
// one record in two of a country's table, and a 40-byte record is a cache
// line of its own), walks copies made at construction, and resets only what
// the last search touched. Work() reads either. The choice is made once per
// search (see FastWalks, LiteralWalks).
enum class PickMethod { Reference, Fast };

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
  std::uint16_t lastArrivalShown = 0;    // HHMM of the arrival at the destination printed last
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

// One ride the search may relax: from a departure's boarding record to the
// record after it, with the two clock values as minutes of the day.
struct Hop {
  RecordNo next;                       // boarding record + 1
  std::uint16_t departureMinutes = 0;  // of the departure
  std::uint16_t arrivalMinutes = 0;    // of `next`
  CourseNo nextCourse;                 // of `next`
  StationNo nextStation;               // of `next`
};
static_assert(sizeof(Hop) == 16);

// The two work words a relaxation compares, of one record.
struct Label {
  std::uint16_t bestArrival = kNone16;
  std::uint16_t waitSum = 0;
};
static_assert(sizeof(Label) == 4);

// The six work words of one record, as a search leaves them.
struct WorkWords {
  std::uint16_t bestArrival = 0;
  CourseNo prevCourse;
  std::uint16_t settled = 0;
  std::uint16_t struck = 0;
  std::uint16_t waitSum = 0;
  RecordNo openNext;
  bool operator==(const WorkWords&) const = default;
};

// What the walks read of a record they settle or ride from, copied per
// record at construction: its station, course and clock values, the chain
// position of the first departure there at or after its arrival (on a
// sorted chain; the chain's end when none), and the ride of its own
// departure. 32 bytes, aligned, so that a settle reads one cache line where
// it read the record, the arrival position and the ride's three tables.
struct alignas(32) SettleRecord {
  StationNo station;
  CourseNo course;
  std::uint16_t arrival = 0;    // HHMM
  std::uint16_t departure = 0;  // HHMM, 0 = none
  std::uint32_t arrivalPosition = 0;
  Hop own;  // HopOf the record when it has a ride after it
};
static_assert(sizeof(SettleRecord) == 32);

// Holds on to `data` and copies what the fast search needs of its static
// words (chains, settle records) at construction: the tables must keep their
// sizes and static words for the life of the object.
class SearchState {
 public:
  explicit SearchState(Dataset& data, PickMethod pick = PickMethod::Fast);

  Dataset& Data() { return data_; }
  const Dataset& Data() const { return data_; }
  PickMethod Pick() const { return pick_; }

  // The work words of record r where the state's pick keeps them (struck
  // marks: always in the records). Slot 0 holds the OpenList head.
  WorkWords Work(RecordNo r) const;
  CourseNo PrevCourse(RecordNo r) const {
    return pick_ == PickMethod::Fast ? slot_[r.v].prevCourse : data_.Stop(r).prevCourse;
  }

  SearchVariables vars;

  // record count := all records, current station/course := 0, bestArrival :=
  // 0xFFFF in records 1..count. Other work words (struck marks) stay.
  void InitSearchTables();
  void MarkTablesInitialised();
  bool TablesInitialised() const;

  // Per-search reset of records 1..record count. Every record at `start` begins
  // with bestArrival 0, so no route passes through the start station again.
  // Empties the OpenList. With the fast pick only the records that the last
  // search touched are reset; the first reset of a state covers every record,
  // since the work words may come from an earlier state object.
  void ResetSearchState(bool clearStruck, StationNo start);

  // The one test of whether a departure may be taken: not struck and, on a
  // travel date, its course runs on the day the departure leaves. The struck
  // mark is read from its copy, so that an undated walk over a chain does not
  // touch the departures' records.
  bool Offered(RecordNo r) const {
    if (!struck_.empty() && struckMark_[r.v] != 0) return false;
    if (!vars.dated) return true;
    const SettleRecord& s = settle_[r.v];
    return RunsOn(s.course, ServiceDay(s.departure, departureShift_[r.v]));
  }
  // The same for the departure at chain position i, from the copies beside
  // the chain, so that a dated walk reads neither the departures' records nor
  // the rides' next ones; `arrivalDay` becomes its RideArrivalDay.
  bool OfferedAt(std::uint32_t i, std::int32_t& arrivalDay) const {
    if (!struck_.empty() && struckMark_[chainRecord_[i].v] != 0) return false;
    if (!vars.dated) return true;
    const std::uint32_t service = chainService_[i];
    const std::int32_t day =
        ServiceDay(chainDeparture_[i], static_cast<std::uint8_t>(service >> 24));
    if (!RunsOn(CourseNo{service & kServiceCourseMask}, day)) return false;
    arrivalDay = day + chainArrivalShift_[i];
    return true;
  }
  // On a travel date: the calendar day on which the ride of departure d,
  // leaving at the station being walked, reaches `next` (the day its course
  // made its first departure, and the midnights until `next`); 0 without.
  std::int32_t RideArrivalDay(RecordNo d, RecordNo next) const {
    if (!vars.dated) return 0;
    return ServiceDay(settle_[d.v].departure, departureShift_[d.v]) + arrivalShift_[next.v];
  }
  // bestArrival and waitSum of record r as the fast pick keeps them.
  Label LabelOfFast(RecordNo r) const { return slot_[r.v].label; }
  // The searches and the board that follow use only the courses running on
  // the days of their legs, from the date's window start on (day number since
  // 1970-01-01); nullopt, or a data set without calendar: every course, as
  // always. A date outside the calendar offers nothing.
  void SetTravelDate(std::optional<std::int32_t> dayNumber);
  // The search stands at the station of record p at its arrival time, on the
  // day its arrival was noted with NoteArrivalDay.
  void EnterStationOf(RecordNo p) {
    if (!vars.dated) return;
    vars.legDay = vars.travelDay + slot_[p.v].arrivalDay;
    vars.dayReference = settle_[p.v].arrival;
  }
  // A departure offered at the station being walked reaches record `next` of
  // its course on calendar day `arrivalDay` (RideArrivalDay): keeps that day
  // with next's bestArrival.
  void NoteArrivalDay(std::int32_t arrivalDay, RecordNo next) {
    if (!vars.dated) return;
    // A search spans at most 0xFFFF minutes, well inside 16 bits of days.
    slot_[next.v].arrivalDay = static_cast<std::int16_t>(arrivalDay - vars.travelDay);
  }
  // Strikes departure r ("nicht tgl"-Kurs streichen); the mark stays until a
  // reset clears the struck marks.
  void Strike(RecordNo r);
  // Remembers on boarding record r the course the traveller arrived with.
  void SetPrevCourse(RecordNo r, CourseNo course) {
    if (pick_ == PickMethod::Fast) {
      SetPrevCourseFast(r, course);
    } else {
      data_.Stop(r).prevCourse = course;
    }
  }
  void SetPrevCourseFast(RecordNo r, CourseNo course) {
    slot_[r.v].prevCourse = course;
    // The reset clears it with the listed record after it.
    if (r.v + 1 < slot_.size() && slot_[r.v + 1].order != 0) return;
    NoteBoarded(r);
  }

  // Sets window start and end; the wrap flag is end < start. The walk at the
  // start station begins on the travel day: departures before the window
  // start leave on the day after.
  void SetWindow(std::uint16_t start, std::uint16_t end);

  // The three departure walks; 0 = none. Struck records are passed over.
  RecordNo FirstDepartureInWindow(RecordNo head) const;
  RecordNo FirstDepartureInWrappedWindow(RecordNo head);
  RecordNo NextDepartureInWindow(RecordNo r);

  // The unsettled record with the smallest bestArrival at a station that has
  // departures; of equal values the one reached first. 0 when there is none.
  // Does not settle the record. By the state's pick method; the search itself
  // calls the walks of its policy directly.
  RecordNo PickNextToSettle();
  RecordNo PickNextToSettleFast();
  RecordNo PickNextToSettleReference() const;  // the literal walk of the OpenList
  void Settle(RecordNo r) {                    // settled := 1
    if (pick_ == PickMethod::Fast) {
      SettleFast(r);
    } else {
      data_.Stop(r).settled = 1;
    }
  }
  void SettleFast(RecordNo r) { slot_[r.v].settled = 1; }

  // Gives record r a new bestArrival and waitSum; a record leaving 0xFFFF is
  // appended to the OpenList. The only way the search changes bestArrival, so
  // the fast pick's queue stays in step with the work words.
  void SetBestArrival(RecordNo r, std::uint16_t value, std::uint16_t waitSum) {
    if (pick_ == PickMethod::Fast) {
      SetBestArrivalFast(r, value, waitSum, data_.Stop(r).station);
    } else {
      SetBestArrivalLiteral(r, value, waitSum);
    }
  }
  // `station` is r's; the search has it from the ride, without reading the record.
  void SetBestArrivalFast(RecordNo r, std::uint16_t value, std::uint16_t waitSum,
                          StationNo station) {
    WorkSlot& q = slot_[r.v];
    const std::uint16_t old = q.label.bestArrival;
    q.label = {value, waitSum};
    if (old == kNone16 && q.order == 0) {
      ListRecord(r);
      // Queued with its new value, if it has departures to walk.
      if (Departs(station)) Enqueue(r, value);
      return;
    }
    if (q.where == kOut || value == old) return;
    Dequeue(r);
    Enqueue(r, value);
  }
  void SetBestArrivalLiteral(RecordNo r, std::uint16_t value, std::uint16_t waitSum);

  // From `from` upwards: the first record of `course` at `station`; the first
  // record of another course when the course does not call there; 0 past the
  // end of the table.
  RecordNo RecordOfCourseAt(RecordNo from, CourseNo course, StationNo station) const;

  // The walk of the search after its first pass, over a copy of each chain
  // kept in one array (same records, same order): f(r, h = HopOf(r),
  // RideArrivalDay(r, h.next)) for the first offered departure r of station
  // s that, unless anyTime, leaves at or after `time`, and for every offered
  // departure after it.
  template <class F>
  void ForEachChainDeparture(StationNo s, std::uint16_t time, bool anyTime, F& f) const {
    WalkChain(FirstChainPosition(s, time, anyTime), chainBegin_[s.v + 1], f);
  }
  // f(r, h, RideArrivalDay(r, h.next)) for the offered records of chain
  // positions [from, to). The slots the rides reach lie all over the table:
  // their cache lines are asked for kAhead positions ahead, the first kAhead
  // all at once before the walk (most walks are shorter than that), so that
  // the misses overlap.
  template <class F>
  void WalkChain(std::uint32_t from, std::uint32_t to, F& f) const {
    constexpr std::uint32_t kAhead = 8;
    const std::uint32_t head = std::min(to, from + kAhead);
    for (std::uint32_t i = from; i < head; ++i) __builtin_prefetch(&slot_[chainHop_[i].next.v]);
    for (std::uint32_t i = from; i < to; ++i) {
      if (i + kAhead < to) __builtin_prefetch(&slot_[chainHop_[i + kAhead].next.v]);
      std::int32_t day = 0;
      if (OfferedAt(i, day)) f(chainRecord_[i], chainHop_[i], day);
    }
  }
  // The walk after settling record p (its bestArrival `value` and `waitSum`
  // as settled): the departures that ForEachChainDeparture gives from p's
  // arrival (every departure of the day when anyTime), less those that an
  // earlier settled record at the same station has already relaxed at least
  // as well. Skipped relaxations are exactly those that could not change a
  // work word, so the search's results stay those of the full walk; the rest
  // run in chain order. See PruneFront for the rule.
  template <class F>
  void ForEachUndominatedDeparture(RecordNo p, std::uint16_t value, std::uint16_t waitSum,
                                   bool anyTime, F& f) {
    const SettleRecord& ps = settle_[p.v];
    const StationNo s = ps.station;
    const std::uint16_t arrival = ps.arrival;
    const std::uint32_t until = PruneFront(s, arrival, value, waitSum);
    if (until == kNoDominator) {
      if (chainSorted_[s.v]) {
        // The walk from the first departure at or after the arrival offers
        // exactly what FirstChainPosition would start with.
        WalkChain(anyTime ? chainBegin_[s.v] : ps.arrivalPosition, chainBegin_[s.v + 1], f);
      } else {
        ForEachChainDeparture(s, arrival, anyTime, f);
      }
      return;
    }
    const std::uint16_t* const deps = chainDeparture_.data();
    const std::uint32_t begin = chainBegin_[s.v];
    const std::uint32_t end = chainBegin_[s.v + 1];
    const std::uint32_t from = ps.arrivalPosition;  // p's chain is sorted here
    // p's own departure (staying on board) carries no change penalty, so no
    // other label covers it; a course calls at a station once.
    bool own = ps.departure != 0 && (anyTime || ps.departure >= arrival);
    if (anyTime && vars.dated) {
      // Before the arrival every departure leaves on the next day, which an
      // earlier label at this station may have walked as today: all of them.
      WalkChain(begin, from, f);
      if (ps.departure < arrival) own = false;
    } else if (anyTime && own && ps.departure < arrival) {
      if (Offered(p)) f(p, ps.own, RideArrivalDay(p, ps.own.next));
      own = false;
    }
    if (until > arrival) {
      const std::uint32_t to = static_cast<std::uint32_t>(
          std::lower_bound(deps + from, deps + end, until) - deps);
      WalkChain(from, to, f);
      if (ps.departure < until) own = false;
    }
    if (own && Offered(p)) f(p, ps.own, RideArrivalDay(p, ps.own.next));
  }

  // The ride of departure d: as copied at construction (the boarding record
  // is RecordOfCourseAt from the course's firstStop, worked out once per
  // record), or as the literal walk finds it.
  Hop HopOf(RecordNo d) const { return settle_[d.v].own; }
  Hop HopOfLiteral(RecordNo d) const;
  const SettleRecord& SettleRecordOf(RecordNo r) const { return settle_[r.v]; }
  // The same walks over the chains as they stand in the tables.
  RecordNo FirstDepartureFromLiteral(StationNo s, std::uint16_t time, bool anyTime) const;
  RecordNo NextOfferedDepartureLiteral(RecordNo r) const;
  RecordNo BoardingRecordOfLiteral(RecordNo d) const;

  RecordNo OpenListHead() const { return Work(RecordNo{0}).openNext; }
  RecordNo OpenListTail() const { return tail_; }

 private:
  void CopyChains();
  bool CopySoundChains();
  void CopyChainsOneByOne();
  void ListRecordsOfStations();
  void ListDayShifts();
  // Calendar day on which the course of a departure leaving the station being
  // walked at HHMM `departure` made its first departure, `shift` midnights
  // before this one.
  std::int32_t ServiceDay(std::uint16_t departure, std::uint8_t shift) const {
    return vars.legDay + (departure < vars.dayReference ? 1 : 0) - shift;
  }
  bool RunsOn(CourseNo course, std::int32_t day) const {
    return day >= 0 && data_.calendar.RunsOn(course, static_cast<std::uint32_t>(day));
  }
  // The labels of the records settled so far at each station, for the walk
  // after settling. A label (bestArrival value v, waitSum w, arrival a with
  // m = MinutesOfDay(a)) gives every departure d it walks the candidate
  // (v - m) + A(d) + penalty and the waiting (w - m) + B(d), where A and B
  // depend on d and on whether d leaves before a (next day, only anyTime).
  // Label q covers label x on the departures that q walked on the same day
  // as x would when q.v - q.m < x.v - x.m, or the two are equal and
  // q.w - q.m >= x.w - x.m: x's candidate is then never better than q's and
  // on equal candidates x has no more waiting, so its relaxation changes
  // nothing (a work word only ever changes to a smaller value, or to more
  // waiting on an equal one). The change penalty may favour x only on x's
  // own course, which the walk always relaxes. Those departures are the ones
  // at or after the later of both arrivals, and, with anyTime in a search
  // without travel date, those before x's arrival (the next day's for both).
  // On a travel date only labels of the same day of arrival compare. Used
  // only while every sum stays far from 16-bit wrap-around, on sorted chains,
  // valid clock values, and rides to the next record of the same course.
  struct FrontLabel {
    std::uint32_t next = 0;  // next label of the station, 0 = none
    std::int32_t day = 0;    // vars.legDay when settled (dated searches)
    std::uint16_t value = 0;
    std::uint16_t waitSum = 0;
    std::uint16_t arrival = 0;  // HHMM
    std::uint16_t arrivalMinutes = 0;
  };
  static constexpr std::uint32_t kNoDominator = 0x10000;  // above every HHMM value
  // Values and waiting at or above this bound are not pruned: their sums
  // could come near the 16-bit wrap-around.
  static constexpr std::uint16_t kPruneLimit = 0xE000;
  // The earliest arrival of a label at p's station that covers p's label,
  // kNoDominator when none does or p is not pruned; enters p's label unless
  // a label with an arrival not later than p's covers it, in which case the
  // arrival of any such label is returned (the walk takes only p's own
  // departure then).
  std::uint32_t PruneFront(StationNo station, std::uint16_t arrival, std::uint16_t value,
                           std::uint16_t waitSum);
  bool Covers(const FrontLabel& q, const FrontLabel& x) const;
  void ClearFront();
  bool PruneSafeData(const std::vector<RecordNo>& boarding) const;

  // Position in chainRecord_ of the walk's first departure; the chain's end when none.
  std::uint32_t FirstChainPosition(StationNo s, std::uint16_t time, bool anyTime) const;
  void ResetEveryRecord(bool clearStruck, StationNo start);
  void ResetTouchedRecords(bool clearStruck, StationNo start);
  // Gives x the next place in the OpenList unless it has one. Inline: the
  // commonest write of a search.
  bool ListRecord(RecordNo x) {
    // Appending a listed record again would close a loop in the list; that
    // can only happen when a wrapped sum gave 0xFFFF, and the record stays
    // where it is.
    if (slot_[x.v].order != 0) return false;
    tail_ = x;
    slot_[x.v].order = ++appendCount_;
    appended_.push_back(x);
    return true;
  }
  RecordNo FirstOfferedFrom(RecordNo r) const;
  RecordNo WrapToDayStart();
  // The reached records at stations with departures, waiting to be settled
  // in the order (bestArrival, append order): one array of entries per value
  // (a bucket), and the bucket of the smallest value drawn in append order
  // (see drawn_). A record whose value falls leaves its old entry behind;
  // an entry counts only while its record stands in a bucket with that very
  // value (values only fall, so a record never comes back to a bucket). No
  // queued record has a value below current_, so the values leave in rising
  // order; a wrapped sum that goes below it moves current_ back. The bucket
  // arrays keep their capacity from one search to the next.
  // Where a record stands in the queue.
  static constexpr std::uint8_t kOut = 0;
  static constexpr std::uint8_t kInBucket = 1;
  static constexpr std::uint8_t kDrawn = 2;
  void NoteBoarded(RecordNo r);
  // Per record: its place in the OpenList (both picks) and in the queue, and
  // the fast pick's work words (openNext follows from the order). 16 bytes,
  // so that a slot never straddles two cache lines.
  struct WorkSlot {
    std::uint32_t order = 0;  // position in the OpenList from 1; 0 = not listed
    Label label;
    CourseNo prevCourse;
    std::uint8_t where = kOut;  // kOut, kInBucket or kDrawn
    std::uint8_t settled = 0;
    // On a travel date (both picks): the day of the arrival as the search
    // reached the record last, in days after the travel day.
    std::int16_t arrivalDay = 0;
  };
  static_assert(sizeof(WorkSlot) == 16);
  // Above the value being drawn, the record joins its bucket; at or below it
  // the rare ways of EnqueueAtOrBelowCurrent.
  [[gnu::always_inline]] void Enqueue(RecordNo r, std::uint16_t value) {
    if (value > current_ || (value == current_ && !drawnLoaded_)) {
      LinkIntoBucket(r.v, value);
    } else {
      EnqueueAtOrBelowCurrent(r, value);
    }
  }
  void EnqueueAtOrBelowCurrent(RecordNo r, std::uint16_t value);
  void AskForTheNextSettles();
  void Dequeue(RecordNo r);
  void LinkIntoBucket(std::uint32_t r, std::uint16_t value) {
    slot_[r].where = kInBucket;
    bucket_[value].push_back(r);
    ++bucketed_;
    bucketLow_ = std::min<std::uint32_t>(bucketLow_, value);
    bucketHigh_ = std::max<std::uint32_t>(bucketHigh_, value);
  }
  void ReturnDrawn();
  void ClearQueue();

  Dataset& data_;
  const PickMethod pick_;
  RecordNo tail_;
  std::uint32_t appendCount_ = 0;
  std::vector<RecordNo> appended_;       // the OpenList in order, for the reset
  std::vector<WorkSlot> slot_;           // per record
  // Per record, a copy of the struck mark (1 = struck), which the walks read
  // for every departure they try; Strike and the resets write both.
  std::vector<std::uint8_t> struckMark_;
  std::vector<std::vector<std::uint32_t>> bucket_;  // per value: its entries (record numbers)
  // The bucket of value current_ once drawn: its entries as order << 32 |
  // record, ascending from drawnAt_, and a heap of the records that reach
  // the value while it is being drawn (by a ride of no minutes, or a
  // wrapped sum).
  std::vector<std::uint64_t> drawn_;
  std::size_t drawnAt_ = 0;
  std::vector<std::uint64_t> late_;
  std::uint32_t current_ = 0;
  bool drawnLoaded_ = false;             // bucket current_ stands in drawn_, not in its list
  std::size_t bucketed_ = 0;             // records standing in buckets
  std::uint32_t bucketLow_ = kNone16;    // range of the buckets used since the last reset
  std::uint32_t bucketHigh_ = 0;
  // Chain copies: the chain of station s stands at [chainBegin_[s], chainBegin_[s + 1]).
  std::vector<std::uint32_t> chainBegin_;
  std::vector<RecordNo> chainRecord_;
  std::vector<std::uint16_t> chainDeparture_;
  std::vector<Hop> chainHop_;            // HopOf each chain record, beside it
  std::vector<bool> chainSorted_;        // per station: ascending, so a binary search may start
  // Per station, a bit: it has departures. Asked at every first reach of a
  // record, so a few kilobytes rather than the station table.
  std::vector<std::uint64_t> departs_;
  bool Departs(StationNo s) const { return (departs_[s.v >> 6] >> (s.v & 63) & 1) != 0; }
  std::vector<SettleRecord> settle_;  // per record
  // Only on a data set with a calendar, per record: midnights between its
  // course's first departure and its arrival / departure.
  std::vector<std::uint8_t> arrivalShift_;
  std::vector<std::uint8_t> departureShift_;
  // Per chain position, on a data set with a calendar: the departure's course
  // (low 24 bits) and its departure shift (high 8 bits).
  std::vector<std::uint32_t> chainService_;
  // Per chain position, on a data set with a calendar: the midnights between
  // the course's first departure and the ride's arrival (arrivalShift_ of the
  // ride's next record).
  std::vector<std::uint8_t> chainArrivalShift_;
  static constexpr std::uint32_t kServiceCourseMask = 0xFFFFFF;
  static_assert(kMaxCourseSlots <= std::size_t{kServiceCourseMask} + 1);
  // Every record of station s, departures or not, at
  // [stationRecordBegin_[s], stationRecordBegin_[s + 1]) of stationRecord_.
  std::vector<std::uint32_t> stationRecordBegin_;
  std::vector<RecordNo> stationRecord_;
  // The settle records but their arrival positions, which follow the chains
  // (ListArrivalPositions): the walk after settling needs no search in the chain.
  void ListSettleRecords(const std::vector<RecordNo>& boarding);
  void ListArrivalPositions();
  // What the last search wrote besides the OpenList, for the touched reset.
  std::vector<RecordNo> boarded_;           // records whose prevCourse was set
  std::vector<std::uint8_t> boardedMark_;   // per record: 1 while in boarded_
  std::vector<RecordNo> struck_;            // records struck since the marks were cleared
  StationNo lastStart_;                     // its records began with bestArrival 0
  bool fullResetPending_ = true;
  // Labels of the settled records in the order they entered, linked per
  // station from frontHead_ (0 = none); frontStations_ lists the stations
  // with a label.
  std::vector<FrontLabel> front_;
  std::vector<std::uint32_t> frontHead_;
  std::vector<StationNo> frontStations_;
  bool pruneSafe_ = false;
};

// The walks of the search as policies, so that the product's search has no
// branch on the pick method in its loops: EarliestArrival<FastWalks> is the
// product's, EarliestArrival<LiteralWalks> the reference it is checked with.
struct FastWalks {
  // Calls f(r, h = HopOf(r), RideArrivalDay(r, h.next)) for the first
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
  static RecordNo PickNextToSettle(SearchState& s) { return s.PickNextToSettleFast(); }
  // Station, course and arrival of the record being settled.
  static const SettleRecord& Settling(const SearchState& s, RecordNo p) {
    return s.SettleRecordOf(p);
  }
  static Hop HopOf(const SearchState& s, RecordNo d) { return s.HopOf(d); }
  static Label LabelOf(const SearchState& s, RecordNo r) { return s.LabelOfFast(r); }
  static void SetBestArrival(SearchState& s, RecordNo r, std::uint16_t value, std::uint16_t waitSum,
                             StationNo station) {
    s.SetBestArrivalFast(r, value, waitSum, station);
  }
  static void SetPrevCourse(SearchState& s, RecordNo r, CourseNo c) { s.SetPrevCourseFast(r, c); }
  static void Settle(SearchState& s, RecordNo r) { s.SettleFast(r); }
};

struct LiteralWalks {
  template <class F>
  static void ForEachDepartureFrom(const SearchState& s, StationNo st, std::uint16_t time,
                                   bool anyTime, F&& f) {
    for (RecordNo r = s.FirstDepartureFromLiteral(st, time, anyTime); r.v != 0;
         r = s.NextOfferedDepartureLiteral(r)) {
      const Hop h = s.HopOfLiteral(r);
      f(r, h, s.RideArrivalDay(r, h.next));
    }
  }
  template <class F>
  static void ForEachDepartureAfterSettling(SearchState& s, RecordNo p, std::uint16_t,
                                            std::uint16_t, std::uint16_t time, bool anyTime,
                                            F&& f) {
    ForEachDepartureFrom(s, s.Data().Stop(p).station, time, anyTime, f);
  }
  static RecordNo PickNextToSettle(SearchState& s) { return s.PickNextToSettleReference(); }
  static const StopRecord& Settling(const SearchState& s, RecordNo p) { return s.Data().Stop(p); }
  static Hop HopOf(const SearchState& s, RecordNo d) { return s.HopOfLiteral(d); }
  static Label LabelOf(const SearchState& s, RecordNo r) {
    const StopRecord& rec = s.Data().Stop(r);
    return {rec.bestArrival, rec.waitSum};
  }
  static void SetBestArrival(SearchState& s, RecordNo r, std::uint16_t value, std::uint16_t waitSum,
                             StationNo) {
    s.SetBestArrivalLiteral(r, value, waitSum);
  }
  // A reference state keeps its work words in the records: its own
  // SetPrevCourse and Settle write them there.
  static void SetPrevCourse(SearchState& s, RecordNo r, CourseNo c) { s.SetPrevCourse(r, c); }
  static void Settle(SearchState& s, RecordNo r) { s.Settle(r); }
};

}  // namespace pendlix
