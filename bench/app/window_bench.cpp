// The station box must stay quick with a country's timetable: 30,000 names.
// Measured: opening the list (the first time after the box was filled, and
// again) and type-ahead (the first key after filling, and the keys after it),
// each with the events it causes processed, as the user waits for them.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "app/toolkit/combo_box.hpp"
#include "data/names.hpp"

namespace pendlix {
namespace {

constexpr int kNames = 30000;

// Station names of the kinds a country's timetable has, umlauts and ß
// included, unique, in the name order of the station list.
QStringList CountryNames() {
  static const std::array<const char*, 12> prefix{"",     "Bad ",  "Sankt ", "Ober",  "Unter",
                                                  "Groß", "Klein", "Neu",    "Markt ", "Alt",
                                                  "Hinter", "Sankt Johann im "};
  static const std::array<const char*, 16> stem{"au",    "bach",  "dorf",   "feld", "graben",
                                                "hof",   "kirch", "leiten", "mühl", "reith",
                                                "stätt", "wald",  "zell",   "öd",   "brück",
                                                "schlag"};
  static const std::array<const char*, 10> suffix{"",          " Bahnhof",      " Ort",
                                                  " Schule",   " Gemeindeamt",  " Abzw.",
                                                  " Siedlung", " Kirche",       " Hauptplatz",
                                                  " Straße"};
  std::set<std::string> unique;
  for (unsigned i = 0; unique.size() < kNames; ++i) {
    std::string name = prefix[i % prefix.size()];
    std::string first = stem[(i / 3) % stem.size()];
    if (name.empty() || name.back() != ' ') {
      name += first;
    } else {
      first[0] = static_cast<char>(first[0] >= 'a' && first[0] <= 'z' ? first[0] - 32 : first[0]);
      name += first;
    }
    name += stem[(i / 7 + i) % stem.size()];
    name += suffix[(i / 11) % suffix.size()];
    if (i >= 4000) name += " " + std::to_string(i % 997);
    unique.insert(std::move(name));
  }
  std::vector<std::string> sorted(unique.begin(), unique.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return NameLess(a, b);
  });
  QStringList list;
  for (const auto& n : sorted) list.push_back(QString::fromStdString(n));
  return list;
}

// A window with one station box, as large as the main window's.
struct StationBoxWindow {
  StationBoxWindow() : names(CountryNames()) {
    window.resize(600, 400);
    box = new toolkit::TComboBox(&window);
    box->setGeometry(164, 16, 274, 34);
    box->AssignItems(names);
    window.show();
    box->setFocus();
    QApplication::processEvents();
  }
  void Refill() {
    box->AssignItems(names);
    QApplication::processEvents();
  }
  QWidget window;
  toolkit::TComboBox* box;
  QStringList names;
};

StationBoxWindow& Window() {
  static StationBoxWindow w;
  return w;
}

void OpenList(benchmark::State& state, bool afterFilling) {
  StationBoxWindow& w = Window();
  w.Refill();
  w.box->SetItemIndex(kNames / 2);
  for (auto _ : state) {
    if (afterFilling) {
      state.PauseTiming();
      w.Refill();
      w.box->SetItemIndex(kNames / 2);
      state.ResumeTiming();
    }
    w.box->showPopup();
    QApplication::processEvents();
    state.PauseTiming();
    if (!w.box->view()->isVisible()) state.SkipWithError("the list did not open");
    w.box->hidePopup();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_StationBoxOpenListAfterFilling(benchmark::State& state) {
  OpenList(state, true);
}
BENCHMARK(BM_StationBoxOpenListAfterFilling)->Unit(benchmark::kMillisecond);

void BM_StationBoxOpenListAgain(benchmark::State& state) {
  OpenList(state, false);
}
BENCHMARK(BM_StationBoxOpenListAgain)->Unit(benchmark::kMillisecond);

// One key typed into the box: the text is completed to the first name that
// begins with what was typed, and that name is selected.
void TypeAhead(benchmark::State& state, bool afterFilling) {
  StationBoxWindow& w = Window();
  w.Refill();
  // A name from the second half of the list, typed in small letters.
  const QString typed = w.names[kNames * 2 / 3].toLower();
  int at = 0;
  for (auto _ : state) {
    if (afterFilling || at == typed.size()) {
      state.PauseTiming();
      if (afterFilling) w.Refill();
      w.box->lineEdit()->clear();
      at = afterFilling ? 0 : 1;
      if (!afterFilling) QTest::keyClicks(w.box, typed.left(1));
      QApplication::processEvents();
      state.ResumeTiming();
    }
    QTest::keyClicks(w.box, typed.mid(at, 1));
    QApplication::processEvents();
    ++at;
  }
  if (w.box->ItemIndex() < 0) state.SkipWithError("type-ahead found no name");
}

void BM_StationBoxFirstKeyAfterFilling(benchmark::State& state) {
  TypeAhead(state, true);
}
BENCHMARK(BM_StationBoxFirstKeyAfterFilling)->Unit(benchmark::kMillisecond);

void BM_StationBoxNextKey(benchmark::State& state) {
  TypeAhead(state, false);
}
BENCHMARK(BM_StationBoxNextKey)->Unit(benchmark::kMillisecond);

// The list filled anew, as opening a data set or "alle Zielorte anzeigen" does.
void BM_StationBoxFill(benchmark::State& state) {
  StationBoxWindow& w = Window();
  for (auto _ : state) w.Refill();
}
BENCHMARK(BM_StationBoxFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pendlix

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform says at every open list that it grabs no keyboard.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(u"This plugin does not support")) {
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
  });
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
