// Sunrise and sunset against the times GeoSphere Austria published for a few
// places and dates (on the timetable's clock, to the minute; the equations
// and the published rounding may differ by a minute or two), the summer time
// switch, and the warning lines.
#include "huts/daylight.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/date.hpp"

namespace pendlix {
namespace {

DayNumber Date(int year, unsigned month, unsigned day) {
  return DayNumberOf({year, month, day});
}

TEST(Daylight, PublishedSunriseAndSunset) {
  const GeoPoint wien = GeoPoint::FromDegrees(48.2082, 16.3738);
  const GeoPoint berlin = GeoPoint::FromDegrees(52.5200, 13.4050);
  const GeoPoint bern = GeoPoint::FromDegrees(46.9480, 7.4474);
  const GeoPoint graz = GeoPoint::FromDegrees(47.0707, 15.4395);
  const GeoPoint klagenfurt = GeoPoint::FromDegrees(46.6247, 14.3053);
  const struct {
    const char* place;
    GeoPoint at;
    DayNumber day;
    int sunrise, sunset;  // HHMM
  } cases[] = {
      {"Wien", wien, Date(2023, 12, 11), 735, 1600},
      {"Wien", wien, Date(2023, 12, 21), 743, 1603},
      {"Wien", wien, Date(2024, 1, 1), 745, 1611},
      {"Wien in summer time", wien, Date(2023, 6, 21), 454, 2059},
      {"Berlin", berlin, Date(2023, 12, 11), 807, 1551},
      {"Berlin", berlin, Date(2023, 12, 21), 815, 1553},
      {"Bern", bern, Date(2023, 12, 11), 806, 1640},
      {"Bern", bern, Date(2023, 12, 21), 813, 1642},
      {"Graz", graz, Date(2022, 12, 11), 733, 1608},
      {"Klagenfurt", klagenfurt, Date(2022, 12, 11), 736, 1614},
  };
  for (const auto& c : cases) {
    const SunTimes sun = SunTimesAt(c.at, c.day);
    ASSERT_TRUE(sun.sunrise && sun.sunset) << c.place;
    const int sunrise = c.sunrise / 100 * 60 + c.sunrise % 100;
    const int sunset = c.sunset / 100 * 60 + c.sunset % 100;
    EXPECT_LE(std::abs(*sun.sunrise - sunrise), 2) << c.place << " " << FormatIsoDate(c.day);
    EXPECT_LE(std::abs(*sun.sunset - sunset), 2) << c.place << " " << FormatIsoDate(c.day);
  }
  // In the polar night the sun neither rises nor sets.
  const SunTimes polar = SunTimesAt(GeoPoint::FromDegrees(78.2, 15.6), Date(2023, 12, 21));
  EXPECT_FALSE(polar.sunrise || polar.sunset);
  EXPECT_FALSE(SunTimesAt(GeoPoint{}, Date(2023, 12, 21)).sunset);
}

TEST(Daylight, SummerTimeFromTheLastSundayOfMarchToThatOfOctoberAt0100Utc) {
  EXPECT_EQ(ClockOffsetFromUtc(Date(2025, 3, 30), 59), 60);
  EXPECT_EQ(ClockOffsetFromUtc(Date(2025, 3, 30), 60), 120);
  EXPECT_EQ(ClockOffsetFromUtc(Date(2025, 3, 23), 720), 60);  // a Sunday, not the last
  EXPECT_EQ(ClockOffsetFromUtc(Date(2025, 10, 26), 59), 120);
  EXPECT_EQ(ClockOffsetFromUtc(Date(2025, 10, 26), 60), 60);
  EXPECT_EQ(ClockOffsetFromUtc(Date(2024, 3, 31), 600), 120);  // leap year
}

TEST(Daylight, WarningLines) {
  const GeoPoint wien = GeoPoint::FromDegrees(48.2082, 16.3738);
  const DayNumber day = Date(2023, 12, 21);  // worked out: sunrise 07:42, sunset 16:03
  constexpr int kSunrise = 7 * 60 + 42;
  constexpr int kSunset = 16 * 60 + 3;
  const std::string dark = "Achtung: Ankunft nach Sonnenuntergang (16:03)";
  EXPECT_EQ(ArrivalAfterSunsetWarning(wien, day, kSunset), "");
  EXPECT_EQ(ArrivalAfterSunsetWarning(wien, day, kSunset + 1), dark);
  // After midnight still the night that began with that sunset (the next
  // day's is a few seconds later); by the next day's sunrise it is day again.
  EXPECT_EQ(ArrivalAfterSunsetWarning(wien, day, 24 * 60 + 30), dark);
  EXPECT_EQ(ArrivalAfterSunsetWarning(wien, day, 24 * 60 + 12 * 60), "");
  EXPECT_EQ(ArrivalAfterSunsetWarning(GeoPoint{}, day, 23 * 60), "");

  EXPECT_EQ(StartBeforeSunriseWarning(wien, day, kSunrise), "");
  EXPECT_EQ(StartBeforeSunriseWarning(wien, day, kSunrise - 1),
            "Achtung: Abmarsch vor Sonnenaufgang (07:42)");
  // The evening before, at 23:00: in the night before that sunrise.
  EXPECT_EQ(StartBeforeSunriseWarning(wien, day, -60),
            "Achtung: Abmarsch vor Sonnenaufgang (07:42)");
  EXPECT_EQ(StartBeforeSunriseWarning(wien, day, 12 * 60), "");
}

}  // namespace
}  // namespace pendlix
