#include "huts/daylight.hpp"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "data/clock.hpp"
#include "data/date.hpp"

namespace pendlix {

namespace {

constexpr std::int32_t kDay = kMinutesPerDay;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// The sun's centre at sunrise and sunset: below the horizon by refraction
// (34') and the disc's radius (16').
constexpr double kSunriseZenithDegrees = 90.833;

// The last Sunday of `month` in `year`.
DayNumber LastSunday(int year, unsigned month) {
  const DayNumber first = DayNumberOf({month == 12 ? year + 1 : year, month % 12 + 1, 1});
  const DayNumber last = first - 1;
  return last - static_cast<DayCount>((WeekdayOf(last) + 1) % 7);  // Monday = 0
}

struct Sun {
  double equationOfTime;  // minutes
  double declination;     // radians
};

// NOAA's series in the fractional year, at `utcMinutes` of `day`.
Sun SunOn(DayNumber day, double utcMinutes) {
  const CivilDate date = CivilDateOf(day);
  const int yearDays = DayNumberOf({date.year + 1, 1, 1}).v - DayNumberOf({date.year, 1, 1}).v;
  const int dayOfYear = day.v - DayNumberOf({date.year, 1, 1}).v;  // 0 on 1 January
  const double g = 2 * std::numbers::pi / yearDays * (dayOfYear + (utcMinutes / 60 - 12) / 24);
  Sun sun{};
  sun.equationOfTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                 0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  sun.declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                    0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                    0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  return sun;
}

// Minutes after 00:00 UTC of `day` at which the sun rises (sign -1) or sets
// (+1) at `place`; none when it does neither that day. Worked out twice, the
// second time with the sun as it stands at the first answer.
std::optional<double> UtcEvent(GeoPoint place, DayNumber day, int sign) {
  const double latitude = place.LatDegrees() * kRadiansPerDegree;
  const double longitude = place.LonDegrees();
  double at = 720;
  for (int pass = 0; pass < 2; ++pass) {
    const Sun sun = SunOn(day, at);
    const double cosHourAngle =
        std::cos(kSunriseZenithDegrees * kRadiansPerDegree) /
            (std::cos(latitude) * std::cos(sun.declination)) -
        std::tan(latitude) * std::tan(sun.declination);
    if (cosHourAngle < -1 || cosHourAngle > 1) return std::nullopt;
    const double hourAngle = std::acos(cosHourAngle) / kRadiansPerDegree;
    at = 720 - 4 * (longitude - sign * hourAngle) - sun.equationOfTime;
  }
  return at;
}

std::optional<std::int32_t> LocalEvent(GeoPoint place, DayNumber day, int sign) {
  const std::optional<double> utc = UtcEvent(place, day, sign);
  if (!utc) return std::nullopt;
  const auto minutes = static_cast<std::int32_t>(std::lround(*utc));
  return minutes + ClockOffsetFromUtc(day, minutes);
}

}  // namespace

std::int32_t ClockOffsetFromUtc(DayNumber day, std::int32_t utcMinutes) {
  const int year = CivilDateOf(day).year;
  // Minutes since 1970-01-01 00:00 UTC.
  const auto at = static_cast<std::int64_t>(day.v) * kDay + utcMinutes;
  const std::int64_t begins = static_cast<std::int64_t>(LastSunday(year, 3).v) * kDay + 60;
  const std::int64_t ends = static_cast<std::int64_t>(LastSunday(year, 10).v) * kDay + 60;
  return at >= begins && at < ends ? 120 : 60;
}

SunTimes SunTimesAt(GeoPoint place, DayNumber day) {
  if (!place.Known()) return {};
  return {LocalEvent(place, day, -1), LocalEvent(place, day, +1)};
}

namespace {

// The day of `at` (minutes from 00:00 of `day`) and its minute there.
std::pair<DayNumber, std::int32_t> DayAndMinute(DayNumber day, std::int32_t at) {
  const std::int32_t days = at >= 0 ? at / kDay : -((-at + kDay - 1) / kDay);
  return {day + days, at - days * kDay};
}

std::string Warning(std::string_view what, std::int32_t minute) {
  return "Achtung: " + std::string(what) + " (" + FormatClock(ClockOf(Minutes{minute})) + ")";
}

}  // namespace

std::string ArrivalAfterSunsetWarning(GeoPoint place, DayNumber day, std::int32_t at) {
  if (!place.Known()) return {};
  const auto [on, minute] = DayAndMinute(day, at);
  const SunTimes sun = SunTimesAt(place, on);
  // Past midnight the night began with the day before's sunset.
  if (sun.sunrise && minute < *sun.sunrise) {
    const SunTimes before = SunTimesAt(place, on - 1);
    return before.sunset ? Warning("Ankunft nach Sonnenuntergang", *before.sunset) : std::string();
  }
  if (!sun.sunset || minute <= *sun.sunset) return {};
  return Warning("Ankunft nach Sonnenuntergang", *sun.sunset);
}

std::string StartBeforeSunriseWarning(GeoPoint place, DayNumber day, std::int32_t at) {
  if (!place.Known()) return {};
  const auto [on, minute] = DayAndMinute(day, at);
  const SunTimes sun = SunTimesAt(place, on);
  // After sunset the start waits for the next day's sunrise.
  if (sun.sunset && minute > *sun.sunset) {
    const SunTimes next = SunTimesAt(place, on + 1);
    return next.sunrise ? Warning("Abmarsch vor Sonnenaufgang", *next.sunrise) : std::string();
  }
  if (!sun.sunrise || minute >= *sun.sunrise) return {};
  return Warning("Abmarsch vor Sonnenaufgang", *sun.sunrise);
}

}  // namespace pendlix
