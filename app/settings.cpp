#include "app/settings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/file_path.hpp"

namespace pendlix {
namespace {

// Links followed before a chain counts as a loop (as the kernel's own limit).
constexpr int kMaxLinks = 40;
// Temporary files are hidden and marked, so that no file of the user's is ever
// taken for one: ".pendlix.ini.new-" and six characters that mkstemp chooses.
constexpr std::string_view kTempPrefix = ".";
constexpr std::string_view kTempMark = ".new-";
constexpr std::string_view kTempSuffix = "XXXXXX";

[[noreturn]] void ErrnoError(const QString& path, int error) {
  IoError(path, QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

const QString kNotRegular =
    QStringLiteral("keine gewöhnliche Datei. Bitte löschen oder umbenennen.");

void IoError(const QString& path, const QString& why) {
  // The path as the program uses it: "pendlix.ini" in the working folder, a
  // full path for the files in the configuration folder.
  throw std::runtime_error(QStringLiteral("E/A-Fehler bei %1: %2").arg(path, why).toStdString());
}

std::string FinalTarget(const QString& path) {
  std::string at = QFile::encodeName(path).toStdString();
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0) ErrnoError(path, errno);
    target.resize(static_cast<std::size_t>(n));
    if (target.empty() || target.front() != '/') {
      const auto slash = at.rfind('/');
      if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
    }
    at = target;
  }
  ErrnoError(path, ELOOP);
}

std::optional<SmallFile> ReadSmallFile(const QString& path, std::size_t maxBytes) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) return std::nullopt;
  // Opening a FIFO for reading would wait for a writer; without blocking the
  // open returns at once and the type is checked on what was opened.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ErrnoError(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    ErrnoError(path, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    IoError(path, kNotRegular);
  }
  SmallFile file;
  file.size = static_cast<std::uint64_t>(st.st_size);
  file.bytes.resize(static_cast<qsizetype>(std::min<std::uint64_t>(file.size, maxBytes)));
  std::size_t got = 0;
  while (got < static_cast<std::size_t>(file.bytes.size())) {
    const ssize_t n =
        ::read(fd, file.bytes.data() + got, static_cast<std::size_t>(file.bytes.size()) - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  file.bytes.truncate(static_cast<qsizetype>(got));
  return file;
}

namespace {

std::string TempName(std::string_view base) {
  return std::string(kTempPrefix) + std::string(base) + std::string(kTempMark);
}

// A file named like our temporary files for `base`.
bool IsTempName(std::string_view name, std::string_view base) {
  const std::string head = TempName(base);
  if (name.size() != head.size() + kTempSuffix.size() || !name.starts_with(head)) return false;
  for (char c : name.substr(head.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// Removes temporary files that a close killed before its rename left beside
// `target`. A close in progress holds a lock on its own temporary file, so
// only abandoned ones are taken.
void RemoveAbandonedTemps(const std::string& target) {
  const auto slash = target.rfind('/');
  const std::string dirName = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* dir = ::opendir(dirName.c_str());
  if (dir == nullptr) return;  // the write that follows reports the folder's fault
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempName(entry->d_name, base)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

mode_t UmaskMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool LoadSettings(SettingsRecord& record, const QString& path) {
  const auto file = ReadSmallFile(path, kSettingsBytes);
  if (!file) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file->bytes.constData());
  if (DecodeSettings(std::span(bytes, static_cast<std::size_t>(file->bytes.size())), record) <
      kSettingsValues) {
    IoError(path, QStringLiteral("Lesen über das Dateiende hinaus"));
  }
  return true;
}

bool LoadWholeSettings(SettingsRecord& record, const QString& path) {
  const auto file = ReadSmallFile(path, kSettingsBytes);
  if (!file) return false;
  SettingsRecord read;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file->bytes.constData());
  if (file->size != kSettingsBytes ||
      DecodeSettings(std::span(bytes, static_cast<std::size_t>(file->bytes.size())), read) <
          kSettingsValues ||
      read.marker != kSettingsMarker) {
    IoError(path, QStringLiteral("keine Pendlix-Einstellungsdatei (%1 Bytes; erwartet sind %2 "
                                 "mit der Kennung %3). Sie wird beim Beenden ersetzt.")
                      .arg(file->size)
                      .arg(kSettingsBytes)
                      .arg(kSettingsMarker));
  }
  record = read;
  return true;
}

void SaveSettings(const SettingsRecord& record, const QString& path) {
  const std::string target = FinalTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  mode_t mode = UmaskMode();
  if (exists) {
    if (S_ISDIR(old.st_mode)) ErrnoError(path, EISDIR);
    // A FIFO, a device or a socket is no settings file: replacing it by a
    // regular one would be as wrong as writing into it.
    if (!S_ISREG(old.st_mode)) IoError(path, kNotRegular);
    // Replacing a write-protected file by a rename would overrule its protection.
    if (::access(target.c_str(), W_OK) != 0) IoError(path, QStringLiteral("Zugriff verweigert"));
    mode = old.st_mode & 07777;
  }
  RemoveAbandonedTemps(target);
  const SettingsBytes bytes = EncodeSettings(record);
  // Every byte is checked: a short write (full disk, size limit) must not end
  // as a short file in place of the old one.
  const auto slash = target.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string temp =
      target.substr(0, nameAt) + TempName(target.substr(nameAt)) + std::string(kTempSuffix);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) ErrnoError(path, errno);
  // The lock tells a later close that this file is still being written.
  ::flock(fd, LOCK_EX | LOCK_NB);
  // The new file gets the old one's permissions, or those of a file created
  // in the usual way (mkstemp would leave it readable by the user alone).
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
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ErrnoError(path, error);
}

SettingsStore SettingsStore::ForBuiltinDataset() {
  return SettingsStore(QString::fromLatin1(kSettingsFileName), false);
}

SettingsStore SettingsStore::ForDatasetFile(const std::filesystem::path& datasetFile) {
  // The same bytes as the UTF-8 of the QString path hashed before, for every
  // path that has a UTF-8 name: their stores keep their names.
  const std::string absolute = AbsoluteFilePath(datasetFile).native();
  const QByteArray hash =
      QCryptographicHash::hash(QByteArrayView(absolute.data(), static_cast<qsizetype>(absolute.size())),
                               QCryptographicHash::Sha256)
          .toHex()
          .left(16);
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return SettingsStore(
      QDir(folder).filePath(QStringLiteral("pendlix-%1.ini").arg(QString::fromLatin1(hash))), true);
}

bool SettingsStore::Load(SettingsRecord& record) const {
  // The stores in the configuration folder were always written whole, with
  // the marker; pendlix.ini keeps the lenient reading it always had.
  return inConfigFolder_ ? LoadWholeSettings(record, path_) : LoadSettings(record, path_);
}

void SettingsStore::Save(const SettingsRecord& record) const {
  if (inConfigFolder_) {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) IoError(path_, QStringLiteral("Ordner kann nicht angelegt werden"));
  }
  SaveSettings(record, path_);
}

}  // namespace pendlix
