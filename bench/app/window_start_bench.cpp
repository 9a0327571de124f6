// How long the window takes to come up: from nothing to the first activation
// done (the data set loaded, the window created, shown, and its start-up
// sequence run), against a bare Qt window shown in the same way, measured in
// the same run. Goals: at most 1.5 times the bare window with the built-in
// data set, and under 2 s with a country's timetable.
//   pendlix_window_start_bench [--data=FILE] [benchmark options]
// FILE (a binary data set, e.g. the country feed's, see bench/README.md) adds
// BM_WindowStart/dataset. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, in a fresh working directory and
// configuration folder, so that no settings of the user's are read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.hpp"
#include "app/toolkit/platform.hpp"
#include "app/window_dataset.hpp"
#include "data/builtin.hpp"

namespace pendlix {
namespace {

using Clock = std::chrono::steady_clock;

QString& DatasetFile() {
  static QString file;
  return file;
}

// Seconds from nothing to `open` having shown a window that is active.
double TimeOneStart(const std::function<std::unique_ptr<QWidget>()>& open) {
  const auto begin = Clock::now();
  std::unique_ptr<QWidget> window = open();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return -1.0;
  QApplication::processEvents();
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  window.reset();
  QApplication::processEvents();
  return seconds;
}

std::unique_ptr<QWidget> BareWindow() {
  auto w = std::make_unique<QWidget>();
  w->resize(kDesignWidth, kDesignHeight);
  return w;
}

// The floor: the fastest of a few bare windows, shown just before.
double BareFloor() {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, TimeOneStart(BareWindow));
  return best;
}

void Measure(benchmark::State& state, const std::function<std::unique_ptr<QWidget>()>& open) {
  const double floor = BareFloor();
  double total = 0.0;
  for (auto _ : state) {
    const double seconds = TimeOneStart(open);
    if (seconds < 0) {
      state.SkipWithError("the window did not become active");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double mean = total / static_cast<double>(state.iterations());
  state.counters["bare_ms"] = floor * 1e3;
  state.counters["x_bare"] = mean / floor;
}

void BM_BareWindow(benchmark::State& state) {
  Measure(state, BareWindow);
}
BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowStartBuiltin(benchmark::State& state) {
  Measure(state, [] { return std::make_unique<TForm1>(LoadBuiltinDataset()); });
}
BENCHMARK(BM_WindowStartBuiltin)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowStartDataset(benchmark::State& state) {
  if (DatasetFile().isEmpty()) {
    state.SkipWithError("no --data=FILE given");
    return;
  }
  Measure(state, [] { return std::make_unique<TForm1>(LoadWindowDataset(DatasetFile())); });
}
BENCHMARK(BM_WindowStartDataset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) {
      pendlix::DatasetFile() = QString::fromLocal8Bit(argv[i] + 7);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 2;
  }
  QDir::setCurrent(home.path());
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  QApplication app(restCount, rest.data());
  pendlix::toolkit::InstallQtTranslations();
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
