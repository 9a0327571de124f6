// Connection searches over all pairs of listed stations, window 00:00-24:00,
// in the normal and the fastest mode, with the reference pick (walk of the
// whole OpenList) and the fast pick. First prints the per-query median of each
// combination and the ratio, then runs the Google Benchmark cases (one
// iteration = one query, cycling through the pairs). The medians are in CPU
// time of the searching thread, so that a busy machine does not skew them.
//
//   pendlix_search_bench [--data=builtin|random] [--fast-step=N] [--reference-step=N]
//                        [benchmark flags]
//
// The fast pick runs on every pair (or every N-th with --fast-step); the
// reference pick is slow, so it runs on every N-th pair (default 199), and the
// ratio compares both picks on exactly those pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/lookup.hpp"
#include "search/connection.hpp"
#include "search/planner.hpp"
#include "tests/search/random_timetable.hpp"

#ifdef PENDLIX_HAVE_BUILTIN
#include "data/builtin.hpp"
#endif

namespace pendlix {
namespace {

// The output of a query is only counted.
class CountingSink final : public OutputSink {
 public:
  std::size_t lines = 0;
  std::size_t noConnection = 0;
  void Line(std::string_view) override { ++lines; }
  void Block(std::string_view) override { ++lines; }
  void Message(std::string_view) override { ++noConnection; }
};

struct Pair {
  int start;  // list positions
  int destination;
};

// The fast pick runs as the window and the command line run it, through a
// planner session; the reference pick, which no front end uses, runs the
// search on its own state.
class Searcher {
 public:
  Searcher(const Dataset& data, PickMethod pick) {
    if (pick == PickMethod::Fast) {
      planner_.emplace(data);
    } else {
      data_ = data;
      reference_.emplace(data_, pick);
      reference_->InitSearchTables();
      reference_->MarkTablesInitialised();
    }
  }
  void Query(const SearchRequest& request, OutputSink& out) {
    if (planner_) {
      planner_->Search(request, out);
    } else {
      FindConnection(*reference_, request, StationOfListPosition(data_, request.destination), out);
    }
  }

 private:
  std::optional<Planner> planner_;
  Dataset data_;
  std::optional<SearchState> reference_;
};

struct Setup {
  std::string name;
  Dataset data;
  std::vector<Pair> pairs;  // all ordered pairs of listed stations
};

Setup MakeSetup([[maybe_unused]] std::string_view which) {
  Setup s;
#ifdef PENDLIX_HAVE_BUILTIN
  if (which == "builtin") {
    s.name = "built-in data set";
    s.data = LoadBuiltinDataset();
  }
#endif
  if (s.name.empty()) {
    // Sized like the built-in timetable: 547 stations with departures, about
    // 5000 courses and 21000 stop records.
    std::mt19937 rng(1952);
    testing::RandomTimetableSize size;
    size.stations = 549;
    size.courses = 5082;
    size.maxStops = 6;
    s.name = "random timetable";
    s.data = testing::RandomTimetable(rng, size);
  }
  const int names = static_cast<int>(s.data.stationNames.size());
  for (int a = 0; a < names; ++a) {
    for (int b = 0; b < names; ++b) {
      if (a != b) s.pairs.push_back({a, b});
    }
  }
  return s;
}

void Query(Searcher& searcher, SearchRequest& request, CountingSink& out, const Pair& p) {
  request.start = p.start;
  request.destination = p.destination;
  searcher.Query(request, out);
}

// CPU time of this thread: the figures stay comparable on a busy machine.
double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double MedianMicros(const Setup& s, PickMethod pick, bool fastest, std::size_t step) {
  Searcher searcher(s.data, pick);
  SearchRequest request;  // window 00:00-24:00
  request.fastest = fastest;
  CountingSink out;
  std::vector<double> micros;
  for (std::size_t i = 0; i < s.pairs.size(); i += step) {
    const double t0 = ThreadCpuMicros();
    Query(searcher, request, out, s.pairs[i]);
    micros.push_back(ThreadCpuMicros() - t0);
  }
  if (micros.empty()) return 0;
  std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2),
                   micros.end());
  return micros[micros.size() / 2];
}

void PrintMedians(const Setup& s, std::size_t fastStep, std::size_t referenceStep) {
  std::printf("%s: %zu stop records, %zu listed stations, %zu pairs, window 00:00-24:00\n",
              s.name.c_str(), static_cast<std::size_t>(s.data.RecordCount()),
              s.data.stationNames.size(), s.pairs.size());
  std::printf("%-8s %18s %22s %22s %8s\n", "mode", "fast, all pairs", "fast, sampled pairs",
              "reference, sampled", "ratio");
  for (bool fastest : {false, true}) {
    const double all = MedianMicros(s, PickMethod::Fast, fastest, fastStep);
    const double fastSampled = MedianMicros(s, PickMethod::Fast, fastest, referenceStep);
    const double ref = MedianMicros(s, PickMethod::Reference, fastest, referenceStep);
    std::printf("%-8s %15.1f us %19.1f us %19.1f us %7.1fx\n", fastest ? "fastest" : "normal", all,
                fastSampled, ref, fastSampled > 0 ? ref / fastSampled : 0.0);
  }
  std::fflush(stdout);
}

void RegisterCases(const std::shared_ptr<Setup>& s) {
  for (PickMethod pick : {PickMethod::Reference, PickMethod::Fast}) {
    for (bool fastest : {false, true}) {
      const std::string name = std::string("FindConnection/") +
                               (pick == PickMethod::Fast ? "fast" : "reference") + "/" +
                               (fastest ? "fastest" : "normal");
      benchmark::RegisterBenchmark(name.c_str(), [s, pick, fastest](benchmark::State& state) {
        Searcher searcher(s->data, pick);
        SearchRequest request;
        request.fastest = fastest;
        CountingSink out;
        std::size_t i = 0;
        for (auto _ : state) {
          Query(searcher, request, out, s->pairs[i]);
          // A large stride visits many starts within a few iterations.
          i = (i + 7919) % s->pairs.size();
        }
        state.counters["lines"] =
            benchmark::Counter(static_cast<double>(out.lines), benchmark::Counter::kAvgIterations);
      })->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  std::string which = "builtin";
  std::size_t fastStep = 1;
  std::size_t referenceStep = 199;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--data=")) {
      which = std::string(a.substr(7));
    } else if (a.starts_with("--fast-step=")) {
      fastStep = std::max<std::size_t>(1, std::stoul(std::string(a.substr(12))));
    } else if (a.starts_with("--reference-step=")) {
      referenceStep = std::max<std::size_t>(1, std::stoul(std::string(a.substr(17))));
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto setup = std::make_shared<pendlix::Setup>(pendlix::MakeSetup(which));
  if (setup->pairs.empty()) {
    std::fprintf(stderr, "pendlix_search_bench: the data set has fewer than two listed stations\n");
    return 1;
  }
  pendlix::PrintMedians(*setup, fastStep, referenceStep);
  pendlix::RegisterCases(setup);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
