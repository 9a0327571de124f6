// Turns the generator's courses into the tables of a data set: course numbers
// and records, departure chains, the station table and the packed course text
// pool. Every count that the built-in data set states for these tables is met
// by construction here or reported as a failure naming the requirement.
#pragma once

#include <cstdint>
#include <vector>

#include "data/dataset.hpp"
#include "tools/generator/timetable_model.hpp"

namespace pendlix::gen {

// Fixed sizes and pool figures of the built-in timetable.
inline constexpr std::uint16_t kCourseSlots = 5232;    // course numbers 0..5231
inline constexpr std::uint16_t kServedCourses = 5082;  // courses with stop records
inline constexpr std::uint16_t kRecordCount = 21411;   // stop records 1..21411
inline constexpr std::uint16_t kTextRows = 348;
inline constexpr int kPoolCharacters = 88628;
inline constexpr int kStretches = 122;  // runs of pool text that belong to no course
inline constexpr int kStretchCharacters = 2491;
inline constexpr int kCourseTextCharacters = kPoolCharacters - kStretchCharacters;
inline constexpr int kRunOnTexts = 324;       // texts that continue in the next row
inline constexpr int kTextsEndingAtRow = 16;  // texts whose last character is a row's 255th
inline constexpr int kLongestRunOn = 64;      // characters of a text in the row it runs on into

// A course number with a pinned place of its text in the pool.
struct PinnedText {
  std::uint16_t course;
  int offset;  // 0-based character offset in the pool: row * 255 + start - 1
};

struct TimetableLayout {
  std::vector<GenCourse>
      courses;  // all courses with records, numbers and firstStop pinned where needed
  std::vector<std::uint16_t> empties;  // course numbers that must have no records (93)
  std::vector<PinnedText> pinnedTexts;
  std::uint64_t seed = 0;
};

// Fills d.stations, d.courses, d.stops, d.textPool and d.stationNames.
// Throws std::runtime_error naming the requirement that cannot be met.
void AssembleTimetable(TimetableLayout layout, Dataset& d);

}  // namespace pendlix::gen
