/*
 * Builds the places and lines of a synthetic country from a seed and a scale. Cities come first,
 * then the trunk railway joining them, then branches off existing stations, then the rail, city
 * bus and valley bus lines over these places. The stages share one model, one random stream and
 * two grids of places already set, so bus stops near a station or an older stop are merged instead
 * of doubled. Places are referred to by their index in the model's list. The stage order is fixed,
 * because each stage reads what earlier ones left and a changed draw shifts the draws after it.
 */
#include "tools/countryfeed/country_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>

#include "tools/countryfeed/country_random.hpp"
#include "tools/countryfeed/place_names.hpp"

namespace pendlix::countryfeed {
namespace {

constexpr double kKmPerDegreeLat = 111.2;
// The factor is the cosine of 47.5 degrees, so a degree of longitude counts as about 75.1 km
// everywhere in the country. Offset and DistanceKm share these two constants, so a point moved by
// 2 km also measures 2 km away.
constexpr double kKmPerDegreeLon = 111.2 * 0.6756;  // at 47.5 degrees north
constexpr double kJoinKm = 0.25;          // a bus stop this close to another place is that place
constexpr double kRailSpacingKm = 2.0;    // railway stations stand at least this far apart
constexpr std::size_t kMaxNameChars = 35;  // what the importer keeps whole
// 18 characters plus 8 for " Bahnhof" and 9 for "/Vorplatz" make exactly 35, the value of
// kMaxNameChars. Longer suffixes need a lower limit here.
constexpr std::size_t kTownChars = 18;     // leaves room for " Bahnhof/Vorplatz"
// 13 plus 13 for " Hauptbahnhof" plus 9 for "/Vorplatz" is again 35.
constexpr std::size_t kCityChars = 13;     // leaves room for " Hauptbahnhof/Vorplatz"

// A rough outline of the country (lat, lon), west to east along the north
// border and back along the south.
constexpr std::array<GeoPoint, 22> kBorder = {{
    {47.27, 9.53},  {47.58, 9.75},  {47.55, 10.45}, {47.70, 12.20}, {47.67, 13.00},
    {48.05, 12.75}, {48.57, 13.45}, {48.77, 14.05}, {48.60, 14.70}, {49.00, 15.00},
    {48.85, 16.00}, {48.72, 16.95}, {48.10, 17.10}, {47.70, 17.05}, {47.00, 16.45},
    {46.70, 16.00}, {46.60, 14.60}, {46.45, 13.70}, {46.70, 12.50}, {46.95, 11.40},
    {46.85, 10.45}, {47.00, 9.60},
}};

// Even-odd test: counts the border edges crossed by a ray running east from the point; an odd
// count means inside. Starting j at the last corner closes the outline.
bool Inside(GeoPoint p) {
  bool in = false;
  for (std::size_t i = 0, j = kBorder.size() - 1; i < kBorder.size(); j = i++) {
    const GeoPoint a = kBorder[i], b = kBorder[j];
    // The first condition holds only when the edge's ends lie on different sides of the point's
    // latitude, so the division below never sees two equal latitudes.
    if ((a.lat > p.lat) != (b.lat > p.lat) &&
        p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon) {
      in = !in;
    }
  }
  return in;
}

GeoPoint Offset(GeoPoint p, double eastKm, double northKm) {
  return {p.lat + northKm / kKmPerDegreeLat, p.lon + eastKm / kKmPerDegreeLon};
}

// The angle is in radians, counterclockwise from east: 0 goes east, pi / 2 goes north.
GeoPoint Toward(GeoPoint p, double angle, double km) {
  return Offset(p, km * std::cos(angle), km * std::sin(angle));
}

GeoPoint Between(GeoPoint a, GeoPoint b, double t) {
  return {a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t};
}

// Rounded to whole minutes but never 0: 3.5 km at 70 km/h gives 3, while 0.1 km at 20 km/h rounds
// to 0 and is raised to 1.
int RideMinutes(double km, double kmh) {
  return std::max(1, static_cast<int>(std::lround(km / kmh * 60.0)));
}

// Places by 1 km cell, for "is there one nearby".
class PlaceGrid {
 public:
  void Add(std::uint32_t place, GeoPoint at) { cells_[Key(Cell(at.lat, kKmPerDegreeLat), Cell(at.lon, kKmPerDegreeLon))].push_back(place); }

  // The nearest place within `km`, lowest number on a tie; none when absent.
  std::optional<std::uint32_t> Nearest(const std::vector<Place>& places, GeoPoint at,
                                       double km) const {
    const std::int64_t cy = Cell(at.lat, kKmPerDegreeLat), cx = Cell(at.lon, kKmPerDegreeLon);
    std::optional<std::uint32_t> best;
    double bestKm = km;
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        const auto it = cells_.find(Key(cy + dy, cx + dx));
        if (it == cells_.end()) continue;
        for (std::uint32_t p : it->second) {
          const double d = DistanceKm(places[p].at, at);
          // The comparison is strict, so a place at exactly `km` does not count. On equal distance
          // the lower number wins, which keeps the answer independent of the order in which cells
          // are visited.
          if (d < bestKm || (d == bestKm && best && p < *best)) {
            bestKm = d;
            best = p;
          }
        }
      }
    }
    return best;
  }

 private:
  static std::int64_t Cell(double degrees, double kmPerDegree) {
    return static_cast<std::int64_t>(std::floor(degrees * kmPerDegree));
  }
  static std::uint64_t Key(std::int64_t y, std::int64_t x) {
    // Row in the upper 32 bits, column in the lower. Without the mask a negative column would
    // sign-extend and flip the row bits.
    return (static_cast<std::uint64_t>(y) << 32) ^ static_cast<std::uint64_t>(x & 0xFFFFFFFF);
  }
  // Holds place numbers, not coordinates, so Nearest must be given the same list the numbers
  // index. The map is looked up by key and never iterated, so hash order cannot leak into the
  // result.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

// `station` indexes the model's places and `agency` its agencies. `rank` is the order of creation,
// with 0 for the capital; it decides the radius, the number of lines, the platforms and whether
// there are trams.
struct City {
  std::string name;
  std::uint32_t station = 0;
  int rank = 0;
  double radiusKm = 0;
  int agency = 0;
  std::set<std::string> streets;
};

// A railway between two cities; stations run from city a to city b.
struct Segment {
  std::size_t a = 0, b = 0;
  std::vector<std::uint32_t> stations;
};

class Builder {
 public:
  Builder(std::uint64_t seed, double scale, int feedDays)
      : rng_(seed), scale_(scale), feedDays_(feedDays) {}
  CountryModel Run();

 private:
  // Scales a count meant for the full country, but not below `least`: 40 at scale 0.01 is 0.4,
  // rounds to 0 and becomes 2 when `least` is 2.
  int Scaled(double full, int least) const {
    return std::max(least, static_cast<int>(std::lround(full * scale_)));
  }
  std::uint32_t AddPlace(std::string name, GeoPoint at, PlaceKind kind, int platforms);
  std::uint32_t AddStation(GeoPoint at);
  bool RoomForStation(GeoPoint at) const {
    return !rail_.Nearest(m_.places, at, kRailSpacingKm).has_value();
  }
  std::uint32_t Forecourt(std::uint32_t station);
  template <class NameFn>
  std::uint32_t BusPlace(GeoPoint at, NameFn&& name);
  void AddClosures(Line& line, double chance);
  Line& NewLine(LineKind kind, int agency, std::string shortName, std::vector<std::uint32_t> stops,
                double kmh, int dwell);

  void PlaceCities();
  void LayTrunk();
  void LayBranches();
  void RailLines();
  void CityLines();
  void ValleyLines();

  CountryRandom rng_;
  double scale_;
  int feedDays_;
  CountryModel m_;
  NameMaker names_;
  // Kept apart so that BusPlace can prefer a station over a nearer bus stop.
  PlaceGrid rail_, bus_;
  // Station to its forecourt stop, filled on first use, so all bus lines calling at a station
  // share one stop.
  std::map<std::uint32_t, std::uint32_t> forecourt_;
  std::vector<City> cities_;
  std::vector<Segment> segments_;
  std::vector<std::vector<std::uint32_t>> branches_;
  // Stations in order of creation: cities, then trunk, then branches. Random picks index into it,
  // so its order is part of what makes a seed repeatable.
  std::vector<std::uint32_t> stations_;
};

std::uint32_t Builder::AddPlace(std::string name, GeoPoint at, PlaceKind kind, int platforms) {
  // The id is the position the place is about to take. Places are only ever appended, so ids stay
  // valid while references into the list may not.
  const auto id = static_cast<std::uint32_t>(m_.places.size());
  m_.places.push_back({std::move(name), at, kind, platforms});
  (kind == PlaceKind::Railway ? rail_ : bus_).Add(id, at);
  if (kind == PlaceKind::Railway) stations_.push_back(id);
  return id;
}

std::uint32_t Builder::AddStation(GeoPoint at) {
  return AddPlace(names_.Town(rng_, kTownChars, false) + " Bahnhof", at, PlaceKind::Railway, 2);
}

// The bus stop in front of a station: "<station>/Vorplatz", 60 to 100 m away.
std::uint32_t Builder::Forecourt(std::uint32_t station) {
  if (const auto it = forecourt_.find(station); it != forecourt_.end()) return it->second;
  // This reference dies when AddPlace grows the list. It is used only to build the arguments,
  // before the call.
  const Place& s = m_.places[station];
  const GeoPoint at = Toward(s.at, rng_.Between(0.0, 2 * std::numbers::pi), rng_.Between(0.06, 0.1));
  const std::uint32_t id = AddPlace(s.name + "/Vorplatz", at, PlaceKind::Bus, 2);
  forecourt_.emplace(station, id);
  return id;
}

// The bus place at `at`: the forecourt of a station close by, else a bus
// stop close by, else a new stop named by `name()`.
template <class NameFn>
std::uint32_t Builder::BusPlace(GeoPoint at, NameFn&& name) {
  // The station is tried first, even if a bus stop is closer, so that lines passing a station meet
  // at its forecourt. `name()` runs only when a new stop is made, so joining an existing stop uses
  // up no name and no random draw.
  if (const auto s = rail_.Nearest(m_.places, at, kJoinKm)) return Forecourt(*s);
  if (const auto b = bus_.Nearest(m_.places, at, kJoinKm)) return *b;
  return AddPlace(name(), at, PlaceKind::Bus, 2);
}

void Builder::AddClosures(Line& line, double chance) {
  if (!rng_.Chance(chance)) return;
  const int n = rng_.Between(1, 2);
  for (int k = 0; k < n; ++k) {
    const int first = rng_.Below(feedDays_);
    // Cut off at the last feed day: with 365 days, a start at 360 and a draw of 12 give 364, not
    // 372. The periods are drawn independently and may overlap.
    const int last = std::min(feedDays_ - 1, first + rng_.Between(1, 20));
    line.closures.push_back({first, last});
  }
}

// Needs at least one stop, since it reads the first and last. The returned reference points into
// the list of lines and is good only until the next NewLine call.
Line& Builder::NewLine(LineKind kind, int agency, std::string shortName,
                       std::vector<std::uint32_t> stops, double kmh, int dwell) {
  Line line;
  line.kind = kind;
  line.agency = agency;
  line.shortName = std::move(shortName);
  line.longName = m_.places[stops.front()].name + " - " + m_.places[stops.back()].name;
  // One ride time per pair of neighbouring stops, so there is one entry fewer than places. This
  // must run before `stops` is moved away.
  for (std::size_t i = 1; i < stops.size(); ++i) {
    line.rideMinutes.push_back(RideMinutes(DistanceKm(m_.places[stops[i - 1]].at, m_.places[stops[i]].at), kmh));
  }
  line.places = std::move(stops);
  line.dwellMinutes = dwell;
  const double lon = m_.places[line.places.front()].at.lon;
  // The region follows the first stop alone, so a line crossing a limit belongs wholly to the side
  // it starts on.
  line.region = lon < 12.3 ? Region::West : lon < 14.8 ? Region::Middle : Region::East;
  m_.lines.push_back(std::move(line));
  return m_.lines.back();
}

void Builder::PlaceCities() {
  const int count = Scaled(40, 2);
  double spacing = 25;
  int failures = 0;
  // Draws points until enough are accepted, keeping cities `spacing` km apart.
  while (static_cast<int>(cities_.size()) < count) {
    // The capital lies in the east, as in the country this one imitates.
    const GeoPoint at = cities_.empty()
                            ? GeoPoint{48.20 + rng_.Between(-0.05, 0.05), 16.37 + rng_.Between(-0.05, 0.05)}
                            : GeoPoint{rng_.Between(46.4, 49.0), rng_.Between(9.5, 17.2)};
    bool ok = Inside(at);
    for (const City& c : cities_) ok = ok && DistanceKm(m_.places[c.station].at, at) >= spacing;
    if (!ok) {
      // After every 500 rejected points, including those outside the border, the distance shrinks:
      // 25, 22.5, 20.25 km and so on. This lets the loop finish when the country is too full for
      // the wished spacing.
      if (++failures % 500 == 0) spacing *= 0.9;
      continue;
    }
    City c;
    c.rank = static_cast<int>(cities_.size());
    c.name = names_.Town(rng_, kCityChars, true);
    // 7 km for the capital, 4.5 km for rank 3, 3 km for rank 24; it never falls to 2.
    c.radiusKm = 2.0 + 5.0 / std::sqrt(c.rank + 1.0);
    c.station = AddPlace(c.name + (c.rank < 10 ? " Hauptbahnhof" : " Bahnhof"), at,
                         PlaceKind::Railway, c.rank < 3 ? 6 : 4);
    // The index the agency gets from the next statement. Run has already added two, so it equals
    // rank + 2.
    c.agency = static_cast<int>(m_.agencies.size());
    m_.agencies.push_back({"V" + std::to_string(c.rank + 1), "Verkehrsbetriebe " + c.name,
                           "https://example.org/verkehr/" + std::to_string(c.rank + 1)});
    cities_.push_back(std::move(c));
  }
}

void Builder::LayTrunk() {
  const std::size_t n = cities_.size();
  // Returns a copy, because AddStation grows the list of places while these points are in use.
  auto at = [&](std::size_t c) { return m_.places[cities_[c].station].at; };
  // Minimum spanning tree (Prim), then each city's nearest city it is not yet
  // joined to when that is close: a tree with a few loops.
  std::set<std::pair<std::size_t, std::size_t>> edges;
  std::vector<bool> in(n, false);
  in[0] = true;
  // Each round adds the shortest edge from a joined city to one not yet joined, so n - 1 rounds
  // connect them all and every city can be reached by rail.
  for (std::size_t added = 1; added < n; ++added) {
    double best = std::numeric_limits<double>::max();
    std::pair<std::size_t, std::size_t> edge{0, 0};
    for (std::size_t a = 0; a < n; ++a) {
      if (!in[a]) continue;
      for (std::size_t b = 0; b < n; ++b) {
        if (in[b]) continue;
        const double d = DistanceKm(at(a), at(b));
        if (d < best) {
          best = d;
          edge = {a, b};
        }
      }
    }
    in[edge.second] = true;
    // The smaller index goes first, so a pair has one form in the set and a railway cannot be laid
    // twice. The set's order also fixes the order of the segments.
    edges.insert(std::minmax(edge.first, edge.second));
  }
  for (std::size_t a = 0; a < n; ++a) {
    // `nearest` still equal to `a` afterwards means that no unjoined city lies within 80 km. Edges
    // added here count at once for the cities that follow.
    std::size_t nearest = a;
    double best = 80;
    for (std::size_t b = 0; b < n; ++b) {
      if (b == a || edges.contains(std::minmax(a, b))) continue;
      const double d = DistanceKm(at(a), at(b));
      if (d < best) {
        best = d;
        nearest = b;
      }
    }
    if (nearest != a) edges.insert(std::minmax(a, nearest));
  }
  for (const auto& [a, b] : edges) {
    Segment s{a, b, {cities_[a].station}};
    const double km = DistanceKm(at(a), at(b));
    // A draw of 8 on a 42 km segment gives 5 parts, so up to 4 stations between the two cities.
    // Points without room are left out, and the segment may then run straight from city to city.
    const int parts = std::max(1, static_cast<int>(km / rng_.Between(5.0, 9.0)));
    for (int k = 1; k < parts; ++k) {
      const GeoPoint straight = Between(at(a), at(b), static_cast<double>(k) / parts);
      GeoPoint p = Offset(straight, rng_.Between(-1.5, 1.5), rng_.Between(-1.5, 1.5));
      if (!Inside(p)) p = straight;
      if (RoomForStation(p)) s.stations.push_back(AddStation(p));
    }
    s.stations.push_back(cities_[b].station);
    segments_.push_back(std::move(s));
  }
}

void Builder::LayBranches() {
  const int count = Scaled(150, 1);
  for (int i = 0; i < count; ++i) {
    // New branch stations join `stations_` at once, so a later branch may start from an earlier
    // one.
    const std::uint32_t junction = stations_[static_cast<std::size_t>(rng_.Below(static_cast<int>(stations_.size())))];
    std::vector<std::uint32_t> branch{junction};
    double angle = rng_.Between(0.0, 2 * std::numbers::pi);
    const int length = rng_.Between(4, 10);
    GeoPoint p = m_.places[junction].at;
    for (int k = 0; k < length; ++k) {
      angle += rng_.Between(-0.3, 0.3);
      p = Toward(p, angle, rng_.Between(3.0, 6.0));
      if (!Inside(p) || !RoomForStation(p)) break;
      branch.push_back(AddStation(p));
    }
    // The junction and at least two new stations are needed for a branch line.
    if (branch.size() >= 3) branches_.push_back(std::move(branch));
  }
}

void Builder::RailLines() {
  const int rail = 0;
  // Regional trains stop everywhere on each segment between two cities.
  for (const Segment& s : segments_) {
    Line& l = NewLine(LineKind::Regional, rail, "R", s.stations, 70, 1);
    AddClosures(l, 0.4);
  }
  for (const auto& b : branches_) {
    Line& l = NewLine(LineKind::Regional, rail, "R", b, 55, 1);
    AddClosures(l, 0.4);
  }
  // Suburban trains around the three largest cities, up to eight stations out.
  int suburban = 0;
  for (const Segment& s : segments_) {
    for (int end = 0; end < 2; ++end) {
      const std::size_t city = end == 0 ? s.a : s.b;
      // Both ends are tried, so a segment between two of the three largest cities yields two
      // suburban lines, one starting from each.
      if (cities_[city].rank >= 3 || s.stations.size() < 3) continue;
      std::vector<std::uint32_t> stops = s.stations;
      if (end == 1) std::reverse(stops.begin(), stops.end());
      // The city itself plus eight stations.
      stops.resize(std::min<std::size_t>(stops.size(), 9));
      Line& l = NewLine(LineKind::Suburban, rail, "S" + std::to_string(++suburban), stops, 60, 1);
      AddClosures(l, 0.3);
    }
  }
  // Long-distance trains from the capital along the shortest railway paths.
  const std::size_t n = cities_.size();
  // Dijkstra from city 0. A segment's length is the straight distance between its two cities, not
  // the sum over its stations.
  std::vector<double> km(n, std::numeric_limits<double>::max());
  std::vector<int> via(n, -1);  // segment reaching the city on the shortest path
  std::vector<bool> done(n, false);
  km[0] = 0;
  for (std::size_t round = 0; round < n; ++round) {
    std::size_t u = n;
    for (std::size_t c = 0; c < n; ++c) {
      if (!done[c] && km[c] < std::numeric_limits<double>::max() && (u == n || km[c] < km[u])) u = c;
    }
    // No reachable city is left to settle.
    if (u == n) break;
    done[u] = true;
    for (std::size_t si = 0; si < segments_.size(); ++si) {
      const Segment& s = segments_[si];
      if (s.a != u && s.b != u) continue;
      const std::size_t v = s.a == u ? s.b : s.a;
      const double d = km[u] + DistanceKm(m_.places[cities_[s.a].station].at, m_.places[cities_[s.b].station].at);
      if (d < km[v]) {
        km[v] = d;
        via[v] = static_cast<int>(si);
      }
    }
  }
  // Stations from the capital to `target`, and which of them are cities.
  auto path = [&](std::size_t target) {
    std::vector<std::uint32_t> stations;
    // Walks back from the target and puts each segment in front. For 0 to 3 to 5 it takes the part
    // 3..5 first, then 0..3 without its final 3, which is already there. Apart from city 0, the
    // target needs a `via` entry, so callers check for -1 first.
    for (std::size_t c = target; c != 0;) {
      const Segment& s = segments_[static_cast<std::size_t>(via[c])];
      std::vector<std::uint32_t> part = s.stations;
      if (s.b != c) std::reverse(part.begin(), part.end());  // part now ends at c
      if (!stations.empty()) part.pop_back();                  // c already leads
      stations.insert(stations.begin(), part.begin(), part.end());
      c = s.a == c ? s.b : s.a;
    }
    return stations;
  };
  std::set<std::uint32_t> cityStations;
  for (const City& c : cities_) cityStations.insert(c.station);
  // Keeps both ends, the city stations and every `every`-th position: with 11 stations and 4 that
  // is 0, 4, 8 and 10 plus cities. With 0 only ends and cities remain, and the modulo is not
  // reached.
  auto withStops = [&](const std::vector<std::uint32_t>& all, int every) {
    std::vector<std::uint32_t> stops;
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (k == 0 || k + 1 == all.size() || cityStations.contains(all[k]) ||
          (every > 0 && k % static_cast<std::size_t>(every) == 0)) {
        stops.push_back(all[k]);
      }
    }
    return stops;
  };
  const std::size_t intercity = std::min<std::size_t>(n - 1, 6);
  for (std::size_t c = 1; c <= intercity; ++c) {
    if (via[c] < 0) continue;
    const auto stops = withStops(path(c), 4);
    if (stops.size() < 2) continue;
    Line& l = NewLine(LineKind::Intercity, rail, c <= 2 ? "RJ" : "IC", stops, 120, 2);
    AddClosures(l, 0.3);
  }
  // Night trains to the two cities farthest from the capital by rail.
  std::vector<std::size_t> far;
  for (std::size_t c = 1; c < n; ++c) {
    if (via[c] >= 0) far.push_back(c);
  }
  // Farthest first; the index breaks ties so the order is fully determined.
  std::sort(far.begin(), far.end(), [&](std::size_t a, std::size_t b) { return km[a] > km[b] || (km[a] == km[b] && a < b); });
  for (std::size_t k = 0; k < std::min<std::size_t>(far.size(), 2); ++k) {
    const auto stops = withStops(path(far[k]), 0);
    Line& l = NewLine(LineKind::Night, rail, "NJ", stops, 75, 4);
    // A night train takes the whole night: long waits where the ride is short.
    int ride = 0;
    for (int r : l.rideMinutes) ride += r;
    // The minutes missing to 390 are split over the stops between the ends, at most 45 each: a
    // ride of 240 with 7 stops gives 150 / 5 = 30. The size check also prevents a division by
    // zero.
    if (l.places.size() > 2 && ride < 390) {
      l.dwellMinutes = std::min(45, (390 - ride) / static_cast<int>(l.places.size() - 2));
    }
  }
}

void Builder::CityLines() {
  for (City& c : cities_) {
    const GeoPoint center = m_.places[c.station].at;
    // A small country for tests keeps its cities small as well.
    const double share = std::min(1.0, scale_ * 10);
    // At full share this gives 24 lines for the capital, 15 for rank 1 and 5 for rank 9. Full
    // share is reached from scale 0.1 upwards; at 0.01 the capital gets 2.
    const int lines = std::clamp(
        static_cast<int>(std::lround(share * 24.0 / std::pow(c.rank + 1.0, 0.7))), 1, 24);
    for (int i = 0; i < lines; ++i) {
      // The starting directions spread over a half circle only, since each line continues to
      // roughly the opposite side.
      const double angle = std::numbers::pi * i / lines + rng_.Between(-0.2, 0.2);
      const GeoPoint from = Toward(center, angle, c.radiusKm * rng_.Between(0.6, 1.0));
      const GeoPoint to = Toward(center, angle + std::numbers::pi + rng_.Between(-0.6, 0.6),
                                 c.radiusKm * rng_.Between(0.6, 1.0));
      // Every third line passes the main station's forecourt; the others cross
      // the centre a little away from it.
      const bool viaStation = i % 3 == 0;
      const GeoPoint mid = viaStation ? center : Offset(center, rng_.Between(-0.8, 0.8), rng_.Between(-0.8, 0.8));
      std::vector<std::uint32_t> stops;
      auto add = [&](std::uint32_t p) {
        // Sample points close together can resolve to the same stop; a line calls at a place once.
        if (std::find(stops.begin(), stops.end(), p) == stops.end()) stops.push_back(p);
      };
      const std::array<std::pair<GeoPoint, GeoPoint>, 2> legs = {{{from, mid}, {mid, to}}};
      for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        const auto [a, b] = legs[leg];
        // Rounding down keeps steps at 0.45 km or more unless the whole leg is shorter: 4.2 km
        // gives 9 steps of 0.47 km. That is wider than kJoinKm, so stops along a leg do not
        // swallow each other.
        const int parts = std::max(1, static_cast<int>(DistanceKm(a, b) / 0.45));
        // The second leg skips its start, which is the end of the first.
        for (int k = leg == 0 ? 0 : 1; k <= parts; ++k) {
          const GeoPoint p = Between(a, b, static_cast<double>(k) / parts);
          add(BusPlace(p, [&] {
            return c.name + " " +
                   NameMaker::Street(rng_, c.streets, kMaxNameChars - Utf8Chars(c.name) - 1);
          }));
        }
      }
      if (stops.size() < 2) continue;
      const bool tram = c.rank < 3 && i < 3;
      Line& l = NewLine(tram ? LineKind::Tram : LineKind::CityBus, c.agency, std::to_string(i + 1),
                        std::move(stops), tram ? 20 : 18, 0);
      l.cityRank = c.rank;
      AddClosures(l, 0.2);
    }
  }
}

void Builder::ValleyLines() {
  const int count = Scaled(2400, 2);
  const int agency = 1;
  for (int i = 0; i < count; ++i) {
    // Any station can be the start, those on branches included.
    const std::uint32_t start = stations_[static_cast<std::size_t>(rng_.Below(static_cast<int>(stations_.size())))];
    std::vector<std::uint32_t> stops{Forecourt(start)};
    double angle = rng_.Between(0.0, 2 * std::numbers::pi);
    GeoPoint p = m_.places[start].at;
    const int villages = rng_.Between(2, 6);
    for (int v = 0; v < villages; ++v) {
      GeoPoint next = Toward(p, angle += rng_.Between(-0.35, 0.35), rng_.Between(2.0, 5.0));
      // If the next village would lie abroad, tries quarter turns at a fixed 3 km, up to a full
      // circle. The new heading is kept for the villages after it; if none fits, the line ends
      // here.
      for (int turn = 0; turn < 4 && !Inside(next); ++turn) {
        angle += std::numbers::pi / 2;
        next = Toward(p, angle, 3.0);
      }
      if (!Inside(next)) break;
      p = next;
      const std::string village = names_.Town(rng_, kTownChars, false);
      const int villageStops = rng_.Between(2, 5);
      const std::size_t first = static_cast<std::size_t>(rng_.Below(static_cast<int>(NameMaker::VillageStopWords())));
      static constexpr std::array<std::size_t, 4> kSteps = {1, 5, 7, 11};  // coprime to the word count
      // The word index runs first, first + step, first + 2 * step: 3, 8, 13 for a start of 3 and
      // step 5. With a coprime step the indices do not repeat modulo the word count until the
      // whole list is used.
      const std::size_t step = kSteps[static_cast<std::size_t>(rng_.Below(4))];
      for (int k = 0; k < villageStops; ++k) {
        // Moves `p` itself, so the next village is measured from this village's last stop.
        if (k > 0) p = Toward(p, angle + rng_.Between(-0.5, 0.5), rng_.Between(0.35, 0.6));
        const std::uint32_t place = BusPlace(p, [&] {
          return village + " " + std::string(NameMaker::VillageStopWord(first + step * static_cast<std::size_t>(k)));
        });
        if (std::find(stops.begin(), stops.end(), place) == stops.end()) stops.push_back(place);
      }
    }
    // Some buses run on to the next railway station instead of ending in the valley.
    if (rng_.Chance(0.3)) {
      // The start station is excluded, as its forecourt already is the first stop.
      if (const auto end = rail_.Nearest(m_.places, p, 15.0); end && *end != start) {
        const std::uint32_t place = Forecourt(*end);
        if (std::find(stops.begin(), stops.end(), place) == stops.end()) stops.push_back(place);
      }
    }
    if (stops.size() < 3) continue;
    Line& l = NewLine(LineKind::ValleyBus, agency, std::to_string(100 + i), std::move(stops), 40, 0);
    AddClosures(l, 0.35);
  }
}

CountryModel Builder::Run() {
  // These two must stay first and in this order: RailLines uses agency 0 and ValleyLines agency 1
  // by number.
  m_.agencies.push_back({"ABB", "Alpenländische Bundesbahnen", "https://example.org/bahn"});
  m_.agencies.push_back({"TB", "Talbus", "https://example.org/talbus"});
  PlaceCities();
  LayTrunk();
  LayBranches();
  RailLines();
  CityLines();
  ValleyLines();
  // A member is not moved implicitly on return. This empties the Builder, so Run is good for one
  // call.
  return std::move(m_);
}

}  // namespace

// Treats the country as flat, with one longitude scale for every latitude.
double DistanceKm(GeoPoint a, GeoPoint b) {
  const double dy = (a.lat - b.lat) * kKmPerDegreeLat;
  const double dx = (a.lon - b.lon) * kKmPerDegreeLon;
  return std::sqrt(dx * dx + dy * dy);
}

CountryModel BuildCountry(std::uint64_t seed, double scale, int feedDays) {
  return Builder(seed, scale, feedDays).Run();
}

}  // namespace pendlix::countryfeed
