// The reference search: the connection search as the tables describe it,
// kept to check the fast search against (the differential tests, the
// benchmark's reference cases). Its pick walks the whole OpenList, its walks
// follow the departure chains and the course records as they stand in the
// tables, and every search resets every record. Both give the same results
// every time.
//
// Invariants:
// - Five of a record's six work words live in words_, one LiteralWords per
//   record; its struck mark, the OpenList's order and the arrival days are
//   kept by the SearchState it builds on. The data set is only read.
// - words_[0] is the sentinel: only its openNext is written, the OpenList's
//   head.
// - The OpenList's order is the SearchState's (List, OpenListTail): openNext
//   of the record listed last points to the one listed now.
// - It has no member of its own that allocates after construction.
//
// It hides the SearchState members that touch the work words with its own
// (same names, so tests may run either); the fast search's EarliestArrival
// never sees it as a SearchState: LiteralWalks is its policy.
#pragma once

#include <cstdint>
#include <vector>

#include "search/search_state.hpp"

namespace pendlix {

// The work words of one record, as the reference search keeps them.
struct LiteralWords {
  std::uint16_t bestArrival = kNone16;
  CourseNo prevCourse;
  std::uint16_t settled = 0;
  std::uint16_t waitSum = 0;
  RecordNo openNext;
};

class LiteralSearchState : public SearchState {
 public:
  explicit LiteralSearchState(const Dataset& data);

  // As SearchState's, on the work words here.
  void StartAfresh();
  void InitSearchTables();
  // Every record reset every time.
  void ResetSearchState(bool clearStruck, StationNo start);
  WorkWords Work(RecordNo r) const;
  CourseNo PrevCourse(RecordNo r) const { return words_[r.v].prevCourse; }
  Label LabelOf(RecordNo r) const { return {words_[r.v].bestArrival, words_[r.v].waitSum}; }
  RecordNo OpenListHead() const { return words_[0].openNext; }

  // The literal walk of the OpenList.
  RecordNo PickNextToSettle() const;
  void Settle(RecordNo r) { words_[r.v].settled = 1; }
  void SetBestArrival(RecordNo r, std::uint16_t value, std::uint16_t waitSum);
  void SetPrevCourse(RecordNo r, CourseNo course) { words_[r.v].prevCourse = course; }

  // The ride of departure d, its boarding record found from the course's
  // firstStop.
  Hop HopOf(RecordNo d) const;
  RecordNo BoardingRecordOf(RecordNo d) const;
  // The walks over the chains as they stand in the tables: the first
  // offered departure of station s that, unless anyTime, leaves at or after
  // `time`, and the next offered one after r; 0 when none.
  RecordNo FirstDepartureFrom(StationNo s, std::uint16_t time, bool anyTime) const;
  RecordNo NextOfferedDeparture(RecordNo r) const {
    return FirstOfferedFrom(data_.Stop(r).nextDeparture);
  }

 private:
  std::vector<LiteralWords> words_;  // per record
};

// The walks of the reference search as a policy of EarliestArrival.
struct LiteralWalks {
  using State = LiteralSearchState;
  template <class F>
  static void ForEachDepartureFrom(const LiteralSearchState& s, StationNo st, std::uint16_t time,
                                   bool anyTime, F&& f) {
    for (RecordNo r = s.FirstDepartureFrom(st, time, anyTime); r.v != 0;
         r = s.NextOfferedDeparture(r)) {
      const Hop h = s.HopOf(r);
      f(r, h, s.RideArrivalDay(r, h.next), s.DepartureMember(r));
    }
  }
  template <class F>
  static void ForEachDepartureAfterSettling(LiteralSearchState& s, RecordNo p, std::uint16_t,
                                            std::uint16_t, std::uint16_t time, bool anyTime,
                                            F&& f) {
    ForEachDepartureFrom(s, s.Data().Stop(p).station, time, anyTime, f);
  }
  static RecordNo PickNextToSettle(LiteralSearchState& s) { return s.PickNextToSettle(); }
  static const StopRecord& Settling(const LiteralSearchState& s, RecordNo p) {
    return s.Data().Stop(p);
  }
  static Hop HopOf(const LiteralSearchState& s, RecordNo d) { return s.HopOf(d); }
  static Label LabelOf(const LiteralSearchState& s, RecordNo r) { return s.LabelOf(r); }
  static void SetBestArrival(LiteralSearchState& s, RecordNo r, std::uint16_t value,
                             std::uint16_t waitSum, StationNo) {
    s.SetBestArrival(r, value, waitSum);
  }
  static void SetPrevCourse(LiteralSearchState& s, RecordNo r, CourseNo c) {
    s.SetPrevCourse(r, c);
  }
  static void Settle(LiteralSearchState& s, RecordNo r) { s.Settle(r); }
};

}  // namespace pendlix
