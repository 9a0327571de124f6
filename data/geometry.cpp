/*
 * Answers questions about the optional walk geometry of a data set, measures distances and checks
 * the geometry's rules. The lookups test their index against the vector's size, so an empty vector
 * and a number past its end both give the unknown value. CheckWalkGeometry settles the vector
 * sizes first, then the sites, then the point tree, and last the walks, which use the roots found
 * from the tree. It appends failures and changes nothing in the data set.
 */
#include "data/geometry.hpp"

#include <cmath>
#include <unordered_map>

#include "data/check.hpp"
#include "data/dataset.hpp"

namespace pendlix {
namespace {

constexpr const char* kGeometry = "WalkGeometry";
constexpr double kEarthRadiusMetres = 6371000;
constexpr double kPi = 3.14159265358979323846;

std::string N(std::size_t v) { return std::to_string(v); }

bool InRange(GeoPoint p) {
  constexpr std::int32_t kLat = 900000000, kLon = 1800000000;
  return p.lat >= -kLat && p.lat <= kLat && p.lon >= -kLon && p.lon <= kLon;
}

// A point either lies on the earth or is unknown in both coordinates.
bool Sound(GeoPoint p) { return p == GeoPoint{} || InRange(p); }

}  // namespace

GeoPoint GeoPoint::FromDegrees(double lat, double lon) {
  // Rounded, not cut off, since a product such as 471234566.9999999 would otherwise lose a unit.
  // Degrees beyond about 214 either way do not fit the 32 bits.
  return {static_cast<std::int32_t>(std::lround(lat * kCoordinateUnitsPerDegree)),
          static_cast<std::int32_t>(std::lround(lon * kCoordinateUnitsPerDegree))};
}

bool HasWalkGeometry(const Dataset& d) { return !d.geometry.Empty(); }

GeoPoint StationSite(const Dataset& d, StationNo s) {
  const auto& sites = d.geometry.stationSites;
  return s.v < sites.size() ? sites[s.v] : GeoPoint{};
}

HutSite HutSiteOf(const Dataset& d, std::uint32_t hut) {
  const auto& sites = d.geometry.hutSites;
  return hut < sites.size() ? sites[hut] : HutSite{};
}

std::uint8_t WalkGrade(const Dataset& d, EdgeNo e) {
  const auto& paths = d.geometry.walkPaths;
  return e.v < paths.size() ? paths[e.v].grade : 0;
}

std::vector<WalkPoint> WalkPathPoints(const Dataset& d, EdgeNo e) {
  std::vector<WalkPoint> out;
  const auto& g = d.geometry;
  if (e.v >= g.walkPaths.size()) return out;
  // Parents have smaller indices (CheckWalkGeometry), so the chain ends.
  for (std::uint32_t p = g.walkPaths[e.v].firstPoint; p < g.points.size(); p = g.points[p].parent) {
    out.push_back(g.points[p]);
    // A parent that is not smaller ends the chain once this point is in, so even links that were
    // never checked cannot run in a circle.
    if (g.points[p].parent >= p) break;
  }
  return out;
}

std::string GradeName(std::uint8_t grade) {
  return grade == 0 ? std::string() : "T" + std::to_string(grade);
}

// Both points must be Known(): kNoCoordinate would be reckoned with as an ordinary number.
double GeoDistanceMetres(GeoPoint a, GeoPoint b) {
  constexpr double kRad = kPi / 180 / kCoordinateUnitsPerDegree;
  const double lat1 = a.lat * kRad, lat2 = b.lat * kRad;
  // Subtracted as doubles, because longitudes of 180 and -180 degrees differ by 3.6e9 units, more
  // than 32 bits hold. A step across the date line needs no special case: the squared sine is the
  // same for 358 degrees as for 2.
  const double dLat = lat2 - lat1, dLon = (static_cast<double>(b.lon) - a.lon) * kRad;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift h just above 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, h)));
}

void CheckWalkGeometry(const Dataset& d, std::vector<CheckFailure>& out) {
  const WalkGeometry& g = d.geometry;
  auto fail = [&](std::size_t number, std::string rule) {
    out.push_back({kGeometry, number, std::move(rule)});
  };
  auto sized = [&](std::size_t have, std::size_t want, const char* what, const char* per) {
    // An empty vector passes, as each part of the geometry may be absent on its own.
    if (have != 0 && have != want) {
      fail(0, N(have) + " " + what + ", not one for each of the " + N(want) + " " + per);
      return false;
    }
    return true;
  };
  bool ok = sized(g.stationSites.size(), d.stations.size(), "station sites", "station slots");
  // The call stands before `&& ok` so that it runs, and reports, even after an earlier size was
  // wrong.
  ok = sized(g.hutSites.size(), d.hutNames.size(), "hut sites", "huts") && ok;
  ok = sized(g.walkPaths.size(), d.hutEdges.size(), "walk paths", "edges") && ok;
  if (g.points.size() > kMaxWalkPoints) {
    fail(g.points.size(), N(g.points.size()) + " path points, at most " + N(kMaxWalkPoints));
    ok = false;
  }
  // The loops below use one table's index in another, such as hutEdges[e] for walkPaths[e], which
  // holds only once the sizes agree.
  if (!ok) return;
  for (std::size_t s = 0; s < g.stationSites.size(); ++s) {
    if (!Sound(g.stationSites[s])) fail(s, "station " + N(s) + " lies outside the earth");
  }
  for (std::size_t k = 0; k < g.hutSites.size(); ++k) {
    const HutSite& h = g.hutSites[k];
    if (!Sound(h.at)) fail(k, "hut " + N(k) + " lies outside the earth");
    if (static_cast<std::uint8_t>(h.kind) > kMaxHutKind || h.unused != 0) {
      fail(k, "hut " + N(k) + " has kind " + N(static_cast<std::uint8_t>(h.kind)) +
                  " (0 to " + N(kMaxHutKind) + ") or a non-zero spare byte");
    }
  }
  // Each point's root, found in one pass since parents come first.
  std::vector<std::uint32_t> root(g.points.size());
  for (std::size_t i = 0; i < g.points.size(); ++i) {
    const WalkPoint& p = g.points[i];
    if (!p.at.Known() || !InRange(p.at)) fail(i, "point " + N(i) + " has no place on the earth");
    if (p.parent == kNone32) {
      root[i] = static_cast<std::uint32_t>(i);
    } else if (p.parent >= i) {
      fail(i, "point " + N(i) + " has parent " + N(p.parent) + ", which does not come before it");
      // A point with a bad parent counts as a root of its own, so root[] stays filled with valid
      // indices for the points after it.
      root[i] = static_cast<std::uint32_t>(i);
    } else {
      // The parent's entry is already final: parents none, 0, 1 give the roots 0, 0, 0.
      root[i] = root[p.parent];
    }
  }
  std::unordered_map<std::uint32_t, std::uint32_t> hutOfRoot;
  std::vector<std::uint32_t> rootOfHut(d.hutNames.size(), kNone32);
  for (std::size_t e = 0; e < g.walkPaths.size(); ++e) {
    const WalkPath& w = g.walkPaths[e];
    if (w.grade > kMaxGrade) fail(e, "walk " + N(e) + " has grade " + N(w.grade));
    if (w.firstPoint == kNone32) continue;
    if (w.firstPoint >= g.points.size()) {
      fail(e, "walk " + N(e) + " starts at point " + N(w.firstPoint) + ", beyond the points");
      continue;
    }
    const NodeNo from = d.hutEdges[e].from;
    if (!d.IsHutNode(from) || d.HutOfNode(from) >= d.hutNames.size()) continue;  // an edge rule
    const std::uint32_t hut = d.HutOfNode(from);
    const std::uint32_t r = root[w.firstPoint];
    // The hut's first usable walk sets the root that its later walks must reach.
    if (rootOfHut[hut] == kNone32) rootOfHut[hut] = r;
    const auto [at, fresh] = hutOfRoot.emplace(r, hut);
    // Both directions are needed. If hut 4 first ends at root 10, a later walk of hut 4 ending at
    // root 25 fails the first test, and a walk of hut 5 ending at root 10 fails the second.
    if (rootOfHut[hut] != r || (!fresh && at->second != hut)) {
      fail(e, "walk " + N(e) + " does not end at the root point of hut " + N(hut) +
                  " that its other walks end at");
    }
  }
}

}  // namespace pendlix
