#include "app/settings.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) IoError(path, file.errorString());
  if (file.write(bytes, kSettingsBytes) != kSettingsBytes) IoError(path, file.errorString());
  if (!file.commit()) IoError(path, file.errorString());
}

}  // namespace pendlix
