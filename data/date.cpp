#include "data/date.hpp"

#include <chrono>
#include <cstdio>

namespace pendlix {

namespace chr = std::chrono;

std::int32_t DayNumberOf(const CivilDate& date) {
  const chr::sys_days d{chr::year{date.year} / chr::month{date.month} / chr::day{date.day}};
  return static_cast<std::int32_t>(d.time_since_epoch().count());
}

CivilDate CivilDateOf(std::int32_t dayNumber) {
  const chr::year_month_day ymd{chr::sys_days{chr::days{dayNumber}}};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day())};
}

bool InDateYears(std::int64_t dayNumber) {
  static const std::int64_t first = DayNumberOf({kFirstDateYear, 1, 1});
  static const std::int64_t last = DayNumberOf({kLastDateYear, 12, 31});
  return dayNumber >= first && dayNumber <= last;
}

std::optional<std::int32_t> ParseIsoDate(std::string_view text) {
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
  if (!ymd.ok()) return std::nullopt;
  const auto dayNumber = static_cast<std::int32_t>(chr::sys_days{ymd}.time_since_epoch().count());
  if (!InDateYears(dayNumber)) return std::nullopt;
  return dayNumber;
}

std::string FormatIsoDate(std::int32_t dayNumber) {
  const CivilDate c = CivilDateOf(dayNumber);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", c.year, c.month, c.day);
  return buf;
}

unsigned WeekdayOf(std::int32_t dayNumber) {
  return chr::weekday{chr::sys_days{chr::days{dayNumber}}}.iso_encoding() - 1;
}

std::string_view GermanWeekdayName(std::int32_t dayNumber) {
  static constexpr std::string_view kNames[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                                 "Freitag", "Samstag",  "Sonntag"};
  return kNames[WeekdayOf(dayNumber)];
}

std::string FormatGermanDay(std::int32_t dayNumber) {
  const CivilDate c = CivilDateOf(dayNumber);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", c.day, c.month, c.year);
  return std::string(GermanWeekdayName(dayNumber)) + ", " + buf;
}

}  // namespace pendlix
