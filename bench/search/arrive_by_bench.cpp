// Arrive-by against the whole-day forward search, side by side: the same
// pairs of listed stations, through a planner session as the front ends run
// them, each arrive-by query and its forward search timed one after the other
// pair by pair (CPU time of this thread), so that a busier or quieter machine
// meets both alike. An arrive-by query is the backward scan and the journey
// it rebuilds and prints. Then the Google Benchmark cases on
// the same pairs, with the plain connection scan as the floor.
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
  if (medians) pendlix::PrintMedians(*setup);
  pendlix::Register(setup);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
