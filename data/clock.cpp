/*
 * Renders an HHMM clock value as zero-padded text, so 5 gives "00:05".
 */
#include "data/clock.hpp"

#include <cstdio>

namespace pendlix {

std::string FormatClock(Clock c) {
  const unsigned value = c.v;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2u:%.2u", value / 100, value % 100);
  return buf;
}

}  // namespace pendlix
