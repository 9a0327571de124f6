#include "search/member_slots.hpp"

#include <algorithm>

namespace pendlix {

MemberSlots::MemberSlots(const Dataset& d) : stationCount_(d.stations.size()) {
  const StationMembers& m = d.members;
  if (m.stations.empty() || m.records.size() != d.stops.size()) return;
  first_.assign(d.stations.size(), 0);
  for (const JoinedStation& j : m.stations) {
    if (j.station.v >= first_.size()) continue;
    first_[j.station.v] = static_cast<std::uint32_t>(Count());
    const auto k = static_cast<std::uint16_t>(j.MemberCount());
    for (std::uint16_t a = 1; a <= k; ++a) {
      std::uint16_t slack = 0;
      for (std::uint16_t c = 1; c <= k; ++c) {
        const std::uint32_t wait = ShortestChangeWait(j.ChangeMinutes(a, c));
        if (wait != kNoChangeWait) slack = std::max(slack, static_cast<std::uint16_t>(wait));
      }
      slack_.push_back(slack);
    }
  }
}

}  // namespace pendlix
