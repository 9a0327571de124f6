// Clock values are HHMM in one unsigned 16-bit word (0 = no time in a stop
// record). This is the one place that turns them into minutes, minutes back
// into them, and them into text.
#pragma once

#include <cstdint>
#include <string>

#include "data/quantities.hpp"

namespace pendlix {

inline constexpr std::uint16_t kMinutesPerDay = 1440;
inline constexpr Minutes kDayMinutes{kMinutesPerDay};

// (value / 100) * 60 + value % 100, without validation: 2400 gives 1440.
// The largest result, for 65535, is 39335, so it always fits 16 bits. This
// form serves the searches' 16-bit minute words of the stop records.
constexpr std::uint16_t MinutesOfDay(std::uint16_t value) {
  return static_cast<std::uint16_t>((value / 100) * 60 + value % 100);
}
constexpr Minutes MinutesOfDay(Clock c) { return Minutes{MinutesOfDay(c.v)}; }

// The clock value of a time counted in minutes from some midnight, on
// whatever day it falls (negative counts are times of days before).
constexpr Clock ClockOf(Minutes m) {
  const std::int32_t ofDay = ((m.v % kDayMinutes.v) + kDayMinutes.v) % kDayMinutes.v;
  return Clock{static_cast<std::uint16_t>(ofDay / 60 * 100 + ofDay % 60)};
}

// The clock `m` minutes after `c`, past midnight on the next day.
constexpr Clock operator+(Clock c, Minutes m) { return ClockOf(MinutesOfDay(c) + m); }
// Midnights passed on the way from `c` to `c + m`, for m >= 0.
constexpr DayCount MidnightsPassed(Clock c, Minutes m) {
  return (MinutesOfDay(c) + m).v / kDayMinutes.v;
}

// "hh:mm" with at least two digits each; 10000 and above give three hour digits.
std::string FormatClock(Clock c);

}  // namespace pendlix
