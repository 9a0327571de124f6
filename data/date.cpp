/*
 * Converts between day numbers, civil dates and text by way of std::chrono, whose sys_days also
 * counts from 1970-01-01. The two helpers at the top carry values across, and the public functions
 * build on them. Parsing rejects impossible dates and years out of range, whereas the formatting
 * functions take their day number as given.
 */
#include "data/date.hpp"

#include <chrono>
#include <cstdio>

namespace pendlix {

namespace chr = std::chrono;

namespace {

DayNumber DayNumberOfDays(chr::sys_days d) {
  return DayNumber{static_cast<std::int32_t>(d.time_since_epoch().count())};
}

chr::sys_days DaysOf(DayNumber day) { return chr::sys_days{chr::days{day.v}}; }

}  // namespace

DayNumber DayNumberOf(const CivilDate& date) {
  return DayNumberOfDays(chr::year{date.year} / chr::month{date.month} / chr::day{date.day});
}

CivilDate CivilDateOf(DayNumber day) {
  const chr::year_month_day ymd{DaysOf(day)};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day())};
}

bool InDateYears(std::int64_t dayNumber) {
  // Both bounds are worked out once, on the first call.
  static const std::int64_t first = DayNumberOf({kFirstDateYear, 1, 1}).v;
  static const std::int64_t last = DayNumberOf({kLastDateYear, 12, 31}).v;
  return dayNumber >= first && dayNumber <= last;
}

std::optional<DayNumber> ParseIsoDate(std::string_view text) {
  // The length is tested first, so the indexing here and in the digit loop stays inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  unsigned parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = starts[i]; k < starts[i] + lengths[i]; ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + static_cast<unsigned>(text[k] - '0');
    }
  }
  const chr::year_month_day ymd{chr::year{static_cast<int>(parts[0])}, chr::month{parts[1]},
                                chr::day{parts[2]}};
  // Must come before the conversion, which would carry 2023-02-30 over to 2 March instead of
  // failing.
  if (!ymd.ok()) return std::nullopt;
  const DayNumber day = DayNumberOfDays(ymd);
  if (!InDateYears(day.v)) return std::nullopt;
  return day;
}

std::string FormatIsoDate(DayNumber day) {
  const CivilDate c = CivilDateOf(day);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", c.year, c.month, c.day);
  return buf;
}

unsigned WeekdayOf(DayNumber day) {
  // iso_encoding runs from 1 for Monday to 7 for Sunday; less 1 it indexes the name table, so day
  // 0, a Thursday, gives 3.
  return chr::weekday{DaysOf(day)}.iso_encoding() - 1;
}

std::string_view GermanWeekdayName(DayNumber day) {
  static constexpr std::string_view kNames[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                                 "Freitag", "Samstag",  "Sonntag"};
  return kNames[WeekdayOf(day)];
}

std::string FormatGermanDay(DayNumber day) {
  const CivilDate c = CivilDateOf(day);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", c.day, c.month, c.year);
  return std::string(GermanWeekdayName(day)) + ", " + buf;
}

}  // namespace pendlix
