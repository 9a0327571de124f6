// Building blocks of the generator's courses: line profiles (stops with
// running times), runs of a profile at a start time, and the network that
// collects the courses and remembers which stations are served by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/generator/timetable_build.hpp"
#include "tools/generator/timetable_model.hpp"

namespace pendlix::gen {

constexpr int H(int hhmm) {
  return MinutesOfClock(hhmm);
}

// One stop of a line profile: minutes after the line's first departure at
// which the vehicle arrives, and how long it stands there.
struct Hop {
  std::string_view name;  // catalogue name, or "#563" for a station without a name
  int at = 0;
  int dwell = 0;
};
using Profile = std::vector<Hop>;

std::uint16_t StationOf(std::string_view name);

// The same line in the other direction.
Profile Reversed(const Profile& p);

// Stops from..to (inclusive), re-based to depart at 0.
Profile Slice(const Profile& p, std::size_t from, std::size_t to);

// A profile timed from the catalogue's coordinates at `kmh`, the road or track
// taken as 1.3 times the straight line; `dwell` minutes at intermediate stops.
Profile TimedProfile(const std::vector<std::string_view>& names, double kmh, int dwell);

// One course along the profile, leaving its first stop at `start` (minutes).
GenCourse Run(const Profile& p, int start, std::string text, Validity v, std::string line);

// Straight-line distance in kilometres between two catalogue stations.
double Kilometres(std::uint16_t a, std::uint16_t b);

struct Network {
  std::vector<GenCourse> courses;
  std::set<std::uint16_t> handServed;  // stations whose courses are all made by hand
  std::set<std::uint16_t> railStations;

  GenCourse& Add(GenCourse c) {
    courses.push_back(std::move(c));
    return courses.back();
  }
  void Hand(std::initializer_list<std::string_view> names) {
    for (auto n : names) handServed.insert(StationOf(n));
  }
  void Rail(const Profile& p) {
    for (const auto& h : p) railStations.insert(StationOf(h.name));
  }
};

// The courses that pinned rows and worked examples need, and the corridors
// they run on; pinned numbers, records and text places go into `layout`.
void AddHandCourses(Network& net, TimetableLayout& layout);

// Regional trains on the remaining corridors and the valley bus lines.
void AddAutoCourses(Network& net, std::uint64_t seed);

}  // namespace pendlix::gen
