// Start-up pays for decoding and checking the built-in data set once; the
// result text pays for StationName and CourseText on every line.
#include <benchmark/benchmark.h>

#include "data/binary_form.hpp"
#include "data/builtin.hpp"
#include "data/check.hpp"
#include "data/lookup.hpp"

namespace pendlix {
namespace {

// Each pass builds a fresh data set and destroys it at the end of the statement, so the time
// includes freeing it as well as loading it.
void BM_LoadBuiltinDataset(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadBuiltinDataset());
}
BENCHMARK(BM_LoadBuiltinDataset)->Unit(benchmark::kMillisecond);

void BM_CheckDataset(benchmark::State& state) {
  // Loaded once before the timed loop, so the figure covers CheckDataset alone.
  const Dataset d = LoadBuiltinDataset();
  for (auto _ : state) benchmark::DoNotOptimize(CheckDataset(d));
}
BENCHMARK(BM_CheckDataset)->Unit(benchmark::kMillisecond);

void BM_CourseTextOfEveryCourse(benchmark::State& state) {
  const Dataset d = LoadBuiltinDataset();
  for (auto _ : state) {
    for (std::size_t c = 0; c < d.courses.size(); ++c) {
      // The vector index serves as the course number, starting at 0, so CourseText must accept
      // every number below courses.size().
      benchmark::DoNotOptimize(CourseText(d, CourseNo{static_cast<std::uint32_t>(c)}));
    }
  }
  // Counts one item per CourseText call: 10 passes over 500 courses give 5000 items, making the
  // reported rate independent of the data set's size.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.courses.size()));
}
BENCHMARK(BM_CourseTextOfEveryCourse);

void BM_StationNameOfEverySlot(benchmark::State& state) {
  const Dataset d = LoadBuiltinDataset();
  for (auto _ : state) {
    // Runs over all slots from 0, with no filter for slots that lack a name.
    for (std::size_t s = 0; s < d.stations.size(); ++s) {
      benchmark::DoNotOptimize(StationName(d, StationNo{static_cast<std::uint32_t>(s)}));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.stations.size()));
}
BENCHMARK(BM_StationNameOfEverySlot);

}  // namespace
}  // namespace pendlix
