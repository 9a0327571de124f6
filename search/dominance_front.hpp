// The dominance front: the labels of the records settled so far in one
// search, per station, for the walk after settling. It tells the walk which
// departures of the station an earlier label has already relaxed at least as
// well, so that they can be skipped without changing any work word.
//
// The rule. A label (bestArrival value v, waitSum w, arrival a with
// m = MinutesOfDay(a)) gives every departure d it walks the candidate
// (v - m) + A(d) + penalty and the waiting (w - m) + B(d), where A and B
// depend on d and on whether d leaves before a (next day, only anyTime).
// Label q covers label x on the departures that q walked on the same day as x
// would when q.v - q.m < x.v - x.m, or the two are equal and
// q.w - q.m >= x.w - x.m: x's candidate is then never better than q's and on
// equal candidates x has no more waiting, so its relaxation changes nothing
// (a work word only ever changes to a smaller value, or to more waiting on an
// equal one). The change penalty may favour x only on x's own course, which
// the walk always relaxes. Those departures are the ones at or after the
// later of both arrivals, and, with anyTime in a search without travel date,
// those before x's arrival (the next day's for both). On a travel date only
// labels of the same day of arrival compare.
//
// Joined stations. A change there is allowed from the member arrived at to
// a departure's member only after their change time (W, infinite where
// forbidden), so q covers x only where q may change whenever x may. Each
// label keeps its member. With arrivals in minutes m:
// - q's changes are never later than x's when q.m + W(q, c) <= x.m + W(x, c)
//   for every member c (`Earlier`): q then covers x from the later arrival;
// - else, where q may change to every member that x may, q covers x from
//   q.m + slack(q), its member's longest allowed change time: by then all
//   its changes are allowed;
// - else q does not cover x.
// A label stands in for a later one (removes it, or keeps it from being
// entered) only if it is Earlier and its arrival plus slack is no later,
// so that it covers every later label at least as far and the front loses
// no reach (which label is kept never makes a skip wrong). The departures
// before x's arrival are not covered there (the caller walks them): q may
// have met them as today's and too soon for a change.
//
// Invariants:
// - Used only while every sum stays far from 16-bit wrap-around (values and
//   waiting below kPruneLimit), on sorted chains, valid clock values, and
//   rides to the next record of the same course; the caller checks the
//   chain, SearchIndex::PruneSafe the rest, and an unreserved front prunes
//   nothing.
// - The labels of a station, linked from head_[station], never hold a label
//   covered by a later one with an arrival no earlier than its own.
// - label_ holds at most one label per record settled since Clear(), after
//   the unused slot 0; Reserve makes room for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/types.hpp"
#include "search/member_slots.hpp"

namespace pendlix {

class DominanceFront {
 public:
  // A settled record's label.
  struct Label {
    std::uint32_t next = 0;  // next label of the station, 0 = none
    std::int32_t day = 0;    // calendar day of the arrival (dated searches)
    std::uint16_t value = 0;
    std::uint16_t waitSum = 0;
    std::uint16_t arrival = 0;  // HHMM
    std::uint16_t arrivalMinutes = 0;
    std::uint16_t member = kNoMember;  // arrived at, at a joined station
  };
  // Returned when no label covers: above every HHMM value.
  static constexpr std::uint32_t kNoDominator = 0x10000;
  // Values and waiting at or above this bound are not pruned: their sums
  // could come near the 16-bit wrap-around.
  static constexpr std::uint16_t kPruneLimit = 0xE000;

  // Makes the front usable: room for a label of every record.
  void Reserve(std::size_t records, std::size_t stations);
  bool Enabled() const { return !label_.empty(); }

  // The earliest departure time (HHMM) from which a label at `station`
  // covers the label (value, waitSum, arrival, day), kNoDominator when none
  // does or it is not pruned; enters the label unless a label with an
  // arrival not later than its own stands in for it, in which case the
  // arrival of any such label is returned (the walk takes only the record's
  // own departure then). At a joined station `changes` holds its change
  // times and `member` the member arrived at; nullptr and 0 elsewhere.
  std::uint32_t Enter(StationNo station, std::uint16_t member, const MemberChanges* changes,
                      std::uint16_t arrival, std::uint16_t value, std::uint16_t waitSum,
                      std::int32_t day, bool dated);

  // Forgets every label (before a search).
  void Clear();

  // For reading ahead: the station's head, and its first label.
  void Prefetch(StationNo station, bool firstLabel) const {
    if (station.v >= head_.size()) return;
    if (firstLabel) {
      __builtin_prefetch(&label_[head_[station.v]]);
    } else {
      __builtin_prefetch(&head_[station.v]);
    }
  }

 private:
  static bool Covers(const Label& q, const Label& x, bool dated);
  // At a joined station: q's changes to every member are allowed no later than x's.
  static bool Earlier(const Label& q, const Label& x, const MemberChanges& c);
  // At a joined station: the departure time (HHMM) from which q covers x on
  // the departures both walk, kNoDominator for none; Covers(q, x) given.
  static std::uint32_t CoverStart(const Label& q, const Label& x, const MemberChanges& c);
  // q stands in for x: covers every label at least as far as x would.
  static bool StandsIn(const Label& q, const Label& x, bool dated, const MemberChanges* c);

  // Labels of the settled records in the order they entered, linked per
  // station from head_ (0 = none); stations_ lists the stations with a label.
  std::vector<Label> label_;
  std::vector<std::uint32_t> head_;
  std::vector<StationNo> stations_;
};

}  // namespace pendlix
