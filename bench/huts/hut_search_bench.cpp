// The nearest-station search on a walking network at the scale of the Alps:
// 10,000 huts, 40,000 stations, 400,000 walks, made up deterministically. The
// floor is a plain Dijkstra over the same walks (binary heap, node labels,
// the walks of each hut in one compact run), measured in the same run.
//
//   pendlix_hut_search_bench [--rounds=N] [--no-ratio] [benchmark flags]
//
// Two sets of queries, each run by both searches:
//   typical  every 5th hut, with the search's stop rule (the floor stops by
//            the same rule);
//   whole    20 huts on a copy of the network in which no station counts as
//            a destination, so that both searches run over every hut and walk.
// First prints, per set, the median over --rounds (default 7) of the CPU time
// of the whole set, hut search and floor alternately, and their ratio; then
// runs the Google Benchmark cases (one iteration = the whole set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/dataset.hpp"
#include "data/lookup.hpp"
#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"

namespace pendlix {
namespace {

constexpr std::uint32_t kHuts = 10'000;
constexpr std::uint32_t kStations = 40'000;
constexpr std::uint32_t kWalks = 400'000;
constexpr std::uint32_t kStationWalksPerHut = 20;  // so 200,000 station walks
constexpr std::uint32_t kHutPairs = (kWalks - kHuts * kStationWalksPerHut) / 2;
constexpr std::uint32_t kBase = 50'000;  // hut-node base, above every station slot
constexpr double kWidthKm = 1000.0, kHeightKm = 250.0, kCellKm = 5.0;
constexpr double kDetour = 1.35;  // path length over straight distance

struct Point {
  double x, y;  // km
};

// Points sorted into square cells, for the nearest neighbours of a point.
class Grid {
 public:
  explicit Grid(const std::vector<Point>& points) : points_(points) {
    cols_ = static_cast<int>(std::ceil(kWidthKm / kCellKm));
    rows_ = static_cast<int>(std::ceil(kHeightKm / kCellKm));
    cells_.resize(static_cast<std::size_t>(cols_ * rows_));
    for (std::uint32_t i = 0; i < points.size(); ++i) cells_[Cell(points[i])].push_back(i);
  }

  // The `k` nearest points to `p` (not `self`), nearest first, ties by index.
  std::vector<std::uint32_t> Nearest(Point p, std::size_t k, std::uint32_t self) const {
    const int cx = Col(p), cy = Row(p);
    std::vector<std::pair<double, std::uint32_t>> found;
    for (int r = 1;; ++r) {
      found.clear();
      for (int y = std::max(0, cy - r); y <= std::min(rows_ - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(cols_ - 1, cx + r); ++x)
          for (std::uint32_t i : cells_[static_cast<std::size_t>(y * cols_ + x)])
            if (i != self) found.push_back({Km(p, points_[i]), i});
      if (found.size() < k) continue;
      std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(k), found.end());
      // Every point within r cells is in; the k-th must lie within that reach.
      if (found[k - 1].first <= r * kCellKm) break;
    }
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < k; ++i) out.push_back(found[i].second);
    return out;
  }

  static double Km(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

 private:
  int Col(Point p) const { return std::clamp(static_cast<int>(p.x / kCellKm), 0, cols_ - 1); }
  int Row(Point p) const { return std::clamp(static_cast<int>(p.y / kCellKm), 0, rows_ - 1); }
  std::size_t Cell(Point p) const { return static_cast<std::size_t>(Row(p) * cols_ + Col(p)); }

  const std::vector<Point>& points_;
  int cols_ = 0, rows_ = 0;
  std::vector<std::vector<std::uint32_t>> cells_;
};

std::uint16_t Tenths(double km) {
  return static_cast<std::uint16_t>(std::min(65000.0, std::round(km * kDetour * 10.0)));
}

// Every tenth station has no name of its own and so never counts.
Dataset SyntheticAlps() {
  std::mt19937_64 random(24);
  const auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random() >> 11) * 0x1.0p-53;
  };
  const auto climb = [&](std::uint64_t limit) { return static_cast<std::uint16_t>(random() % limit); };
  std::vector<Point> huts(kHuts), stations(kStations);
  for (Point& p : huts) p = {uniform(0, kWidthKm), uniform(0, kHeightKm)};
  for (Point& p : stations) p = {uniform(0, kWidthKm), uniform(0, kHeightKm)};
  const Grid hutGrid(huts), stationGrid(stations);

  struct Walk {
    std::uint32_t to;  // node number
    std::uint16_t distance, descent, ascent;
  };
  std::vector<std::vector<Walk>> walks(kHuts);
  for (std::uint32_t h = 0; h < kHuts; ++h) {
    for (std::uint32_t s : stationGrid.Nearest(huts[h], kStationWalksPerHut, kNone32)) {
      walks[h].push_back({s + 1, Tenths(Grid::Km(huts[h], stations[s])), climb(300),
                          static_cast<std::uint16_t>(300 + climb(1500))});
    }
  }
  // Hut pairs in rounds: each hut's nearest, then each one's second nearest,
  // and so on, until there are exactly kHutPairs; each pair walks both ways.
  std::vector<std::vector<std::uint32_t>> near(kHuts);
  for (std::uint32_t h = 0; h < kHuts; ++h) near[h] = hutGrid.Nearest(huts[h], 25, h);
  std::unordered_set<std::uint64_t> pairs;
  for (std::size_t rank = 0; pairs.size() < kHutPairs; ++rank) {
    for (std::uint32_t h = 0; h < kHuts && pairs.size() < kHutPairs; ++h) {
      const std::uint32_t o = near[h][rank];
      if (!pairs.insert(std::uint64_t{std::min(h, o)} << 32 | std::max(h, o)).second) continue;
      const std::uint16_t distance = Tenths(Grid::Km(huts[h], huts[o]));
      const std::uint16_t up = climb(1200), down = climb(1200);
      walks[h].push_back({kBase + o, distance, down, up});
      walks[o].push_back({kBase + h, distance, up, down});
    }
  }

  Dataset d;
  d.hutNodeBase = kBase;
  d.stations.resize(kStations + 1);
  for (std::uint32_t s = 1; s <= kStations; ++s) {
    if (s % 10 == 0) continue;  // nameIndex 0, and list position 0 is station 1
    const auto position = static_cast<std::uint32_t>(d.stationNames.size());
    d.stationNames.push_back("Ort " + std::to_string(s));
    d.stations[s].nameIndex = position;
    d.stations[position].stationOfName = StationNo{s};
  }
  for (std::uint32_t h = 0; h < kHuts; ++h) d.hutNames.push_back("Hütte " + std::to_string(h));
  d.hutEdges.reserve(kWalks);
  for (std::uint32_t h = 0; h < kHuts; ++h) {
    std::shuffle(walks[h].begin(), walks[h].end(), random);  // stations and huts mixed
    const auto first = static_cast<std::uint32_t>(d.hutEdges.size());
    for (const Walk& w : walks[h]) {
      HutEdge e{};
      e.from = NodeNo{kBase + h};
      e.to = NodeNo{w.to};
      e.distance = w.distance;
      e.descent = w.descent;
      e.ascent = w.ascent;
      d.hutEdges.push_back(e);
    }
    if (d.hutEdges.size() > first) d.hutEdges[h].firstEdgeOfHut = EdgeNo{first};
  }
  return d;
}

// The same network with no station that counts as a destination.
Dataset WithoutDestinations(Dataset d) {
  for (StationSlot& s : d.stations) {
    s.nameIndex = 0;
    s.stationOfName = StationNo{0};
  }
  return d;
}

// A plain Dijkstra over the same walks: labels on nodes (huts, then station
// slots), a binary heap with stale entries passed over, touched nodes reset.
// It gets the same head start as the hut search: the walks of each hut in
// one compact run of (node, length), read in order, and a heap whose storage
// is kept from one query to the next. Stations are end points, as in the hut
// search. With the stop rule it stops at the first hut farther than 4 x and
// 100 tenths beyond the nearest station that counts. Returns that nearest
// distance (0xFFFF: none).
class DijkstraFloor {
 public:
  explicit DijkstraFloor(const Dataset& d) : huts_(static_cast<std::uint32_t>(d.hutNames.size())) {
    begin_.push_back(0);
    for (std::uint32_t k = 0; k < huts_; ++k) {
      const EdgeRange r = EdgesOfHut(d, k);
      for (std::uint32_t i = r.begin; i < r.end; ++i) {
        const HutEdge& e = d.hutEdges[i];
        const std::uint32_t n = d.IsHutNode(e.to) ? d.HutOfNode(e.to) : huts_ + e.to.v;
        walks_.push_back({n, e.distance});
      }
      begin_.push_back(static_cast<std::uint32_t>(walks_.size()));
    }
    counts_.resize(d.stations.size());
    for (std::uint32_t s = 0; s < d.stations.size(); ++s) counts_[s] = IsListedStation(d, StationNo{s});
    distance_.assign(huts_ + d.stations.size(), kNone32);
  }

  std::uint32_t Run(std::uint32_t hut) {
    for (std::uint32_t n : touched_) distance_[n] = kNone32;
    touched_.clear();
    heap_.clear();
    std::uint32_t nearest = kNone16;
    Set(hut, 0);
    Push(0, hut);
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>{});
      const auto at = static_cast<std::uint32_t>(heap_.back() >> 32);
      const auto k = static_cast<std::uint32_t>(heap_.back());
      heap_.pop_back();
      if (at != distance_[k]) continue;
      if (at > 4 * nearest || at > nearest + 100) break;
      for (std::uint32_t i = begin_[k]; i < begin_[k + 1]; ++i) {
        const Walk w = walks_[i];
        const std::uint32_t sum = at + w.length;
        if (sum >= distance_[w.node]) continue;
        Set(w.node, sum);
        if (w.node < huts_) {
          Push(sum, w.node);
        } else if (counts_[w.node - huts_] != 0 && sum < nearest) {
          nearest = sum;
        }
      }
    }
    return nearest;
  }

 private:
  struct Walk {
    std::uint32_t node;
    std::uint32_t length;  // tenths of a km
  };

  void Set(std::uint32_t n, std::uint32_t value) {
    if (distance_[n] == kNone32) touched_.push_back(n);
    distance_[n] = value;
  }
  // Key distance << 32 | hut: one comparison per heap step.
  void Push(std::uint32_t at, std::uint32_t k) {
    heap_.push_back(std::uint64_t{at} << 32 | k);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>{});
  }

  std::uint32_t huts_;
  std::vector<std::uint32_t> begin_;  // per hut, and one past the last
  std::vector<Walk> walks_;
  std::vector<std::uint8_t> counts_;
  std::vector<std::uint32_t> distance_;
  std::vector<std::uint32_t> touched_;
  std::vector<std::uint64_t> heap_;  // binary min-heap
};

struct QuerySet {
  std::string name;
  std::shared_ptr<const Dataset> data;
  std::vector<std::uint32_t> huts;
};

struct Searches {
  explicit Searches(const Dataset& d) : huts(d), floor(d) {}
  HutSearch huts;
  DijkstraFloor floor;
  // The stations found are only counted.
  std::size_t added = 0;
  const StationSeen box = [this](StationNo) { ++added; };

  std::uint64_t RunHutSearch(const std::vector<std::uint32_t>& queries) {
    std::uint64_t sum = 0;
    for (std::uint32_t q : queries) sum += huts.FindNearestStation(q, box).nearestDistance;
    return sum;
  }
  std::uint64_t RunFloor(const std::vector<std::uint32_t>& queries) {
    std::uint64_t sum = 0;
    for (std::uint32_t q : queries) sum += floor.Run(q);
    return sum;
  }
};

double ThreadCpuMillis() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Both searches must find the same nearest distances, or the comparison
// would not be one of equal work.
bool Agree(const QuerySet& set, Searches& s) {
  for (std::uint32_t q : set.huts) {
    const std::uint32_t a = s.huts.FindNearestStation(q, s.box).nearestDistance;
    const std::uint32_t b = s.floor.Run(q);
    if (a != b) {
      std::fprintf(stderr, "%s: hut %u: hut search %u, floor %u\n", set.name.c_str(), q, a, b);
      return false;
    }
  }
  return true;
}

void PrintRatio(const QuerySet& set, int rounds) {
  Searches s(*set.data);
  long long expansions = 0;
  for (std::uint32_t q : set.huts) {
    s.huts.FindNearestStation(q, s.box);
    expansions += s.huts.Expansions();
  }
  std::vector<double> hut, floor;
  for (int r = 0; r < rounds; ++r) {
    double t0 = ThreadCpuMillis();
    benchmark::DoNotOptimize(s.RunHutSearch(set.huts));
    hut.push_back(ThreadCpuMillis() - t0);
    t0 = ThreadCpuMillis();
    benchmark::DoNotOptimize(s.RunFloor(set.huts));
    floor.push_back(ThreadCpuMillis() - t0);
  }
  const double h = Median(hut), f = Median(floor);
  std::printf("%-8s %5zu queries, %8.1f expansions each: hut search %9.2f ms, floor %9.2f ms, ratio %.2f\n",
              set.name.c_str(), set.huts.size(),
              static_cast<double>(expansions) / static_cast<double>(set.huts.size()), h, f, h / f);
}

void Register(const std::shared_ptr<const QuerySet>& set) {
  const auto searches = std::make_shared<Searches>(*set->data);
  benchmark::RegisterBenchmark(("HutSearch/" + set->name).c_str(), [set, searches](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(searches->RunHutSearch(set->huts));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("DijkstraFloor/" + set->name).c_str(), [set, searches](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(searches->RunFloor(set->huts));
  })->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  using namespace pendlix;
  int rounds = 7;
  bool ratio = true;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--rounds=")) {
      rounds = std::max(1, std::stoi(std::string(a.substr(9))));
    } else if (a == "--no-ratio") {
      ratio = false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  const auto alps = std::make_shared<const Dataset>(SyntheticAlps());
  const auto none = std::make_shared<const Dataset>(WithoutDestinations(*alps));
  auto typical = std::make_shared<QuerySet>(QuerySet{"typical", alps, {}});
  for (std::uint32_t h = 0; h < kHuts; h += 5) typical->huts.push_back(h);
  auto whole = std::make_shared<QuerySet>(QuerySet{"whole", none, {}});
  for (std::uint32_t h = 0; h < kHuts; h += kHuts / 20) whole->huts.push_back(h);
  std::printf("network: %zu huts, %zu stations, %zu walks\n", alps->hutNames.size(),
              alps->stations.size() - 1, alps->hutEdges.size());

  for (const auto& set : {typical, whole}) {
    Searches check(*set->data);
    if (!Agree(*set, check)) return 1;
    if (ratio) PrintRatio(*set, rounds);
  }
  Register(typical);
  Register(whole);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
