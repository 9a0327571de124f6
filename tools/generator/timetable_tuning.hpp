// Brings the generated courses to the stated figures of the built-in data set:
// course and record counts, stops per course, texts and their lengths, daily
// words, stop times. Courses marked locked are never changed.
#pragma once

#include <cstdint>

#include "tools/generator/timetable_build.hpp"

namespace pendlix::gen {

void TuneTimetable(TimetableLayout& layout, std::uint64_t seed);

}  // namespace pendlix::gen
