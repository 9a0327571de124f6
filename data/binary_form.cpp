#include "data/binary_form.hpp"

#include <fstream>
#include <string>

#include "data/check.hpp"
#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/text_form.hpp"

namespace pendlix {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Word counts of the stored rows; the structs hold the work words as well.
constexpr std::size_t kStationWords = 3;
constexpr std::size_t kCourseWords = 4;
constexpr std::size_t kStopStaticWords = 7;
constexpr std::size_t kEdgeStaticWords = 6;
static_assert(sizeof(StationSlot) == kStationWords * 2 && sizeof(CourseSlot) == kCourseWords * 2);
static_assert(sizeof(StopRecord) == (kStopStaticWords + 6) * 2);
static_assert(sizeof(HutEdge) == (kEdgeStaticWords + 3) * 2);

class Writer {
 public:
  void U8(std::uint8_t b) { out_.push_back(b); }
  void U16(std::uint16_t w) {
    U8(static_cast<std::uint8_t>(w & 0xFFu));
    U8(static_cast<std::uint8_t>(w >> 8));
  }
  void U32(std::uint32_t w) {
    U16(static_cast<std::uint16_t>(w & 0xFFFFu));
    U16(static_cast<std::uint16_t>(w >> 16));
  }
  void Bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void PatchU32(std::size_t at, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
      out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (8 * i));
  }
  std::vector<std::uint8_t>& Out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Reads from a span that has already been measured; every read is bounds-checked
// all the same so that a miscalculated count can only produce an error.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, std::string_view source)
      : bytes_(bytes), source_(source) {}

  std::uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }
  std::uint16_t U16() {
    Need(2);
    const auto w = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return w;
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    const std::uint32_t hi = U16();
    return lo | (hi << 16);
  }
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    Need(n);
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::size_t Pos() const { return pos_; }
  [[noreturn]] void Fail(const std::string& why) const {
    throw DataError(std::string(source_) + ": " + why);
  }

 private:
  void Need(std::size_t n) const {
    if (n > bytes_.size() - pos_) Fail("truncated at byte " + std::to_string(pos_));
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string_view source_;
};

struct Counts {
  std::uint32_t stations, courses, records, textRows, stationNames, hutNames, edges;
};

template <class T>
std::uint32_t CountOf(const std::vector<T>& v, std::size_t limit, const char* what) {
  if (v.size() > limit) {
    throw DataError(std::string("cannot store the data set: ") + std::to_string(v.size()) + " " +
                    what + ", at most " + std::to_string(limit) + " fit the 16-bit numbering");
  }
  return static_cast<std::uint32_t>(v.size());
}

void WriteNames(Writer& w, const std::vector<std::string>& names, const char* list) {
  for (const auto& n : names) {
    if (n.size() > 0xFFFF) {
      throw DataError(std::string("cannot store the data set: a name of the ") + list +
                      " is longer than 65535 bytes");
    }
    w.U16(static_cast<std::uint16_t>(n.size()));
    w.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(n.data()), n.size()));
  }
}

void ReadNames(Reader& r, std::uint32_t count, std::vector<std::string>& names, const char* list) {
  names.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t len = r.U16();
    const auto b = r.Bytes(len);
    std::string name(reinterpret_cast<const char*>(b.data()), b.size());
    // A name is one line of the text form; anything that cannot be written
    // there is a corrupted file, not a name.
    if (!Utf8Length(name) || name.find_first_of("\r\n") != std::string::npos) {
      r.Fail(std::string(list) + " position " + std::to_string(i) + ": not a one-line UTF-8 name");
    }
    names.push_back(std::move(name));
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw DataError(path.string() + ": cannot read file (" + ec.message() + ")");
  if (size > kMaxBinaryBytes) {
    throw DataError(path.string() + ": " + std::to_string(size) +
                    " bytes is far too large for a data set");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot open file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    throw DataError(path.string() + ": read failed");
  }
  return bytes;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeBinary(const Dataset& d) {
  const Counts n{CountOf(d.stations, kMaxStationSlots, "station slots"),
                 CountOf(d.courses, kMaxCourseSlots, "course slots"),
                 CountOf(d.stops, kMaxRecords, "stop records"),
                 CountOf(d.textPool, kMaxTextRows, "text pool rows"),
                 CountOf(d.stationNames, kMaxStationSlots, "station names"),
                 CountOf(d.hutNames, kMaxHuts, "hut names"),
                 CountOf(d.hutEdges, kMaxEdges, "walking edges")};
  Writer w;
  w.Bytes(kBinaryMagic);
  w.U32(kBinaryVersion);
  const std::size_t sizeAt = w.Out().size();
  w.U32(0);  // total size, patched below
  for (std::uint32_t c :
       {n.stations, n.courses, n.records, n.textRows, n.stationNames, n.hutNames, n.edges}) {
    w.U32(c);
  }
  for (const auto& s : d.stations) {
    w.U16(s.firstDeparture.v);
    w.U16(s.nameIndex);
    w.U16(s.stationOfName.v);
  }
  for (const auto& c : d.courses) {
    w.U16(c.firstStop.v);
    w.U16(c.textLength);
    w.U16(c.textRow);
    w.U16(c.textStart);
  }
  for (const auto& r : d.stops) {
    for (std::uint16_t word : {r.course.v, r.station.v, r.arrival, r.departure, r.nextDeparture.v,
                               r.prevDeparture.v, r.daily}) {
      w.U16(word);
    }
  }
  for (const auto& row : d.textPool) w.Bytes(row);
  WriteNames(w, d.stationNames, "station name list");
  WriteNames(w, d.hutNames, "hut name list");
  for (const auto& e : d.hutEdges) {
    for (std::uint16_t word :
         {e.from.v, e.to.v, e.distance, e.descent, e.ascent, e.firstEdgeOfHut.v}) {
      w.U16(word);
    }
  }
  const std::size_t total = w.Out().size() + 4;
  w.PatchU32(sizeAt, static_cast<std::uint32_t>(total));
  w.U32(Crc32(w.Out()));
  return std::move(w.Out());
}

Dataset DecodeBinaryUnchecked(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Reader r(bytes, sourceName);
  const std::size_t magicBytes = std::min(bytes.size(), kBinaryMagic.size());
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magicBytes),
                  kBinaryMagic.begin())) {
    r.Fail("not a Pendlix data set (wrong magic)");
  }
  if (bytes.size() < kBinaryHeaderBytes + 4) {
    r.Fail("truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header");
  }
  r.Bytes(kBinaryMagic.size());
  const std::uint32_t version = r.U32();
  if (version != kBinaryVersion) {
    r.Fail("unsupported format version " + std::to_string(version) + " (this program reads " +
           std::to_string(kBinaryVersion) + ")");
  }
  const std::uint32_t total = r.U32();
  if (total != bytes.size()) {
    r.Fail((total > bytes.size() ? "truncated: " : "trailing bytes: ") +
           std::to_string(bytes.size()) + " bytes where the header says " + std::to_string(total));
  }
  const auto body = bytes.first(bytes.size() - 4);
  const auto tail = bytes.last(4);
  const std::uint32_t stored =
      static_cast<std::uint32_t>(tail[0]) | (static_cast<std::uint32_t>(tail[1]) << 8) |
      (static_cast<std::uint32_t>(tail[2]) << 16) | (static_cast<std::uint32_t>(tail[3]) << 24);
  if (Crc32(body) != stored) r.Fail("checksum mismatch: the file is corrupted");

  Counts n{};
  for (std::uint32_t* c :
       {&n.stations, &n.courses, &n.records, &n.textRows, &n.stationNames, &n.hutNames, &n.edges}) {
    *c = r.U32();
  }
  auto limit = [&](std::uint32_t count, std::size_t max, const char* what) {
    if (count > max) {
      r.Fail(std::to_string(count) + " " + what + ", more than the " + std::to_string(max) +
             " that the 16-bit numbering allows");
    }
  };
  limit(n.stations, kMaxStationSlots, "station slots");
  limit(n.courses, kMaxCourseSlots, "course slots");
  limit(n.records, kMaxRecords, "stop records");
  limit(n.textRows, kMaxTextRows, "text pool rows");
  limit(n.stationNames, kMaxStationSlots, "station names");
  limit(n.hutNames, kMaxHuts, "hut names");
  limit(n.edges, kMaxEdges, "walking edges");
  // The fixed-size sections must fit before anything is allocated for them.
  const std::uint64_t fixed =
      std::uint64_t{n.stations} * kStationWords * 2 + std::uint64_t{n.courses} * kCourseWords * 2 +
      std::uint64_t{n.records} * kStopStaticWords * 2 + std::uint64_t{n.textRows} * kTextRowBytes +
      std::uint64_t{n.edges} * kEdgeStaticWords * 2 +
      (std::uint64_t{n.stationNames} + n.hutNames) * 2;
  if (fixed > body.size() - r.Pos())
    r.Fail("truncated: the counts need more bytes than the file has");

  Reader b(body, sourceName);
  b.Bytes(r.Pos());
  Dataset d;
  d.stations.resize(n.stations);
  for (auto& s : d.stations) {
    s.firstDeparture = RecordNo{b.U16()};
    s.nameIndex = b.U16();
    s.stationOfName = StationNo{b.U16()};
  }
  d.courses.resize(n.courses);
  for (auto& c : d.courses) {
    c.firstStop = RecordNo{b.U16()};
    c.textLength = b.U16();
    c.textRow = b.U16();
    c.textStart = b.U16();
  }
  d.stops.resize(n.records);
  for (auto& s : d.stops) {
    s = StopRecord{};
    s.course = CourseNo{b.U16()};
    s.station = StationNo{b.U16()};
    s.arrival = b.U16();
    s.departure = b.U16();
    s.nextDeparture = RecordNo{b.U16()};
    s.prevDeparture = RecordNo{b.U16()};
    s.daily = b.U16();
  }
  d.textPool.resize(n.textRows);
  for (auto& row : d.textPool) {
    const auto raw = b.Bytes(kTextRowBytes);
    std::copy(raw.begin(), raw.end(), row.begin());
  }
  ReadNames(b, n.stationNames, d.stationNames, "station name list");
  ReadNames(b, n.hutNames, d.hutNames, "hut name list");
  d.hutEdges.resize(n.edges);
  for (auto& e : d.hutEdges) {
    e = HutEdge{};
    e.from = NodeNo{b.U16()};
    e.to = NodeNo{b.U16()};
    e.distance = b.U16();
    e.descent = b.U16();
    e.ascent = b.U16();
    e.firstEdgeOfHut = EdgeNo{b.U16()};
  }
  if (b.Pos() != body.size()) {
    b.Fail(std::to_string(body.size() - b.Pos()) + " unexpected bytes after the last table");
  }
  return d;
}

void RequireValidDataset(const Dataset& d, std::string_view sourceName) {
  const auto failures = CheckDataset(d);
  if (failures.empty()) return;
  std::string msg = std::string(sourceName) + ": inconsistent data set, " +
                    std::to_string(failures.size()) + " check failure(s):";
  constexpr std::size_t kShown = 5;
  for (std::size_t i = 0; i < failures.size() && i < kShown; ++i) {
    msg += "\n  " + failures[i].ToString();
  }
  if (failures.size() > kShown) msg += "\n  ...";
  throw DataError(msg);
}

Dataset DecodeBinary(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Dataset d = DecodeBinaryUnchecked(bytes, sourceName);
  RequireValidDataset(d, sourceName);
  return d;
}

Dataset LoadDatasetFileUnchecked(const std::filesystem::path& path) {
  if (std::filesystem::is_directory(path)) return ReadTextForm(path);
  const auto bytes = ReadFileBytes(path);
  return DecodeBinaryUnchecked(bytes, path.string());
}

Dataset LoadDatasetFile(const std::filesystem::path& path) {
  Dataset d = LoadDatasetFileUnchecked(path);
  RequireValidDataset(d, path.string());
  return d;
}

}  // namespace pendlix
