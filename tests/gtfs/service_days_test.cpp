// Service days from calendar.txt and calendar_dates.txt, and the
// days-of-operation text of a course.
#include "tools/gtfs/service_days.hpp"

#include <gtest/gtest.h>

#include "data/data_error.hpp"

namespace pendlix::gtfs {
namespace {

using std::chrono::days;

// The result is dereferenced unchecked, so `iso` must be a real date written YYYY-MM-DD.
Day D(const char* iso) {
  return *ParseIsoDate(iso);
}

TEST(ServiceCalendar, DatesOverrideTheWeeklyPattern) {
  // WD has a weekly pattern with exceptions on both sides of it, while EXTRA occurs only in the
  // second text: an added date alone is enough to make a service.
  const ServiceCalendar cal(
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
      "WD,1,1,1,1,1,0,0,20250101,20250630\n",
      "service_id,date,exception_type\n"
      "WD,20250609,2\n"
      "WD,20250614,1\n"
      "EXTRA,20250701,1\n");
  const GtfsServiceNo wd = cal.Find("WD");
  EXPECT_TRUE(cal.Runs(wd, D("2025-06-10")));   // a Tuesday
  EXPECT_FALSE(cal.Runs(wd, D("2025-06-09")));  // removed Monday
  EXPECT_TRUE(cal.Runs(wd, D("2025-06-14")));   // added Saturday
  EXPECT_FALSE(cal.Runs(wd, D("2025-06-15")));  // Sunday
  EXPECT_FALSE(cal.Runs(wd, D("2025-07-01")));  // after end_date
  EXPECT_TRUE(cal.Runs(cal.Find("EXTRA"), D("2025-07-01")));
  // An unknown id gives None rather than an error, and None runs on no day, so the result of Find
  // can go straight to Runs.
  EXPECT_TRUE(cal.Find("NONE").IsNone());
  EXPECT_FALSE(cal.Runs(GtfsServiceNo::None(), D("2025-07-01")));
  EXPECT_EQ(cal.PeriodStart(), D("2025-01-01"));
  // The period ends with EXTRA's added day, one day after WD's end_date of 30 June.
  EXPECT_EQ(cal.PeriodEnd(), D("2025-07-01"));
}

TEST(ServiceCalendar, RefusesAFeedWithoutAnyCalendar) {
  EXPECT_THROW(ServiceCalendar(std::nullopt, std::nullopt), DataError);
}

TEST(ServiceDays, ParsesOnlyRealDates) {
  // 2024 is a leap year and 2025 is not, so 29 February passes once and fails once.
  EXPECT_EQ(ParseGtfsDate("20240229"), D("2024-02-29"));
  EXPECT_FALSE(ParseGtfsDate("20250229"));
  EXPECT_FALSE(ParseGtfsDate("2025011"));
  EXPECT_FALSE(ParseIsoDate("2025-13-01"));
  EXPECT_FALSE(ParseIsoDate("2025/01/01"));
  EXPECT_EQ(IsoDateText(D("2025-06-09")), "2025-06-09");
}

// A service over the year 2025 that runs on the weekdays of `mask` (bit 0
// Monday) from `from` to `to`, without the `off` days and with the `on` days.
DaySet Service(int mask, const char* from, const char* to, std::vector<const char*> off = {},
               std::vector<const char*> on = {}) {
  DaySet s;
  s.first = D("2025-01-01");
  // One entry a day with both ends included gives 365 entries; index 0 is 1 January, so 9 June
  // stands at index 159.
  for (Day d = s.first; d <= D("2025-12-31"); d += days{1}) {
    s.on.push_back(d >= D(from) && d <= D(to) && (WeekdayBit(d) & mask) != 0);
  }
  // The index is the distance from `s.first`, so exception dates must lie in 2025. `on` is applied
  // last and wins for a date given in both lists.
  for (const char* d : off) s.on[static_cast<std::size_t>((D(d) - s.first).count())] = false;
  for (const char* d : on) s.on[static_cast<std::size_t>((D(d) - s.first).count())] = true;
  return s;
}

// Bits 0 to 4 are Monday to Friday, bits 5 and 6 the weekend. Likewise 0x24 in the cases below
// sets bits 2 and 5, hence Mi/Sa.
constexpr int kMoFr = 0x1F, kSaSo = 0x60, kAll = 0x7F;

TEST(ServiceDays, DaysOfOperationText) {
  // Whit Monday 9.6. and Assumption 15.8.2025 (a Friday) serve as holidays.
  std::vector<bool> holidays =
      GuessHolidays({Service(kSaSo, "2025-01-01", "2025-12-31", {}, {"2025-06-09", "2025-08-15"})});
  // Just the two weekdays on which the weekend service also runs may count as holidays; the
  // expected texts below depend on it.
  ASSERT_EQ(std::count(holidays.begin(), holidays.end(), true), 2);
  struct Case {
    DaySet days;
    // Days the text has to account for, even where a summary would otherwise pass over them.
    std::vector<Day> mustShow;
    const char* text;
  };
  // Missing holidays leave a plain Mo-Fr, but the ordinary Tuesday 10 June is named; running on
  // one of the two holidays is enough for Ft. Two missing days are listed, with the year on the
  // last one only, while five become "mit Ausnahmen". Four added Tuesdays are summed up too, but
  // when 17 June must show, Di joins the weekdays.
  const Case cases[] = {
      {Service(kAll, "2025-01-01", "2025-12-31"), {}, "tgl"},
      {Service(kMoFr, "2025-01-01", "2025-12-31", {"2025-06-09", "2025-08-15"}), {}, "Mo-Fr"},
      {Service(kMoFr, "2025-01-01", "2025-12-31", {"2025-06-10"}), {}, "Mo-Fr nicht 10.6.25"},
      {Service(kSaSo, "2025-01-01", "2025-12-31", {}, {"2025-06-09"}), {}, "Sa/So/Ft"},
      {Service(0x3F, "2025-01-01", "2025-12-31"), {}, "Mo-Sa"},
      {Service(0x70, "2025-01-01", "2025-12-31"), {}, "Fr/Sa/So"},
      {Service(0x24, "2025-01-01", "2025-12-31"), {}, "Mi/Sa"},
      {Service(kAll, "2025-06-01", "2025-09-30"), {}, "tgl 1.6.-30.9.25"},
      {Service(kAll, "2025-01-01", "2025-09-30"), {}, "tgl bis 30.9.25"},
      {Service(kMoFr, "2025-03-03", "2025-12-31"), {}, "Mo-Fr ab 3.3.25"},
      {Service(kAll, "2025-01-01", "2025-12-31", {"2025-12-24", "2025-12-26"}),
       {},
       "tgl nicht 24.12.,26.12.25"},
      {Service(kMoFr, "2025-01-01", "2025-12-31", {}, {"2025-06-14"}), {}, "Mo-Fr auch 14.6.25"},
      {Service(kAll, "2025-01-01", "2025-12-31",
               {"2025-02-01", "2025-03-01", "2025-04-01", "2025-05-01", "2025-06-02"}),
       {},
       "tgl mit Ausnahmen"},
      {Service(0, "2025-01-01", "2025-01-01", {}, {"2025-06-16", "2025-06-17"}),
       {},
       "nur 16.6.,17.6.25"},
      // Imported for a Tuesday, a Saturday course names that day or its weekday.
      {Service(0x20, "2025-01-01", "2025-12-31", {}, {"2025-06-17"}),
       {D("2025-06-17")},
       "Sa auch 17.6.25"},
      {Service(0x20, "2025-01-01", "2025-12-31", {},
               {"2025-06-03", "2025-06-10", "2025-06-17", "2025-06-24"}),
       {D("2025-06-17")},
       "Di/Sa mit Ausnahmen"},
      {Service(0x20, "2025-01-01", "2025-12-31", {},
               {"2025-06-03", "2025-06-10", "2025-06-17", "2025-06-24"}),
       {},
       "Sa mit Ausnahmen"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysOfOperationText(c.days, holidays, c.mustShow), c.text);
  }
}

}  // namespace
}  // namespace pendlix::gtfs
