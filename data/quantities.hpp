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
// constexpr and inline, so the wrappers cost nothing. Stored words keep their
// widths: the records and the searches' tables hold raw words, and the
// interfaces around them (requests, calendar, dates, text) take these types.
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

// A day counted from an origin: the date origin 1970-01-01 for DayNumber,
// a calendar's first day for CalendarDay. The two differ only in the origin,
// so one template with a tag makes them two types that do not mix.
template <class Origin>
struct Day {
  std::int32_t v = 0;

  constexpr Day() = default;
  constexpr explicit Day(std::int32_t day) : v(day) {}

  friend constexpr bool operator==(Day, Day) = default;
  friend constexpr auto operator<=>(Day, Day) = default;
  friend constexpr DayCount operator-(Day a, Day b) { return a.v - b.v; }
  friend constexpr Day operator+(Day a, DayCount n) { return Day{a.v + n}; }
  friend constexpr Day operator-(Day a, DayCount n) { return Day{a.v - n}; }
};

using DayNumber = Day<struct DateOrigin>;
using CalendarDay = Day<struct CalendarOrigin>;
static_assert(sizeof(DayNumber) == 4 && sizeof(CalendarDay) == 4);

}  // namespace pendlix
