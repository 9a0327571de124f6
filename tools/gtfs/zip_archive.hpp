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

// The most one table of a feed may hold once inflated. A national feed's
// stop_times.txt stays below it; a member that would inflate past it is
// refused before it takes that much memory.
inline constexpr std::size_t kMaxTableBytes = std::size_t{2} << 30;

class ZipArchive {
 public:
  // Parses the central directory of `bytes`; throws DataError naming `label`.
  // `maxMemberBytes` is the most Read inflates of one member.
  ZipArchive(std::string bytes, std::string label, std::size_t maxMemberBytes = kMaxTableBytes);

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
  // (feeds are often zipped with their folder); nullptr when absent. Throws
  // DataError, naming the layout, when the feed's tables lie in more than
  // one folder, in nested folders or under names with backslashes.
  const Member* Find(std::string_view file) const;

  // Inflates and verifies (size and CRC-32) one member. Memory follows the
  // bytes really inflated, never a size the archive merely declares.
  std::string Read(const Member& m) const;

 private:
  void FindTableFolder();

  std::string bytes_;
  std::string label_;
  std::size_t maxMemberBytes_;
  std::vector<Member> members_;
  std::string folder_;       // "" or "name/": where the tables lie
  std::string layoutError_;  // why the tables cannot be found, "" when they can
};

}  // namespace pendlix::gtfs
