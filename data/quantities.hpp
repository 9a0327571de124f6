// Quantities of time, each its own type so that one cannot stand for another:
//   Clock        a time of day as its HHMM digits (08:05 = 805), one 16-bit word
//                as the stop records store it; 0 = no time at a stop record.
//   Minutes      a number of minutes (a wait, a walk, a time of day counted
//                from midnight).
//   DayNumber    a date: days since 1970-01-01 (data/date.hpp reads and writes it).
//   CalendarDay  a day of a data set's course calendar: 0 = its first day
//                (CourseCalendar turns a DayNumber into one and back).
// A number of days between two dates or two calendar days is a plain DayCount.
//
// Each wraps one integer with explicit construction and only the arithmetic
// that means something: minutes add to minutes; a clock value plus minutes is
// a clock value by the clock's rule in data/clock.hpp (HHMM digits are not a
// number to add to, so Clock has no arithmetic of its own); a date
// minus a date is a day count, a date plus a day count a date. Everything is
// constexpr and inline, so the wrappers cost nothing, and the stored words
// keep their widths: records hold raw words and their accessors convert.
#pragma once

#include <compare>
#include <cstdint>

namespace pendlix {

using DayCount = std::int32_t;

struct Minutes {
  std::int32_t v = 0;

  constexpr Minutes() = default;
  constexpr explicit Minutes(std::int32_t value) : v(value) {}

  friend constexpr bool operator==(Minutes, Minutes) = default;
  friend constexpr auto operator<=>(Minutes, Minutes) = default;
  friend constexpr Minutes operator+(Minutes a, Minutes b) { return Minutes{a.v + b.v}; }
  friend constexpr Minutes operator-(Minutes a, Minutes b) { return Minutes{a.v - b.v}; }
  constexpr Minutes& operator+=(Minutes m) { v += m.v; return *this; }
};

struct Clock {
  std::uint16_t v = 0;

  constexpr Clock() = default;
  constexpr explicit Clock(std::uint16_t hhmm) : v(hhmm) {}

  // "No time": a course's first stop has no arrival, its last no departure.
  static constexpr Clock None() { return Clock{0}; }
  constexpr bool IsNone() const { return v == 0; }

  // Clock values order as the times they stand for (HHMM keeps the order).
  friend constexpr bool operator==(Clock, Clock) = default;
  friend constexpr auto operator<=>(Clock, Clock) = default;
};
static_assert(sizeof(Clock) == 2 && sizeof(Minutes) == 4);

struct DayNumber {
  std::int32_t v = 0;

  constexpr DayNumber() = default;
  constexpr explicit DayNumber(std::int32_t days) : v(days) {}

  friend constexpr bool operator==(DayNumber, DayNumber) = default;
  friend constexpr auto operator<=>(DayNumber, DayNumber) = default;
  friend constexpr DayCount operator-(DayNumber a, DayNumber b) { return a.v - b.v; }
  friend constexpr DayNumber operator+(DayNumber a, DayCount n) { return DayNumber{a.v + n}; }
  friend constexpr DayNumber operator-(DayNumber a, DayCount n) { return DayNumber{a.v - n}; }
};

struct CalendarDay {
  std::int32_t v = 0;

  constexpr CalendarDay() = default;
  constexpr explicit CalendarDay(std::int32_t day) : v(day) {}

  friend constexpr bool operator==(CalendarDay, CalendarDay) = default;
  friend constexpr auto operator<=>(CalendarDay, CalendarDay) = default;
  friend constexpr DayCount operator-(CalendarDay a, CalendarDay b) { return a.v - b.v; }
  friend constexpr CalendarDay operator+(CalendarDay a, DayCount n) { return CalendarDay{a.v + n}; }
  friend constexpr CalendarDay operator-(CalendarDay a, DayCount n) { return CalendarDay{a.v - n}; }
};

}  // namespace pendlix
