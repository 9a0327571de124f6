#include "app/window_options.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace pendlix {

namespace {

const QString kShowWalkTimeKey = QStringLiteral("window/showWalkTime");

}  // namespace

QString WindowOptionsPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("window.conf"));
}

WindowOptions LoadWindowOptions(const QString& path) {
  WindowOptions options;
  const QSettings store(path, QSettings::IniFormat);
  options.showWalkTime = store.value(kShowWalkTimeKey, options.showWalkTime).toBool();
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
  store.sync();
  if (store.status() != QSettings::NoError) {
    throw std::runtime_error(
        QStringLiteral("E/A-Fehler bei %1: kann nicht geschrieben werden").arg(path).toStdString());
  }
}

}  // namespace pendlix
