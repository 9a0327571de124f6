// The files the window reads from the user's folders, each input taken as
// window.conf and as a per-timetable settings file. window.conf: whatever it
// holds, reading it ends (a FIFO is the tests' business) and either gives its
// options or says why not; either way a save replaces it by a file that reads
// back without complaint and with the same options. The per-timetable file:
// taken only when it is exactly 28 bytes with the marker, and then written
// back byte for byte; otherwise the record stays as it was.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/settings.hpp"
#include "app/settings_record.hpp"
#include "app/window_options.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;
QString g_options;
QString g_settings;

void Write(const QString& path, const std::uint8_t* data, std::size_t size) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
          static_cast<qint64>(size)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::abort();
  }
}

[[noreturn]] void Fault(const char* what, const QString& detail = QString()) {
  std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
  std::abort();
}

bool Same(const pendlix::WindowOptions& a, const pendlix::WindowOptions& b) {
  return a.showWalkTime == b.showWalkTime && a.datasetFile == b.datasetFile &&
         a.travelDay == b.travelDay;
}

void WindowConf(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  Write(g_options, data, size);
  QString problem;
  const WindowOptions read = LoadWindowOptions(g_options, &problem);
  if (!problem.isEmpty() && !Same(read, WindowOptions{})) Fault("a refused file gave options");
  try {
    SaveWindowOptions(read, g_options);
  } catch (const std::exception& e) {
    Fault("the save failed:", QString::fromUtf8(e.what()));
  }
  QString again;
  const WindowOptions back = LoadWindowOptions(g_options, &again);
  if (!again.isEmpty()) Fault("the file written does not read back:", again);
  if (!Same(read, back)) Fault("the options changed on the way through the file");
}

void TimetableSettings(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  Write(g_settings, data, size);
  SettingsRecord record;
  record.carriedValue = 77;
  bool taken = false;
  try {
    taken = LoadWholeSettings(record, g_settings);
  } catch (const std::runtime_error&) {
    if (record.carriedValue != 77 || record.marker != 0) Fault("a refused file changed the record");
    return;
  }
  const bool whole = size == kSettingsBytes && data[0] == (kSettingsMarker & 0xFF) &&
                     data[1] == (kSettingsMarker >> 8) && data[2] == 0 && data[3] == 0;
  if (!taken || !whole) Fault("a file was taken that is not 28 bytes with the marker");
  SaveSettings(record, g_settings);
  QFile f(g_settings);
  if (!f.open(QIODevice::ReadOnly)) Fault("the saved file cannot be read");
  const QByteArray bytes = f.readAll();
  if (bytes.size() != kSettingsBytes || std::memcmp(bytes.constData(), data, size) != 0) {
    Fault("the file written back differs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = pendlix::fuzz::MakeScratchFolder("config");
  // The private copies QSettings reads and writes go there too.
  ::setenv("TMPDIR", g_dir.c_str(), 1);
  g_options = QString::fromStdString((g_dir / "window.conf").string());
  g_settings = QString::fromStdString((g_dir / "pendlix-0123456789abcdef.ini").string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WindowConf(data, size);
  TimetableSettings(data, size);
  return 0;
}
