#include "app/window_options.hpp"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVariant>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "app/settings.hpp"
#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/date.hpp"
#include "data/safe_output.hpp"

namespace pendlix {

namespace {

const QString kShowWalkTimeKey = QStringLiteral("window/showWalkTime");
const QString kDatasetFileKey = QStringLiteral("data/lastFile");
const QString kTravelDayKey = QStringLiteral("window/travelDay");  // YYYY-MM-DD

// The file holds three short lines; anything much longer is not ours.
constexpr std::size_t kMaxOptionsBytes = 64 * 1024;

const QString kUnreadable =
    QStringLiteral("keine lesbare Fenster-Einstellungsdatei. Sie wird beim Beenden ersetzt.");

// Text QSettings can take for an INI file of ours: UTF-8 without control
// characters but for line ends and tabs. QSettings itself reads almost any
// bytes as some keys, so random bytes have to be caught here.
bool LooksLikeIniText(const QByteArray& bytes) {
  if (!Utf8Length(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    return false;
  }
  for (const char c : bytes) {
    const auto ch = static_cast<unsigned char>(c);
    if ((ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || ch == 0x7F) return false;
  }
  return true;
}

// The file's text when it is a readable file of ours; none when there is no
// file. Throws std::runtime_error naming the path otherwise. QSettings never
// opens the file itself: it could be a FIFO and hang the start.
std::optional<QByteArray> ReadOptionsText(const QString& path) {
  const auto file = ReadSmallFile(path, kMaxOptionsBytes);
  if (!file) return std::nullopt;
  if (file->size > kMaxOptionsBytes || !LooksLikeIniText(file->bytes)) IoError(path, kUnreadable);
  return file->bytes;
}

// A private copy of `text` for QSettings to read and write: a temporary file
// only this user can open, removed with the object.
std::unique_ptr<QTemporaryFile> PrivateCopy(const QByteArray& text, const QString& path) {
  auto copy = std::make_unique<QTemporaryFile>();
  if (!copy->open() || copy->write(text) != text.size() || !copy->flush()) {
    IoError(path, QStringLiteral("keine Arbeitskopie möglich (%1)").arg(copy->errorString()));
  }
  copy->close();
  return copy;
}

// Whether QSettings reads the INI file at `file` without a format error. It
// parses on first use, so the status means something only after a read.
bool Parses(const QString& file) {
  const QSettings store(file, QSettings::IniFormat);
  (void)store.allKeys();
  return store.status() == QSettings::NoError;
}

// A path as QSettings keeps it: text when its bytes are UTF-8 (the form of
// every older file), else the bytes themselves ("@ByteArray(...)"), which
// QSettings gives back as they were.
QVariant StoredPath(const std::filesystem::path& file) {
  const std::string& bytes = file.native();
  if (Utf8Length(bytes)) return QString::fromStdString(bytes);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::filesystem::path PathOfStored(const QVariant& value) {
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  return value.toString().toStdString();
}

}  // namespace

QString WindowOptionsPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("window.conf"));
}

WindowOptions LoadWindowOptions(const QString& path, QString* problem) {
  WindowOptions options;
  try {
    const auto text = ReadOptionsText(path);
    if (!text) return options;
    const auto copy = PrivateCopy(*text, path);
    if (!Parses(copy->fileName())) IoError(path, kUnreadable);
    const QSettings store(copy->fileName(), QSettings::IniFormat);
    options.showWalkTime = store.value(kShowWalkTimeKey, options.showWalkTime).toBool();
    options.datasetFile = PathOfStored(store.value(kDatasetFileKey));
    options.travelDay = ParseIsoDate(store.value(kTravelDayKey).toString().toStdString());
  } catch (const std::exception& e) {
    if (problem != nullptr) *problem = QString::fromUtf8(e.what());
    return WindowOptions{};
  }
  return options;
}

void SaveWindowOptions(const WindowOptions& options, const QString& path) {
  // A first start has no configuration folder yet; one that cannot be made
  // gets its own message rather than a bare access error.
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) IoError(folder, QStringLiteral("Ordner kann nicht angelegt werden"));
  // Keys of other versions stay; a file that is not ours is started afresh.
  QByteArray text;
  try {
    text = ReadOptionsText(path).value_or(QByteArray());
  } catch (const std::exception&) {
    text.clear();
  }
  // The new text from the old one's keys; when QSettings cannot read the old
  // text, or cannot read back what it made of it (a key it writes in a form
  // it does not read), from nothing.
  QByteArray bytes;
  for (const bool keepOld : {true, false}) {
    if (keepOld && text.isEmpty()) continue;
    const auto copy = PrivateCopy(keepOld ? text : QByteArray(), path);
    if (keepOld && !Parses(copy->fileName())) continue;
    {
      QSettings store(copy->fileName(), QSettings::IniFormat);
      store.setValue(kShowWalkTimeKey, options.showWalkTime);
      store.setValue(kDatasetFileKey, StoredPath(options.datasetFile));
      if (options.travelDay) {
        store.setValue(kTravelDayKey, QString::fromStdString(FormatIsoDate(*options.travelDay)));
      } else {
        store.remove(kTravelDayKey);
      }
      store.sync();
      if (store.status() != QSettings::NoError) {
        IoError(path, QStringLiteral("kann nicht geschrieben werden"));
      }
    }
    QFile written(copy->fileName());
    if (!written.open(QIODevice::ReadOnly)) IoError(path, written.errorString());
    bytes = written.readAll();
    // Read back from a file of another name: QSettings keeps what it parsed
    // of a file name in a cache of its own.
    if (!keepOld || Parses(PrivateCopy(bytes, path)->fileName())) break;
  }
  // A symbolic link stays a link and its target gets the new text, as with
  // pendlix.ini: a user who links the file into a folder of kept settings
  // wants it kept there. A FIFO or a device at the end is left alone.
  const std::string target = FinalTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) IoError(path, kNotRegular);
  try {
    ReplaceFile(std::filesystem::path(target),
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size())));
  } catch (const DataError& e) {
    IoError(path,
            QStringLiteral("kann nicht geschrieben werden (%1)").arg(QString::fromUtf8(e.what())));
  }
}

}  // namespace pendlix
