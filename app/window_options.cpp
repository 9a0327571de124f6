#include "app/window_options.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

#include "data/date.hpp"

namespace pendlix {

namespace {

const QString kShowWalkTimeKey = QStringLiteral("window/showWalkTime");
const QString kDatasetFileKey = QStringLiteral("data/lastFile");
const QString kTravelDayKey = QStringLiteral("window/travelDay");  // YYYY-MM-DD

}  // namespace

QString WindowOptionsPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("window.conf"));
}

WindowOptions LoadWindowOptions(const QString& path) {
  WindowOptions options;
  const QSettings store(path, QSettings::IniFormat);
  options.showWalkTime = store.value(kShowWalkTimeKey, options.showWalkTime).toBool();
  options.datasetFile = store.value(kDatasetFileKey).toString();
  options.travelDay = ParseIsoDate(store.value(kTravelDayKey).toString().toStdString());
  return options;
}

void SaveWindowOptions(const WindowOptions& options, const QString& path) {
  // A first start has no configuration folder yet; one that cannot be made
  // gets its own message rather than QSettings' bare access error.
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    throw std::runtime_error(QStringLiteral("E/A-Fehler bei %1: Ordner kann nicht angelegt werden")
                                 .arg(folder)
                                 .toStdString());
  }
  QSettings store(path, QSettings::IniFormat);
  store.setValue(kShowWalkTimeKey, options.showWalkTime);
  store.setValue(kDatasetFileKey, options.datasetFile);
  if (options.travelDay) {
    store.setValue(kTravelDayKey, QString::fromStdString(FormatIsoDate(*options.travelDay)));
  } else {
    store.remove(kTravelDayKey);
  }
  store.sync();
  if (store.status() != QSettings::NoError) {
    throw std::runtime_error(
        QStringLiteral("E/A-Fehler bei %1: kann nicht geschrieben werden").arg(path).toStdString());
  }
}

}  // namespace pendlix
