// The network of a synthetic Alpine country: places (railway stations and bus
// stops) and lines (an ordered run of places with riding minutes), before any
// timetable. Cities sit on a trunk railway; regional lines branch into the
// valleys; valley buses leave from the stations' forecourts; city buses and
// trams cross the cities; a few night trains cross the country.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pendlix::countryfeed {

struct GeoPoint {
  double lat = 0, lon = 0;
};

enum class PlaceKind : std::uint8_t { Railway, Bus };

struct Place {
  std::string name;  // UTF-8, at most 35 characters
  GeoPoint at;
  PlaceKind kind = PlaceKind::Bus;
  int platforms = 2;  // railway: tracks (child stops); bus: one stop per direction
};

enum class LineKind : std::uint8_t { Intercity, Night, Regional, Suburban, Tram, CityBus, ValleyBus };

// Which school holidays apply: the country's west, middle and east differ.
enum class Region : std::uint8_t { West, Middle, East };

struct DayRange {
  int first = 0, last = 0;  // days after the feed's first day, both included
};

struct Line {
  LineKind kind = LineKind::ValleyBus;
  int agency = 0;               // index into CountryModel::agencies
  std::string shortName;        // route_short_name
  std::string longName;         // route_long_name
  std::vector<std::uint32_t> places;
  std::vector<int> rideMinutes;  // places.size() - 1 rides
  int dwellMinutes = 0;          // wait at each intermediate stop
  int cityRank = -1;             // city lines: rank of the city (0 = largest)
  Region region = Region::Middle;
  std::vector<DayRange> closures;  // days without service (works on the line)
  // A line across a border: the number of the border (neighbours.hpp), -1
  // for a line at home. Its trains are the same in both neighbours' feeds.
  int border = -1;
};

struct Agency {
  std::string id, name, url;
};

struct CountryModel {
  std::vector<Place> places;
  std::vector<Line> lines;
  std::vector<Agency> agencies;
};

// Same seed and scale give the same model. `scale` 1 is the full country;
// small values (down to about 0.005) give a few cities and lines for tests.
CountryModel BuildCountry(std::uint64_t seed, double scale, int feedDays);

// Great-circle distance in kilometres, flat-earth approximation (fine at a country's size).
double DistanceKm(GeoPoint a, GeoPoint b);

}  // namespace pendlix::countryfeed
