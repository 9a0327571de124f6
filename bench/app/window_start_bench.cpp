// How long the window takes to come up, as the user sees it: from starting a
// process to the window shown and active with its start-up sequence run,
// against a process that shows a bare Qt window of the same size in the same
// way, timed alternately in the same run. Both are this same program started
// anew (--child=MODE), so both pay for loading Qt and creating the
// application; the difference is what Pendlix adds: its data set loaded, its
// window built, and its first activation. Goals: at most 1.5 times the bare
// window with the built-in data set, and under 2 s with a country's timetable.
//   pendlix_window_start_bench [--data=FILE] [benchmark options]
// FILE (a binary data set, e.g. the country feed's, see bench/README.md) adds
// BM_WindowStart/dataset. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, in a fresh working directory and
// configuration folder, so that no settings of the user's are read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.hpp"
#include "app/toolkit/platform.hpp"
#include "app/window_dataset.hpp"
#include "data/builtin.hpp"

extern char** environ;

namespace pendlix {
namespace {

using Clock = std::chrono::steady_clock;

std::string& DatasetFile() {
  static std::string file;
  return file;
}

// The child's work: create the application, open the window, wait until it is
// active and its events are processed, end. 0 when the window became active.
int RunChild(int argc, char** argv, const std::string& mode) {
  QApplication app(argc, argv);
  toolkit::InstallQtTranslations();
  std::unique_ptr<QWidget> window;
  if (mode == "bare") {
    window = std::make_unique<QWidget>();
    window->resize(kDesignWidth, kDesignHeight);
  } else if (mode == "builtin") {
    window = std::make_unique<TForm1>(LoadBuiltinDataset());
  } else if (mode.rfind("data:", 0) == 0) {
    window = std::make_unique<TForm1>(LoadWindowDataset(QFile::decodeName(mode.c_str() + 5)));
  } else {
    return 2;
  }
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return 1;
  QApplication::processEvents();
  return 0;
}

// Seconds of one whole child process, or -1 when it failed.
double TimeOneStart(const std::string& mode) {
  std::string self = "/proc/self/exe";
  std::string child = "--child=" + mode;
  char* args[] = {self.data(), child.data(), nullptr};
  const auto begin = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args, environ) != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1.0;
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// Each iteration starts the bare window and then the measured one, so that
// both see the same load of this shared machine; the ratio is over the sums.
void Measure(benchmark::State& state, const std::string& mode) {
  double bare = 0.0;
  double measured = 0.0;
  for (auto _ : state) {
    const double b = TimeOneStart("bare");
    const double m = TimeOneStart(mode);
    if (b < 0 || m < 0) {
      state.SkipWithError("a window did not become active");
      return;
    }
    state.SetIterationTime(m);
    bare += b;
    measured += m;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bare / n * 1e3;
  state.counters["x_bare"] = measured / bare;
}

void BM_WindowStartBuiltin(benchmark::State& state) {
  Measure(state, "builtin");
}
BENCHMARK(BM_WindowStartBuiltin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowStartDataset(benchmark::State& state) {
  if (DatasetFile().empty()) {
    state.SkipWithError("no --data=FILE given");
    return;
  }
  Measure(state, "data:" + DatasetFile());
}
BENCHMARK(BM_WindowStartDataset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::strncmp(argv[1], "--child=", 8) == 0) {
    return pendlix::RunChild(argc, argv, argv[1] + 8);
  }
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0) {
      pendlix::DatasetFile() = argv[i] + 7;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  // The children inherit a fresh working directory and configuration folder.
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 2;
  }
  if (!pendlix::DatasetFile().empty()) {
    pendlix::DatasetFile() = QFile::encodeName(QFileInfo(QFile::decodeName(pendlix::DatasetFile().c_str()))
                                                   .absoluteFilePath()).toStdString();
  }
  QDir::setCurrent(home.path());
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
