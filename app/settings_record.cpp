/*
 * Converts the settings record to its little-endian bytes and back; both directions walk Values(),
 * so the order of that list is the layout on disk.
 */
#include "app/settings_record.hpp"

#include <cstddef>

namespace pendlix {

int DecodeSettings(std::span<const std::uint8_t> bytes, SettingsRecord& record) {
  int stored = 0;
  std::size_t at = 0;
  for (std::int32_t* value : record.Values()) {
    // `at` never passes the size, so this unsigned subtraction cannot wrap. Ten bytes store two
    // values; the two bytes left over are dropped.
    if (bytes.size() - at < 4) break;
    const std::uint32_t u = static_cast<std::uint32_t>(bytes[at]) |
                            static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    *value = static_cast<std::int32_t>(u);  // two's complement
    at += 4;
    ++stored;
  }
  return stored;
}

SettingsBytes EncodeSettings(const SettingsRecord& record) {
  SettingsBytes bytes{};
  std::size_t at = 0;
  for (std::int32_t value : record.Values()) {
    const auto u = static_cast<std::uint32_t>(value);
    for (unsigned i = 0; i < 4; ++i)
      bytes[at++] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu);
  }
  return bytes;
}

}  // namespace pendlix
