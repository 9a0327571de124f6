#include "tools/countryfeed/neighbours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pendlix::countryfeed {
namespace {

constexpr double kGapDegrees = 0.05;         // between the cells, so that no stops of two countries mix
constexpr double kSouthWestLat = 45.0, kSouthWestLon = 5.0;  // the grid's corner
constexpr std::uint64_t kSeedStep = 1000003;  // seeds of the four countries apart

// The neighbours: country a west of or south of country b.
struct Border {
  int a, b;
  bool northward;  // b lies north of a (else east)
  const char* station;
};
constexpr std::array<Border, 4> kBorders = {{{0, 1, false, "Grenzbahnhof Westtal"},
                                             {2, 3, false, "Grenzbahnhof Nordegg"},
                                             {0, 2, true, "Grenzbahnhof Ostried"},
                                             {1, 3, true, "Grenzbahnhof Südalm"}}};

struct Box {
  double minLat = std::numeric_limits<double>::max(), maxLat = std::numeric_limits<double>::lowest();
  double minLon = std::numeric_limits<double>::max(), maxLon = std::numeric_limits<double>::lowest();
};

Box BoxOf(const CountryModel& m) {
  Box b;
  for (const Place& p : m.places) {
    b.minLat = std::min(b.minLat, p.at.lat);
    b.maxLat = std::max(b.maxLat, p.at.lat);
    b.minLon = std::min(b.minLon, p.at.lon);
    b.maxLon = std::max(b.maxLon, p.at.lon);
  }
  return b;
}

// The railway station of `m` farthest towards a side: north (or east) when
// `far`, else south (or west).
std::uint32_t EndStation(const CountryModel& m, bool northward, bool far) {
  std::uint32_t best = 0;
  double bestValue = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < m.places.size(); ++i) {
    const Place& p = m.places[i];
    if (p.kind != PlaceKind::Railway) continue;
    const double v = (northward ? p.at.lat : p.at.lon) * (far ? 1 : -1);
    if (!found || v > bestValue) {
      best = i;
      bestValue = v;
      found = true;
    }
  }
  return best;
}

}  // namespace

std::string_view CountryIdPrefix(int k) {
  static constexpr std::array<std::string_view, kNeighbourCountries> kPrefixes = {"at", "ch", "de", "it"};
  return kPrefixes[static_cast<std::size_t>(k)];
}

CountryModel NeighbourCountry(std::uint64_t seed, double scale, int feedDays, int k) {
  std::array<CountryModel, kNeighbourCountries> models;
  double width = 0, height = 0;
  for (int i = 0; i < kNeighbourCountries; ++i) {
    models[static_cast<std::size_t>(i)] = BuildCountry(seed + kSeedStep * static_cast<std::uint64_t>(i), scale, feedDays);
    const Box b = BoxOf(models[static_cast<std::size_t>(i)]);
    width = std::max(width, b.maxLon - b.minLon);
    height = std::max(height, b.maxLat - b.minLat);
  }
  // Each country's south-west corner to its cell of the grid.
  for (int i = 0; i < kNeighbourCountries; ++i) {
    CountryModel& m = models[static_cast<std::size_t>(i)];
    const Box b = BoxOf(m);
    const double lat0 = kSouthWestLat + (i / 2) * (height + kGapDegrees);
    const double lon0 = kSouthWestLon + (i % 2) * (width + kGapDegrees);
    for (Place& p : m.places) p.at = {p.at.lat - b.minLat + lat0, p.at.lon - b.minLon + lon0};
  }
  // The end stations come from the countries as they are, never from the
  // places a border line adds.
  CountryModel out = models[static_cast<std::size_t>(k)];
  for (std::size_t n = 0; n < kBorders.size(); ++n) {
    const Border& border = kBorders[n];
    if (border.a != k && border.b != k) continue;
    const CountryModel& a = models[static_cast<std::size_t>(border.a)];
    const CountryModel& b = models[static_cast<std::size_t>(border.b)];
    const std::uint32_t fromAt = EndStation(a, border.northward, true);
    const std::uint32_t toAt = EndStation(b, border.northward, false);
    const Place from = a.places[fromAt], to = b.places[toAt];
    // The stations abroad are added as this feed's own places, with the
    // names and places the neighbour's feed gives them.
    auto own = [&](const Place& p, std::uint32_t at, bool home) {
      if (home) return at;
      out.places.push_back(p);
      return static_cast<std::uint32_t>(out.places.size() - 1);
    };
    const std::uint32_t first = own(from, fromAt, border.a == k);
    const GeoPoint middle{(from.at.lat + to.at.lat) / 2, (from.at.lon + to.at.lon) / 2};
    out.places.push_back({border.station, middle, PlaceKind::Railway, 2});
    const auto station = static_cast<std::uint32_t>(out.places.size() - 1);
    const std::uint32_t last = own(to, toAt, border.b == k);
    Line line;
    line.kind = LineKind::Regional;
    line.agency = 0;
    line.shortName = "REX" + std::to_string(90 + n);
    line.places = {first, station, last};
    for (const auto& [p, q] : {std::pair{from.at, middle}, std::pair{middle, to.at}}) {
      line.rideMinutes.push_back(2 + static_cast<int>(std::lround(DistanceKm(p, q) / 1.5)));
    }
    line.dwellMinutes = 1;
    line.border = static_cast<int>(n);
    out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace pendlix::countryfeed
