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
#include <QLabel>
#include <QScreen>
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
#include <filesystem>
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

// The child writes one byte here once its window is active.
constexpr int kReadyFd = 3;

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
  // The bare windows take the size and place Pendlix's window takes on this
  // screen: a larger window costs more to fill and to show.
  const QRect fitted = FittedGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  if (mode == "bare") {
    window = std::make_unique<QWidget>();
    window->setGeometry(fitted);
  } else if (mode == "text") {
    // A bare window with one line of text: it pays, as every window with
    // text does, for loading the font database and laying out a text.
    window = std::make_unique<QWidget>();
    window->setGeometry(fitted);
    auto* label = new QLabel(QStringLiteral("Pendlix"), window.get());
    label->move(16, 16);
  } else if (mode == "builtin" || mode.rfind("data:", 0) == 0) {
    // As the program's start does it: the set, the window, its size.
    auto form = mode == "builtin" ? std::make_unique<TForm1>(LoadBuiltinDataset())
                                  : std::make_unique<TForm1>(
                                        LoadWindowDataset(std::filesystem::path(mode.substr(5))));
    form->FitToScreen();
    window = std::move(form);
  } else {
    return 2;
  }
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return 1;
  QApplication::processEvents();
  // The user sees the start end here; closing down is not part of it.
  const char ready = 1;
  if (write(kReadyFd, &ready, 1) != 1) return 3;
  return 0;
}

// Seconds from spawning a child to its window active, or -1 when it failed.
double TimeOneStart(const std::string& mode) {
  std::string self = "/proc/self/exe";
  std::string child = "--child=" + mode;
  char* args[] = {self.data(), child.data(), nullptr};
  int ready[2];
  if (pipe(ready) != 0) return -1.0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end is closed first: it may itself be kReadyFd.
  if (ready[0] != kReadyFd) posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
  const auto begin = Clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  char byte = 0;
  const bool active = spawned && read(ready[0], &byte, 1) == 1;
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  close(ready[0]);
  int status = 0;
  if (!spawned || waitpid(pid, &status, 0) != pid) return -1.0;
  return active && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// Each iteration starts the bare window, the bare window with a line of text
// and then the measured one, so that all see the same load of this shared
// machine; the ratios are over the sums.
void Measure(benchmark::State& state, const std::string& mode) {
  double bare = 0.0;
  double text = 0.0;
  double measured = 0.0;
  for (auto _ : state) {
    const double b = TimeOneStart("bare");
    const double t = TimeOneStart("text");
    const double m = TimeOneStart(mode);
    if (b < 0 || t < 0 || m < 0) {
      state.SkipWithError("a window did not become active");
      return;
    }
    state.SetIterationTime(m);
    bare += b;
    text += t;
    measured += m;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bare / n * 1e3;
  state.counters["text_ms"] = text / n * 1e3;
  state.counters["x_bare"] = measured / bare;
  state.counters["x_text"] = measured / text;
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
