// The timetable as the generator builds it, before it is numbered and packed
// into the tables: courses with their stops in travel order. Times are minutes
// counted from midnight of the day the course starts, so a course that runs
// past midnight simply has values of 1440 and more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pendlix::gen {

inline constexpr int kNoTime = -1;

struct GenStop {
  std::uint16_t station = 0;
  int arr = kNoTime;  // minutes; kNoTime at the first stop
  int dep = kNoTime;  // minutes; kNoTime at the last stop
  std::uint8_t daily = 0;
  // Order among departures of the same station and minute: smaller first.
  // 0 lets the generator's seeded order decide.
  int tie = 0;
};

// What a course's text says about its days, which the daily words follow.
enum class Validity : std::uint8_t {
  PlainDaily,     // "tgl", the mode word and the line
  DailySeasonal,  // "tgl" followed by a season, dates or a note
  OtherDays,      // any other days of operation
  Empty,          // no text at all
};

struct GenCourse {
  std::string text;  // UTF-8 display text
  Validity validity = Validity::PlainDaily;
  std::vector<GenStop> stops;
  std::uint16_t number = 0;     // pinned course number, 0 = chosen when numbering
  std::uint16_t firstStop = 0;  // pinned first record, 0 = follows from the numbering
  // A worked example rides or lists this course: the tuning passes must not
  // change its stops, times or daily words.
  bool locked = false;
  bool dailyLocked = false;  // its daily words are set by hand
  std::string line;          // line key, keeps the courses of one line together
};

// HHMM of a minute count; midnight itself has no clock value, callers avoid it.
constexpr std::uint16_t ClockOfMinutes(int minutes) {
  const int m = ((minutes % 1440) + 1440) % 1440;
  return static_cast<std::uint16_t>((m / 60) * 100 + m % 60);
}

constexpr int MinutesOfClock(int hhmm) {
  return (hhmm / 100) * 60 + hhmm % 100;
}

}  // namespace pendlix::gen
