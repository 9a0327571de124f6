// Arrive-by against the whole-day forward search, side by side: the same
// pairs of listed stations, through a planner session as the front ends run
// them, each arrive-by query and its forward search timed one after the other
// pair by pair (CPU time of this thread), so that a busier or quieter machine
// meets both alike. An arrive-by query is the backward scan and the journey
// it rebuilds and prints. Then the way back from huts against one arrive-by
// query home from one of the hut's stations, likewise pair by pair, for huts
// with few and with many stations in walking reach: one backward scan
// answers for all of them, so the ratio should not grow with their number.
// Then the Google Benchmark cases on the same pairs, with the plain
// connection scan as the floor.
//
//   pendlix_arrive_by_bench [--data=builtin|FILE] [--pairs=N] [--no-medians] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/floor/connection_scan.hpp"
#include "data/binary_form.hpp"
#include "data/builtin.hpp"
#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "huts/hut_search.hpp"
#include "planner/planner.hpp"

namespace pendlix {
namespace {

class CountingSink final : public OutputSink {
 public:
  std::size_t lines = 0;
  std::size_t noConnection = 0;
  void Line(std::string_view) override { ++lines; }
  void Block(std::string_view) override { ++lines; }
  void Message(std::string_view) override { ++noConnection; }
};

struct Setup {
  std::string name;
  Dataset data;
  std::vector<std::pair<int, int>> pairs;  // list positions, a fixed random sample
};

Setup MakeSetup(std::string_view which, std::size_t count) {
  Setup s;
  s.name = which == "builtin" ? "built-in data set" : std::string(which);
  s.data = which == "builtin" ? LoadBuiltinDataset() : LoadDatasetFile(std::string(which));
  const int names = static_cast<int>(s.data.stationNames.size());
  std::mt19937 pick(7);
  std::uniform_int_distribution<int> any(0, names - 1);
  while (names > 1 && s.pairs.size() < count) {
    const int a = any(pick), b = any(pick);
    if (a != b) s.pairs.emplace_back(a, b);
  }
  return s;
}

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The request of one query: the whole-day window, or arrive-by `by`.
SearchRequest RequestFor(const std::pair<int, int>& p, std::optional<std::uint16_t> by) {
  SearchRequest r;  // window 00:00-24:00
  r.start = p.first;
  r.destination = p.second;
  if (by) r.arriveBy = Clock{*by};
  return r;
}

void PrintMedians(const Setup& s) {
  std::printf("%s: %zu stop records, %zu pairs\n", s.name.c_str(),
              static_cast<std::size_t>(s.data.RecordCount()), s.pairs.size());
  for (const std::uint16_t by : {std::uint16_t{2400}, std::uint16_t{1200}}) {
    Planner forward(s.data), backward(s.data);
    CountingSink out;
    std::vector<double> a, b, sum, sumForward;
    for (const auto& p : s.pairs) {
      double t0 = ThreadCpuMicros();
      backward.Search(RequestFor(p, by), out);
      a.push_back(ThreadCpuMicros() - t0);
      t0 = ThreadCpuMicros();
      forward.Search(RequestFor(p, std::nullopt), out);
      b.push_back(ThreadCpuMicros() - t0);
    }
    double totalA = 0, totalB = 0;
    for (double x : a) totalA += x;
    for (double x : b) totalB += x;
    const double ma = Median(a), mb = Median(b);
    std::printf(
        "arrive-by %s: median %.1f us against a whole-day forward search %.1f us: %.2fx "
        "(mean %.2fx)\n",
        FormatClock(Clock{by}).c_str(), ma, mb, mb > 0 ? ma / mb : 0.0,
        totalB > 0 ? totalA / totalB : 0.0);
  }
  std::fflush(stdout);
}

// One way back: from hut `hut` (list position) home to station `home`, and
// the arrive-by query it is measured against, from the hut's nearest
// station (`nearest`) home; `stations` is the number of stations in reach.
struct WayBack {
  int hut = -1;
  int home = -1;
  int nearest = -1;
  std::size_t stations = 0;
};

// Huts with at most this many stations in reach count as few, with at least
// kManyStations as many.
constexpr std::size_t kFewStations = 2;
constexpr std::size_t kManyStations = 6;

// For every hut with a station in reach, a home drawn from the listed
// stations outside its reach, with the fixed seed of the pairs.
std::vector<WayBack> WayBacks(const Dataset& data) {
  std::vector<int> positionOf(data.stations.size(), -1);  // by station number
  const int names = static_cast<int>(data.stationNames.size());
  for (int p = 0; p < names; ++p) {
    positionOf[StationOfListPosition(data, p).v] = p;
  }
  HutSearch huts(data);
  std::mt19937 pick(11);
  std::uniform_int_distribution<int> any(0, names - 1);
  std::vector<WayBack> ways;
  for (std::uint32_t h = 0; h < data.hutNames.size() && names > 1; ++h) {
    const HutReach reach = huts.Reach(HutNo{h});
    // A home outside the reach needs a listed station beyond it.
    if (!reach.Found() || reach.stations.size() >= static_cast<std::size_t>(names)) continue;
    WayBack w;
    w.hut = static_cast<int>(h);
    w.nearest = positionOf[reach.nearest.v];
    w.stations = reach.stations.size();
    do {
      w.home = any(pick);
    } while (reach.Find(StationOfListPosition(data, w.home)) != nullptr);
    ways.push_back(w);
  }
  return ways;
}

SearchRequest WayBackRequest(const WayBack& w) {
  SearchRequest r;
  r.hut = w.hut;
  r.start = w.home;
  r.arriveBy = kEndOfDay;
  return r;
}

void PrintWayBackRatios(const Dataset& data) {
  const std::vector<WayBack> ways = WayBacks(data);
  Planner back(data), arriveBy(data);
  HutSearch huts(data);  // the way back's first step, timed alone
  CountingSink out;
  struct Group {
    const char* name;
    std::vector<double> way, one, ratio, hutSearch;
    std::size_t largest = 0;
  } groups[] = {{"few (1-2)", {}, {}, {}, {}, 0}, {"many (6 or more)", {}, {}, {}, {}, 0}};
  // Each planner builds its timetable and search states on its first query,
  // which is not timed.
  if (!ways.empty()) {
    back.ReturnFromHut(WayBackRequest(ways.front()), std::nullopt, out);
    arriveBy.Search(RequestFor({ways.front().nearest, ways.front().home}, 2400), out);
  }
  for (const WayBack& w : ways) {
    Group* g = w.stations <= kFewStations    ? &groups[0]
               : w.stations >= kManyStations ? &groups[1]
                                             : nullptr;
    if (g == nullptr) continue;
    double t0 = ThreadCpuMicros();
    back.ReturnFromHut(WayBackRequest(w), std::nullopt, out);
    const double way = ThreadCpuMicros() - t0;
    t0 = ThreadCpuMicros();
    arriveBy.Search(RequestFor({w.nearest, w.home}, 2400), out);
    const double one = ThreadCpuMicros() - t0;
    t0 = ThreadCpuMicros();
    benchmark::DoNotOptimize(huts.Reach(HutNo{static_cast<std::uint32_t>(w.hut)}));
    g->hutSearch.push_back(ThreadCpuMicros() - t0);
    g->way.push_back(way);
    g->one.push_back(one);
    if (one > 0) g->ratio.push_back(way / one);
    g->largest = std::max(g->largest, w.stations);
  }
  for (const Group& g : groups) {
    if (g.way.empty()) continue;
    double totalWay = 0, totalOne = 0;
    for (double x : g.way) totalWay += x;
    for (double x : g.one) totalOne += x;
    std::printf(
        "way back, huts with %s stations in reach (%zu huts, up to %zu): median %.1f us "
        "against one arrive-by query %.1f us: %.2fx (median of the ratios %.2fx, mean "
        "%.2fx); of it the hut search %.1f us\n",
        g.name, g.way.size(), g.largest, Median(g.way), Median(g.one),
        Median(g.one) > 0 ? Median(g.way) / Median(g.one) : 0.0, Median(g.ratio),
        totalOne > 0 ? totalWay / totalOne : 0.0, Median(g.hutSearch));
  }
  std::fflush(stdout);
}

void Register(const std::shared_ptr<Setup>& s) {
  const auto iterations = static_cast<benchmark::IterationCount>(s->pairs.size());
  for (const std::optional<std::uint16_t> by :
       {std::optional<std::uint16_t>{}, std::optional<std::uint16_t>{2400},
        std::optional<std::uint16_t>{1200}}) {
    const std::string name =
        by ? "ArriveBy/" + std::to_string(*by) : std::string("Forward/whole-day");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [s, by](benchmark::State& state) {
                                   Planner planner(s->data);
                                   CountingSink out;
                                   std::size_t i = 0;
                                   for (auto _ : state) {
                                     planner.Search(RequestFor(s->pairs[i], by), out);
                                     i = (i + 1) % s->pairs.size();
                                   }
                                   state.counters["lines"] =
                                       benchmark::Counter(static_cast<double>(out.lines),
                                                          benchmark::Counter::kAvgIterations);
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(iterations);
  }
  benchmark::RegisterBenchmark(
      "BM_ConnectionScanFloor",
      [s](benchmark::State& state) {
        ConnectionScan scan(s->data);
        std::size_t i = 0;
        for (auto _ : state) {
          const auto& [a, b] = s->pairs[i];
          const StationNo start = s->data.stations[static_cast<std::size_t>(a)].stationOfName;
          const StationNo destination = s->data.stations[static_cast<std::size_t>(b)].stationOfName;
          benchmark::DoNotOptimize(scan.EarliestArrival(start, destination, 0, kMinutesPerDay));
          i = (i + 1) % s->pairs.size();
        }
      })
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(iterations);
}

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  std::string which = "builtin";
  std::size_t pairs = 1000;
  bool medians = true;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--data=")) {
      which = std::string(a.substr(7));
    } else if (a.starts_with("--pairs=")) {
      pairs = std::max<std::size_t>(1, std::stoul(std::string(a.substr(8))));
    } else if (a == "--no-medians") {
      medians = false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto setup = std::make_shared<pendlix::Setup>(pendlix::MakeSetup(which, pairs));
  if (setup->pairs.empty()) {
    std::fprintf(stderr,
                 "pendlix_arrive_by_bench: the data set has fewer than two listed stations\n");
    return 1;
  }
  if (medians) {
    pendlix::PrintMedians(*setup);
    pendlix::PrintWayBackRatios(setup->data);
  }
  pendlix::Register(setup);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
