// Runs one random sequence of searches and departure boards with the reference
// pick and with the fast pick and fails the current test at the first
// difference in text, work words or module variables.
#pragma once

#include <cstdint>

#include "data/dataset.hpp"

namespace pendlix::test {

// Returns how many searches printed a journey, so a caller can check that the
// comparison was not empty. `dated`: a timetable without calendar gets a
// random one, and most steps search on a random date (inside the calendar or
// a day off either end); the others on no date.
int RunBothPicks(const Dataset& timetable, std::uint32_t seed, int steps, bool dated = false);

}  // namespace pendlix::test
