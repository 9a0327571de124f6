// The walking time of a route by the Alpine clubs' rule, and the line that
// gives it with the arrival at the hut. Pure functions: no data set, no search.
#pragma once

#include <cstdint>
#include <string>

namespace pendlix {

// Minutes for a walk of `distance` tenths of a kilometre with `ascent` metres
// up and `descent` metres down: horizontal time at 4 km/h, vertical time at
// 300 m/h up plus 500 m/h down; the larger of the two plus half the smaller,
// rounded to the nearest 5 minutes (halves up). Exact: no floating point.
std::uint32_t WalkingMinutes(std::uint32_t distance, std::uint32_t ascent, std::uint32_t descent);

// "ca. H Std M Min" for `minutes`.
std::string FormatWalkingDuration(std::uint32_t minutes);

// "Gehzeit: ca. H Std M Min, Ankunft ca. HH:MM" for a walk of `minutes` that
// starts at the clock value `arrivalAtStation` (HHMM). When the arrival falls
// on a later day, " (+1 Tag)" follows (" (+N Tage)" for more than one day).
std::string FormatWalkingTimeLine(std::uint32_t minutes, std::uint16_t arrivalAtStation);

}  // namespace pendlix
