/*
 * Generates one country's public transport timetable as GTFS tables and hands them to a sink. The
 * network model is built first, its lines are expanded into trips, and the tables are then written
 * from both. A trip's position in trips_ gives its trip id, its service id and the seed of its day
 * draws, so the list must not change once writing has begun. The calendars have to precede the
 * stop times, because they settle which trips count for the reference day. Rows gather in one
 * shared buffer, which goes to the sink in large pieces and at the end of a table.
 */
#include "tools/countryfeed/country_feed.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <vector>

#include "tools/countryfeed/country_model.hpp"
#include "tools/countryfeed/country_random.hpp"
#include "tools/countryfeed/neighbours.hpp"

namespace pendlix::countryfeed {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// One timetable year, from the December change to the next.
constexpr sys_days kFirstDay = year_month_day{year{2025}, month{12}, day{14}};
constexpr sys_days kLastDay = year_month_day{year{2026}, month{12}, day{12}};
// Both ends count, which gives 364 days, exactly 52 weeks from a Sunday to a Saturday. Day indices
// throughout run from 0 to kFeedDays - 1.
constexpr int kFeedDays = (kLastDay - kFirstDay).count() + 1;
// A Tuesday outside all the holidays below, so workday and school trips both run. It affects only
// the reported figures, not the tables.
constexpr sys_days kReferenceDay = year_month_day{year{2026}, month{3}, day{10}};

constexpr sys_days Date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

constexpr std::array<sys_days, 13> kHolidays = {
    Date(2025, 12, 25), Date(2025, 12, 26), Date(2026, 1, 1),  Date(2026, 1, 6), Date(2026, 4, 6),
    Date(2026, 5, 1),   Date(2026, 5, 14),  Date(2026, 5, 25), Date(2026, 6, 4), Date(2026, 8, 15),
    Date(2026, 10, 26), Date(2026, 11, 1),  Date(2026, 12, 8)};

struct Span {
  sys_days first, last;
};
// School holidays shared by every region, then per region (west, middle, east)
// the semester week and the summer.
constexpr std::array<Span, 4> kSchoolHolidays = {{{Date(2025, 12, 24), Date(2026, 1, 6)},
                                                  {Date(2026, 3, 28), Date(2026, 4, 6)},
                                                  {Date(2026, 5, 23), Date(2026, 5, 25)},
                                                  {Date(2026, 10, 27), Date(2026, 10, 31)}}};
constexpr std::array<Span, 3> kSemester = {{{Date(2026, 2, 16), Date(2026, 2, 21)},
                                            {Date(2026, 2, 9), Date(2026, 2, 14)},
                                            {Date(2026, 2, 2), Date(2026, 2, 7)}}};
constexpr std::array<Span, 3> kSummer = {{{Date(2026, 7, 11), Date(2026, 9, 13)},
                                          {Date(2026, 7, 11), Date(2026, 9, 13)},
                                          {Date(2026, 7, 4), Date(2026, 9, 6)}}};

// These numbers are also the bit positions in WeekMask and the column order of calendar.txt, so
// they must stay in step with DayInfo::weekday.
constexpr int kMonday = 0, kFriday = 4, kSaturday = 5, kSunday = 6;

// On which days a trip runs, before works and single days off.
enum class Variant : std::uint8_t { Daily, MondayToFriday, Saturday, SundayAndHoliday, SchoolDays, WeekendNights, Special };

// Bit 0 is Monday. School days share the mask of Monday to Friday, and TripDays turns the holidays
// into exceptions. Weekend nights set bits 4 and 5, the evenings on which the night begins.
std::uint8_t WeekMask(Variant v) {
  switch (v) {
    case Variant::Daily:
      return 0x7F;
    case Variant::MondayToFriday:
    case Variant::SchoolDays:
      return 0x1F;
    case Variant::Saturday:
      return 1 << kSaturday;
    case Variant::SundayAndHoliday:
      return 1 << kSunday;
    case Variant::WeekendNights:
      return (1 << kFriday) | (1 << kSaturday);
    case Variant::Special:
      return 0;
  }
  return 0;
}

struct DayInfo {
  int weekday = 0;  // 0 Monday ... 6 Sunday
  bool holiday = false;
  std::array<bool, 3> schoolHoliday{};  // per region
  bool eveningOff = false;              // 24 and 31 December: no late trips
};

std::vector<DayInfo> Days() {
  std::vector<DayInfo> out(static_cast<std::size_t>(kFeedDays));
  for (int i = 0; i < kFeedDays; ++i) {
    const sys_days d = kFirstDay + days{i};
    DayInfo& info = out[static_cast<std::size_t>(i)];
    // The ISO encoding counts Monday as 1 and Sunday as 7; one less fits the mask bits.
    info.weekday = static_cast<int>(std::chrono::weekday{d}.iso_encoding()) - 1;
    info.holiday = std::find(kHolidays.begin(), kHolidays.end(), d) != kHolidays.end();
    for (std::size_t r = 0; r < 3; ++r) {
      bool off = (d >= kSemester[r].first && d <= kSemester[r].last) ||
                 (d >= kSummer[r].first && d <= kSummer[r].last);
      for (const Span& s : kSchoolHolidays) off = off || (d >= s.first && d <= s.last);
      info.schoolHoliday[r] = off;
    }
    const year_month_day ymd{d};
    info.eveningOff = ymd.month() == month{12} && (ymd.day() == day{24} || ymd.day() == day{31});
  }
  return out;
}

struct Trip {
  std::uint32_t line = 0;
  std::uint8_t direction = 0;
  Variant variant = Variant::Daily;
  int start = 0;            // minutes after midnight of the service day at the first stop
  std::uint32_t number = 0;  // train number, 0 for buses and trams
};

bool IsRail(LineKind k) {
  return k == LineKind::Intercity || k == LineKind::Night || k == LineKind::Regional ||
         k == LineKind::Suburban;
}

int RouteType(LineKind k) {
  if (IsRail(k)) return 2;
  return k == LineKind::Tram ? 0 : 3;
}

class FeedWriter {
 public:
  FeedWriter(const FeedOptions& options, TableSink& sink,
             const std::function<void(std::string_view)>& stage)
      : options_(options), sink_(sink), stage_(stage), days_(Days()) {}

  FeedFigures Run();

 private:
  // Overwrites the buffer, so the previous table must have been closed with End, or its last rows
  // would be lost.
  void Begin(std::string_view file, std::string_view header) {
    if (stage_) stage_(file);
    sink_.Begin(file);
    buffer_ = header;
    buffer_ += '\n';
  }
  void Flush(bool force) {
    // Writers call this after whole rows, so a piece handed to the sink never ends inside a row.
    // Below 1 MiB nothing is written unless forced.
    if (!force && buffer_.size() < (1u << 20)) return;
    sink_.Write(buffer_);
    buffer_.clear();
  }
  void End() {
    Flush(true);
    sink_.End();
  }
  void Field(std::string_view text);  // CSV field, quoted where needed
  void Number(std::uint64_t v);
  void Time(int minutes);
  void Coordinate(double degrees);
  void DateField(sys_days d);

  void MakeTrips();
  void BorderTrips(std::uint32_t li);
  // The days trip `t` runs: weekly mask and exceptions (day, 1 added / 2 removed).
  std::uint8_t TripDays(std::size_t t, std::vector<std::pair<int, int>>& exceptions) const;
  std::string StopId(std::uint32_t place, int track) const;
  int TrackOf(const Line& l, int direction, std::uint32_t place) const;

  void WriteAgencies();
  void WriteStops();
  void WriteRoutes();
  void WriteCalendars();
  void WriteTrips();
  void WriteStopTimes();
  void WriteFeedInfo();

  const FeedOptions& options_;
  TableSink& sink_;
  const std::function<void(std::string_view)>& stage_;
  std::vector<DayInfo> days_;
  CountryModel model_;
  std::vector<Trip> trips_;
  // One entry per trip, filled by WriteCalendars and read by WriteStopTimes.
  std::vector<bool> runsOnReference_;
  std::string buffer_;
  FeedFigures figures_;
};

// A quote inside a quoted field is doubled, as CSV requires; text without a comma, quote or line
// break goes out unchanged.
void FeedWriter::Field(std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
    buffer_ += text;
    return;
  }
  buffer_ += '"';
  for (char c : text) {
    if (c == '"') buffer_ += '"';
    buffer_ += c;
  }
  buffer_ += '"';
}

void FeedWriter::Number(std::uint64_t v) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  buffer_.append(b, r.ptr);
}

// "HH:MM:00"; hours run past 23 for trips that go on after midnight.
void FeedWriter::Time(int minutes) {
  // Minute 1470 gives 24:30:00, still on the service day that began before midnight. From 100
  // hours on, the leading digits are written first and the array adds the last two.
  const int h = minutes / 60, m = minutes % 60;
  if (h >= 100) Number(static_cast<std::uint64_t>(h / 100));
  const char b[8] = {static_cast<char>('0' + h / 10 % 10), static_cast<char>('0' + h % 10), ':',
                     static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), ':', '0', '0'};
  buffer_.append(b, sizeof b);
}

void FeedWriter::Coordinate(double degrees) {
  char b[32];
  // The decimal sign follows the C locale, so the program must run in one that uses a point; a
  // comma would split the column. Six decimals resolve about 0.1 m, enough to tell tracks 10 m
  // apart.
  std::snprintf(b, sizeof b, "%.6f", degrees);
  buffer_ += b;
}

void FeedWriter::DateField(sys_days d) {
  const year_month_day ymd{d};
  char b[40];
  std::snprintf(b, sizeof b, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  buffer_ += b;
}

std::string IsoDate(sys_days d) {
  const year_month_day ymd{d};
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return b;
}

void FeedWriter::MakeTrips() {
  // Counts on through all lines, so one more rail trip on an early line renumbers the trains of
  // the later ones. Border lines number their trains separately.
  std::uint32_t trainNumber = 1000;
  for (std::uint32_t li = 0; li < model_.lines.size(); ++li) {
    const Line& l = model_.lines[li];
    if (l.border >= 0) {
      BorderTrips(li);
      continue;
    }
    // A stream per line keeps an extra draw on one line from shifting the times of another.
    CountryRandom rng(StreamSeed(options_.seed, 1, li));
    for (std::uint8_t dir = 0; dir < 2; ++dir) {
      // Drawn once per direction and folded with % where a narrower range is needed, so all the
      // series of a direction keep a fixed distance from each other.
      const int o = rng.Below(60);
      // The end is inclusive, and equal bounds give exactly one trip.
      auto every = [&](int from, int to, int headway, Variant v) {
        for (int t = from; t <= to; t += headway) {
          trips_.push_back({li, dir, v, t, IsRail(l.kind) ? trainNumber++ : 0});
        }
      };
      switch (l.kind) {
        case LineKind::Intercity:
          every(6 * 60 + o, 21 * 60, l.shortName == "RJ" ? 60 : 120, Variant::Daily);
          // A single extra train per direction. Its weekly mask is empty, so it runs only on the
          // Saturdays that TripDays draws.
          every(9 * 60 + 30 + o % 30, 9 * 60 + 30 + o % 30, 60, Variant::Special);
          break;
        case LineKind::Night:
          every(22 * 60 + o % 45, 22 * 60 + o % 45, 60, Variant::Daily);
          break;
        case LineKind::Regional:
          // With o = 20 the daily trains leave at 5:20, 6:20 and so on, and the workday ones at
          // 6:50 and 7:50, half-way between.
          every(5 * 60 + o, 22 * 60 + 59, 60, Variant::Daily);
          every(23 * 60 + 40 + o % 15, 23 * 60 + 40 + o % 15, 60, Variant::Daily);
          every(6 * 60 + 30 + o, 7 * 60 + 30 + o, 60, Variant::MondayToFriday);
          every(16 * 60 + 30 + o, 17 * 60 + 30 + o, 60, Variant::MondayToFriday);
          break;
        case LineKind::Suburban:
          every(5 * 60 + o % 30, 23 * 60 + 59, 30, Variant::Daily);
          // With o = 40 the daily trains leave at 6:10 and 6:40 and these at 6:25 and 6:55, making
          // a quarter-hour service in the peak.
          every(6 * 60 + 15 + o % 30, 8 * 60 + 59, 30, Variant::MondayToFriday);
          every(16 * 60 + 15 + o % 30, 18 * 60 + 59, 30, Variant::MondayToFriday);
          break;
        case LineKind::Tram:
          every(5 * 60 + o % 10, 24 * 60 + 20, 10, Variant::Daily);
          every(6 * 60 + 35 + o % 10, 19 * 60, 10, Variant::MondayToFriday);
          break;
        case LineKind::CityBus: {
          const int headway = l.cityRank < 3 ? 15 : l.cityRank < 10 ? 20 : 30;
          // Workdays fill in half-way between the daily runs.
          const int first = 5 * 60 + 30 + o % headway;
          every(first, 24 * 60 + 10, headway, Variant::Daily);
          // With first at 5:30 and a headway of 15, the half is 7 in whole minutes, so the first
          // extra run leaves at 6:07, between 6:00 and 6:15.
          every(first + 2 * headway + headway / 2, 19 * 60, headway, Variant::MondayToFriday);
          if (l.cityRank < 5 && l.shortName.size() == 1 && l.shortName[0] <= '3') {
            // Starts lie past 24:00, so the trips belong to the Friday or Saturday before. An
            // offset of 0 gives four trips, 24:30 to 27:30; any other gives three.
            every(24 * 60 + 30 + o % 30, 27 * 60 + 30, 60, Variant::WeekendNights);
          }
          break;
        }
        case LineKind::ValleyBus: {
          static constexpr std::array<int, 3> kHeadways = {60, 90, 120};
          // Drawn inside the direction loop, so the two directions of a line may differ in
          // headway.
          const int headway = kHeadways[static_cast<std::size_t>(rng.Below(3))];
          // School buses run between the workday runs, which keep a
          // multiple of 30 minutes from the first one.
          const int first = 5 * 60 + 30 + o % 30;
          every(first, 19 * 60 + 30, headway, Variant::MondayToFriday);
          // School runs leave 25, 65, 105, 385 and 460 minutes after the first. Divided by 30
          // these leave 25, 5, 15, 25 and 10, so none coincides with a workday run.
          every(first + 25, first + 105, 40, Variant::SchoolDays);
          every(first + 385, first + 460, 75, Variant::SchoolDays);
          every(7 * 60 + o % 30, 18 * 60, 120, Variant::Saturday);
          every(8 * 60 + o % 30, 19 * 60, 240, Variant::SundayAndHoliday);
          break;
        }
      }
    }
  }
}

// A line across a border runs alike in both neighbours' feeds: every hour
// in each direction, every day, its times and train numbers drawn from the
// border's number alone.
void FeedWriter::BorderTrips(std::uint32_t li) {
  const Line& l = model_.lines[li];
  const auto border = static_cast<std::uint32_t>(l.border);
  CountryRandom rng(StreamSeed(options_.seed, 3, border));
  // A border has a block of 1000 numbers and uses at most 32 of them, 16 per direction when the
  // offset is 0. Both neighbours' feeds need the same seed to agree.
  std::uint32_t number = 90000 + 1000 * border;
  for (std::uint8_t dir = 0; dir < 2; ++dir) {
    const int o = rng.Below(60);
    for (int t = 6 * 60 + o; t <= 21 * 60; t += 60) trips_.push_back({li, dir, Variant::Daily, t, number++});
  }
}

// Works out the real running days in steps, each overriding the one before: weekly rule and
// holidays, quiet evenings, extra Saturdays, closures, single days off. What differs from the
// weekly mask then becomes an exception.
std::uint8_t FeedWriter::TripDays(std::size_t t, std::vector<std::pair<int, int>>& exceptions) const {
  exceptions.clear();
  const Trip& trip = trips_[t];
  const Line& line = model_.lines[trip.line];
  const std::uint8_t mask = WeekMask(trip.variant);
  const auto region = static_cast<std::size_t>(line.region);
  // Seeded by the trip's index alone, so the two calls WriteCalendars makes for a trip give the
  // same days.
  CountryRandom rng(StreamSeed(options_.seed, 2, t));
  std::vector<bool> on(days_.size());
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const DayInfo& d = days_[i];
    bool runs = (mask >> d.weekday) & 1;
    switch (trip.variant) {
      case Variant::MondayToFriday:
      case Variant::Saturday:
        runs = runs && !d.holiday;
        break;
      case Variant::SchoolDays:
        runs = runs && !d.holiday && !d.schoolHoliday[region];
        break;
      case Variant::SundayAndHoliday:
        runs = runs || d.holiday;
        break;
      default:
        break;
    }
    // The start decides, not the arrival: a trip leaving at 19:55 still runs its whole way. Night
    // trains and weekend night buses are exempt.
    if (d.eveningOff && trip.start >= 20 * 60 && trip.variant != Variant::WeekendNights &&
        line.kind != LineKind::Night) {
      runs = false;
    }
    on[i] = runs;
  }
  if (trip.variant == Variant::Special) {
    // Extra trains on a few Saturdays of the year.
    for (int k = rng.Between(3, 8); k > 0; --k) {
      const auto i = static_cast<std::size_t>(rng.Below(kFeedDays));
      // Moves the drawn day on to the next Saturday: a Sunday moves six days, a Saturday none. Two
      // draws may meet on one date, so there can be fewer days than draws.
      const auto sat = i + static_cast<std::size_t>((kSaturday - days_[i].weekday + 7) % 7);
      if (sat < on.size()) on[sat] = true;
    }
  }
  for (const DayRange& c : line.closures) {
    // There is no range check, so closures must lie within the feed's days; the model is built
    // with the same day count. Coming after the extra Saturdays, they cancel those too.
    for (int i = c.first; i <= c.last; ++i) on[static_cast<std::size_t>(i)] = false;
  }
  // Now and then a single trip falls out: a vehicle short, a driver ill
  // (not across a border, where both countries publish the train).
  if (line.border < 0 && rng.Chance(0.25)) {
    for (int k = rng.Between(1, 3); k > 0; --k) on[static_cast<std::size_t>(rng.Below(kFeedDays))] = false;
  }
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const bool weekly = (mask >> days_[i].weekday) & 1;
    // On Thursday 1 January 2026 a Monday to Friday trip is in the mask but does not run, giving
    // type 2; a Sunday and holiday trip runs against its mask, giving type 1.
    if (on[i] != weekly) exceptions.emplace_back(static_cast<int>(i), on[i] ? 1 : 2);
  }
  return mask;
}

// Track 0 stands for the station itself. Place index 4 with track 2 becomes "at:5:2" when no
// country is set.
std::string FeedWriter::StopId(std::uint32_t place, int track) const {
  std::string id = std::string(options_.country ? CountryIdPrefix(*options_.country) : "at") + ":" +
                   std::to_string(place + 1);
  if (track > 0) id += ":" + std::to_string(track);
  return id;
}

// Railway: tracks 1 and 2 by direction, long-distance trains on 3 and 4 where
// the station has them. Bus stops: one pole per direction.
int FeedWriter::TrackOf(const Line& l, int direction, std::uint32_t place) const {
  const Place& p = model_.places[place];
  const bool far = l.kind == LineKind::Intercity || l.kind == LineKind::Night;
  // A long-distance train in direction 1 gets 1 + 1 + 2 = 4 where there are four platforms,
  // otherwise 2. The result must not exceed the place's platforms, since WriteStops lists no track
  // beyond them.
  return 1 + direction + (far && p.platforms >= 4 ? 2 : 0);
}

void FeedWriter::WriteAgencies() {
  Begin("agency.txt", "agency_id,agency_name,agency_url,agency_timezone,agency_lang");
  for (const Agency& a : model_.agencies) {
    Field(a.id);
    buffer_ += ',';
    Field(a.name);
    buffer_ += ',';
    Field(a.url);
    buffer_ += ",Europe/Vienna,de\n";
  }
  End();
}

void FeedWriter::WriteStops() {
  Begin("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station,platform_code");
  auto row = [&](std::uint32_t place, int track, GeoPoint at, bool station) {
    const Place& p = model_.places[place];
    buffer_ += StopId(place, track);
    buffer_ += ',';
    Field(p.name);
    buffer_ += ',';
    Coordinate(at.lat);
    buffer_ += ',';
    Coordinate(at.lon);
    buffer_ += station ? ",1," : ",0,";
    // Both branches fill the last two columns: tracks name their station and number, while station
    // rows and bus poles leave them empty.
    if (!station && p.kind == PlaceKind::Railway) {
      buffer_ += StopId(place, 0);
      buffer_ += ',';
      Number(static_cast<std::uint64_t>(track));
    } else {
      buffer_ += ',';
    }
    buffer_ += '\n';
    ++figures_.stopRows;
  };
  for (std::uint32_t i = 0; i < model_.places.size(); ++i) {
    const Place& p = model_.places[i];
    if (p.kind == PlaceKind::Railway) row(i, 0, p.at, true);
    // Tracks 10 m apart, poles 25 m apart across the road.
    for (int k = 1; k <= p.platforms; ++k) {
      // Metres become degrees of latitude, so the points line up northwards. Track 1 lies 10 m
      // from the station's point, the first pole on the place itself.
      const double metres = p.kind == PlaceKind::Railway ? 10.0 * k : 25.0 * (k - 1);
      row(i, k, {p.at.lat + metres / 111200.0, p.at.lon}, false);
    }
    Flush(false);
  }
  End();
}

void FeedWriter::WriteRoutes() {
  Begin("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type");
  for (std::size_t i = 0; i < model_.lines.size(); ++i) {
    const Line& l = model_.lines[i];
    buffer_ += 'r';
    Number(i + 1);
    buffer_ += ',';
    Field(model_.agencies[static_cast<std::size_t>(l.agency)].id);
    buffer_ += ',';
    Field(l.shortName);
    buffer_ += ',';
    Field(l.longName);
    buffer_ += ',';
    Number(static_cast<std::uint64_t>(RouteType(l.kind)));
    buffer_ += '\n';
  }
  End();
}

void FeedWriter::WriteCalendars() {
  std::vector<std::pair<int, int>> exceptions;
  Begin("calendar.txt",
        "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date");
  const int reference = (kReferenceDay - kFirstDay).count();
  runsOnReference_.assign(trips_.size(), false);
  for (std::size_t t = 0; t < trips_.size(); ++t) {
    const std::uint8_t mask = TripDays(t, exceptions);
    // Starts from the weekly rule; an exception for that very day then overrides it, as a reader
    // of the two calendar tables would do.
    bool runs = (mask >> days_[static_cast<std::size_t>(reference)].weekday) & 1;
    for (const auto& [i, type] : exceptions) {
      if (i == reference) runs = type == 1;
    }
    runsOnReference_[t] = runs;
    // A special train's days stand in calendar_dates.txt alone.
    if (trips_[t].variant == Variant::Special) continue;
    buffer_ += 's';
    Number(t + 1);
    for (int w = kMonday; w <= kSunday; ++w) {
      buffer_ += ((mask >> w) & 1) ? ",1" : ",0";
    }
    buffer_ += ',';
    DateField(kFirstDay);
    buffer_ += ',';
    DateField(kLastDay);
    buffer_ += '\n';
    ++figures_.calendarRows;
    Flush(false);
  }
  End();
  Begin("calendar_dates.txt", "service_id,date,exception_type");
  // A second pass, because the buffer holds one table at a time. The exceptions are computed again
  // rather than kept for every trip.
  for (std::size_t t = 0; t < trips_.size(); ++t) {
    TripDays(t, exceptions);
    for (const auto& [i, type] : exceptions) {
      buffer_ += 's';
      Number(t + 1);
      buffer_ += ',';
      DateField(kFirstDay + days{i});
      buffer_ += type == 1 ? ",1\n" : ",2\n";
      ++figures_.calendarDateRows;
    }
    Flush(false);
  }
  End();
}

void FeedWriter::WriteTrips() {
  Begin("trips.txt", "route_id,service_id,trip_id,trip_headsign,trip_short_name,direction_id");
  for (std::size_t t = 0; t < trips_.size(); ++t) {
    const Trip& trip = trips_[t];
    const Line& l = model_.lines[trip.line];
    buffer_ += 'r';
    Number(trip.line + 1);
    buffer_ += ",s";
    Number(t + 1);
    buffer_ += ",t";
    Number(t + 1);
    buffer_ += ',';
    // The headsign is the last stop in the direction of travel, which for direction 1 is the
    // line's first place.
    Field(model_.places[trip.direction == 0 ? l.places.back() : l.places.front()].name);
    buffer_ += ',';
    if (trip.number != 0) Number(trip.number);
    buffer_ += trip.direction == 0 ? ",0\n" : ",1\n";
    Flush(false);
  }
  End();
}

void FeedWriter::WriteStopTimes() {
  Begin("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence");
  for (std::size_t t = 0; t < trips_.size(); ++t) {
    const Trip& trip = trips_[t];
    const Line& l = model_.lines[trip.line];
    const std::size_t n = l.places.size();
    int clock = trip.start;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t at = trip.direction == 0 ? k : n - 1 - k;
      if (k > 0) {
        // Ride i joins places i and i + 1. On a line of four places in direction 1, the step to k
        // = 1 goes from place 3 to place 2 and uses ride 2.
        clock += l.rideMinutes[trip.direction == 0 ? k - 1 : n - 1 - k];
      }
      const int arrival = clock;
      // Only stops in between have a dwell, so arrival and departure are equal at both ends of a
      // trip.
      if (k > 0 && k + 1 < n) clock += l.dwellMinutes;
      buffer_ += 't';
      Number(t + 1);
      buffer_ += ',';
      Time(arrival);
      buffer_ += ',';
      Time(clock);
      buffer_ += ',';
      const std::uint32_t place = l.places[at];
      buffer_ += StopId(place, TrackOf(l, trip.direction, place));
      buffer_ += ',';
      Number(k + 1);
      buffer_ += '\n';
    }
    figures_.stopTimes += n;
    if (runsOnReference_[t]) {
      ++figures_.tripsOnReferenceDay;
      figures_.stopTimesOnReferenceDay += n;
    }
    Flush(false);
  }
  End();
}

void FeedWriter::WriteFeedInfo() {
  Begin("feed_info.txt",
        "feed_publisher_name,feed_publisher_url,feed_lang,feed_start_date,feed_end_date,feed_version");
  buffer_ += "Pendlix country feed generator,https://example.org/pendlix,de,";
  DateField(kFirstDay);
  buffer_ += ',';
  DateField(kLastDay);
  char version[64];
  std::snprintf(version, sizeof version, ",seed %llu scale %g\n",
                static_cast<unsigned long long>(options_.seed), options_.scale);
  buffer_ += version;
  End();
}

FeedFigures FeedWriter::Run() {
  if (stage_) stage_("network");
  model_ = options_.country ? NeighbourCountry(options_.seed, options_.scale, kFeedDays, *options_.country)
                            : BuildCountry(options_.seed, options_.scale, kFeedDays);
  MakeTrips();
  figures_.places = model_.places.size();
  figures_.routes = model_.lines.size();
  figures_.trips = trips_.size();
  figures_.firstDay = IsoDate(kFirstDay);
  figures_.lastDay = IsoDate(kLastDay);
  figures_.referenceDay = IsoDate(kReferenceDay);
  WriteAgencies();
  WriteStops();
  WriteRoutes();
  WriteCalendars();
  WriteTrips();
  WriteStopTimes();
  WriteFeedInfo();
  return figures_;
}

}  // namespace

FeedFigures WriteCountryFeed(const FeedOptions& options, TableSink& sink,
                             const std::function<void(std::string_view)>& stage) {
  // The writer lives just for this expression, so its references to the arguments stay valid. Run
  // adds to the trips and figures it finds, so a feed needs a fresh writer.
  return FeedWriter(options, sink, stage).Run();
}

}  // namespace pendlix::countryfeed
