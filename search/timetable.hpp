// The timetable as every search reads it: one object per data set, built
// once and only read afterwards, and the rules that all searches (the fast
// one, the reference one, the arrive-by scan, the board) apply alike, each
// written here once.
//
// A PreparedTimetable holds on to the data set: the tables must keep their
// sizes and words for its life. The searches keep only their work state and
// a reference to it, so any number of them may share one.
#pragma once

#include <cstdint>
#include <optional>

#include "data/dataset.hpp"
#include "data/quantities.hpp"
#include "data/types.hpp"
#include "search/member_slots.hpp"
#include "search/search_index.hpp"

namespace pendlix {

// Minutes added to a journey's value for every change of course: the
// earliest-arrival search minimises arrival plus this per change, and the
// arrive-by scan measures "arrives by" the same way.
inline constexpr std::uint16_t kChangePenaltyMinutes = 2;

// The end of the day as a clock value, HHMM.
inline constexpr Clock kEndOfDay{2400};

// What a time above 24:00 means, where the search takes one:
// - as a window start (typed, or from "nächste Abfahrt": 2359 + 1 = 2360):
//   00:01; 24:00 itself stays and admits nothing;
constexpr Clock WindowStartOf(Clock value) { return value > kEndOfDay ? Clock{1} : value; }
// - as an arrive-by time: 24:00, and so is 0 (a time field's 00:00 before
//   anything is typed): the end of the travel day;
constexpr Clock ArriveByOf(Clock value) {
  return value.IsNone() || value > kEndOfDay ? kEndOfDay : value;
}
// - as the time of leaving a hut: 24:00.
constexpr Clock LeaveTimeOf(Clock value) { return value > kEndOfDay ? kEndOfDay : value; }

class PreparedTimetable {
 public:
  // Builds the search index and the member slots of `data`.
  explicit PreparedTimetable(const Dataset& data);
  PreparedTimetable(const PreparedTimetable&) = delete;
  PreparedTimetable& operator=(const PreparedTimetable&) = delete;

  const Dataset& Data() const { return data_; }
  // The static words in the layout of the walks.
  const SearchIndex& Index() const { return index_; }
  // The slots per member stop of joined stations, and their change times.
  const MemberSlots& Members() const { return members_; }

  // Whether `s` has a slot in the station table (slot 0 included), and
  // whether it names a station a journey can start or end at.
  bool HasSlot(StationNo s) const { return s.v < data_.stations.size(); }
  bool IsStation(StationNo s) const { return s.v != 0 && HasSlot(s); }

  // The calendar index of the travel day for `date`: none without a date or
  // on a data set without calendar, where every course runs every day.
  std::optional<std::int32_t> TravelDayOf(std::optional<DayNumber> date) const {
    if (!date || data_.calendar.Empty()) return std::nullopt;
    return data_.calendar.DayOf(*date).v;
  }

  // Which day's run of its course a departure belongs to: one that leaves
  // on calendar day `leavesOn`, `shift` midnights after the course's first
  // departure, to the run that began `shift` days before.
  static constexpr std::int32_t RunDay(std::int32_t leavesOn, std::uint8_t shift) {
    return leavesOn - shift;
  }
  // Whether `course` makes the run that begins on calendar day `runDay`.
  bool RunsOn(CourseNo course, std::int32_t runDay) const {
    return data_.calendar.RunsOn(course, CalendarDay{runDay});
  }

 private:
  const Dataset& data_;
  const SearchIndex index_;
  const MemberSlots members_;
};

}  // namespace pendlix
