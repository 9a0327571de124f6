#include "data/clock.hpp"

#include <cstdio>

namespace pendlix {

std::string FormatClock(std::uint16_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2u:%.2u", static_cast<unsigned>(value / 100),
                static_cast<unsigned>(value % 100));
  return buf;
}

}  // namespace pendlix
