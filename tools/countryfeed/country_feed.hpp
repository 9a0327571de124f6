// The timetable of the synthetic country and its GTFS tables: agency, stops
// (railway stations with their tracks, bus stops with one pole per
// direction), routes, trips, stop_times, calendar (one service per trip, as
// timetable exports often have it), calendar_dates (holidays, school
// holidays, works on the line, single days off) and feed_info.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tools/countryfeed/feed_output.hpp"

namespace pendlix::countryfeed {

struct FeedOptions {
  std::uint64_t seed = 1;
  double scale = 1.0;
  // One of four neighbouring countries (0 to 3, neighbours.hpp), or none:
  // the single country.
  std::optional<int> country;
};

struct FeedFigures {
  std::size_t places = 0;        // stations and bus stops a traveller tells apart
  std::size_t stopRows = 0;      // rows of stops.txt (stations, tracks, poles)
  std::size_t routes = 0;
  std::size_t trips = 0;
  std::size_t stopTimes = 0;     // rows of stop_times.txt
  std::size_t calendarRows = 0;
  std::size_t calendarDateRows = 0;
  std::string firstDay, lastDay;  // YYYY-MM-DD of the feed's validity
  std::string referenceDay;       // an ordinary school Tuesday
  std::size_t tripsOnReferenceDay = 0;
  std::size_t stopTimesOnReferenceDay = 0;
};

// Writes every table into `sink` (not committed). Same options, same bytes.
// `stage` is told the name of each table as it begins.
FeedFigures WriteCountryFeed(const FeedOptions& options, TableSink& sink,
                             const std::function<void(std::string_view)>& stage = {});

}  // namespace pendlix::countryfeed
