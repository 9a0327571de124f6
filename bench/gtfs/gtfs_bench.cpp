// Import of the real Zug feed (../shared/realdata/gtfs-zug-2021.zip), from the
// zip in memory to the finished data set: one weekday and a week. Skipped
// with a message when the feed is absent.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/gtfs/build_dataset.hpp"

namespace {

using namespace pendlix::gtfs;

void ImportZug(benchmark::State& state) {
  const std::filesystem::path zip = std::filesystem::path(PENDLIX_REALDATA) / "gtfs-zug-2021.zip";
  if (!std::filesystem::exists(zip)) {
    state.SkipWithError(
        "gtfs-zug-2021.zip is absent (configure with cmake -DPENDLIX_REALDATA_DIR=FOLDER, the "
        "folder that holds it)");
    return;
  }
  const auto feed = OpenFeed(zip);
  ImportOptions options;
  options.date = *ParseIsoDate("2021-06-15");
  options.days = static_cast<int>(state.range(0));
  std::size_t records = 0;
  for (auto _ : state) {
    const ImportResult r = ImportFeed(*feed, options);
    records = r.data.RecordCount();
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(ImportZug)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
