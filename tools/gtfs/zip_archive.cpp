/*
 * Reads a zip archive held in memory. The constructor searches for the end record from the back,
 * walks the central directory into members_ and lets FindTableFolder settle where the tables lie;
 * it unpacks nothing. Find looks a file up in that folder, and Read checks and unpacks the member
 * found, going by the offset and sizes from the directory. A damaged directory throws DataError at
 * construction, whereas an unclear layout is only noted there and thrown by each call of Find.
 */
#include "tools/gtfs/zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "data/data_error.hpp"

namespace pendlix::gtfs {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// These are the fixed parts only; names, extra fields and comments of variable length follow them.
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

// Little-endian reads that never run past the buffer: the caller has checked
// that `at + width` lies inside.
std::uint16_t Word16(std::string_view b, std::size_t at) {
  // Read through unsigned char, because where char is signed a byte of 0x80 or more would turn
  // negative and spoil the upper bits.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t Word32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(Word16(b, at)) |
         (static_cast<std::uint32_t>(Word16(b, at + 2)) << 16);
}

}  // namespace

ZipArchive::ZipArchive(std::string bytes, std::string label, std::size_t maxMemberBytes)
    : bytes_(std::move(bytes)), label_(std::move(label)), maxMemberBytes_(maxMemberBytes) {
  // Views the member, as the parameter has been moved from.
  const std::string_view b = bytes_;
  auto fail = [&](const std::string& why) -> void { throw DataError(label_ + ": " + why); };
  if (b.size() < kEndOfDirectorySize) fail("not a zip archive (too short)");

  // The end record sits at the very end, followed only by a comment of up to 64 KiB.
  std::size_t end = std::string_view::npos;
  // An archive of 100000 bytes is searched down to offset 34443, that is 100000 - 22 - 65535.
  const std::size_t lowest =
      b.size() > kEndOfDirectorySize + 0xFFFF ? b.size() - kEndOfDirectorySize - 0xFFFF : 0;
  // The decrement happens within the test, so the first offset tried is size - 22 and the last is
  // `lowest`, without the unsigned counter wrapping below 0.
  for (std::size_t at = b.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
    if (Word32(b, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) fail("not a zip archive (no central directory)");
  if (Word16(b, end + 4) != 0 || Word16(b, end + 6) != 0)
    fail("multi-disk archives are not supported");
  const std::uint16_t count = Word16(b, end + 10);
  const std::uint32_t dirSize = Word32(b, end + 12);
  const std::uint32_t dirStart = Word32(b, end + 16);
  if (count == 0xFFFF || dirStart == 0xFFFFFFFF) fail("zip64 archives are not supported");
  // Added as size_t, so that where it has 64 bits two large 32-bit values cannot wrap round and
  // pass.
  if (std::size_t{dirStart} + dirSize > end) fail("central directory lies outside the file");

  std::size_t at = dirStart;
  for (std::uint16_t i = 0; i < count; ++i) {
    // The bounds test has to stand first, as Word32 checks nothing itself. `next` is tested
    // likewise before the name is taken.
    if (at + kDirectoryEntrySize > end || Word32(b, at) != kDirectoryEntry) {
      fail("damaged central directory (entry " + std::to_string(i + 1) + ")");
    }
    Member m;
    const std::uint16_t flags = Word16(b, at + 8);
    m.method = Word16(b, at + 10);
    m.crc = Word32(b, at + 16);
    // Sizes and CRC are taken from the directory because a local header may hold zeros for them
    // when the archive was written as a stream.
    m.packedSize = Word32(b, at + 20);
    m.size = Word32(b, at + 24);
    const std::uint16_t nameLen = Word16(b, at + 28);
    const std::uint16_t extraLen = Word16(b, at + 30);
    const std::uint16_t commentLen = Word16(b, at + 32);
    m.localHeader = Word32(b, at + 42);
    const std::size_t next = at + kDirectoryEntrySize + nameLen + extraLen + commentLen;
    if (next > end) fail("damaged central directory (entry " + std::to_string(i + 1) + ")");
    m.name.assign(b.substr(at + kDirectoryEntrySize, nameLen));
    if ((flags & 1U) != 0) fail(m.name + " is encrypted");
    if (m.packedSize == 0xFFFFFFFF || m.size == 0xFFFFFFFF || m.localHeader == 0xFFFFFFFF) {
      fail(m.name + ": zip64 members are not supported");
    }
    members_.push_back(std::move(m));
    at = next;
  }
  // Needs the complete member list, so it comes last.
  FindTableFolder();
}

// The tables of a feed lie together: at the top level or in one folder.
// Anything else would let a table from another folder (or none) be taken
// silently, so the layout is named instead.
void ZipArchive::FindTableFolder() {
  static constexpr std::string_view kTables[] = {
      "agency.txt",   "stops.txt",          "routes.txt",      "trips.txt",     "stop_times.txt",
      "calendar.txt", "calendar_dates.txt", "frequencies.txt", "transfers.txt", "feed_info.txt"};
  auto isTable = [](std::string_view base) {
    return std::find(std::begin(kTables), std::end(kTables), base) != std::end(kTables);
  };
  std::vector<std::string> folders;
  std::string backslashed;
  for (const Member& m : members_) {
    const std::size_t slash = m.name.rfind('/');
    // The folder keeps its slash, so "feed/stops.txt" splits into "feed/" and "stops.txt" and Find
    // can simply join them. An entry for the folder itself has an empty base name and matches no
    // table.
    const std::string folder = slash == std::string::npos ? "" : m.name.substr(0, slash + 1);
    const std::string_view base = std::string_view(m.name).substr(folder.size());
    if (const std::size_t back = base.rfind('\\');
        back != std::string_view::npos && isTable(base.substr(back + 1))) {
      if (backslashed.empty()) backslashed = m.name;
      continue;
    }
    if (isTable(base) && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  auto shown = [](const std::string& f) {
    return f.empty() ? std::string("the top level") : "'" + f + "'";
  };
  // Backslashed names matter only when no table was found under a usable name.
  if (!backslashed.empty() && folders.empty()) {
    layoutError_ = "the archive names its tables with backslashes ('" + backslashed +
                   "'), as some Windows tools write them; zip the feed's tables again, at the "
                   "top level";
  } else if (folders.size() > 1) {
    // Sorted so that the message does not depend on the order of the entries.
    std::sort(folders.begin(), folders.end());
    layoutError_ = "the tables lie in " + std::to_string(folders.size()) + " places (" +
                   shown(folders[0]) + " and " + shown(folders[1]) +
                   (folders.size() > 2 ? ", ..." : "") +
                   "), so which feed is meant is unclear; zip one feed, its tables together";
  } else if (folders.size() == 1 && folders[0].find('/') + 1 != folders[0].size()) {
    // Nested means that the first slash is not the last character, as in "a/b/". For the top level
    // find gives npos, and npos + 1 wraps to 0, the size of the empty name, so it does not count
    // as nested.
    layoutError_ = "the tables lie in nested folders (" + shown(folders[0]) +
                   "); zip the feed's tables at the top level or in one folder";
  } else if (folders.size() == 1) {
    folder_ = folders[0];
  }
}

// Compares the whole name, case included, and returns the first match or null. The pointer refers
// into members_, so it must not outlive the archive.
const ZipArchive::Member* ZipArchive::Find(std::string_view file) const {
  if (!layoutError_.empty()) throw DataError(label_ + ": " + layoutError_);
  const std::string name = folder_ + std::string(file);
  for (const Member& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string ZipArchive::Read(const Member& m) const {
  const std::string_view b = bytes_;
  auto fail = [&](const std::string& why) -> void {
    throw DataError(label_ + ": " + m.name + ": " + why);
  };
  const std::size_t at = m.localHeader;
  if (at + kLocalHeaderSize > b.size() || Word32(b, at) != kLocalHeader)
    fail("damaged local header");
  // Uses the local header's own name and extra lengths, since its extra field may differ in length
  // from the one in the directory.
  const std::size_t data = at + kLocalHeaderSize + Word16(b, at + 26) + Word16(b, at + 28);
  // The first test keeps the subtraction in the second from wrapping.
  if (data > b.size() || b.size() - data < m.packedSize)
    fail("member data runs past the end of the archive");
  const std::string_view packed = b.substr(data, m.packedSize);

  if (m.size > maxMemberBytes_) {
    fail("inflates to " + std::to_string(m.size) + " bytes, more than the " +
         std::to_string(maxMemberBytes_) + " a table may have");
  }
  std::string out;
  if (m.method == 0) {
    if (m.packedSize != m.size) fail("stored member with differing sizes");
    out.assign(packed);
  } else if (m.method == 8) {
    // Deflate shrinks data at most 1032 to 1: a larger declared size is a lie.
    constexpr std::size_t kMaxDeflateRatio = 1032;
    // 1000 packed bytes allow at most 1001 * 1032 = 1033032 declared bytes.
    if (m.size > (std::size_t{m.packedSize} + 1) * kMaxDeflateRatio) {
      fail("declares " + std::to_string(m.size) + " bytes, more than its " +
           std::to_string(m.packedSize) + " packed bytes can hold");
    }
    // Reserving the declared size is safe now: the packed bytes, which are
    // really there, bound it. Output past it is refused below.
    out.reserve(std::size_t{m.size} + 1);
    z_stream z{};
    // Negative window bits select raw deflate: zip members carry no zlib header or checksum
    // trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) fail("cannot start inflating");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    int rc = Z_OK;
    // Errors in the loop are collected here and not thrown, so that inflateEnd runs before `fail`
    // leaves the function.
    std::string problem;
    while (rc != Z_STREAM_END) {
      const std::size_t have = out.size();
      if (have > m.size) {
        problem =
            "inflates to more than the " + std::to_string(m.size) + " bytes its directory declares";
        break;
      }
      // One byte of room past the declared size shows a member that lies.
      const std::size_t room = std::min(kChunk, m.size + 1 - have);
      out.resize(have + room);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
      z.avail_out = static_cast<uInt>(room);
      rc = inflate(&z, Z_NO_FLUSH);
      // Cuts off the part inflate did not fill, so the size is again the count of real bytes.
      out.resize(have + room - z.avail_out);
      if (rc == Z_STREAM_END) break;
      // Z_BUF_ERROR with no input left means the stream breaks off early; with input left, the
      // loop goes on with fresh room.
      if ((rc != Z_OK && rc != Z_BUF_ERROR) || (rc == Z_BUF_ERROR && z.avail_in == 0)) {
        problem = "damaged compressed data";
        break;
      }
    }
    inflateEnd(&z);
    // Catches a stream that ends short of the declared size, or exactly on the one spare byte.
    if (problem.empty() && out.size() != m.size) problem = "damaged compressed data";
    if (!problem.empty()) fail(problem);
  } else {
    fail("compression method " + std::to_string(m.method) +
         " is not supported (only stored and deflate)");
  }
  // The fuzz build reads on past a wrong CRC-32: the fuzzer cannot mend
  // checksums, and the tables behind them are what it is after.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  const auto crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()),
                         static_cast<uInt>(out.size()));
  // Computed over the unpacked bytes, so it covers stored and deflated members alike.
  if (crc != m.crc) fail("CRC-32 mismatch, the archive is damaged");
#endif
  return out;
}

}  // namespace pendlix::gtfs
