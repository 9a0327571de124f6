// The reference search: the connection search as the tables describe it,
// kept to check the fast search against (the differential tests, the
// benchmark's reference cases). Its pick walks the whole OpenList, its walks
// follow the departure chains and the course records as they stand in the
// tables, and every search resets every record. Both give the same results
// every time.
//
// Invariants:
// - Five of a record's six work words live in words_, one LiteralWords per
//   record; its struck mark, the OpenList's order, the arrival days and the
//   module variables are kept in a SearchState of its own (window_), whose
//   window walks it shares with the fast search. The timetable is only read.
// - words_[0] is the sentinel: only its openNext is written, the OpenList's
//   head.
// - The OpenList's order is window_'s (List, OpenListTail): openNext of the
//   record listed last points to the one listed now.
// - It has no member of its own that allocates after construction.
//
// It is no SearchState and converts to none: its members have the
// SearchState's names, so that tests may run either, but a function that
// takes a SearchState cannot be handed a literal state and run the fast
// walks over it unnoticed. LiteralWalks is its policy of EarliestArrival.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "search/connection.hpp"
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

class LiteralSearchState {
  // First, so that `vars` may refer into it.
  SearchState window_;

 public:
  explicit LiteralSearchState(const PreparedTimetable& timetable);
  LiteralSearchState(const LiteralSearchState&) = delete;
  LiteralSearchState& operator=(const LiteralSearchState&) = delete;

  // As SearchState's, on the work words here.
  void StartAfresh();
  void InitSearchTables();
  // Every record reset every time.
  void ResetSearchState(bool clearStruck, StationNo start);
  WorkWords Work(RecordNo r) const;

  // As SearchState's: what the two searches keep alike.
  const Dataset& Data() const { return data_; }
  const PreparedTimetable& Timetable() const { return window_.Timetable(); }
  bool TablesInitialised() const { return window_.TablesInitialised(); }
  void SetTravelDate(std::optional<DayNumber> day) { window_.SetTravelDate(day); }
  void SetWindow(Clock start, Clock end) { window_.SetWindow(start, end); }
  RecordNo FirstDepartureInWindow(RecordNo head) const {
    return window_.FirstDepartureInWindow(head);
  }
  RecordNo FirstDepartureInWrappedWindow(RecordNo head) {
    return window_.FirstDepartureInWrappedWindow(head);
  }
  RecordNo NextDepartureInWindow(RecordNo r) { return window_.NextDepartureInWindow(r); }
  bool IsStruck(RecordNo r) const { return window_.IsStruck(r); }
  void Strike(RecordNo r) { window_.Strike(r); }
  std::int32_t RideArrivalDay(RecordNo d, RecordNo next) const {
    return window_.RideArrivalDay(d, next);
  }
  void EnterStationOf(RecordNo p) { window_.EnterStationOf(p); }
  void NoteArrivalDay(std::int32_t day, RecordNo next) { window_.NoteArrivalDay(day, next); }
  std::uint16_t DepartureMember(RecordNo d) const { return window_.DepartureMember(d); }
  const MemberSlots& Members() const { return window_.Members(); }
  RecordNo RecordOfCourseAt(RecordNo from, CourseNo course, StationNo station) const {
    return window_.RecordOfCourseAt(from, course, station);
  }
  RecordNo OpenListTail() const { return window_.OpenListTail(); }
  // The state the module variables, the struck marks and the window walks
  // are kept in; the departure board, which has no reference form of its
  // own, runs on it.
  SearchState& WindowState() { return window_; }
  SearchVariables& vars;  // window_'s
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
    return window_.FirstOfferedFrom(data_.Stop(r).nextDeparture);
  }

 private:
  const Dataset& data_;
  std::vector<LiteralWords> words_;  // per record
};

// FindConnection with the reference search: the same checks, text and
// result.
std::optional<Journey> FindConnection(LiteralSearchState& state, const Query& query,
                                      OutputSink& out, JourneyAddendum* addendum = nullptr);
// ApplyCarryOver on the reference search: the struck marks and the last
// departure shown are kept where the fast search keeps them.
inline void ApplyCarryOver(LiteralSearchState& state, const Journey& journey) {
  ApplyCarryOver(state.WindowState(), journey);
}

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
