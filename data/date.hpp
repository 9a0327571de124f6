// Calendar dates as day numbers: days since 1970-01-01 in the proleptic
// Gregorian calendar, so that "the next day" is + 1 and a range is a
// subtraction. Text form YYYY-MM-DD (ISO 8601), as GTFS and the command line
// write dates too (GTFS without the dashes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/quantities.hpp"

namespace pendlix {

struct CivilDate {
  int year = 1970;
  unsigned month = 1;  // 1..12
  unsigned day = 1;    // 1..31
};

DayNumber DayNumberOf(const CivilDate& date);
CivilDate CivilDateOf(DayNumber day);

// The years whose dates the program reads: typed dates, a data set's first
// day. Outside them a day number is taken for damage, not a date.
inline constexpr int kFirstDateYear = 1900;
inline constexpr int kLastDateYear = 2199;
// Takes the raw count, as a file or a sum may hold one far outside 32 bits.
bool InDateYears(std::int64_t dayNumber);

// "YYYY-MM-DD" with a real date of the years kFirstDateYear..kLastDateYear; nothing else.
std::optional<DayNumber> ParseIsoDate(std::string_view text);
std::string FormatIsoDate(DayNumber day);
// Monday = 0 .. Sunday = 6.
unsigned WeekdayOf(DayNumber day);
// The German name of the weekday: "Montag" .. "Sonntag".
std::string_view GermanWeekdayName(DayNumber day);
// The day as the result text names it: "Sonntag, 16.02.2025".
std::string FormatGermanDay(DayNumber day);

}  // namespace pendlix
