#include "tools/osm/walk_network.hpp"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

namespace pendlix::osm {
namespace {

constexpr double kMetresPerDegree = 6371000 * 3.14159265358979323846 / 180;
constexpr float kUnreached = std::numeric_limits<float>::infinity();

// Local plane around a point, in metres: good over the few kilometres that a
// snap or a simplification looks at.
struct Plane {
  double lat0, cosLat;
  explicit Plane(GeoPoint p)
      : lat0(p.LatDegrees()), cosLat(std::cos(p.LatDegrees() * 3.14159265358979323846 / 180)) {}
  double X(GeoPoint p) const { return p.LonDegrees() * cosLat * kMetresPerDegree; }
  double Y(GeoPoint p) const { return (p.LatDegrees() - lat0) * kMetresPerDegree; }
};

// Where on segment a-b the point p lies nearest: fraction t (0..1) and the distance.
std::pair<double, double> Project(GeoPoint a, GeoPoint b, GeoPoint p) {
  const Plane pl(p);
  const double ax = pl.X(a), ay = pl.Y(a), bx = pl.X(b), by = pl.Y(b), px = pl.X(p), py = pl.Y(p);
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = ax + t * dx - px, qy = ay + t * dy - py;
  return {t, std::sqrt(qx * qx + qy * qy)};
}

GeoPoint Between(GeoPoint a, GeoPoint b, double t) {
  return {static_cast<std::int32_t>(std::lround(a.lat + t * (static_cast<double>(b.lat) - a.lat))),
          static_cast<std::int32_t>(std::lround(a.lon + t * (static_cast<double>(b.lon) - a.lon)))};
}

// Distance of p from the line through a and b, in metres (for simplifying).
double OffLine(GeoPoint a, GeoPoint b, GeoPoint p) { return Project(a, b, p).second; }

struct Snap {
  std::uint32_t segment = kNone32;  // index in wayNodes of the segment's first node
  double t = 0, metres = 0;
};

constexpr double kCellDegrees = 0.01;

std::int64_t CellKey(std::int64_t row, std::int64_t col) { return row * 100000 + col; }

}  // namespace

std::int16_t HutHeight(const OsmHut& hut, DemTiles* dem) {
  if (hut.ele != kNoHeight || !dem) return hut.ele;
  const auto h = dem->HeightAt(hut.at.LatDegrees(), hut.at.LonDegrees());
  return h ? static_cast<std::int16_t>(std::lround(*h)) : kNoHeight;
}

Climbs FilteredClimbs(const std::vector<double>& heights) {
  Climbs c;
  if (heights.size() < 2) return c;
  c.known = true;
  double ref = heights.front();
  for (double h : heights) {
    if (h - ref >= kHysteresisMetres) {
      c.ascent += h - ref;
      ref = h;
    } else if (ref - h >= kHysteresisMetres) {
      c.descent += ref - h;
      ref = h;
    }
  }
  const double rest = heights.back() - ref;
  (rest > 0 ? c.ascent : c.descent) += std::fabs(rest);
  return c;
}

struct WalkNetwork::Impl {
  const OsmExtract& x;
  NetworkOptions options;
  std::vector<Place> huts, stops;
  // Graph nodes: the junctions of the ways (nodes where ways meet, fork or
  // end), then one node per snapped place (huts first, then stops) on the
  // way it was snapped to. A way node between two others is no graph node:
  // it lies inside an arc, which keeps the range of way nodes it runs over
  // for the path's geometry. Most way nodes are such, so the graph and its
  // search state stay a fraction of the way nodes.
  std::size_t baseNodes = 0;
  std::vector<std::uint32_t> nodeOf;  // extract node of a junction
  std::vector<GeoPoint> placeNodeAt;
  std::vector<std::int16_t> placeNodeEle;
  std::vector<std::uint32_t> arcStart, arcTo;
  // An arc's way nodes inside it: wayNodes[k] for k from arcSegA + 1 up to
  // arcSegB, or from arcSegA down to arcSegB + 1 when arcSegA > arcSegB.
  std::vector<std::uint32_t> arcSegA, arcSegB;
  std::vector<float> arcMetres;
  std::vector<std::uint8_t> arcGrade;
  std::vector<std::uint8_t> arcRoad;  // 1: a stretch of road without a sidewalk
  std::vector<Snap> snaps;            // per place: huts, then stops
  std::vector<std::uint32_t> snapNode;  // per place, kNone32 when not snapped
  std::vector<std::uint32_t> placeOfNode;  // per node above baseNodes
  // Search state, reused from hut to hut. The search goes by weighted length
  // (kRoadWeight on roads without a sidewalk); the true metres come from the
  // arcs along the chosen way (predArc).
  std::vector<float> dist;
  std::vector<std::uint32_t> pred;
  std::vector<std::uint32_t> predArc;
  std::vector<std::uint32_t> settled, touched;
  std::vector<std::uint32_t> pointOf;  // tree point of a node, for one hut
  std::vector<std::uint8_t> keep;       // see Simplify; 0 again after each hut
  std::vector<std::uint8_t> children;  // walked children of a node, up to 255; 0 again after each hut

  Impl(const OsmExtract& extract, const NetworkOptions& o) : x(extract), options(o) {}

  std::size_t Places() const { return huts.size() + stops.size(); }
  std::size_t Nodes() const { return baseNodes + placeNodeAt.size(); }
  GeoPoint At(std::uint32_t n) const { return n < baseNodes ? x.nodeAt[nodeOf[n]] : placeNodeAt[n - baseNodes]; }
  std::int16_t Ele(std::uint32_t n) const {
    return n < baseNodes ? x.nodeEle[nodeOf[n]] : placeNodeEle[n - baseNodes];
  }
  // Calls fn(extract node) for the way nodes inside arc a, in its direction.
  template <class Fn>
  void ForEachInside(std::uint32_t a, bool backwards, Fn fn) const {
    std::uint32_t from = arcSegA[a], to = arcSegB[a];
    if (backwards) std::swap(from, to);
    if (from <= to) {
      for (std::uint32_t k = from + 1; k <= to; ++k) fn(x.wayNodes[k]);
    } else {
      for (std::uint32_t k = from; k > to; --k) fn(x.wayNodes[k]);
    }
  }
  // The points from graph node n back along its chosen way to the first node
  // for which stop(m) holds (or the start), both ends included, with their
  // height tags: the geometry of the walk between them.
  template <class Stop>
  void PointsBack(std::uint32_t n, Stop stop, std::vector<GeoPoint>& pts,
                  std::vector<std::int16_t>& tags) const {
    pts.push_back(At(n));
    tags.push_back(Ele(n));
    for (; pred[n] != kNone32; n = pred[n]) {
      ForEachInside(predArc[n], true, [&](std::uint32_t e) {
        pts.push_back(x.nodeAt[e]);
        tags.push_back(x.nodeEle[e]);
      });
      pts.push_back(At(pred[n]));
      tags.push_back(Ele(pred[n]));
      if (stop(pred[n])) break;
    }
  }
  const Place& PlaceAt(std::size_t i) const {
    return i < huts.size() ? huts[i] : stops[i - huts.size()];
  }

  template <class Fn>
  void ForEachSegment(Fn fn) const {
    for (std::size_t w = 0; w < x.WayCount(); ++w) {
      for (std::uint32_t k = x.wayStart[w]; k + 1 < x.wayStart[w + 1]; ++k) {
        const std::uint32_t a = x.wayNodes[k], b = x.wayNodes[k + 1];
        if (a == kNone32 || b == kNone32 || a == b) continue;
        if (!x.nodeAt[a].Known() || !x.nodeAt[b].Known()) continue;
        fn(k, a, b, w);
      }
    }
  }

  void SnapPlaces(const Progress& progress) {
    if (progress) progress("snapping stations and huts", 0);
    snaps.assign(Places(), Snap{});
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid;
    for (std::size_t i = 0; i < Places(); ++i) {
      const GeoPoint p = PlaceAt(i).at;
      if (!p.Known()) continue;
      grid[CellKey(static_cast<std::int64_t>(std::floor(p.LatDegrees() / kCellDegrees)),
                   static_cast<std::int64_t>(std::floor(p.LonDegrees() / kCellDegrees)))]
          .push_back(static_cast<std::uint32_t>(i));
    }
    const double reachLat = options.snapMetres / kMetresPerDegree;
    ForEachSegment([&](std::uint32_t k, std::uint32_t a, std::uint32_t b, std::size_t) {
      const GeoPoint pa = x.nodeAt[a], pb = x.nodeAt[b];
      const double lat0 = std::min(pa.LatDegrees(), pb.LatDegrees()) - reachLat;
      const double lat1 = std::max(pa.LatDegrees(), pb.LatDegrees()) + reachLat;
      const double cosLat = std::max(0.01, std::cos(std::max(std::fabs(lat0), std::fabs(lat1)) *
                                                    3.14159265358979323846 / 180));
      const double reachLon = reachLat / cosLat;
      const double lon0 = std::min(pa.LonDegrees(), pb.LonDegrees()) - reachLon;
      const double lon1 = std::max(pa.LonDegrees(), pb.LonDegrees()) + reachLon;
      const auto r0 = static_cast<std::int64_t>(std::floor(lat0 / kCellDegrees));
      const auto r1 = static_cast<std::int64_t>(std::floor(lat1 / kCellDegrees));
      const auto c0 = static_cast<std::int64_t>(std::floor(lon0 / kCellDegrees));
      const auto c1 = static_cast<std::int64_t>(std::floor(lon1 / kCellDegrees));
      if ((r1 - r0 + 1) * (c1 - c0 + 1) > 10000) return;  // a way across half a country: no stop on it
      for (std::int64_t r = r0; r <= r1; ++r) {
        for (std::int64_t c = c0; c <= c1; ++c) {
          const auto it = grid.find(CellKey(r, c));
          if (it == grid.end()) continue;
          for (std::uint32_t i : it->second) {
            const auto [t, metres] = Project(pa, pb, PlaceAt(i).at);
            Snap& s = snaps[i];
            // Ties go to the lower segment, so the result does not depend on hashing.
            if (metres <= options.snapMetres &&
                (s.segment == kNone32 || metres < s.metres || (metres == s.metres && k < s.segment))) {
              s = {k, t, metres};
            }
          }
        }
      }
    });
  }

  void BuildGraph(const Progress& progress) {
    if (progress) progress("building the walking network", 0);
    snapNode.assign(Places(), kNone32);
    // Places on each segment, in order along it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> onSegment;  // segment, place
    for (std::size_t i = 0; i < Places(); ++i) {
      if (snaps[i].segment != kNone32) onSegment.emplace_back(snaps[i].segment, static_cast<std::uint32_t>(i));
    }
    std::sort(onSegment.begin(), onSegment.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return std::pair(snaps[a.second].t, a.second) < std::pair(snaps[b.second].t, b.second);
    });
    // Junctions: way nodes at more or fewer than two segments, and the ends
    // of each run of segments (a way's ends, either side of a gap).
    std::vector<std::uint8_t> segmentsAt(x.nodeAt.size(), 0);  // 3: three or more; 4: a run's end
    {
      std::size_t lastWay = SIZE_MAX;
      std::uint32_t lastB = kNone32;
      ForEachSegment([&](std::uint32_t, std::uint32_t a, std::uint32_t b, std::size_t w) {
        if (w != lastWay || a != lastB) {
          segmentsAt[a] = 4;
          if (lastB != kNone32) segmentsAt[lastB] = 4;
        }
        for (std::uint32_t n : {a, b}) {
          if (segmentsAt[n] < 3) ++segmentsAt[n];
        }
        lastWay = w;
        lastB = b;
      });
      if (lastB != kNone32) segmentsAt[lastB] = 4;
    }
    std::vector<std::uint32_t> graphOf(x.nodeAt.size(), kNone32);
    for (std::uint32_t n = 0; n < segmentsAt.size(); ++n) {
      if (segmentsAt[n] != 0 && segmentsAt[n] != 2) {
        graphOf[n] = static_cast<std::uint32_t>(nodeOf.size());
        nodeOf.push_back(n);
      }
    }
    std::vector<std::uint8_t>().swap(segmentsAt);
    baseNodes = nodeOf.size();
    for (const auto& [k, i] : onSegment) {
      snapNode[i] = static_cast<std::uint32_t>(Nodes());
      placeOfNode.push_back(i);
      placeNodeAt.push_back(Between(x.nodeAt[x.wayNodes[k]], x.nodeAt[x.wayNodes[k + 1]], snaps[i].t));
      // A place snapped onto a node stands where the node's height tag stands.
      const double t = snaps[i].t;
      placeNodeEle.push_back(t <= 0 ? x.nodeEle[x.wayNodes[k]] : t >= 1 ? x.nodeEle[x.wayNodes[k + 1]] : kNoHeight);
    }
    // The arcs: runs of segments from graph node to graph node, cut at the
    // places on them. Two passes over the same arcs: count, then fill.
    auto arcsOf = [&](auto emit) {
      std::size_t next = 0, lastWay = SIZE_MAX;
      std::uint32_t lastB = kNone32, from = kNone32, firstSeg = 0;
      double metres = 0;
      GeoPoint here{};
      ForEachSegment([&](std::uint32_t k, std::uint32_t a, std::uint32_t b, std::size_t w) {
        while (next < onSegment.size() && onSegment[next].first < k) ++next;
        if (w != lastWay || a != lastB || from == kNone32) {
          from = graphOf[a];
          firstSeg = k;
          metres = 0;
          here = x.nodeAt[a];
        }
        for (; next < onSegment.size() && onSegment[next].first == k; ++next) {
          const std::uint32_t p = snapNode[onSegment[next].second];
          metres += GeoDistanceMetres(here, At(p));
          emit(from, p, firstSeg, k, metres, w);
          from = p;
          firstSeg = k;
          metres = 0;
          here = At(p);
        }
        metres += GeoDistanceMetres(here, x.nodeAt[b]);
        here = x.nodeAt[b];
        if (graphOf[b] != kNone32) {
          emit(from, graphOf[b], firstSeg, k, metres, w);
          from = graphOf[b];
          firstSeg = k + 1;
          metres = 0;
        }
        lastWay = w;
        lastB = b;
      });
    };
    std::vector<std::uint32_t> degree(Nodes() + 1, 0);
    arcsOf([&](std::uint32_t a, std::uint32_t b, std::uint32_t, std::uint32_t, double, std::size_t) {
      ++degree[a + 1];
      ++degree[b + 1];
    });
    for (std::size_t i = 1; i < degree.size(); ++i) degree[i] += degree[i - 1];
    arcStart = degree;
    std::vector<std::uint32_t>().swap(degree);
    const std::size_t arcs = arcStart.back();
    arcTo.resize(arcs);
    arcMetres.resize(arcs);
    arcGrade.resize(arcs);
    arcRoad.resize(arcs);
    arcSegA.resize(arcs);
    arcSegB.resize(arcs);
    std::vector<std::uint32_t> fill(arcStart.begin(), arcStart.end() - 1);
    arcsOf([&](std::uint32_t a, std::uint32_t b, std::uint32_t firstSeg, std::uint32_t lastSeg, double metres,
               std::size_t w) {
      for (const bool back : {false, true}) {
        const std::uint32_t u = back ? b : a, v = back ? a : b;
        const std::uint32_t slot = fill[u]++;
        arcTo[slot] = v;
        arcMetres[slot] = static_cast<float>(metres);
        arcGrade[slot] = x.wayGrade[w];
        arcRoad[slot] = x.wayRoad[w];
        // Way nodes inside: wayNodes[firstSeg + 1 .. lastSeg] from a to b.
        arcSegA[slot] = back ? lastSeg : firstSeg;
        arcSegB[slot] = back ? firstSeg : lastSeg;
      }
    });
    dist.assign(Nodes(), kUnreached);
    pred.assign(Nodes(), kNone32);
    predArc.assign(Nodes(), kNone32);
    pointOf.assign(Nodes(), kNone32);
    keep.assign(Nodes(), 0);
    children.assign(Nodes(), 0);
  }

  // Dijkstra from the hut's node; the settled nodes in order, pred and dist set.
  void Search(std::uint32_t hut) {
    for (std::uint32_t n : touched) {
      dist[n] = kUnreached;
      pred[n] = kNone32;
      pointOf[n] = kNone32;
    }
    touched.clear();
    settled.clear();
    const std::uint32_t start = snapNode[hut];
    using Entry = std::pair<float, std::uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    dist[start] = static_cast<float>(snaps[hut].metres);
    touched.push_back(start);
    queue.emplace(dist[start], start);
    const auto reach = static_cast<float>(options.reachMetres * kRoadWeight);
    while (!queue.empty()) {
      const auto [d, u] = queue.top();
      queue.pop();
      if (d > dist[u]) continue;
      if (d > reach) break;
      settled.push_back(u);
      // Another hut ends the walk: what lies beyond is reached through it.
      if (u >= baseNodes && u != start && placeOfNode[u - baseNodes] < huts.size()) continue;
      for (std::uint32_t a = arcStart[u]; a < arcStart[u + 1]; ++a) {
        const std::uint32_t v = arcTo[a];
        const float nd = d + arcMetres[a] * (arcRoad[a] ? static_cast<float>(kRoadWeight) : 1.0f);
        if (nd < dist[v]) {
          if (dist[v] == kUnreached) touched.push_back(v);
          dist[v] = nd;
          pred[v] = u;
          predArc[v] = a;
          queue.emplace(nd, v);
        }
      }
    }
  }

  // Metres along the chosen way from the hut to settled node n (the hut's
  // own way to its path included), and of them on roads without a sidewalk.
  std::pair<double, double> TrueMetres(std::uint32_t n) const {
    double metres = 0, road = 0;
    for (; pred[n] != kNone32; n = pred[n]) {
      const std::uint32_t a = predArc[n];
      metres += arcMetres[a];
      if (arcRoad[a]) road += arcMetres[a];
    }
    return {metres + dist[n], road};  // n is the start: dist holds the hut's snap
  }

  // The full path of a walk from `place` to the hut: its points and tags.
  void Chain(std::uint32_t place, std::uint32_t hut, std::vector<GeoPoint>& pts,
             std::vector<std::int16_t>& tags, std::uint8_t& grade) const {
    pts.clear();
    tags.clear();
    grade = 0;
    pts.push_back(PlaceAt(place).at);
    tags.push_back(place < huts.size() ? x.huts[PlaceAt(place).id].ele : kNoHeight);
    PointsBack(snapNode[place], [](std::uint32_t) { return false; }, pts, tags);
    for (std::uint32_t n = snapNode[place]; pred[n] != kNone32; n = pred[n]) {
      grade = std::max(grade, arcGrade[predArc[n]]);
    }
    pts.push_back(huts[hut].at);
    tags.push_back(x.huts[huts[hut].id].ele);
  }

  static Climbs ClimbsOf(const std::vector<GeoPoint>& pts, const std::vector<std::int16_t>& tags,
                         DemTiles* dem) {
    std::vector<double> heights;
    if (dem) {
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double len = GeoDistanceMetres(pts[i], pts[i + 1]);
        const int steps = std::max(1, static_cast<int>(std::ceil(len / kSampleMetres)));
        for (int s = 0; s < steps; ++s) {
          const GeoPoint p = Between(pts[i], pts[i + 1], static_cast<double>(s) / steps);
          if (auto h = dem->HeightAt(p.LatDegrees(), p.LonDegrees())) heights.push_back(*h);
        }
      }
      if (auto h = dem->HeightAt(pts.back().LatDegrees(), pts.back().LonDegrees()))
        heights.push_back(*h);
      return FilteredClimbs(heights);
    }
    // Between tagged heights the path rises evenly, so the climbs are the
    // differences between neighbouring tags, unfiltered. They count as known
    // only when tags stand near both ends; otherwise what lies beyond the
    // outermost tags is missing.
    Climbs c;
    std::optional<double> last;
    double along = 0, firstAt = -1, lastAt = -1;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (i > 0) along += GeoDistanceMetres(pts[i - 1], pts[i]);
      const std::int16_t t = tags[i];
      if (t == kNoHeight) continue;
      if (last) (t > *last ? c.ascent : c.descent) += std::fabs(t - *last);
      if (firstAt < 0) firstAt = along;
      lastAt = along;
      last = t;
    }
    const double nearEnd = std::max(kTagNearEndMetres, kTagNearEndShare * along);
    c.known = firstAt >= 0 && lastAt > firstAt && firstAt <= nearEnd && along - lastAt <= nearEnd;
    return c;
  }

  // The tree of the walks to `leaves`, simplified: its ends and forks (the
  // key nodes) are kept, and between them the points the simplification
  // needs. Points follow point 0 (the hut) in settle order of their key
  // node, parents first.
  void BuildTree(const std::vector<std::uint32_t>& leaves, HutWalks& out, DemTiles* dem) {
    for (std::uint32_t leaf : leaves) {
      for (std::uint32_t n = leaf; n != kNone32 && keep[n] == 0; n = pred[n]) keep[n] = 1;
    }
    for (std::uint32_t n : settled) {
      if (keep[n] != 0 && pred[n] != kNone32 && children[pred[n]] < 255) ++children[pred[n]];
    }
    auto isKey = [&](std::uint32_t n) {
      return pred[n] == kNone32 || n >= baseNodes || children[n] != 1;
    };
    std::vector<GeoPoint> pts;
    std::vector<std::int16_t> tags;
    std::vector<std::uint8_t> kept;
    for (std::uint32_t n : settled) {
      if (keep[n] == 0 || !isKey(n)) continue;
      if (pred[n] == kNone32) {  // where the hut meets its path
        pointOf[n] = static_cast<std::uint32_t>(out.tree.size());
        out.tree.push_back({At(n), PointHeight(At(n), Ele(n), dem), 0});
        continue;
      }
      // The stretch from this key node back to the key node before it.
      pts.clear();
      tags.clear();
      PointsBack(n, isKey, pts, tags);
      std::uint32_t m = pred[n];
      while (!isKey(m)) m = pred[m];
      kept.assign(pts.size(), 0);
      DouglasPeucker(pts, kept, 0, pts.size() - 1);
      std::uint32_t parent = pointOf[m];
      for (std::size_t i = pts.size() - 1; i-- > 1;) {
        if (!kept[i]) continue;
        out.tree.push_back({pts[i], PointHeight(pts[i], tags[i], dem), parent});
        parent = static_cast<std::uint32_t>(out.tree.size() - 1);
      }
      pointOf[n] = static_cast<std::uint32_t>(out.tree.size());
      out.tree.push_back({pts[0], PointHeight(pts[0], tags[0], dem), parent});
    }
  }

  static void DouglasPeucker(const std::vector<GeoPoint>& pts, std::vector<std::uint8_t>& kept,
                             std::size_t first, std::size_t last) {
    if (last <= first + 1) return;
    double worst = -1;
    std::size_t worstAt = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double off = OffLine(pts[first], pts[last], pts[i]);
      if (off > worst) {
        worst = off;
        worstAt = i;
      }
    }
    if (worst <= kPathToleranceMetres) return;
    kept[worstAt] = 1;
    DouglasPeucker(pts, kept, first, worstAt);
    DouglasPeucker(pts, kept, worstAt, last);
  }

  std::int16_t PointHeight(GeoPoint p, std::int16_t tag, DemTiles* dem) const {
    if (dem) {
      const auto h = dem->HeightAt(p.LatDegrees(), p.LonDegrees());
      return h ? static_cast<std::int16_t>(std::lround(*h)) : kNoHeight;
    }
    return tag;
  }

  HutWalks WalksOf(std::uint32_t hut, DemTiles* dem) {
    HutWalks out;
    if (snapNode[hut] == kNone32) return out;
    Search(hut);
    // The best stop of each station and every other hut reached.
    struct Reached {
      std::uint32_t place;
      double metres, cost;
    };
    std::unordered_map<std::uint32_t, Reached> station;
    std::vector<Reached> reached;
    for (std::uint32_t n : settled) {
      if (n < baseNodes) continue;
      const std::uint32_t place = placeOfNode[n - baseNodes];
      if (place == hut) continue;
      const double metres = TrueMetres(n).first + snaps[place].metres;
      const double cost = dist[n] + snaps[place].metres;
      if (metres > options.reachMetres) continue;
      if (place < huts.size()) {
        reached.push_back({place, metres, cost});
      } else {
        // A station's stops compete as the search does, by weighted length.
        const std::uint32_t s = PlaceAt(place).id;
        const auto it = station.find(s);
        if (it == station.end() || cost < it->second.cost) station[s] = {place, metres, cost};
      }
    }
    for (const auto& [s, r] : station) reached.push_back(r);
    std::sort(reached.begin(), reached.end(),
              [](const Reached& a, const Reached& b) { return a.place < b.place; });
    if (reached.empty()) return out;

    std::vector<std::uint32_t> leaves;
    for (const Reached& r : reached) leaves.push_back(snapNode[r.place]);
    // Point 0 is the hut.
    out.tree.push_back({huts[hut].at, HutHeight(x.huts[huts[hut].id], dem), kNone32});
    BuildTree(leaves, out, dem);
    std::vector<GeoPoint> pts;
    std::vector<std::int16_t> tags;
    for (const Reached& r : reached) {
      Walk w;
      w.hut = huts[hut].id;
      w.toHut = r.place < huts.size();
      w.other = PlaceAt(r.place).id;
      w.metres = r.metres;
      w.roadMetres = TrueMetres(snapNode[r.place]).second;
      Chain(r.place, hut, pts, tags, w.grade);
      w.climbs = ClimbsOf(pts, tags, dem);
      w.leaf = static_cast<std::uint32_t>(out.tree.size());
      const GeoPoint start = PlaceAt(r.place).at;
      out.tree.push_back({start, PointHeight(start, tags.front(), dem), pointOf[snapNode[r.place]]});
      out.walks.push_back(w);
    }
    for (std::uint32_t n : settled) keep[n] = 0, children[n] = 0;
    return out;
  }
};

WalkNetwork::WalkNetwork(const OsmExtract& extract, const std::vector<Place>& huts,
                         const std::vector<Place>& stops, const NetworkOptions& options,
                         const Progress& progress)
    : impl_(std::make_unique<Impl>(extract, options)) {
  impl_->huts = huts;
  impl_->stops = stops;
  impl_->SnapPlaces(progress);
  impl_->BuildGraph(progress);
}

WalkNetwork::~WalkNetwork() = default;

bool WalkNetwork::HutSnapped(std::uint32_t hut) const { return impl_->snapNode[hut] != kNone32; }
bool WalkNetwork::StopSnapped(std::size_t stop) const {
  return impl_->snapNode[impl_->huts.size() + stop] != kNone32;
}
std::size_t WalkNetwork::NodeCount() const { return impl_->Nodes(); }
std::size_t WalkNetwork::ArcCount() const { return impl_->arcTo.size(); }

HutWalks WalkNetwork::WalksOf(std::uint32_t hut, DemTiles* dem) { return impl_->WalksOf(hut, dem); }

}  // namespace pendlix::osm
