// Work kept per member stop of a joined station. A search keeps some of its
// work per station (the arrive-by profiles); at a joined station a change
// depends on the member arrived at or left from, so there the work goes into
// one slot per member instead. Slots 0..stations-1 are the stations' own; the
// members of joined stations follow, station by station.
#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

// A joined station's change times as the dominance front reads them.
struct MemberChanges {
  const std::uint16_t* minutes = nullptr;  // members², JoinedStation::changeMinutes
  const std::uint16_t* slack = nullptr;    // per member m at slack[m - 1]: see MemberSlots::Slack
  std::uint16_t members = 0;
};

class MemberSlots {
 public:
  // Keeps pointers into d.members, which must stay as it is.
  explicit MemberSlots(const Dataset& d);

  // Stations and members together.
  std::size_t Count() const { return stationCount_ + slack_.size(); }
  bool Joined(StationNo s) const { return !joined_.empty() && joined_[s.v] != 0; }
  // The slot of member m of station s; the station's own slot at a station
  // without members, and for m = kNoMember.
  std::uint32_t Of(StationNo s, std::uint16_t m) const {
    if (m == kNoMember || !Joined(s)) return s.v;
    return changes_[joined_[s.v] - 1u].first + m - 1u;
  }
  // The longest change time from the member of `slot` that allows a change
  // (ShortestChangeWait over its row); 0 for a station's own slot.
  std::uint16_t Slack(std::uint32_t slot) const {
    return slot < stationCount_ ? std::uint16_t{0} : slack_[slot - stationCount_];
  }
  // The change times of joined station s (Joined(s)).
  const MemberChanges& Changes(StationNo s) const { return changes_[joined_[s.v] - 1u].changes; }

 private:
  struct Station {
    std::uint32_t first = 0;  // slot of member 1
    MemberChanges changes;
  };
  std::size_t stationCount_ = 0;
  std::vector<std::uint32_t> joined_;  // per station: 1 + its place in changes_, 0 = none; empty without joins
  std::vector<Station> changes_;
  std::vector<std::uint16_t> slack_;   // per member slot, less stationCount_
};

}  // namespace pendlix
