// The reserve on the way back from a hut: how long before its departure the
// hiker wants to be at the station, since a walking time is an estimate. The
// window and the command line offer it in this range and with this default;
// the planner applies it.
#pragma once

#include <cstdint>

#include "data/quantities.hpp"

namespace pendlix {

inline constexpr Minutes kDefaultStationReserve{15};
// More than a few hours would no longer be a reserve but another plan.
inline constexpr Minutes kMaxStationReserve{240};

// Whether `minutes` is a reserve the front ends accept: whole minutes from 0
// to kMaxStationReserve.
constexpr bool IsStationReserve(std::int64_t minutes) {
  return minutes >= 0 && minutes <= kMaxStationReserve.v;
}

}  // namespace pendlix
