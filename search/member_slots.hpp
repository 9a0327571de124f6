// Work kept per member stop of a joined station. A search keeps some of its
// work per station (the dominance front, the arrive-by profiles); at a joined
// station a change depends on the member arrived at or left from, so there
// the work goes into one slot per member instead. Slots 0..stations-1 are the
// stations' own; the members of joined stations follow, station by station.
#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

class MemberSlots {
 public:
  explicit MemberSlots(const Dataset& d);

  // Stations and members together.
  std::size_t Count() const { return stationCount_ + slack_.size(); }
  bool Joined(StationNo s) const { return !first_.empty() && first_[s.v] != 0; }
  // The slot of member m of station s; the station's own slot at a station
  // without members, and for m = kNoMember.
  std::uint32_t Of(StationNo s, std::uint16_t m) const {
    if (m == kNoMember || !Joined(s)) return s.v;
    return first_[s.v] + m - 1u;
  }
  // The longest change time from the member of `slot` that allows a change
  // (ShortestChangeWait over its row); 0 for a station's own slot.
  std::uint16_t Slack(std::uint32_t slot) const {
    return slot < stationCount_ ? std::uint16_t{0} : slack_[slot - stationCount_];
  }

 private:
  std::size_t stationCount_ = 0;
  std::vector<std::uint32_t> first_;   // per station: slot of member 1, 0 = none; empty without joins
  std::vector<std::uint16_t> slack_;   // per member slot, less stationCount_
};

}  // namespace pendlix
