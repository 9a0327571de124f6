/*
 * Checks the walking time in minutes and the German text made from it. The two are tested apart:
 * the text cases take ready minute counts, so an error in the time rule cannot show up as a wrong
 * line.
 */
#include "huts/walking_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace pendlix {
namespace {

TEST(WalkingMinutes, AlpineClubRuleRoundedToFiveMinutes) {
  struct Case {
    const char* what;
    std::uint32_t distance;  // tenths of a km
    std::uint32_t ascent;
    std::uint32_t descent;
    std::uint32_t minutes;
  };
  // The larger of horizontal and vertical time counts in full, the smaller by half. For 185, 1710,
  // 200: 18.5 km give 277.5 min, the climbs 342 + 24 = 366 min, and 366 + 138.75 = 504.75 rounds
  // to 505. Rounding comes last, on the sum.
  const Case cases[] = {
      {"nothing to walk", 0, 0, 0, 0},
      {"flat only: 4 km/h", 40, 0, 0, 60},
      {"flat only: 12 km", 120, 0, 0, 180},
      {"climb only: 300 m/h", 0, 600, 0, 120},
      {"descent only: 500 m/h", 0, 0, 500, 60},
      {"up and down add to the vertical time", 0, 300, 500, 120},
      {"mixed, horizontal larger: 150 + 120/2", 100, 600, 0, 210},
      {"mixed, vertical larger: 366 + 277.5/2", 185, 1710, 200, 505},
      {"both equal: 30 + 30/2", 20, 150, 0, 45},
      {"7.5 min: a half goes up", 5, 0, 0, 10},
      {"6 min goes down", 4, 0, 0, 5},
      {"7.4 min goes down", 0, 37, 0, 5},
      {"7.6 min goes up", 0, 38, 0, 10},
      {"2.4 min goes down to nothing", 0, 0, 20, 0},
      {"15 + 5/2 = 17.5: the half from the smaller time goes up", 10, 25, 0, 20},
      {"12.48 min (descent in 0.12 min steps) goes down", 0, 0, 104, 10},
      {"12.6 min goes up", 0, 0, 105, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WalkingMinutes(c.distance, c.ascent, c.descent), c.minutes) << c.what;
  }
}

TEST(WalkingMinutes, LargestTotalsDoNotWrap) {
  // 429496729.5 km alone would be over 6 * 10^9 minutes: the result saturates
  // instead of wrapping to a short walk.
  EXPECT_EQ(WalkingMinutes(UINT32_MAX, UINT32_MAX, UINT32_MAX), UINT32_MAX);
  // 7000 km at 4 km/h are 1750 hours, a result that no longer fits in 16 bits.
  EXPECT_EQ(WalkingMinutes(70000, 0, 0), 105000u);
}

TEST(WalkingTimeLine, DurationAndArrivalWithTheDayAfterMidnight) {
  struct Case {
    std::uint32_t minutes;
    std::uint16_t arrival;  // HHMM at the station
    const char* line;
  };
  // The arrival is a clock reading, not a count of minutes: 853 is 8 × 60 + 53 = 533, and 533 +
  // 505 = 1038 gives 17:18. Whole days past midnight go into the suffix: 720 + 2885 = 3605 is two
  // days and 725 minutes, so 12:05 (+2 Tage).
  const Case cases[] = {
      {505, 853, "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 17:18"},
      {45, 1200, "Gehzeit: ca. 0 Std 45 Min, Ankunft ca. 12:45"},
      {0, 5, "Gehzeit: ca. 0 Std 0 Min, Ankunft ca. 00:05"},
      {120, 0, "Gehzeit: ca. 2 Std 0 Min, Ankunft ca. 02:00"},
      {55, 2300, "Gehzeit: ca. 0 Std 55 Min, Ankunft ca. 23:55"},
      {60, 2300, "Gehzeit: ca. 1 Std 0 Min, Ankunft ca. 00:00 (+1 Tag)"},
      {570, 1500, "Gehzeit: ca. 9 Std 30 Min, Ankunft ca. 00:30 (+1 Tag)"},
      {1440, 800, "Gehzeit: ca. 24 Std 0 Min, Ankunft ca. 08:00 (+1 Tag)"},
      {2885, 1200, "Gehzeit: ca. 48 Std 5 Min, Ankunft ca. 12:05 (+2 Tage)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWalkingTimeLine(c.minutes, c.arrival), c.line) << c.minutes << " " << c.arrival;
  }
  EXPECT_EQ(FormatWalkingDuration(95), "ca. 1 Std 35 Min");
}

}  // namespace
}  // namespace pendlix
