// Service days of a feed: calendar.txt (weekly pattern over a date range) and
// calendar_dates.txt (dates added or removed), and the short German text that
// states a course's days of operation ("tgl", "Mo-Fr", "Sa/So/Ft bis 11.4.21").
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/gtfs/gtfs_index.hpp"

namespace pendlix::gtfs {

using Day = std::chrono::sys_days;

std::optional<Day> ParseGtfsDate(std::string_view yyyymmdd);  // "20210615"
std::optional<Day> ParseIsoDate(std::string_view isoDate);    // "2021-06-15"
std::string IsoDateText(Day d);                               // "2021-06-15"
// "2021-06-15", "2021-06-15 and the day after", "2021-06-15 and the 6 days after".
std::string SelectedDaysText(Day first, int days, std::string_view conjunction = "and");

// A run of consecutive days with a bit per day.
struct DaySet {
  Day first{};
  std::vector<bool> on;  // on[i]: runs on first + i days

  bool Contains(Day d) const {
    const auto i = (d - first).count();
    return i >= 0 && static_cast<std::size_t>(i) < on.size() && on[static_cast<std::size_t>(i)];
  }
  void Unite(const DaySet& other);  // same first and size
  bool Empty() const;
};

class ServiceCalendar {
 public:
  // Reads calendar.txt and calendar_dates.txt (either may be absent, not both;
  // an empty text stands for an absent file). Throws DataError with file, line, reason.
  ServiceCalendar(const std::optional<std::string>& calendar,
                  const std::optional<std::string>& calendarDates);

  // Position of a service id, None() when neither file names it.
  GtfsServiceNo Find(std::string_view serviceId) const;
  std::size_t Count() const { return services_.size(); }
  // Every service position in order.
  auto Services() const { return services_.Positions(); }
  // False for None().
  bool Runs(GtfsServiceNo service, Day d) const;

  // First and last day any service runs, from the files.
  Day PeriodStart() const { return periodStart_; }
  Day PeriodEnd() const { return periodEnd_; }

  // The days in [from, to] on which the service runs.
  DaySet Days(GtfsServiceNo service, Day from, Day to) const;

 private:
  struct Service {
    std::uint8_t weekdays = 0;  // bit 0 Monday ... bit 6 Sunday
    bool hasWeekly = false;
    Day start{}, end{};
    std::vector<std::pair<Day, bool>> exceptions;  // sorted by day; true = added
  };
  GtfsServiceNo Intern(std::string_view id);

  std::unordered_map<std::string, GtfsServiceNo> index_;
  IndexedVector<GtfsServiceNo, Service> services_;
  Day periodStart_{}, periodEnd_{};
};

// Days that look like public holidays: weekdays other than Sunday on which a
// service with a Sunday pattern runs although its pattern does not include
// that weekday. Taken from all the `services`' day sets over one period.
std::vector<bool> GuessHolidays(const std::vector<DaySet>& services);

// The days-of-operation text of a course that runs on `days` (a window of
// the feed's period whose bounds are days.first and its end): weekly pattern
// ("tgl", "Mo-Fr", "Sa/So/Ft", "Mi/Sa"), then date limits where the service
// starts after or ends before the window ("ab 14.6.21", "bis 11.4.21",
// "14.6.-10.9.21"), then a few dates it skips or adds ("nicht 1.8.21") or
// "mit Ausnahmen" when there are many. `holidays` as from GuessHolidays
// (same window; may be empty). A day of `mustShow` (the days imported) on
// which the course runs is never left unaccounted for: a course imported
// for a Tuesday must not read as a plain Saturday course.
std::string DaysOfOperationText(const DaySet& days, const std::vector<bool>& holidays,
                                const std::vector<Day>& mustShow = {});

// Bit of a day's weekday as in the masks above (bit 0 Monday ... bit 6 Sunday).
int WeekdayBit(Day d);

}  // namespace pendlix::gtfs
