// Random timetables that keep the table invariants: consecutive course runs,
// sorted chains, valid HHMM times, at most one midnight per course, courses
// shorter than a day. Times fall on 5-minute steps so that equal departure
// times, changes at the minute of arrival and equal values are common.
#pragma once

#include <cstdint>
#include <random>

#include "data/dataset.hpp"

namespace pendlix::test {

struct RandomTimetableSize {
  int stations = 25;  // the last two only ever end courses: stations without departures
  int courses = 150;
  int maxStops = 7;
  // 0: as above. Otherwise every time lies 5 minutes past a multiple of
  // `grid` (a divisor of 1440 above 5), so that two arrivals differ by at
  // least `grid` minutes.
  int grid = 0;
};

Dataset RandomTimetable(std::mt19937& rng, const RandomTimetableSize& size);

// Gives about one station in three 2 to 4 member stops with random change
// times, on the timetable's 5-minute steps as often as not (so that a
// departure exactly at the change time is common), some forbidden; most
// records keep one member for arrival and departure.
void JoinRandomly(std::mt19937& rng, Dataset& d);

}  // namespace pendlix::test
