#include "app/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pendlix {
namespace {

[[noreturn]] void IoError(const QString& path, const QString& why) {
  throw std::runtime_error(
      QStringLiteral("E/A-Fehler bei %1: %2").arg(QFileInfo(path).fileName(), why).toStdString());
}

std::int32_t DecodeLittleEndian(const unsigned char* b) {
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                          static_cast<std::uint32_t>(b[2]) << 16 |
                          static_cast<std::uint32_t>(b[3]) << 24;
  return static_cast<std::int32_t>(u);  // two's complement
}

void EncodeLittleEndian(std::int32_t value, char* b) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFFu);
}

}  // namespace

bool LoadSettings(SettingsRecord& record, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) IoError(path, file.errorString());
  for (std::int32_t* value : record.Values()) {
    unsigned char bytes[4];
    if (file.read(reinterpret_cast<char*>(bytes), 4) != 4) {
      IoError(path, QStringLiteral("Lesen über das Dateiende hinaus"));
    }
    *value = DecodeLittleEndian(bytes);
  }
  return true;
}

void SaveSettings(const SettingsRecord& record, const QString& path) {
  // Replacing a write-protected file by a rename would overrule its protection.
  const QFileInfo info(path);
  if (info.exists() && !info.isDir() && !info.isWritable()) {
    IoError(path, QStringLiteral("Zugriff verweigert"));
  }
  char bytes[kSettingsBytes];
  int at = 0;
  for (std::int32_t value : record.Values()) {
    EncodeLittleEndian(value, bytes + at);
    at += 4;
  }
  // Every byte is checked: a short write (full disk, size limit) must not end
  // as a short file in place of the old one.
  QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) IoError(path, QString::fromLocal8Bit(std::strerror(errno)));
  // The new file gets the old one's permissions, or those of a file created
  // in the usual way (mkstemp would leave it readable by the user alone).
  struct stat old {};
  mode_t mode = 0;
  if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  std::size_t written = 0;
  while (written < sizeof bytes && error == 0) {
    const ssize_t n = ::write(fd, bytes + written, sizeof bytes - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temp.constData());
    IoError(path, QString::fromLocal8Bit(std::strerror(error)));
  }
}

SettingsStore SettingsStore::ForBuiltinDataset() {
  return SettingsStore(QString::fromLatin1(kSettingsFileName), false);
}

SettingsStore SettingsStore::ForDatasetFile(const QString& datasetFile) {
  const QString absolute = QFileInfo(datasetFile).absoluteFilePath();
  const QByteArray hash =
      QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return SettingsStore(
      QDir(folder).filePath(QStringLiteral("pendlix-%1.ini").arg(QString::fromLatin1(hash))), true);
}

bool SettingsStore::Load(SettingsRecord& record) const {
  return LoadSettings(record, path_);
}

void SettingsStore::Save(const SettingsRecord& record) const {
  if (createFolder_) {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) IoError(path_, QStringLiteral("Ordner kann nicht angelegt werden"));
  }
  SaveSettings(record, path_);
}

}  // namespace pendlix
