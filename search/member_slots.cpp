/*
 * Lays out slots for the members of joined stations behind the stations' own, with each member's
 * longest permitted change wait.
 */
#include "search/member_slots.hpp"

#include <algorithm>

namespace pendlix {

MemberSlots::MemberSlots(const Dataset& d) : stationCount_(d.stations.size()) {
  const StationMembers& m = d.members;
  // Returning here leaves joined_ empty, so Of() gives every station its own slot.
  if (m.stations.empty() || m.records.size() != d.stops.size()) return;
  joined_.assign(d.stations.size(), 0);
  for (const JoinedStation& j : m.stations) {
    if (j.station.v >= joined_.size()) continue;
    const auto k = static_cast<std::uint16_t>(j.MemberCount());
    // Count() grows with slack_, so first is taken before this station's rows: with 10 stations, 3
    // members get slots 10 to 12.
    changes_.push_back({static_cast<std::uint32_t>(Count()), {j.changeMinutes.data(), nullptr, k}});
    joined_[j.station.v] = static_cast<std::uint32_t>(changes_.size());
    for (std::uint16_t a = 1; a <= k; ++a) {
      std::uint16_t slack = 0;
      for (std::uint16_t c = 1; c <= k; ++c) {
        const std::uint32_t wait = ShortestChangeWait(j.ChangeMinutes(a, c));
        if (wait != kNoChangeWait) slack = std::max(slack, static_cast<std::uint16_t>(wait));
      }
      slack_.push_back(slack);
    }
  }
  // slack_ has its final size now: its rows stay where they are.
  for (Station& s : changes_) s.changes.slack = slack_.data() + (s.first - stationCount_);
}

}  // namespace pendlix
