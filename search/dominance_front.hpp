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
// Joined stations. A change there needs the change time from the member
// arrived at to the departure's member, so the labels are kept per member
// arrived at (a slot of its own) and compare only within it. There a label
// q that arrived no later than x has waited at least as long for every
// departure, so every change x may make q may make too. One that arrived
// later covers x only from its arrival plus `slack`, the member's longest
// change time that allows a change: from then on all of q's changes are
// allowed. The departures before x's arrival are not covered there (the
// caller walks them): q may have met them as today's and too soon.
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
  };
  // Returned when no label covers: above every HHMM value.
  static constexpr std::uint32_t kNoDominator = 0x10000;
  // Values and waiting at or above this bound are not pruned: their sums
  // could come near the 16-bit wrap-around.
  static constexpr std::uint16_t kPruneLimit = 0xE000;

  // Makes the front usable: room for a label of every record, and `slots`
  // slots (the stations', then the members' of joined stations).
  void Reserve(std::size_t records, std::size_t slots);
  bool Enabled() const { return !label_.empty(); }

  // The earliest departure time (HHMM) from which a label of `slot` covers
  // the label (value, waitSum, arrival, day), kNoDominator when none does or
  // it is not pruned; enters the label unless a label with an arrival not
  // later than its own covers it, in which case the arrival of any such
  // label is returned (the walk takes only the record's own departure then).
  // `slot` is the station's number, or a member's slot at a joined station
  // whose longest allowed change takes `slack` minutes (0 elsewhere).
  std::uint32_t Enter(std::uint32_t slot, std::uint16_t slack, std::uint16_t arrival,
                      std::uint16_t value, std::uint16_t waitSum, std::int32_t day, bool dated);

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

  // Labels of the settled records in the order they entered, linked per
  // slot from head_ (0 = none); slots_ lists the slots with a label.
  std::vector<Label> label_;
  std::vector<std::uint32_t> head_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace pendlix
