// The station catalogue of the built-in data set: every listed station with its
// list position, its station number, a region tag and rough coordinates, and the
// station numbers that carry no name. Both data generators (timetable and hut
// network) place things by this one table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pendlix::gen {

struct CatalogueStation {
  std::uint16_t position;  // index in the station name list (name order)
  std::uint16_t station;   // station number, 1..637
  const char* name;        // UTF-8, as shown to the user
  const char* region;      // coarse area tag ("Zillertal", "Ost", ...)
  double lat;              // degrees north, rough
  double lon;              // degrees east, rough
};

inline constexpr std::uint16_t kStationSlots = 638;  // station numbers 0..637
inline constexpr std::uint16_t kListedStations = 546;
inline constexpr std::uint16_t kFreeStation = 4;             // no name, no departures, no walk
inline constexpr std::uint16_t kUnnamedServedStation = 563;  // no name, yet served by two courses

// The 546 listed stations in list order (row i has position i).
std::span<const CatalogueStation> StationCatalogue();

// The 91 station numbers 1..637 without a name of their own, ascending.
std::span<const std::uint16_t> UnlistedStations();

// The 44 unlisted numbers that are the ends of walking edges (no departures),
// ascending; 274 is one of them.
std::span<const std::uint16_t> WalkEndStations();

// Row of the station with exactly this name, nullptr when there is none.
const CatalogueStation* FindCatalogueStation(std::string_view name);

// Station number of the name; throws std::runtime_error when it is not listed.
std::uint16_t StationNumber(std::string_view name);

}  // namespace pendlix::gen
