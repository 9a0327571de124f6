// The settings file: seven signed 32-bit little-endian integers, 28 bytes,
// no header. It restores the last inputs at start-up.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace pendlix {

inline constexpr std::int32_t kSettingsMarker = 1952;
inline constexpr const char* kSettingsFileName = "pendlix.ini";
inline constexpr int kSettingsValues = 7;
inline constexpr int kSettingsBytes = kSettingsValues * 4;

struct SettingsRecord {
  std::int32_t marker = 0;            // 1952 in every file written by a close
  std::int32_t startIndex = 0;        // selection of the start box, -1 = none
  std::int32_t destinationIndex = 0;  // position in the full station list
  std::int32_t fromTime = 0;          // HHMM
  std::int32_t toTime = 0;            // HHMM
  std::int32_t hutIndex = 0;          // selection of the hut box
  std::int32_t carriedValue = 0;      // kept from the file read, written back unchanged

  std::array<std::int32_t*, kSettingsValues> Values() {
    return {&marker, &startIndex, &destinationIndex, &fromTime, &toTime, &hutIndex, &carriedValue};
  }
  std::array<std::int32_t, kSettingsValues> Values() const {
    return {marker, startIndex, destinationIndex, fromTime, toTime, hutIndex, carriedValue};
  }
};

// Reads the file at `path` into `record`, value by value. Nothing there (or a
// folder): returns false and leaves the record alone. A file that cannot be
// opened, is no regular file (a FIFO, a device) or is shorter than 28 bytes
// throws std::runtime_error after the values read so far have been stored;
// bytes after the 28th are ignored.
bool LoadSettings(SettingsRecord& record, const QString& path);

// Writes the 28 bytes to a new file beside `path` and renames it into place,
// so that a failed write leaves the old file as it was. A symbolic link stays
// a link: the file at its end is replaced. A write-protected file or one that
// is not a regular file is not replaced. The new file keeps the old one's
// permissions; a first file gets those the user's umask gives. Temporary
// files left by a close that was killed are removed. Throws
// std::runtime_error when the file cannot be written.
void SaveSettings(const SettingsRecord& record, const QString& path);

}  // namespace pendlix
