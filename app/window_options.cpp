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
const QString kStationReserveKey = QStringLiteral("window/stationReserve");  // minutes

// The file holds four short lines; anything much longer is not ours.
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

// Whether the start takes `bytes` as the text of a file of ours (before
// QSettings parses it).
bool TakenAtStart(const QByteArray& bytes) {
  return static_cast<std::size_t>(bytes.size()) <= kMaxOptionsBytes && LooksLikeIniText(bytes);
}

// The file's text when it is a readable file of ours; none when there is no
// file. Throws std::runtime_error naming the path otherwise. QSettings never
// opens the file itself: it could be a FIFO and hang the start.
std::optional<QByteArray> ReadOptionsText(const QString& path) {
  const auto file = ReadSmallFile(path, kMaxOptionsBytes);
  if (!file) return std::nullopt;
  if (file->size > kMaxOptionsBytes || !TakenAtStart(file->bytes)) IoError(path, kUnreadable);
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

// Every key of the INI text `text` with its value; none when the start would
// refuse the text. Each call reads from a new private copy: QSettings keeps
// what it parsed of a file name in a cache of its own.
std::optional<QVariantMap> EntriesOf(const QByteArray& text, const QString& path) {
  if (!TakenAtStart(text)) return std::nullopt;
  const auto copy = PrivateCopy(text, path);
  if (!Parses(copy->fileName())) return std::nullopt;
  const QSettings store(copy->fileName(), QSettings::IniFormat);
  QVariantMap entries;
  for (const QString& key : store.allKeys()) entries.insert(key, store.value(key));
  return entries;
}

// The INI text QSettings writes for `entries` when the start takes it and
// reads back the same keys with the same values; none otherwise. QSettings
// writes some of what it reads in a form that does not come back: DEL (U+007F)
// raw, which the start refuses as not text; a lone surrogate from an escape
// such as "\xd800" as nothing; some escaped keys ("%7F") as another key;
// raw tabs as two-byte escapes, so that a long file can grow beyond what the
// start reads. Values without an equality (and NaN) never compare equal here
// and so never count as coming back.
std::optional<QByteArray> TextReadBackAs(const QVariantMap& entries, const QString& path) {
  const auto copy = PrivateCopy(QByteArray(), path);
  {
    QSettings store(copy->fileName(), QSettings::IniFormat);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) store.setValue(it.key(), it.value());
    store.sync();
    if (store.status() != QSettings::NoError) {
      IoError(path, QStringLiteral("kann nicht geschrieben werden"));
    }
  }
  QFile written(copy->fileName());
  if (!written.open(QIODevice::ReadOnly)) IoError(path, written.errorString());
  QByteArray text = written.readAll();
  if (EntriesOf(text, path) != entries) return std::nullopt;
  return text;
}

// A file of ours holds a handful of keys (four of this version and what
// others left); each of the old file's keys is tried alone only up to this
// many, beyond that none of them is kept.
constexpr qsizetype kMaxKeysTriedAlone = 64;

// A path as QSettings keeps it: text when its bytes are UTF-8 and the text
// comes back (the form of every older file), else the bytes themselves
// ("@ByteArray(...)", with DEL and control bytes escaped), which QSettings
// gives back as they were.
QVariant StoredPath(const std::filesystem::path& file, const QString& path) {
  const std::string& bytes = file.native();
  if (Utf8Length(bytes)) {
    const QVariant text = QString::fromStdString(bytes);
    if (TextReadBackAs({{kDatasetFileKey, text}}, path)) return text;
  }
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
    const auto entries = EntriesOf(*text, path);
    if (!entries) IoError(path, kUnreadable);
    options.showWalkTime = entries->value(kShowWalkTimeKey, options.showWalkTime).toBool();
    options.datasetFile = PathOfStored(entries->value(kDatasetFileKey));
    options.travelDay = ParseIsoDate(entries->value(kTravelDayKey).toString().toStdString());
    bool number = false;
    const qlonglong reserve = entries->value(kStationReserveKey).toString().toLongLong(&number);
    if (number && IsStationReserve(reserve)) {
      options.stationReserve = Minutes{static_cast<std::int32_t>(reserve)};
    }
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
  // Keys of other versions stay when they come back as they were; a file
  // that is not ours is started afresh.
  QVariantMap old;
  try {
    old = EntriesOf(ReadOptionsText(path).value_or(QByteArray()), path).value_or(QVariantMap());
  } catch (const std::exception&) {
    old.clear();
  }
  QVariantMap ours;
  // As text, the type QSettings reads it back as, so that it compares equal.
  ours.insert(kShowWalkTimeKey, options.showWalkTime ? QStringLiteral("true") : QStringLiteral("false"));
  ours.insert(kDatasetFileKey, StoredPath(options.datasetFile, path));
  if (options.travelDay) {
    ours.insert(kTravelDayKey, QString::fromStdString(FormatIsoDate(*options.travelDay)));
  }
  ours.insert(kStationReserveKey, QString::number(options.stationReserve.v));
  old.remove(kTravelDayKey);
  QVariantMap all = old;
  all.insert(ours);
  auto bytes = TextReadBackAs(all, path);
  if (!bytes) {
    // Some old key does not come back: only those that do alone are kept,
    // and none when together they still do not (the text grew too long).
    QVariantMap kept = ours;
    if (old.size() <= kMaxKeysTriedAlone) {
      for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!ours.contains(it.key()) && TextReadBackAs({{it.key(), it.value()}}, path)) {
          kept.insert(it.key(), it.value());
        }
      }
    }
    bytes = TextReadBackAs(kept, path);
    if (!bytes) bytes = TextReadBackAs(ours, path);
    if (!bytes) IoError(path, QStringLiteral("kann nicht so geschrieben werden, dass es wieder lesbar ist"));
  }
  // A symbolic link stays a link and its target gets the new text, as with
  // pendlix.ini: a user who links the file into a folder of kept settings
  // wants it kept there. A FIFO or a device at the end is left alone.
  const std::string target = FinalTarget(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) IoError(path, kNotRegular);
  try {
    ReplaceFile(std::filesystem::path(target),
                std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                          static_cast<std::size_t>(bytes->size())));
  } catch (const DataError& e) {
    IoError(path,
            QStringLiteral("kann nicht geschrieben werden (%1)").arg(QString::fromUtf8(e.what())));
  }
}

}  // namespace pendlix
