// Connection searches over all pairs of listed stations, window 00:00-24:00,
// in the normal and the fastest mode, with the reference pick (walk of the
// whole OpenList) and the fast pick. First prints the per-query median of each
// combination and the ratio, then runs the Google Benchmark cases (one
// iteration = one query). The medians are in CPU time of the searching
// thread, so that a busy machine does not skew them.
//
//   pendlix_search_bench [--data=builtin|random|FILE] [--fast-step=N] [--reference-step=N]
//                        [--pairs=N] [--no-medians] [--without-members] [--count]
//                        [--members-cost] [benchmark flags]
//
// --without-members drops the member stops and change times of joined
// stations after loading: the same stations, searched as if every change
// there took no time, to measure what the change rule costs.
// --count prints, per query of the fast normal search (undated and dated),
// how many records it reached and settled, read from the work words after
// each query; a count that grows with the members is work the change rule
// adds, an equal count with more time is cost per record.
// --members-cost times the fast normal search with and without the members,
// undated and dated, and the scan floor, all in turn on each pair (CPU time
// of this thread), so that a machine getting busier meets all alike; prints
// the total of each against the floor's.
//
// The Google Benchmark cases and the scan floor run exactly the same pairs,
// the first N (default 2000, or all there are) of one fixed walk through
// them, so that their ratio compares the same queries; the reference cases,
// slow, run the first N/20.
// The fast pick runs on every pair (or every N-th with --fast-step); the
// reference pick is slow, so it runs on every N-th pair (default 199; 0 leaves
// it out), and the ratio compares both picks on exactly those pairs.
// --no-medians goes straight to the benchmark cases (on a country-scale set
// the medians take long).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/floor/connection_scan.hpp"
#include "data/binary_form.hpp"
#include "data/clock.hpp"
#include "data/lookup.hpp"
#include "search/connection.hpp"
#include "planner/planner.hpp"
#include "tests/search/literal_state.hpp"
#include "tests/search/random_timetable.hpp"

#include "data/builtin.hpp"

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

// The fast search and the reference search (LiteralSearchState).
enum class PickMethod { Reference, Fast };

// The fast pick runs as the window and the command line run it, through a
// planner session; the reference pick, which no front end uses, runs the
// search on its own state. `data` must outlive the searcher.
class Searcher {
 public:
  Searcher(const Dataset& data, PickMethod pick) : data_(data) {
    if (pick == PickMethod::Fast) {
      planner_.emplace(data);
    } else {
      referenceTimetable_.emplace(data);
      reference_.emplace(*referenceTimetable_);
      reference_->InitSearchTables();
    }
  }
  void Query(const SearchRequest& request, OutputSink& out) {
    if (planner_) {
      planner_->Search(request, out);
    } else {
      FindConnection(*reference_, QueryOf(data_, request), out);
    }
  }

 private:
  const Dataset& data_;
  std::optional<Planner> planner_;
  std::optional<PreparedTimetable> referenceTimetable_;  // declared first: reference_ reads it
  std::optional<LiteralSearchState> reference_;
};

struct Setup {
  std::string name;
  Dataset data;
  Dataset dated;            // data with a calendar on which every course runs every day
  std::vector<Pair> pairs;  // all ordered pairs of listed stations
};

Setup MakeSetup(std::string_view which) {
  Setup s;
  if (which == "builtin") {
    s.name = "built-in data set";
    s.data = LoadBuiltinDataset();
  } else if (which != "random") {
    s.name = std::string(which);
    s.data = LoadDatasetFile(std::string(which));
  }
  if (s.name.empty()) {
    // Sized like the built-in timetable: 547 stations with departures, about
    // 5000 courses and 21000 stop records.
    std::mt19937 rng(1952);
    test::RandomTimetableSize size;
    size.stations = 549;
    size.courses = 5082;
    size.maxStops = 6;
    s.name = "random timetable";
    s.data = test::RandomTimetable(rng, size);
  }
  const int names = static_cast<int>(s.data.stationNames.size());
  if (names > 1000) {
    // A country has far too many pairs to list: a fixed sample of them.
    std::mt19937 pick(7);
    std::uniform_int_distribution<int> any(0, names - 1);
    while (s.pairs.size() < 2000) {
      const int a = any(pick), b = any(pick);
      if (a != b) s.pairs.push_back({a, b});
    }
    return s;
  }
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

// The same data set with a calendar on which every course runs every day, so
// that a dated search does exactly the undated one's work plus the day test.
Dataset WithFullCalendar(Dataset d) {
  d.calendar.firstDay = DayNumber{20255};  // 2025-06-16
  d.calendar.dayCount = 7;
  d.calendar.runs.assign(d.courses.size() * d.calendar.BytesPerCourse(), 0x7f);
  return d;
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

// Medians of the same pairs searched dated and undated, one after the other
// pair by pair, so that a machine getting busier or quieter meets both alike.
std::pair<double, double> DatedAgainstUndated(const Setup& s, bool fastest, std::size_t step) {
  const Dataset dated = WithFullCalendar(s.data);
  Searcher plain(s.data, PickMethod::Fast);
  Searcher onDate(dated, PickMethod::Fast);
  SearchRequest request;  // window 00:00-24:00
  request.fastest = fastest;
  SearchRequest datedRequest = request;
  // A Thursday, so that legs after midnight still find a day of the calendar.
  datedRequest.date = dated.calendar.firstDay + 3;
  CountingSink out;
  std::vector<double> a, b;
  for (std::size_t i = 0; i < s.pairs.size(); i += step) {
    double t0 = ThreadCpuMicros();
    Query(onDate, datedRequest, out, s.pairs[i]);
    a.push_back(ThreadCpuMicros() - t0);
    t0 = ThreadCpuMicros();
    Query(plain, request, out, s.pairs[i]);
    b.push_back(ThreadCpuMicros() - t0);
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return {median(a), median(b)};
}

void PrintMedians(const Setup& s, std::size_t fastStep, std::size_t referenceStep) {
  std::printf("%s: %zu stop records, %zu listed stations, %zu pairs, window 00:00-24:00\n",
              s.name.c_str(), static_cast<std::size_t>(s.data.RecordCount()),
              s.data.stationNames.size(), s.pairs.size());
  std::printf("%-8s %18s %22s %22s %8s\n", "mode", "fast, all pairs", "fast, sampled pairs",
              "reference, sampled", "ratio");
  for (bool fastest : {false, true}) {
    const double all = MedianMicros(s, PickMethod::Fast, fastest, fastStep);
    // --reference-step=0 leaves the reference out (it is far too slow on a country).
    if (referenceStep == 0) {
      std::printf("%-8s %15.1f us %22s %22s %8s\n", fastest ? "fastest" : "normal", all, "-", "-",
                  "-");
      continue;
    }
    const double fastSampled = MedianMicros(s, PickMethod::Fast, fastest, referenceStep);
    const double ref = MedianMicros(s, PickMethod::Reference, fastest, referenceStep);
    std::printf("%-8s %15.1f us %19.1f us %19.1f us %7.1fx\n", fastest ? "fastest" : "normal", all,
                fastSampled, ref, fastSampled > 0 ? ref / fastSampled : 0.0);
  }
  // A dated search against an undated one on the same data (at most 1.2x).
  for (bool fastest : {false, true}) {
    const auto [dated, undated] = DatedAgainstUndated(s, fastest, fastStep);
    std::printf("%-8s dated %.1f us, undated %.1f us: %.2fx\n", fastest ? "fastest" : "normal",
                dated, undated, undated > 0 ? dated / undated : 0.0);
  }
  std::fflush(stdout);
}

// The walk through the pairs that every case takes: a large stride visits
// many starts within a few iterations; it is prime (and no pair count here
// is a multiple of it), so N iterations visit N different pairs.
std::size_t NextPair(std::size_t i, const Setup& s) {
  return (i + 7919) % s.pairs.size();
}

// Records reached (listed) and settled per query, averaged over the first
// `pairs` pairs of the benchmark's walk.
void PrintCounts(const Setup& s, const Dataset Setup::*data, std::optional<DayNumber> date,
                 std::size_t pairs) {
  Planner planner((s.*data));
  SearchRequest request;
  request.date = date;
  CountingSink out;
  double listed = 0, settled = 0;
  std::size_t i = 0;
  for (std::size_t n = 0; n < pairs; ++n) {
    request.start = s.pairs[i].start;
    request.destination = s.pairs[i].destination;
    planner.Search(request, out);
    const SearchState& st = planner.State();
    for (RecordNo r = st.OpenListHead(); r.v != 0; r = st.Work(r).openNext) {
      ++listed;
      if (st.Work(r).settled != 0) ++settled;
    }
    i = NextPair(i, s);
  }
  std::printf("%s: %.1f records reached, %.1f settled per query (%zu pairs)\n",
              date ? "dated" : "undated", listed / static_cast<double>(pairs),
              settled / static_cast<double>(pairs), pairs);
  std::fflush(stdout);
}

// What the change rule costs: see --members-cost.
void PrintMembersCost(const Setup& s, std::size_t pairs) {
  Dataset bare = s.data;
  bare.members = {};
  const Dataset bareDated = WithFullCalendar(bare);
  Searcher with(s.data, PickMethod::Fast), without(bare, PickMethod::Fast);
  Searcher withDated(s.dated, PickMethod::Fast), withoutDated(bareDated, PickMethod::Fast);
  ConnectionScan scan(s.data);
  SearchRequest undated, dated;
  dated.date = s.dated.calendar.firstDay + 3;
  CountingSink out;
  struct Case {
    const char* name;
    Searcher* searcher;
    SearchRequest* request;
    double micros = 0;
  };
  std::array<Case, 4> cases{{{"members, undated", &with, &undated},
                             {"no members, undated", &without, &undated},
                             {"members, dated", &withDated, &dated},
                             {"no members, dated", &withoutDated, &dated}}};
  double floor = 0;
  std::size_t i = 0;
  for (std::size_t n = 0; n < pairs; ++n) {
    for (Case& c : cases) {
      const double t0 = ThreadCpuMicros();
      Query(*c.searcher, *c.request, out, s.pairs[i]);
      c.micros += ThreadCpuMicros() - t0;
    }
    const Pair& p = s.pairs[i];
    const double t0 = ThreadCpuMicros();
    const auto arrival =
        scan.EarliestArrival(s.data.stations[static_cast<std::size_t>(p.start)].stationOfName,
                             s.data.stations[static_cast<std::size_t>(p.destination)].stationOfName,
                             0, kMinutesPerDay);
    benchmark::DoNotOptimize(arrival);
    floor += ThreadCpuMicros() - t0;
    i = NextPair(i, s);
  }
  const double count = static_cast<double>(pairs);
  std::printf("floor %.1f us per query (%zu pairs)\n", floor / count, pairs);
  for (const Case& c : cases) {
    std::printf("%-20s %9.1f us per query, %6.2fx the floor\n", c.name, c.micros / count,
                c.micros / floor);
  }
  std::printf("with members against without: undated %.3f, dated %.3f\n",
              cases[0].micros / cases[1].micros, cases[2].micros / cases[3].micros);
  std::fflush(stdout);
}

// One case: `request` for each pair in turn, `n` of them, on s->*data with
// `pick`; one iteration = one query.
void RegisterSearchCase(const std::string& name, const std::shared_ptr<Setup>& s,
                        Dataset Setup::*data, PickMethod pick, const SearchRequest& request,
                        std::size_t n) {
  auto run = [s, data, pick, request](benchmark::State& state) {
    Searcher searcher((*s).*data, pick);
    SearchRequest r = request;
    CountingSink out;
    std::size_t i = 0;
    for (auto _ : state) {
      Query(searcher, r, out, s->pairs[i]);
      i = NextPair(i, *s);
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(out.lines), benchmark::Counter::kAvgIterations);
  };
  benchmark::RegisterBenchmark(name.c_str(), run)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(static_cast<benchmark::IterationCount>(n));
}

void RegisterCases(const std::shared_ptr<Setup>& s, std::size_t pairs) {
  for (PickMethod pick : {PickMethod::Reference, PickMethod::Fast}) {
    for (bool fastest : {false, true}) {
      const std::string name = std::string("FindConnection/") +
                               (pick == PickMethod::Fast ? "fast" : "reference") + "/" +
                               (fastest ? "fastest" : "normal");
      SearchRequest request;
      request.fastest = fastest;
      const std::size_t n = pick == PickMethod::Fast ? pairs : std::max<std::size_t>(1, pairs / 20);
      RegisterSearchCase(name, s, &Setup::data, pick, request, n);
    }
  }
  // The fast pick's normal search on a travel date, every course running
  // every day (WithFullCalendar): against the floor, as the undated case.
  SearchRequest dated;
  dated.date = s->dated.calendar.firstDay + 3;
  RegisterSearchCase("FindConnection/fast/normal/dated", s, &Setup::dated, PickMethod::Fast, dated,
                     pairs);
}

// The floor: a plain earliest-arrival Connection Scan over the same pairs in
// the same order, window 00:00-24:00.
void RegisterFloor(const std::shared_ptr<Setup>& s, std::size_t pairs) {
  auto run = [s](benchmark::State& state) {
    ConnectionScan scan(s->data);
    std::size_t i = 0;
    std::size_t reached = 0;
    for (auto _ : state) {
      const Pair& p = s->pairs[i];
      const StationNo start = s->data.stations[static_cast<std::size_t>(p.start)].stationOfName;
      const StationNo destination =
          s->data.stations[static_cast<std::size_t>(p.destination)].stationOfName;
      const auto arrival = scan.EarliestArrival(start, destination, 0, kMinutesPerDay);
      benchmark::DoNotOptimize(arrival);
      if (arrival) ++reached;
      i = NextPair(i, *s);
    }
    state.counters["reached"] =
        benchmark::Counter(static_cast<double>(reached), benchmark::Counter::kAvgIterations);
    state.counters["connections"] = static_cast<double>(scan.ConnectionCount());
  };
  benchmark::RegisterBenchmark("BM_ConnectionScanFloor", run)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(static_cast<benchmark::IterationCount>(pairs));
}

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  std::string which = "builtin";
  std::size_t fastStep = 1;
  std::size_t referenceStep = 199;
  std::size_t pairs = 2000;
  bool medians = true;
  bool withoutMembers = false;
  bool count = false;
  bool membersCost = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--data=")) {
      which = std::string(a.substr(7));
    } else if (a.starts_with("--fast-step=")) {
      fastStep = std::max<std::size_t>(1, std::stoul(std::string(a.substr(12))));
    } else if (a.starts_with("--reference-step=")) {
      referenceStep = std::stoul(std::string(a.substr(17)));
    } else if (a.starts_with("--pairs=")) {
      pairs = std::max<std::size_t>(1, std::stoul(std::string(a.substr(8))));
    } else if (a == "--no-medians") {
      medians = false;
    } else if (a == "--without-members") {
      withoutMembers = true;
    } else if (a == "--count") {
      count = true;
    } else if (a == "--members-cost") {
      membersCost = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto setup = std::make_shared<pendlix::Setup>(pendlix::MakeSetup(which));
  if (setup->pairs.empty()) {
    std::fprintf(stderr, "pendlix_search_bench: the data set has fewer than two listed stations\n");
    return 1;
  }
  if (withoutMembers) setup->data.members = {};
  std::printf("%s: %zu joined stations%s\n", setup->name.c_str(),
              setup->data.members.stations.size(), withoutMembers ? " (members dropped)" : "");
  setup->dated = pendlix::WithFullCalendar(setup->data);
  if (medians) pendlix::PrintMedians(*setup, fastStep, referenceStep);
  pairs = std::min(pairs, setup->pairs.size());
  if (count) {
    pendlix::PrintCounts(*setup, &pendlix::Setup::data, std::nullopt, pairs);
    pendlix::PrintCounts(*setup, &pendlix::Setup::dated, setup->dated.calendar.firstDay + 3, pairs);
    return 0;
  }
  if (membersCost) {
    pendlix::PrintMembersCost(*setup, pairs);
    return 0;
  }
  pendlix::RegisterCases(setup, pairs);
  pendlix::RegisterFloor(setup, pairs);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
