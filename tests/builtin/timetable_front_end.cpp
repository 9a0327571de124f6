/*
 * Scans the station names front to back, so the first of equal names wins.
 */
#include "tests/builtin/timetable_front_end.hpp"

namespace pendlix::test {

int PositionOf(const Dataset& d, std::string_view name) {
  for (std::size_t i = 0; i < d.stationNames.size(); ++i) {
    if (d.stationNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pendlix::test
