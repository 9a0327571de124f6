// The settings record and its 28 bytes on disk: seven signed 32-bit
// little-endian integers, no header. Free of Qt, so that the file's bytes can
// be read and tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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
  std::int32_t toTime = 2400;         // HHMM; without a file the window is the whole day
  std::int32_t hutIndex = 0;          // selection of the hut box
  std::int32_t carriedValue = 0;      // kept from the file read, written back unchanged

  std::array<std::int32_t*, kSettingsValues> Values() {
    return {&marker, &startIndex, &destinationIndex, &fromTime, &toTime, &hutIndex, &carriedValue};
  }
  std::array<std::int32_t, kSettingsValues> Values() const {
    return {marker, startIndex, destinationIndex, fromTime, toTime, hutIndex, carriedValue};
  }
};

using SettingsBytes = std::array<std::uint8_t, kSettingsBytes>;

// Stores the values that `bytes` holds completely into `record`, in file
// order, and returns how many that were (kSettingsValues for a whole file);
// the other values stay as they were. Bytes after the 28th are ignored.
int DecodeSettings(std::span<const std::uint8_t> bytes, SettingsRecord& record);

SettingsBytes EncodeSettings(const SettingsRecord& record);

}  // namespace pendlix
