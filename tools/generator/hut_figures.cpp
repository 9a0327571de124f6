/*
 * Checks a hut network by recounting it and pairing each count with the fixed number it must
 * equal. One pass over the edge array fills counters, sets and maps, which later loops compare per
 * hut and per pair of huts. A second measurement searches from each hut in turn and follows the
 * found routes back edge by edge. The rows that differ then become messages. BuildHutNetwork
 * measures the table before the searches, because these write into the edge records, and writes
 * the network afresh afterwards.
 */
#include "tools/generator/hut_figures.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "data/lookup.hpp"
#include "huts/hut_search.hpp"

namespace pendlix::gen {
namespace {

constexpr int kBase = static_cast<int>(kHutNodeBase);

// Skips UTF-8 continuation bytes, whose top two bits are 10. "Hütte" has six bytes but counts as
// five characters, since ü takes two.
int CountChars(const std::string& utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Collects the names of the stations the search offers, in the order it
// finds them.
struct NameCollector {
  std::vector<std::string> names;
  // The returned callback refers to this collector and to d, so both must outlive the search that
  // calls it. Stations with different numbers but the same name fill one entry.
  StationSeen Seen(const Dataset& d) {
    return [this, &d](StationNo s) {
      const std::string name = StationName(d, s);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
  }
};

}  // namespace

std::vector<HutFigure> MeasureHutTable(const Dataset& d) {
  const auto& edges = d.hutEdges;
  long long toStation = 0, toHut = 0, listedEdges = 0, unnamedEdges = 0, zero = 0, zeroNoClimb = 0,
            uphill = 0, maxDistance = 0, maxClimb = 0, backToSelf = 0, minEdges = 99, maxEdges = 0,
            withEdges = 0, unordered = 0, badFirst = 0, longestName = 0, counterpartless = 0,
            hutsWithoutEdgesReached = 0;
  std::set<std::uint32_t> stations, unnamedStations;
  std::set<int> withListed, withStation;
  std::map<std::pair<int, int>, int> pairEdges;
  std::multiset<std::tuple<int, int, int, int, int>>
      hutEdges;  // from, to, distance, descent, ascent
  std::map<int, int> count;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const HutEdge& e = edges[i];
    // The built-in numbering: everything fits an int.
    const int fromNode = static_cast<int>(e.from.v), toNode = static_cast<int>(e.to.v);
    const int from = fromNode - kBase;
    // A hut's edges form one run, so equal neighbours are in order and only a step back to a lower
    // node counts.
    if (i > 0 && e.from.v < edges[i - 1].from.v) ++unordered;
    ++count[from];
    maxDistance = std::max<long long>(maxDistance, e.distance);
    maxClimb = std::max<long long>(maxClimb, std::max(e.ascent, e.descent));
    if (e.to.v >= kHutNodeBase) {
      ++toHut;
      backToSelf += e.to.v == e.from.v;
      // With the smaller node first, both directions of a path share one entry, and a single route
      // adds two edges to it.
      pairEdges[{std::min(fromNode, toNode), std::max(fromNode, toNode)}]++;
      hutEdges.insert({fromNode, toNode, e.distance, e.descent, e.ascent});
      continue;
    }
    ++toStation;
    stations.insert(e.to.v);
    withStation.insert(from);
    const bool listed = IsListedStation(d, StationNo{e.to.v});
    // An unlisted station that has departures falls into neither of the two counts.
    if (listed) {
      ++listedEdges;
      withListed.insert(from);
    } else if (d.stations[e.to.v].firstDeparture.v == 0) {
      ++unnamedEdges;
      unnamedStations.insert(e.to.v);
    }
    if (e.distance == 0) {
      ++zero;
      zeroNoClimb += e.ascent == 0 && e.descent == 0;
    }
    uphill += e.ascent > e.descent;
  }
  for (const auto& [f, t, dist, down, up] : hutEdges) {
    // An edge of distance 30, descent 200 and ascent 500 needs a way back of distance 30, descent
    // 500 and ascent 200. Comparing the counts also catches a route stored twice one way but once
    // the other.
    if (hutEdges.count({f, t, dist, down, up}) != hutEdges.count({t, f, dist, up, down}))
      ++counterpartless;
  }
  for (int k = 0; k < static_cast<int>(d.hutNames.size()); ++k) {
    longestName =
        std::max<long long>(longestName, CountChars(d.hutNames[static_cast<std::size_t>(k)]));
    // Looks the hut up without count[k], which would insert a zero entry: the pair check below
    // takes a missing key to mean a hut without edges.
    const auto it = count.find(k);
    const int n = it == count.end() ? 0 : it->second;
    if (n) {
      ++withEdges;
      minEdges = std::min<long long>(minEdges, n);
      maxEdges = std::max<long long>(maxEdges, n);
    }
    if (static_cast<std::size_t>(k) < edges.size()) {
      // The k-th edge record carries the first-edge number of hut k, whatever hut the edge itself
      // belongs to.
      const std::uint32_t first = edges[static_cast<std::size_t>(k)].firstEdgeOfHut.v;
      const auto node = static_cast<std::uint32_t>(kBase + k);
      // The number must point at the start of the hut's run, so the edge before it has to belong
      // to another hut. Testing for 0 first avoids reading before the array. A hut without edges
      // must hold 0.
      const bool ok = n ? edges[first].from.v == node &&
                              (first == 0 || edges[first - 1u].from.v != node)
                        : first == 0;
      badFirst += !ok;
    }
  }
  for (const auto& [pair, n] : pairEdges) {
    if (!count.count(pair.first - kBase) || !count.count(pair.second - kBase))
      ++hutsWithoutEdgesReached;
  }
  long long joined = 0, doubled = 0;
  for (const auto& [pair, n] : pairEdges) {
    ++joined;
    // Two routes give four edges. The stated figures agree: 896 pairs with two edges and 3 with
    // four make 1804.
    doubled += n == 4;
  }
  // A missing name gives -1, so it cannot pass for a hut that is stated to have 0 edges.
  auto edgeCount = [&](const char* hut) {
    const auto it = std::find(d.hutNames.begin(), d.hutNames.end(), hut);
    return it == d.hutNames.end()
               ? -1LL
               : static_cast<long long>(count[static_cast<int>(it - d.hutNames.begin())]);
  };
  // Several stated values, such as 905, 2786 and 982, also stand as constants in hut_network.cpp
  // and must change together with them.
  return {
      {"huts", static_cast<long long>(d.hutNames.size()), 905},
      {"longest hut name", longestName, 39},
      {"edges", static_cast<long long>(edges.size()), 2786},
      {"edges out of hut order", unordered, 0},
      {"huts whose first-edge word is wrong", badFirst, 0},
      {"huts with edges", withEdges, 903},
      {"fewest edges of a hut with edges", minEdges, 1},
      {"most edges of a hut", maxEdges, 9},
      {"edges of Neubergerhütte", edgeCount("Neubergerhütte"), 0},
      {"edges of Patscherkofelhütte NF", edgeCount("Patscherkofelhütte NF"), 0},
      {"edges to stations", toStation, 982},
      {"edges between huts", toHut, 1804},
      {"edges back to their own hut", backToSelf, 0},
      {"hut edges without counterpart", counterpartless, 0},
      {"edges to huts without edges", hutsWithoutEdgesReached, 0},
      {"hut pairs joined", joined, 899},
      {"hut pairs joined by two routes", doubled, 3},
      {"different stations reached", static_cast<long long>(stations.size()), 475},
      {"unnamed stations without departures reached",
       static_cast<long long>(unnamedStations.size()), 44},
      {"edges to unnamed stations without departures", unnamedEdges, 66},
      {"huts with an edge to a listed station", static_cast<long long>(withListed.size()), 679},
      {"huts with an edge to any station", static_cast<long long>(withStation.size()), 699},
      {"longest edge", maxDistance, 580},
      {"edges of distance 0", zero, 32},
      {"edges of distance 0 without climbs", zeroNoClimb, 29},
      {"largest climb", maxClimb, 4355},
      {"station edges with more ascent than descent", uphill, 925},
  };
}

std::vector<HutFigure> MeasureHutSearches(const Dataset& d) {
  HutSearch search(d);
  long long none = 0, fewest = 99, most = 0, mostHuts = 0, maxExpansions = 0, maxDistance = 0,
            maxAscent = 0, maxDescent = 0, maxLegs = 0, mostLegRoutes = 0;
  // The 16-bit counter reaches the end only while there are at most 65535 huts.
  for (std::uint16_t k = 0; k < d.hutNames.size(); ++k) {
    NameCollector box;
    const auto& result = search.FindNearestStation(k, box.Seen(d));
    // Taken before the early exit, so searches that find no station count too.
    maxExpansions = std::max<long long>(maxExpansions, search.Expansions());
    if (!result.Found()) {
      ++none;
      continue;
    }
    const auto n = static_cast<long long>(box.names.size());
    fewest = std::min(fewest, n);
    // A new maximum restarts the tally and the next line counts this hut: sizes 3, 5, 5, 2 end
    // with a maximum of 5 held by two huts.
    if (n > most) most = n, mostHuts = 0;
    mostHuts += n == most;
    // Every listed station that the search reached: its route and totals.
    std::set<std::uint32_t> reached;
    // A station can be the end of several reached edges; the set keeps it once, so each route is
    // measured once.
    for (std::uint32_t i = 0; i < d.EdgeCount(); ++i) {
      const HutEdge& e = d.hutEdges[i];
      if (e.to.v < kHutNodeBase && search.Label(EdgeNo{i}).bestDistance != kNone16 &&
          IsListedStation(d, StationNo{e.to.v}))
        reached.insert(e.to.v);
    }
    for (std::uint32_t s : reached) {
      const EdgeNo arrival = search.FindArrivalEdge(StationNo{s});
      WalkTotals totals;
      long long legs = 0;
      // Runs from the arrival edge back to the start of the route. FormatWalkLine is called only
      // for the totals it carries from leg to leg, so each route needs a fresh WalkTotals.
      for (EdgeNo e = arrival; !e.IsNone(); e = search.Label(e).prevEdge) {
        search.FormatWalkLine(e, totals, ",");
        ++legs;
      }
      maxDistance = std::max<long long>(maxDistance, totals.distance);
      maxAscent = std::max<long long>(maxAscent, totals.ascent);
      maxDescent = std::max<long long>(maxDescent, totals.descent);
      if (legs > maxLegs) maxLegs = legs, mostLegRoutes = 0;
      mostLegRoutes += legs == maxLegs;
    }
  }
  return {
      {"huts without a station", none, 3},
      {"fewest stations collected", fewest, 1},
      {"most stations collected", most, 12},
      {"huts collecting the most", mostHuts, 1},
      {"most expansions of a search", maxExpansions, 43},
      {"largest route distance", maxDistance, 620},
      {"largest route ascent", maxAscent, 4120},
      {"largest route descent", maxDescent, 3445},
      {"most legs of a route", maxLegs, 7},
      {"routes with the most legs", mostLegRoutes, 1},
  };
}

// Appends to out and keeps what is already there.
void AddHutSearchFigures(const Dataset& d, std::vector<Figure>& out) {
  for (const auto& f : MeasureHutSearches(d))
    out.push_back({f.name, std::to_string(f.measured), std::to_string(f.stated)});
}

// A value above the stated one fails just like one below it, for example "huts: 906 (stated 905)".
// BuildHutNetwork accepts a draw only when this list is empty.
std::vector<std::string> FailedFigures(const std::vector<HutFigure>& figures) {
  std::vector<std::string> out;
  for (const auto& f : figures) {
    if (!f.Holds())
      out.push_back(f.name + ": " + std::to_string(f.measured) + " (stated " +
                    std::to_string(f.stated) + ")");
  }
  return out;
}

}  // namespace pendlix::gen
