/*
 * Collects hand-made courses, then generated ones, in one network and moves them into the layout,
 * where tuning adjusts them under the same seed.
 */
#include "tools/generator/timetable_network.hpp"

#include "tools/generator/timetable_lines.hpp"
#include "tools/generator/timetable_tuning.hpp"

namespace pendlix::gen {

TimetableLayout BuildTimetableLayout(std::uint64_t seed) {
  Network net;
  TimetableLayout layout;
  layout.seed = seed;
  AddHandCourses(net, layout);
  AddAutoCourses(net, seed);
  layout.courses = std::move(net.courses);
  TuneTimetable(layout, seed);
  return layout;
}

}  // namespace pendlix::gen
