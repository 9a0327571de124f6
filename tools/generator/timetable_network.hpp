// The courses of the built-in timetable: the hand-made ones that the pinned
// rows and the worked examples need, the main rail corridors, and the valley
// bus lines that reach the huts' stations. Deterministic for a seed.
#pragma once

#include <cstdint>

#include "tools/generator/timetable_build.hpp"

namespace pendlix::gen {

inline constexpr std::uint64_t kTimetableSeed = 20250813;

// All courses with records, the pinned course numbers, records and text places,
// tuned so that the stated counts hold.
TimetableLayout BuildTimetableLayout(std::uint64_t seed = kTimetableSeed);

}  // namespace pendlix::gen
