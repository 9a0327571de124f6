// Clock values are HHMM in one unsigned 16-bit word (0 = no time in a stop
// record). This is the one place that turns them into minutes and text.
#pragma once

#include <cstdint>
#include <string>

namespace pendlix {

inline constexpr std::uint16_t kMinutesPerDay = 1440;

// (value / 100) * 60 + value % 100, without validation: 2400 gives 1440.
// The largest result, for 65535, is 39335, so it always fits 16 bits.
constexpr std::uint16_t MinutesOfDay(std::uint16_t value) {
  return static_cast<std::uint16_t>((value / 100) * 60 + value % 100);
}

// "hh:mm" with at least two digits each; 10000 and above give three hour digits.
std::string FormatClock(std::uint16_t value);

}  // namespace pendlix
