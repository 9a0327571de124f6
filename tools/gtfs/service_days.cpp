/*
 * Parses the two calendar tables into one record per service, answers whether a service runs on a
 * day, and words a set of days as a short German text. The constructor has to sort each service's
 * exceptions, because Runs searches them by halving. Days asks Runs about one day after the other
 * and yields a DaySet, which GuessHolidays and DaysOfOperationText both reduce to a weekly pattern
 * with WeeklyPattern. Days are then handled as indexes from the set's first day, so sets and
 * holiday flags used together must start on the same day.
 */
#include "tools/gtfs/service_days.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "data/data_error.hpp"
#include "tools/gtfs/csv_reader.hpp"

namespace pendlix::gtfs {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// A mask with all seven weekday bits set, whereas kSunday is a bit position and has to be shifted
// before it is tested against a mask.
constexpr int kAllWeekdays = 0x7F;
constexpr int kSunday = 6;
constexpr std::array<std::string_view, 7> kWeekdayNames = {"Mo", "Di", "Mi", "Do",
                                                           "Fr", "Sa", "So"};
constexpr std::size_t kDatesToList = 3;  // more exceptions than this read "mit Ausnahmen"

// 0 = Monday ... 6 = Sunday.
int WeekdayOf(Day d) {
  return static_cast<int>(std::chrono::weekday{d}.iso_encoding()) - 1;
}

// The ok() test refuses dates the calendar lacks: without it 30 February 2021 would convert to 2
// March.
std::optional<Day> MakeDay(int y, unsigned m, unsigned d) {
  const year_month_day ymd{year{y}, month{m}, day{d}};
  if (!ymd.ok()) return std::nullopt;
  return Day{ymd};
}

// Each character is tested first because from_chars alone accepts a leading minus and stops
// quietly at the first other character, so "-123" or "12ab" would pass. A number too large for int
// still fails through the error code.
bool ParseDigits(std::string_view s, int& out) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc();
}

// "d.m." and, when `withYear`, the two-digit year behind it.
std::string DayText(Day d, bool withYear) {
  const year_month_day ymd{d};
  char buf[16];
  if (withYear) {
    std::snprintf(buf, sizeof buf, "%u.%u.%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()) % 100);
  } else {
    std::snprintf(buf, sizeof buf, "%u.%u.", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()));
  }
  return buf;
}

int YearOf(Day d) {
  return static_cast<int>(year_month_day{d}.year());
}

// "1.8.,24.12.21": the year stands behind the last date of each year.
std::string DayListText(Day base, const std::vector<std::size_t>& idx) {
  std::string s;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    const Day d = base + days{static_cast<int>(idx[k])};
    // Looks one date ahead, so `idx` has to ascend. 30.12.21, 31.12.21 and 2.1.22 become
    // "30.12.,31.12.21,2.1.22".
    const bool lastOfYear =
        k + 1 == idx.size() || YearOf(base + days{static_cast<int>(idx[k + 1])}) != YearOf(d);
    if (k > 0) s += ",";
    s += DayText(d, lastOfYear);
  }
  return s;
}

// Walks the runs of neighbouring set bits: 0x2F (bits 0 to 3 and 5) gives "Mo-Do/Sa". Runs do not
// wrap round the week, so Saturday to Monday reads "Mo/Sa/So".
std::string PatternText(int mask) {
  if (mask == kAllWeekdays) return "tgl";
  std::string s;
  for (int w = 0; w < 7;) {
    if ((mask & (1 << w)) == 0) {
      ++w;
      continue;
    }
    int end = w;
    while (end + 1 < 7 && (mask & (1 << (end + 1))) != 0) ++end;
    if (!s.empty()) s += "/";
    if (end - w >= 3) {  // four days or more read as a range: "Mo-Fr", "Mo-Sa"
      s += std::string(kWeekdayNames[static_cast<std::size_t>(w)]) + "-" +
           std::string(kWeekdayNames[static_cast<std::size_t>(end)]);
    } else {
      for (int k = w; k <= end; ++k) {
        if (k > w) s += "/";
        s += kWeekdayNames[static_cast<std::size_t>(k)];
      }
    }
    w = end + 1;
  }
  return s;
}

struct Pattern {
  int mask = 0;                     // the weekdays the service keeps to
  int shown = 0;                    // those and the weekdays the text must name
  std::size_t first = 0, last = 0;  // first and last day on
};

// The weekdays on which the service runs more often than not between its
// first and its last day; without any such weekday, every weekday it runs on.
std::optional<Pattern> WeeklyPattern(const DaySet& set) {
  Pattern p;
  bool any = false;
  std::array<int, 7> total{}, on{};
  for (std::size_t i = 0; i < set.on.size(); ++i) {
    if (!set.on[i]) continue;
    if (!any) p.first = i;
    any = true;
    p.last = i;
  }
  if (!any) return std::nullopt;
  // Counts only between the first and the last day on, so idle days at the window's edges do not
  // weigh against a weekday.
  for (std::size_t i = p.first; i <= p.last; ++i) {
    const auto w = static_cast<std::size_t>(WeekdayOf(set.first + days{static_cast<int>(i)}));
    ++total[w];
    if (set.on[i]) ++on[w];
  }
  for (std::size_t w = 0; w < 7; ++w) {
    // A strict majority: 6 of 10 Mondays put Monday in the pattern, 5 of 10 do not.
    if (2 * on[w] > total[w]) p.mask |= 1 << w;
  }
  // Reached by sparse services, such as one that runs on a Monday and then on the Tuesday 15 days
  // later: each weekday has 1 of 3, so both are taken.
  if (p.mask == 0) {
    for (std::size_t w = 0; w < 7; ++w) {
      if (on[w] > 0) p.mask |= 1 << w;
    }
  }
  // DaysOfOperationText may widen `shown` later; `mask` stays as counted here, and the date limits
  // are judged by it.
  p.shown = p.mask;
  return p;
}

}  // namespace

std::optional<Day> ParseGtfsDate(std::string_view s) {
  int y = 0, m = 0, d = 0;
  // The length test has to come first, since substr throws when its offset lies past the end of
  // the text.
  if (s.size() != 8 || !ParseDigits(s.substr(0, 4), y) || !ParseDigits(s.substr(4, 2), m) ||
      !ParseDigits(s.substr(6, 2), d)) {
    return std::nullopt;
  }
  return MakeDay(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::optional<Day> ParseIsoDate(std::string_view s) {
  int y = 0, m = 0, d = 0;
  if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !ParseDigits(s.substr(0, 4), y) ||
      !ParseDigits(s.substr(5, 2), m) || !ParseDigits(s.substr(8, 2), d)) {
    return std::nullopt;
  }
  return MakeDay(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::string IsoDateText(Day d) {
  const year_month_day ymd{d};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

// `count` includes the first day, so 7 gives "the 6 days after"; 1 or less gives the date alone.
std::string SelectedDaysText(Day first, int count, std::string_view conjunction) {
  std::string s = IsoDateText(first);
  if (count < 2) return s;
  s.append(" ").append(conjunction).append(" the ");
  if (count > 2) s.append(std::to_string(count - 1)).append(" days after");
  if (count == 2) s.append("day after");
  return s;
}

// Matches days by index and does not compare the two first days, so sets with different starts
// would be merged shifted. Days past the shorter set are ignored.
void DaySet::Unite(const DaySet& other) {
  for (std::size_t i = 0; i < on.size() && i < other.on.size(); ++i) {
    if (other.on[i]) on[i] = true;
  }
}

bool DaySet::Empty() const {
  return std::find(on.begin(), on.end(), true) == on.end();
}

// Offers the map the position that push_back then fills, so index_ and services_ have to grow
// together. A known id keeps its position and its record.
GtfsServiceNo ServiceCalendar::Intern(std::string_view id) {
  auto [it, fresh] = index_.try_emplace(std::string(id), services_.NextPosition());
  if (fresh) services_.push_back(Service{});
  return it->second;
}

GtfsServiceNo ServiceCalendar::Find(std::string_view serviceId) const {
  const auto it = index_.find(std::string(serviceId));
  return it == index_.end() ? GtfsServiceNo::None() : it->second;
}

ServiceCalendar::ServiceCalendar(const std::optional<std::string>& calendar,
                                 const std::optional<std::string>& calendarDates) {
  if (!calendar && !calendarDates) {
    throw DataError("the feed has neither calendar.txt nor calendar_dates.txt");
  }
  bool anyDay = false;
  // The first call sets both bounds, so the default 1970-01-01 never takes part in the comparison.
  // It remains the period only if no row adds a day.
  auto widen = [&](Day from, Day to) {
    if (!anyDay || from < periodStart_) periodStart_ = from;
    if (!anyDay || to > periodEnd_) periodEnd_ = to;
    anyDay = true;
  };
  if (calendar) {
    CsvTable t("calendar.txt", *calendar);
    const int id = t.RequiredColumn("service_id");
    std::array<int, 7> weekday{};
    static constexpr std::array<std::string_view, 7> kColumns = {
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (std::size_t w = 0; w < 7; ++w) weekday[w] = t.RequiredColumn(kColumns[w]);
    const int start = t.RequiredColumn("start_date");
    const int end = t.RequiredColumn("end_date");
    t.ForEachRow([&](const CsvRow& row) {
      if (row[id].empty()) t.Fail(row.line, "service_id is empty");
      // Intern may grow services_, so this reference must not be kept beyond the row.
      Service& s = services_[Intern(row[id])];
      if (s.hasWeekly) t.Fail(row.line, "service_id '" + std::string(row[id]) + "' appears twice");
      s.hasWeekly = true;
      for (std::size_t w = 0; w < 7; ++w) {
        const std::string_view v = row[weekday[w]];
        if (v != "0" && v != "1") {
          t.Fail(row.line,
                 std::string(kColumns[w]) + " must be 0 or 1, not '" + std::string(v) + "'");
        }
        if (v == "1") s.weekdays = static_cast<std::uint8_t>(s.weekdays | (1U << w));
      }
      const auto from = ParseGtfsDate(row[start]);
      const auto to = ParseGtfsDate(row[end]);
      // The dereferences that follow rely on Fail not returning.
      if (!from)
        t.Fail(row.line, "start_date '" + std::string(row[start]) + "' is not a date YYYYMMDD");
      if (!to) t.Fail(row.line, "end_date '" + std::string(row[end]) + "' is not a date YYYYMMDD");
      if (*to < *from) t.Fail(row.line, "end_date lies before start_date");
      s.start = *from;
      s.end = *to;
      // A row without any weekday adds no running day, so its date range must not stretch the
      // period.
      if (s.weekdays != 0) widen(*from, *to);
    });
  }
  if (calendarDates) {
    CsvTable t("calendar_dates.txt", *calendarDates);
    const int id = t.RequiredColumn("service_id");
    const int date = t.RequiredColumn("date");
    const int type = t.RequiredColumn("exception_type");
    t.ForEachRow([&](const CsvRow& row) {
      if (row[id].empty()) t.Fail(row.line, "service_id is empty");
      const auto d = ParseGtfsDate(row[date]);
      if (!d) t.Fail(row.line, "date '" + std::string(row[date]) + "' is not a date YYYYMMDD");
      if (row[type] != "1" && row[type] != "2") {
        t.Fail(row.line, "exception_type must be 1 (added) or 2 (removed), not '" +
                             std::string(row[type]) + "'");
      }
      const bool added = row[type] == "1";
      // A service named only in this table is created here and keeps hasWeekly false.
      services_[Intern(row[id])].exceptions.emplace_back(*d, added);
      // Removed days leave the period as it is, even when they empty its first or last day.
      if (added) widen(*d, *d);
    });
    for (Service& s : services_) {
      // The sort has to be stable: rows for the same day keep their file order, on which the
      // choice of the last row in Runs depends.
      std::stable_sort(s.exceptions.begin(), s.exceptions.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
  }
}

bool ServiceCalendar::Runs(GtfsServiceNo service, Day d) const {
  if (service.IsNone()) return false;
  const Service& s = services_[service];
  // The last row for a day wins should a feed list one twice.
  auto it = std::upper_bound(s.exceptions.begin(), s.exceptions.end(), d,
                             [](Day day, const auto& e) { return day < e.first; });
  // upper_bound stops behind the last entry for the day, so the one before it is that day's last
  // row. An exception decides before the weekly pattern is looked at.
  if (it != s.exceptions.begin() && std::prev(it)->first == d) return std::prev(it)->second;
  // Both range ends count as service days. hasWeekly keeps a service without a calendar.txt row
  // from being judged by its default dates.
  return s.hasWeekly && d >= s.start && d <= s.end && (s.weekdays & (1U << WeekdayOf(d))) != 0;
}

DaySet ServiceCalendar::Days(GtfsServiceNo service, Day from, Day to) const {
  DaySet set;
  set.first = from;
  // Both bounds are included; with `to` before `from` the set stays empty.
  for (Day d = from; d <= to; d += days{1}) set.on.push_back(Runs(service, d));
  return set;
}

std::vector<bool> GuessHolidays(const std::vector<DaySet>& services) {
  std::vector<bool> holiday;
  for (const DaySet& set : services) {
    const auto p = WeeklyPattern(set);
    // Only services with Sunday but not the whole week can point to a holiday: a daily pattern has
    // no weekday outside it. A "So" service that also runs on Thursday 13.5.21 marks that
    // Thursday.
    if (!p || (p->mask & (1 << kSunday)) == 0 || p->mask == kAllWeekdays) continue;
    // Grows to the longest set that qualifies and stays empty when none does, which is why Compose
    // checks the index before reading a flag.
    holiday.resize(std::max(holiday.size(), set.on.size()), false);
    for (std::size_t i = p->first; i <= p->last; ++i) {
      if (set.on[i] && (p->mask & (1 << WeekdayOf(set.first + days{static_cast<int>(i)}))) == 0) {
        holiday[i] = true;
      }
    }
  }
  return holiday;
}

int WeekdayBit(Day d) {
  return 1 << WeekdayOf(d);
}

namespace {

struct Composed {
  std::string text;
  std::vector<std::size_t> unnamedExtras;  // days it runs on that the text does not account for
};

// Words the pattern in `p.shown`, then the date limits, then the exceptions. Days between first
// and last that disagree with the pattern are sorted into extra (runs, weekday not shown) and
// missing (idle, weekday shown).
Composed Compose(const DaySet& set, const Pattern& p, const std::vector<bool>& holidays) {
  std::vector<std::size_t> on, extra, missing;
  for (std::size_t i = p.first; i <= p.last; ++i) {
    if (set.on[i]) on.push_back(i);
  }
  // Up to three days are simply listed, so no extra can be left unnamed.
  if (on.size() <= kDatesToList) return {"nur " + DayListText(set.first, on), {}};

  auto weekdayIn = [&](int mask, std::size_t i) {
    return (mask & (1 << WeekdayOf(set.first + days{static_cast<int>(i)}))) != 0;
  };
  auto isHoliday = [&](std::size_t i) { return i < holidays.size() && holidays[i]; };
  const bool sundays = (p.shown & (1 << kSunday)) != 0;
  bool onHolidays = false;
  for (std::size_t i = p.first; i <= p.last; ++i) {
    if (set.on[i] && !weekdayIn(p.shown, i)) {
      // A Sunday service that also runs on holidays reads "So/Ft".
      if (sundays && p.shown != kAllWeekdays && isHoliday(i)) {
        onHolidays = true;
      } else {
        extra.push_back(i);
      }
    } else if (!set.on[i] && weekdayIn(p.shown, i)) {
      // "Mo-Fr" is read as "not on holidays" anyway.
      if (sundays || !isHoliday(i)) missing.push_back(i);
    }
  }

  std::string text = PatternText(p.shown) + (onHolidays ? "/Ft" : "");
  // Limited where the service could have run under its own pattern before its
  // first or after its last day, inside the window.
  bool startLimited = false, endLimited = false;
  // Judged by `mask`, so a weekday added only for a chosen day causes no limit. For a "Mo-Fr"
  // service that first runs on Monday 14.6.21, a window from Tuesday 1.6. gives "ab 14.6.21",
  // while one from Saturday 12.6. gives no limit.
  for (std::size_t i = 0; i < p.first && !startLimited; ++i) startLimited = weekdayIn(p.mask, i);
  for (std::size_t i = p.last + 1; i < set.on.size() && !endLimited; ++i) {
    endLimited = weekdayIn(p.mask, i);
  }
  const Day first = set.first + days{static_cast<int>(p.first)};
  const Day last = set.first + days{static_cast<int>(p.last)};
  if (startLimited && endLimited) {
    // The first date carries its year only when the years differ: "14.6.-10.9.21" but
    // "14.12.20-11.4.21".
    text.append(" ").append(DayText(first, YearOf(first) != YearOf(last)));
    text.append("-").append(DayText(last, true));
  } else if (startLimited) {
    text.append(" ab ").append(DayText(first, true));
  } else if (endLimited) {
    text.append(" bis ").append(DayText(last, true));
  }
  const bool fewMissing = missing.size() <= kDatesToList;
  const bool fewExtra = extra.size() <= kDatesToList;
  if (!missing.empty() && fewMissing) text += " nicht " + DayListText(set.first, missing);
  if (!extra.empty() && fewExtra) text += " auch " + DayListText(set.first, extra);
  // One long list does not suppress the short one: two missing days and five extra ones read
  // "nicht 1.8.,8.8.21 mit Ausnahmen".
  if (!fewMissing || !fewExtra) text += " mit Ausnahmen";
  return {text, fewExtra ? std::vector<std::size_t>{} : extra};
}

}  // namespace

// Composes once, and a second time only if a day in `mustShow` is among the extras the first text
// could not name. A "Sa" service with five extra Tuesdays reads "Sa mit Ausnahmen"; with one of
// those Tuesdays chosen, the pattern becomes "Di/Sa", and the idle Tuesdays then count as missing.
// A set without any day gives an empty text.
std::string DaysOfOperationText(const DaySet& set, const std::vector<bool>& holidays,
                                const std::vector<Day>& mustShow) {
  auto p = WeeklyPattern(set);
  if (!p) return "";
  Composed c = Compose(set, *p, holidays);
  // A chosen day the text leaves unaccounted for puts its weekday in the pattern.
  int add = 0;
  for (Day d : mustShow) {
    const auto i = (d - set.first).count();
    // The sign is tested before the cast, as a chosen day before the window would turn into a huge
    // index.
    if (i >= 0 && std::find(c.unnamedExtras.begin(), c.unnamedExtras.end(),
                            static_cast<std::size_t>(i)) != c.unnamedExtras.end()) {
      add |= WeekdayBit(d);
    }
  }
  if (add == 0) return c.text;
  p->shown |= add;
  return Compose(set, *p, holidays).text;
}

}  // namespace pendlix::gtfs
