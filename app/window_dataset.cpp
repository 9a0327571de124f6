#include "app/window_dataset.hpp"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "data/binary_form.hpp"

namespace pendlix {
namespace {

const QString kFallback = QStringLiteral("Pendlix zeigt den eingebauten Fahrplan.");

std::runtime_error Refused(const QString& text) {
  return std::runtime_error(text.toStdString());
}

}  // namespace

WindowDataset LoadWindowDataset(const QString& file) {
  const QFileInfo info(file);
  const QString absolute = info.absoluteFilePath();
  if (!info.exists()) {
    throw Refused(QStringLiteral("Den Fahrplan „%1“ gibt es nicht.").arg(absolute));
  }
  WindowDataset opened;
  opened.file = absolute;
  try {
    opened.data = LoadDatasetFile(std::filesystem::path(QFile::encodeName(absolute).toStdString()));
  } catch (const std::exception& e) {
    // The loader's reason is technical; the first sentence says what it means.
    throw Refused(QStringLiteral("Der Fahrplan „%1“ kann nicht geöffnet werden: Das ist keine "
                                 "lesbare Fahrplandatei (.pdx) und kein Fahrplan-Ordner in "
                                 "Textform.\n(%2)")
                      .arg(absolute, QString::fromUtf8(e.what())));
  }
  return opened;
}

QString DatasetPathOfChosenFile(const QString& chosen) {
  const QFileInfo info(chosen);
  if (info.fileName() == QLatin1String("stations.tsv")) return info.absolutePath();
  return chosen;
}

QString DatasetDisplayName(const Dataset& data, const QString& file) {
  if (file.isEmpty()) return {};
  if (!data.info.name.empty()) return QString::fromStdString(data.info.name);
  return QFileInfo(file).fileName();
}

StartDataset ChooseStartDataset(const QString& requested, const QString& remembered,
                                const std::function<Dataset()>& builtin) {
  StartDataset start;
  const QString& wanted = requested.isEmpty() ? remembered : requested;
  if (!wanted.isEmpty()) {
    if (requested.isEmpty() && !QFileInfo::exists(wanted)) {
      start.notice = QStringLiteral("Den zuletzt geöffneten Fahrplan „%1“ gibt es nicht mehr. ")
                         .arg(wanted) +
                     kFallback;
    } else {
      try {
        start.dataset = LoadWindowDataset(wanted);
        return start;
      } catch (const std::exception& e) {
        start.notice = QString::fromUtf8(e.what()) + QLatin1Char('\n') + kFallback;
      }
    }
  }
  start.dataset.data = builtin();
  return start;
}

}  // namespace pendlix
