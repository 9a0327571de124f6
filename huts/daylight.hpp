// Sunrise and sunset at a place and date, on the timetable's clock (Austria:
// Central European Time, summer time from the last Sunday of March to the
// last Sunday of October, switched at 01:00 UTC), for the warnings that a
// walk ends after dark or must start before daylight.
//
// The sun's position by NOAA's general solar position equations (fractional
// year, equation of time, declination): sunrise and sunset are when the
// sun's centre stands 0.833 degrees below the horizon (refraction and the
// disc's radius), on level ground. Good to a minute or two at the latitudes
// of the Alps, which is as close as a walking time is anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/geometry.hpp"
#include "data/quantities.hpp"

namespace pendlix {

struct SunTimes {
  // Minutes after midnight of the day on the timetable's clock; none in a
  // polar day or night.
  std::optional<std::int32_t> sunrise;
  std::optional<std::int32_t> sunset;
};

SunTimes SunTimesAt(GeoPoint place, DayNumber day);

// Minutes the timetable's clock is ahead of UTC at `utcMinutes` after
// 00:00 UTC of `day`: 60, or 120 in summer time.
std::int32_t ClockOffsetFromUtc(DayNumber day, std::int32_t utcMinutes);

// The warning lines of a walk. `at` counts minutes from 00:00 of `day` on the
// timetable's clock (it may run into the next days). Empty when the place is
// unknown or there is daylight.
// "Achtung: Ankunft nach Sonnenuntergang (HH:MM)" for an arrival in the
// dark, naming the sunset that began it.
std::string ArrivalAfterSunsetWarning(GeoPoint place, DayNumber day, std::int32_t at);
// "Achtung: Abmarsch vor Sonnenaufgang (HH:MM)" for a start in the dark,
// naming the sunrise that ends it.
std::string StartBeforeSunriseWarning(GeoPoint place, DayNumber day, std::int32_t at);

}  // namespace pendlix
