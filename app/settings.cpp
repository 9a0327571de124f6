#include "app/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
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

}  // namespace

bool LoadSettings(SettingsRecord& record, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) IoError(path, file.errorString());
  const QByteArray bytes = file.read(kSettingsBytes);
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  if (DecodeSettings({first, static_cast<std::size_t>(bytes.size())}, record) < kSettingsValues) {
    IoError(path, QStringLiteral("Lesen über das Dateiende hinaus"));
  }
  return true;
}

void SaveSettings(const SettingsRecord& record, const QString& path) {
  // Replacing a write-protected file by a rename would overrule its protection.
  const QFileInfo info(path);
  if (info.exists() && !info.isDir() && !info.isWritable()) {
    IoError(path, QStringLiteral("Zugriff verweigert"));
  }
  const SettingsBytes bytes = EncodeSettings(record);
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
  while (written < bytes.size() && error == 0) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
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

}  // namespace pendlix
