#include "huts/walking_time.hpp"

#include <algorithm>

#include "data/clock.hpp"

namespace pendlix {

std::uint32_t WalkingMinutes(std::uint32_t distance, std::uint32_t ascent, std::uint32_t descent) {
  // All three times in fiftieths of a minute, where each is a whole number:
  // 0.1 km at 4 km/h = 1.5 min = 75/50; 1 m up at 300 m/h = 0.2 min = 10/50;
  // 1 m down at 500 m/h = 0.12 min = 6/50. 64 bits: the sums of 32-bit
  // totals cannot wrap.
  const std::uint64_t horizontal = std::uint64_t{distance} * 75;
  const std::uint64_t vertical = std::uint64_t{ascent} * 10 + std::uint64_t{descent} * 6;
  // larger + smaller / 2, in hundredths of a minute.
  const std::uint64_t hundredths =
      2 * std::max(horizontal, vertical) + std::min(horizontal, vertical);
  // Nearest 5 minutes = 500 hundredths; an exact half goes up.
  const std::uint64_t fives = (hundredths + 250) / 500;
  const std::uint64_t minutes = fives * 5;
  return minutes > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(minutes);
}

std::string FormatWalkingDuration(std::uint32_t minutes) {
  return "ca. " + std::to_string(minutes / 60) + " Std " + std::to_string(minutes % 60) + " Min";
}

std::string FormatWalkingTimeLine(std::uint32_t minutes, std::uint16_t arrivalAtStation) {
  const std::uint64_t total = std::uint64_t{MinutesOfDay(arrivalAtStation)} + minutes;
  const std::uint64_t days = total / kMinutesPerDay;
  // The walk may last days (the sum is 64-bit for that); the clock is of the last.
  const Clock clock = ClockOf(Minutes{static_cast<std::int32_t>(total % kMinutesPerDay)});
  std::string line =
      "Gehzeit: " + FormatWalkingDuration(minutes) + ", Ankunft ca. " + FormatClock(clock);
  if (days == 1) {
    line += " (+1 Tag)";
  } else if (days > 1) {
    line += " (+" + std::to_string(days) + " Tage)";
  }
  return line;
}

}  // namespace pendlix
