// The settings file read at start-up: whatever its length and content, the
// values it holds completely are stored and nothing else; a whole file
// written back gives its first 28 bytes.
#include <algorithm>
#include <cstdint>
#include <span>

#include "app/settings_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  const std::span<const std::uint8_t> bytes(data, size);
  SettingsRecord record;
  record.carriedValue = 77;  // stays unless the file holds a seventh value
  const int stored = DecodeSettings(bytes, record);
  const std::size_t whole = std::min<std::size_t>(size / 4, kSettingsValues);
  if (static_cast<std::size_t>(stored) != whole) __builtin_trap();
  if (stored < kSettingsValues) {
    if (record.carriedValue != 77) __builtin_trap();
    return 0;
  }
  const SettingsBytes again = EncodeSettings(record);
  if (!std::equal(again.begin(), again.end(), bytes.begin())) __builtin_trap();
  return 0;
}
