// A read-only view of a .zip archive held in memory: the central directory
// and the members stored plainly or with deflate. Enough for GTFS feeds;
// zip64, encryption and multi-disk archives are refused with a clear error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendlix::gtfs {

class ZipArchive {
 public:
  // Parses the central directory of `bytes`; throws DataError naming `label`.
  ZipArchive(std::string bytes, std::string label);

  struct Member {
    std::string name;
    std::uint16_t method = 0;  // 0 stored, 8 deflate
    std::uint32_t crc = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localHeader = 0;  // offset of the local file header
  };

  const std::vector<Member>& Members() const { return members_; }

  // The member whose name is `file` at the top level or inside one folder
  // (feeds are often zipped with their folder); nullopt when absent.
  const Member* Find(std::string_view file) const;

  // Inflates and verifies (size and CRC-32) one member.
  std::string Read(const Member& m) const;

 private:
  std::string bytes_;
  std::string label_;
  std::vector<Member> members_;
};

}  // namespace pendlix::gtfs
