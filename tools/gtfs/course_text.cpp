#include "tools/gtfs/course_text.hpp"

#include <algorithm>

namespace pendlix::gtfs {
namespace {

bool HasDigit(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view ModeWord(int t) {
  switch (t) {
    case 0:
      return "Tram";
    case 1:
      return "U-Bahn";
    case 2:
      return "Zug";
    case 3:
      return "Bus";
    case 4:
      return "Schiff";
    case 5:
      return "Tram";  // cable tram
    case 6:
      return "Seilbahn";
    case 7:
      return "Standseilbahn";
    case 11:
      return "Bus";  // trolleybus
    case 12:
      return "Zug";  // monorail
    default:
      break;
  }
  if (t >= 200 && t < 300) return "Bus";  // coach
  if (t >= 100 && t < 400) return "Zug";  // railway and suburban railway
  if (t >= 400 && t < 700) return "U-Bahn";
  if (t >= 700 && t < 900) return "Bus";  // bus and trolleybus
  if (t >= 900 && t < 1000) return "Tram";
  if ((t >= 1000 && t < 1100) || (t >= 1200 && t < 1300)) return "Schiff";
  if (t >= 1100 && t < 1200) return "Flug";
  if (t >= 1300 && t < 1400) return "Seilbahn";
  if (t >= 1400 && t < 1500) return "Standseilbahn";
  if (t >= 1500 && t < 1600) return "Taxi";
  return "Bus";
}

std::string LineDesignation(std::string_view routeShortName, std::string_view routeLongName,
                            std::string_view tripShortName) {
  if (routeShortName.empty()) {
    return std::string(tripShortName.empty() ? routeLongName : tripShortName);
  }
  if (!HasDigit(routeShortName) && AllDigits(tripShortName)) {
    return std::string(routeShortName) + std::string(tripShortName);
  }
  return std::string(routeShortName);
}

}  // namespace pendlix::gtfs
