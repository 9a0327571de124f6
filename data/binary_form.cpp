/*
 * Converts a data set to and from one checksummed byte stream of little-endian numbers. Encoding
 * picks the narrow layout when the data fits it and the wide one otherwise, writes header, tables
 * and optional parts, then fills in the size and appends a CRC. Decoding checks size and checksum
 * before trusting the counts, and measures the counts before allocating tables. Writing and
 * reading must visit the same fields in the same order, since the tables carry no field names.
 * Consistency between tables is a separate step, which the loaders named "Unchecked" leave to
 * their caller.
 */
#include "data/binary_form.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "data/check.hpp"
#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/large_tables.hpp"
#include "data/table_schema.hpp"
#include "data/text_form.hpp"

namespace pendlix {
namespace {

// Table for the reflected CRC-32: entry i is the register after the byte i has been shifted out
// bit by bit, with the polynomial folded in whenever the lowest bit was 1.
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

// kCrcSlices[k][b]: the CRC register after byte b and then k zero bytes, so
// that eight bytes are folded in with eight independent table reads.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeCrcSlices() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  t[0] = kCrcTable;
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t b = 0; b < 256; ++b) {
      // Pushes the previous slice's register through one more zero byte, so slice k must be built
      // after slice k - 1.
      t[k][b] = (t[k - 1][b] >> 8) ^ kCrcTable[t[k - 1][b] & 0xFFu];
    }
  }
  return t;
}
constexpr auto kCrcSlices = MakeCrcSlices();

// The two stored layouts differ only in the width of a table number (and in
// what follows the counts): version 1 keeps every number in one 16-bit word,
// as the built-in data set always has; version 2 uses 32 bits and carries the
// hut-node base and what the data set says about itself.
struct Layout {
  std::uint32_t version;
  std::size_t indexBytes;  // bytes of one table number
};
constexpr Layout kLayoutV1{1, 2};
constexpr Layout kLayoutV2{2, 4};

// Stored bytes of one row.
template <class TableT>
constexpr std::size_t RowBytes(const TableT& table, const Layout& l) {
  return schema::RowBytes(table, l.indexBytes);
}
// These asserts pin the stored row sizes: a column added to or removed from the schema would
// change the format, and fails the build here first.
static_assert(RowBytes(schema::kStations, kLayoutV1) == 3 * 2 &&
              RowBytes(schema::kCourses, kLayoutV1) == 4 * 2);
static_assert(RowBytes(schema::kStops, kLayoutV1) == 7 * 2 &&
              RowBytes(schema::kEdges, kLayoutV1) == 6 * 2);
// A stop row has four table numbers and three words, 4 * 4 + 3 * 2 = 22 bytes; an edge row has
// three of each, 3 * 4 + 3 * 2 = 18.
static_assert(RowBytes(schema::kStops, kLayoutV2) == 22 && RowBytes(schema::kEdges, kLayoutV2) == 18);

// The limits of the 16-bit numbering of version 1.
struct Limits {
  std::size_t stations, courses, records, textRows, huts, edges;
};
// A count of 65535 gives the numbers 0 to 65534 and leaves 65535 free to mean "none". Stations end
// below kHutNodeBase because huts are numbered from there, which is also why the base is taken off
// the hut limit.
constexpr Limits kLimitsV1{kHutNodeBase, 65535, 65535, 65535, 65535 - kHutNodeBase, 65535};
constexpr Limits kLimitsV2{kMaxStationSlots, kMaxCourseSlots, kMaxRecords,
                           kMaxTextRows,     kMaxHuts,        kMaxEdges};

// Appends to a growing byte buffer, low byte first whatever the machine's own order: U16(0x1234)
// adds 34 and then 12.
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
  // A table number in the layout's width; "none" (all ones) keeps its meaning.
  void Index(std::uint32_t v, const Layout& l) {
    if (l.indexBytes == 4) {
      U32(v);
    } else {
      // Other numbers are cut to their low 16 bits, so this branch depends on the limits
      // FitsVersion1 checks and on numbers lying inside their tables.
      U16(v == kNone32 ? kNone16 : static_cast<std::uint16_t>(v));
    }
  }
  void Bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  // Overwrites four bytes that have already been written; it does not grow the buffer.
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
  // Neither the bytes nor the source name is copied, so both must outlive the reader.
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
    // Two statements, because the order of two calls inside one expression is not fixed and the
    // low half comes first.
    const std::uint32_t lo = U16();
    const std::uint32_t hi = U16();
    return lo | (hi << 16);
  }
  std::uint32_t Index(const Layout& l) {
    if (l.indexBytes == 4) return U32();
    const std::uint16_t w = U16();
    // Widens the 16-bit "none" to the 32-bit one, so the tables in memory look alike whichever
    // layout they came from.
    return w == kNone16 ? kNone32 : w;
  }
  // Returns a view into the input, which callers copy if they keep it.
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    Need(n);
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::size_t Pos() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  template <std::size_t N>
  bool NextIs(const std::array<std::uint8_t, N>& mark) const {
    // A look ahead: the position does not move, and too few remaining bytes simply give false.
    return Remaining() >= N && std::equal(mark.begin(), mark.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
  }
  std::string_view Source() const { return source_; }
  [[noreturn]] void Fail(const std::string& why) const {
    throw DataError(std::string(source_) + ": " + why);
  }

 private:
  void Need(std::size_t n) const {
    // Compared by subtraction, since pos_ never passes the end, whereas pos_ + n could overflow
    // for a huge n.
    if (n > bytes_.size() - pos_) Fail("truncated at byte " + std::to_string(pos_));
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string_view source_;
};

// A table's rows, column by column in the schema's order.
template <class TableT>
void WriteRows(Writer& w, const Dataset& d, const TableT& table, const Layout& lay) {
  // Words take two bytes in both layouts, and table numbers take the layout's width. Rows are
  // written without a count, which the header already holds.
  for (const auto& row : d.*table.rows) {
    schema::ForEachColumn(table, [&](const auto& c) {
      if constexpr (schema::kIsWord<decltype(c)>) {
        w.U16(row.*c.field);
      } else {
        w.Index(schema::Stored(row.*c.field), lay);
      }
    });
  }
}

// `count` rows.
template <class TableT>
void ReadRows(Reader& r, Dataset& d, const TableT& table, std::uint32_t count, const Layout& lay) {
  auto& rows = d.*table.rows;
  // The count comes from the file, so the caller must have checked it against the bytes present
  // before this allocates.
  ReserveLarge(rows, count);
  rows.resize(count);
  for (auto& row : rows) {
    schema::ForEachColumn(table, [&](const auto& c) {
      // Takes the columns in the same schema order as WriteRows; the choice between word and table
      // number must agree with it too, or the fields after it would shift.
      schema::Restore(row.*c.field, schema::kIsWord<decltype(c)> ? r.U16() : r.Index(lay));
    });
  }
}

struct Counts {
  std::uint32_t stations, courses, records, textRows, stationNames, hutNames, edges;
};

template <class T>
std::uint32_t CountOf(const std::vector<T>& v, std::size_t limit, const char* what) {
  // Refuses the table before its size is narrowed to 32 bits, so the stored count is the true one.
  if (v.size() > limit) {
    throw DataError(std::string("cannot store the data set: ") + std::to_string(v.size()) + " " +
                    what + ", at most " + std::to_string(limit) + " fit");
  }
  return static_cast<std::uint32_t>(v.size());
}

// Asks what CountOf enforces, but answers false instead of throwing, because being too big for
// version 1 just means using version 2.
bool Fits(const Dataset& d, const Limits& l) {
  return d.stations.size() <= l.stations && d.courses.size() <= l.courses &&
         d.stops.size() <= l.records && d.textPool.size() <= l.textRows &&
         d.stationNames.size() <= l.stations && d.hutNames.size() <= l.huts &&
         d.hutEdges.size() <= l.edges;
}

void WriteNames(Writer& w, const std::vector<std::string>& names, const char* list) {
  for (const auto& n : names) {
    // The length is stored in 16 bits and counts bytes, not characters: "Hütte" has length 6.
    if (n.size() > 0xFFFF) {
      throw DataError(std::string("cannot store the data set: a name of the ") + list +
                      " is longer than 65535 bytes");
    }
    w.U16(static_cast<std::uint16_t>(n.size()));
    w.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(n.data()), n.size()));
  }
}

void ReadNames(Reader& r, std::uint32_t count, std::vector<std::string>& names, const char* list) {
  // Names are appended to the list, and `count` must be bounded by the caller because it is
  // reserved at once. The length bytes and the text are each checked against the remaining input
  // as they are read.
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

// The optional sections of version 2 that follow the calendar.
constexpr std::array<std::uint8_t, 4> kMembersTag = {'M', 'E', 'M', 'B'};
constexpr std::array<std::uint8_t, 4> kFeedsTag = {'F', 'E', 'E', 'D'};
// Must stay equal to the number of texts EncodeFeeds writes per feed and DecodeFeeds picks out by
// index.
constexpr std::size_t kFeedInfoTexts = 3;  // name, validity, source
static_assert(kFeedsTag.size() == 4 && kMembersTag.size() == 4, "a section tag has 4 bytes");
static_assert(kMaxFeedInfos <= 0xFF, "the feed count is checked against a small bound");

// Stores tag, length and content. The length leaves out the eight bytes of tag and length
// themselves: 10 bytes of content are stored as 18 bytes with a length of 10.
void WriteSection(Writer& w, const std::array<std::uint8_t, 4>& tag,
                  const std::vector<std::uint8_t>& content) {
  if (content.size() > kMaxBinaryBytes) {
    throw DataError("cannot store the data set: a section of " + std::to_string(content.size()) +
                    " bytes is too large");
  }
  w.Bytes(tag);
  w.U32(static_cast<std::uint32_t>(content.size()));
  w.Bytes(content);
}

std::vector<std::uint8_t> EncodeMembers(const Dataset& d, const Layout& lay) {
  const StationMembers& m = d.members;
  // The member pairs are written without a count of their own; the reader takes as many as there
  // are stop records, so the sizes must agree.
  if (m.records.size() != d.stops.size()) {
    throw DataError("cannot store the data set: the station members do not cover every record");
  }
  Writer w;
  w.U32(static_cast<std::uint32_t>(m.stations.size()));
  for (const JoinedStation& j : m.stations) {
    // The change times form a square table, one value per ordered pair of members: three members
    // need nine. Its size is not stored either, but worked out from the member count.
    if (j.members.size() > kMaxStationMembers || j.changeMinutes.size() != j.MemberCount() * j.MemberCount()) {
      throw DataError("cannot store the data set: station " + std::to_string(j.station.v) +
                      " has a malformed member table");
    }
    w.Index(j.station.v, lay);
    w.U16(static_cast<std::uint16_t>(j.members.size()));
    WriteNames(w, j.members, "member list");
    for (const std::uint16_t minutes : j.changeMinutes) w.U16(minutes);
  }
  for (const RecordMembers& r : m.records) {
    w.U16(r.arrival);
    w.U16(r.departure);
  }
  // Out() gives a reference to the writer's buffer, so without the move the whole content would be
  // copied.
  return std::move(w.Out());
}

void DecodeMembers(Reader& r, const Counts& n, const Layout& lay, Dataset& d) {
  const std::uint32_t count = r.U32();
  // Zero is refused because a data set without members is stored by leaving the section out. The
  // upper bound also keeps the resize below in proportion to the stations.
  if (count == 0 || count > n.stations) {
    r.Fail(std::to_string(count) + " joined stations where there are " +
           std::to_string(n.stations) + " station slots");
  }
  StationMembers& m = d.members;
  m.stations.resize(count);
  for (JoinedStation& j : m.stations) {
    j.station = StationNo{r.Index(lay)};
    const std::uint16_t k = r.U16();
    // Bounded before the change times are allocated.
    if (k > kMaxStationMembers) {
      r.Fail("station " + std::to_string(j.station.v) + " has " + std::to_string(k) +
             " members, more than the " + std::to_string(kMaxStationMembers) + " allowed");
    }
    ReadNames(r, k, j.members, "member list");
    j.changeMinutes.resize(std::size_t{k} * k);
    for (std::uint16_t& minutes : j.changeMinutes) minutes = r.U16();
  }
  // Each record's pair is 4 bytes: measured before the table is allocated.
  if (std::uint64_t{n.records} * 4 > r.Remaining()) {
    r.Fail("truncated: the member section holds fewer than one member pair per record");
  }
  // Filled in stop-record order, so pair i belongs to record i.
  m.records.resize(n.records);
  for (RecordMembers& rec : m.records) {
    rec.arrival = r.U16();
    rec.departure = r.U16();
  }
}

// "FEED": u32 count, then per feed its name, validity and source (u16 byte
// length + UTF-8 each).
std::vector<std::uint8_t> EncodeFeeds(const Dataset& d) {
  if (d.info.feeds.size() > kMaxFeedInfos) {
    throw DataError("cannot store the data set: more than " + std::to_string(kMaxFeedInfos) + " feeds");
  }
  Writer w;
  w.U32(static_cast<std::uint32_t>(d.info.feeds.size()));
  for (const FeedInfo& f : d.info.feeds) WriteNames(w, {f.name, f.validity, f.source}, "feed list");
  return std::move(w.Out());
}

void DecodeFeeds(Reader& r, Dataset& d) {
  const std::uint32_t count = r.U32();
  // As with members, no feeds means no section, so a section announcing none is rejected.
  if (count == 0 || count > kMaxFeedInfos) {
    r.Fail(std::to_string(count) + " feeds, where 1 to " + std::to_string(kMaxFeedInfos) + " are allowed");
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    // A fresh list for each feed, because ReadNames appends and the three texts are picked by
    // fixed index.
    std::vector<std::string> texts;
    ReadNames(r, kFeedInfoTexts, texts, "feed list");
    d.info.feeds.push_back({std::move(texts[0]), std::move(texts[1]), std::move(texts[2])});
  }
}

// Sections from the reader's position to `end`; each tag at most once.
void ReadSections(Reader& b, std::size_t end, const Counts& n, const Layout& lay, Dataset& d) {
  bool haveMembers = false, haveFeeds = false;
  while (b.Pos() < end) {
    const auto tagBytes = b.Bytes(4);
    const std::array<std::uint8_t, 4> tag = {tagBytes[0], tagBytes[1], tagBytes[2], tagBytes[3]};
    const std::uint32_t length = b.U32();
    std::string name;
    // For messages only: bytes outside printable ASCII show as '?', while the comparisons below
    // use the raw tag.
    for (const std::uint8_t c : tag) name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    // Compared with what is left before `end`, so a damaged length is reported under the section's
    // name and not as a plain truncation.
    if (length > end - b.Pos()) b.Fail("section '" + name + "' runs past the end of the file");
    // A reader of its own confines the decoder to this section: a wrong inner count fails at the
    // section's end instead of eating into the next one. Byte positions in its messages count from
    // the start of the content.
    Reader content(b.Bytes(length), b.Source());
    if (tag == kMembersTag && !haveMembers) {
      haveMembers = true;
      DecodeMembers(content, n, lay, d);
    } else if (tag == kFeedsTag && !haveFeeds) {
      haveFeeds = true;
      DecodeFeeds(content, d);
    } else {
      // The branches above also fail for a known tag that has already been seen, so the two cases
      // are told apart here for the message.
      const bool twice = tag == kMembersTag || tag == kFeedsTag;
      b.Fail(twice ? "section '" + name + "' given twice" : "unknown section '" + name + "'");
    }
    if (content.Remaining() != 0) {
      b.Fail("section '" + name + "' has " + std::to_string(content.Remaining()) +
             " bytes after its content");
    }
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw DataError(path.string() + ": cannot read file (" + ec.message() + ")");
  // Checked before the buffer is allocated, so a huge file given by mistake costs no memory.
  if (size > kMaxBinaryBytes) {
    throw DataError(path.string() + ": " + std::to_string(size) +
                    " bytes is far too large for a data set");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot open file");
  std::vector<std::uint8_t> bytes;
  ReserveLarge(bytes, static_cast<std::size_t>(size));
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Compares what was read with the size asked for earlier, which also catches a file that became
  // shorter in between.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    throw DataError(path.string() + ": read failed");
  }
  return bytes;
}

// The optional geometry section of version 2 (see binary_form.hpp). Sizes
// against the tables are CheckWalkGeometry's rules; here only what keeps the
// reader inside the file.
constexpr std::array<std::uint8_t, 4> kGeometryMark = {'G', 'E', 'O', 'M'};
// These sizes must follow the Write and Read functions below, as the space check in ReadGeometry
// relies on them. A hut site takes 8 + 2 + 1 = 11 bytes and a walk point 8 + 2 + 4 = 14.
constexpr std::size_t kGeoPointBytes = 4 + 4;
constexpr std::size_t kHutSiteBytes = kGeoPointBytes + 2 + 1;
constexpr std::size_t kWalkPathBytes = 4 + 1;
constexpr std::size_t kWalkPointBytes = kGeoPointBytes + 2 + 4;

void WriteGeoPoint(Writer& w, GeoPoint p) {
  // Signed coordinates are stored as their two's complement bits: -1 becomes four bytes of FF, and
  // ReadGeoPoint casts it back to -1.
  w.U32(static_cast<std::uint32_t>(p.lat));
  w.U32(static_cast<std::uint32_t>(p.lon));
}

GeoPoint ReadGeoPoint(Reader& r) {
  GeoPoint p;
  p.lat = static_cast<std::int32_t>(r.U32());
  p.lon = static_cast<std::int32_t>(r.U32());
  return p;
}

void WriteGeometry(Writer& w, const WalkGeometry& g) {
  if (g.points.size() > kMaxWalkPoints) {
    throw DataError("cannot store the data set: " + std::to_string(g.points.size()) +
                    " path points, at most " + std::to_string(kMaxWalkPoints) + " fit");
  }
  w.Bytes(kGeometryMark);
  // The four counts stand together before the tables, so the reader can measure the whole section
  // before it allocates anything.
  for (std::size_t n : {g.stationSites.size(), g.hutSites.size(), g.walkPaths.size(), g.points.size()})
    w.U32(static_cast<std::uint32_t>(n));
  for (GeoPoint p : g.stationSites) WriteGeoPoint(w, p);
  for (const HutSite& h : g.hutSites) {
    WriteGeoPoint(w, h.at);
    w.U16(static_cast<std::uint16_t>(h.height));
    w.U8(static_cast<std::uint8_t>(h.kind));
  }
  for (const WalkPath& p : g.walkPaths) {
    w.U32(p.firstPoint);
    w.U8(p.grade);
  }
  for (const WalkPoint& p : g.points) {
    WriteGeoPoint(w, p.at);
    w.U16(static_cast<std::uint16_t>(p.height));
    w.U32(p.parent);
  }
}

// `remaining` is measured from the mark, so it has to be taken before this call moves the reader.
void ReadGeometry(Reader& r, std::size_t remaining, WalkGeometry& g) {
  const auto mark = r.Bytes(kGeometryMark.size());
  if (!std::equal(mark.begin(), mark.end(), kGeometryMark.begin()))
    r.Fail("unexpected bytes after the calendar");
  // Each initialiser is finished before the next begins, so the counts are read in the order they
  // were written.
  const std::uint64_t stations = r.U32(), huts = r.U32(), paths = r.U32(), points = r.U32();
  // The limits are tested first and keep the 64-bit products small. The 16 is the four counts: one
  // station, one hut, one path and two points need 8 + 11 + 5 + 28 bytes, plus 4 for the mark and
  // 16, 72 in all.
  if (stations > kMaxStationSlots || huts > kMaxHuts || paths > kMaxEdges || points > kMaxWalkPoints ||
      stations * kGeoPointBytes + huts * kHutSiteBytes + paths * kWalkPathBytes +
              points * kWalkPointBytes + kGeometryMark.size() + 16 > remaining) {
    r.Fail("truncated: the geometry counts need more bytes than the file has");
  }
  g.stationSites.resize(stations);
  for (GeoPoint& p : g.stationSites) p = ReadGeoPoint(r);
  g.hutSites.resize(huts);
  for (HutSite& h : g.hutSites) {
    h.at = ReadGeoPoint(r);
    h.height = static_cast<std::int16_t>(r.U16());
    h.kind = static_cast<HutKind>(r.U8());
  }
  g.walkPaths.resize(paths);
  for (WalkPath& p : g.walkPaths) {
    p.firstPoint = r.U32();
    p.grade = r.U8();
  }
  g.points.resize(points);
  for (WalkPoint& p : g.points) {
    p.at = ReadGeoPoint(r);
    p.height = static_cast<std::int16_t>(r.U16());
    p.parent = r.U32();
  }
}

}  // namespace

// Gives the standard CRC-32, eight bytes per round and the rest singly: 20 bytes take two rounds
// and four single steps. Empty input gives 0, since the start value and the final inversion cancel
// out.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    // Built byte by byte so that the result does not depend on the machine's byte order. The old
    // register is mixed into the first four bytes alone, being 32 bits wide.
    const std::uint32_t lo = c ^ (static_cast<std::uint32_t>(bytes[i]) |
                                  static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                                  static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                                  static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    // A byte uses the slice numbered by how many bytes of the group follow it: the first has seven
    // after it and takes slice 7, the last takes slice 0.
    c = kCrcSlices[7][lo & 0xFFu] ^ kCrcSlices[6][(lo >> 8) & 0xFFu] ^
        kCrcSlices[5][(lo >> 16) & 0xFFu] ^ kCrcSlices[4][lo >> 24] ^
        kCrcSlices[3][bytes[i + 4]] ^ kCrcSlices[2][bytes[i + 5]] ^ kCrcSlices[1][bytes[i + 6]] ^
        kCrcSlices[0][bytes[i + 7]];
  }
  for (; i < bytes.size(); ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Besides the sizes, this tests for content version 1 has no place for: another hut-node base, a
// description, a calendar, geometry or members. One of them is enough to require version 2.
bool FitsVersion1(const Dataset& d) {
  return Fits(d, kLimitsV1) && d.hutNodeBase == kHutNodeBase && d.info == DatasetInfo{} &&
         d.calendar.Empty() && d.geometry.Empty() && d.members.Empty();
}

// Layout and limits are chosen together, and the sizes are checked before a byte is written. The
// result is a complete file image with size and checksum filled in.
std::vector<std::uint8_t> EncodeBinary(const Dataset& d) {
  const Layout& lay = FitsVersion1(d) ? kLayoutV1 : kLayoutV2;
  const Limits& lim = lay.version == 1 ? kLimitsV1 : kLimitsV2;
  // Braced initialisers run from left to right, so with several tables too large the error names
  // the first of them.
  const Counts n{CountOf(d.stations, lim.stations, "station slots"),
                 CountOf(d.courses, lim.courses, "course slots"),
                 CountOf(d.stops, lim.records, "stop records"),
                 CountOf(d.textPool, lim.textRows, "text pool rows"),
                 CountOf(d.stationNames, lim.stations, "station names"),
                 CountOf(d.hutNames, lim.huts, "hut names"),
                 CountOf(d.hutEdges, lim.edges, "walking edges")};
  // The length of the calendar bytes is not stored; the reader multiplies bytes per course by the
  // course count, so any other length would shift what follows.
  if (!d.calendar.Empty() && d.calendar.runs.size() != d.courses.size() * d.calendar.BytesPerCourse()) {
    throw DataError("cannot store the data set: the calendar does not cover every course slot");
  }
  Writer w;
  // An estimate to spare regrowth; names, edges and optional parts may still make the buffer grow.
  w.Out().reserve(kBinaryHeaderBytes + d.stops.size() * RowBytes(schema::kStops, lay) +
                  d.textPool.size() * kTextRowBytes + d.calendar.runs.size() + 1024);
  w.Bytes(kBinaryMagic);
  w.U32(lay.version);
  // Remembers where the size field starts, as the total is known only after the last part has been
  // written.
  const std::size_t sizeAt = w.Out().size();
  w.U32(0);  // total size, patched below
  // The order here is the file's order and must match the list of pointers in
  // DecodeBinaryUnchecked.
  for (std::uint32_t c :
       {n.stations, n.courses, n.records, n.textRows, n.stationNames, n.hutNames, n.edges}) {
    w.U32(c);
  }
  if (lay.version >= 2) {
    w.U32(d.hutNodeBase);
    WriteNames(w, {d.info.name, d.info.validity}, "data set description");
  }
  // The tables follow in a fixed order without tags or separators, so moving one here means moving
  // it in the decoder too.
  WriteRows(w, d, schema::kStations, lay);
  WriteRows(w, d, schema::kCourses, lay);
  WriteRows(w, d, schema::kStops, lay);
  for (const auto& row : d.textPool) w.Bytes(row);
  WriteNames(w, d.stationNames, "station name list");
  WriteNames(w, d.hutNames, "hut name list");
  WriteRows(w, d, schema::kEdges, lay);
  if (lay.version >= 2) {
    w.U32(static_cast<std::uint32_t>(d.calendar.firstDay.v));
    w.U32(d.calendar.dayCount);
    w.Bytes(d.calendar.runs);
    // Geometry has to come straight after the calendar, the one place where the decoder looks for
    // its mark. It has no length field, unlike the two sections after it.
    if (!d.geometry.Empty()) WriteGeometry(w, d.geometry);
    if (!d.info.feeds.empty()) WriteSection(w, kFeedsTag, EncodeFeeds(d));
    if (!d.members.Empty()) WriteSection(w, kMembersTag, EncodeMembers(d, lay));
  }
  // The four bytes added are the checksum still to come, so the stored total equals the length of
  // the finished file.
  const std::size_t total = w.Out().size() + 4;
  if (total > kMaxBinaryBytes) {
    throw DataError("cannot store the data set: " + std::to_string(total) +
                    " bytes, more than the " + std::to_string(kMaxBinaryBytes) + " a file may have");
  }
  // Patched before the checksum is taken, because the checksum covers the size field as well.
  w.PatchU32(sizeAt, static_cast<std::uint32_t>(total));
  // The checksum is computed in full before U32 appends it, so it covers everything except itself.
  w.U32(Crc32(w.Out()));
  return std::move(w.Out());
}

// Checks run from the cheapest to the most detailed: magic, minimum length, version, size,
// checksum, limits, space. Tables are built only after these; whether they fit each other is left
// to RequireValidDataset.
Dataset DecodeBinaryUnchecked(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Reader r(bytes, sourceName);
  // Compares no more bytes than there are, so a file cut off inside the magic, or an empty one, is
  // reported as truncated and not as a foreign format.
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
  if (version != kLayoutV1.version && version != kLayoutV2.version) {
    r.Fail("unsupported format version " + std::to_string(version) + " (this program reads 1 and " +
           std::to_string(kBinaryVersion) + ")");
  }
  const Layout& lay = version == 1 ? kLayoutV1 : kLayoutV2;
  const Limits& lim = version == 1 ? kLimitsV1 : kLimitsV2;
  const std::uint32_t total = r.U32();
  // Checked before the checksum, so that a cut or lengthened file gets a message saying so, not
  // one about corruption.
  if (total != bytes.size()) {
    r.Fail((total > bytes.size() ? "truncated: " : "trailing bytes: ") +
           std::to_string(bytes.size()) + " bytes where the header says " + std::to_string(total));
  }
  // The subtraction cannot wrap, as the length was checked above to be at least the header plus
  // these four bytes.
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
  const char* numbering = version == 1 ? "16-bit numbering" : "numbering";
  // Names the table and its limit in the message. The limits depend on the version, so a count
  // fine for version 2 may be refused in version 1.
  auto limit = [&](std::uint32_t count, std::size_t max, const char* what) {
    if (count > max) {
      r.Fail(std::to_string(count) + " " + what + ", more than the " + std::to_string(max) +
             " that the " + numbering + " allows");
    }
  };
  limit(n.stations, lim.stations, "station slots");
  limit(n.courses, lim.courses, "course slots");
  limit(n.records, lim.records, "stop records");
  limit(n.textRows, lim.textRows, "text pool rows");
  limit(n.stationNames, lim.stations, "station names");
  limit(n.hutNames, lim.huts, "hut names");
  limit(n.edges, lim.edges, "walking edges");
  // The fixed-size sections must fit before anything is allocated for them.
  const std::uint64_t fixed =
      std::uint64_t{n.stations} * RowBytes(schema::kStations, lay) + std::uint64_t{n.courses} * RowBytes(schema::kCourses, lay) +
      std::uint64_t{n.records} * RowBytes(schema::kStops, lay) + std::uint64_t{n.textRows} * kTextRowBytes +
      std::uint64_t{n.edges} * RowBytes(schema::kEdges, lay) + (std::uint64_t{n.stationNames} + n.hutNames) * 2;
  // Names count here with just their two length bytes, so 100 names ask for 200; their text is
  // checked as it is read. The sum is 64-bit so that large counts cannot wrap round to a small
  // one.
  if (fixed > body.size() - r.Pos())
    r.Fail("truncated: the counts need more bytes than the file has");

  // A second reader over the body without the checksum, so that no table can run into those four
  // bytes; it first skips the header already read.
  Reader b(body, sourceName);
  b.Bytes(r.Pos());
  Dataset d;
  // For version 1 the hut-node base, the description and the calendar keep the values a new
  // Dataset has.
  if (version >= 2) {
    d.hutNodeBase = b.U32();
    std::vector<std::string> info;
    ReadNames(b, 2, info, "data set description");
    d.info.name = std::move(info[0]);
    d.info.validity = std::move(info[1]);
  }
  ReadRows(b, d, schema::kStations, n.stations, lay);
  ReadRows(b, d, schema::kCourses, n.courses, lay);
  ReadRows(b, d, schema::kStops, n.records, lay);
  d.textPool.resize(n.textRows);
  for (auto& row : d.textPool) {
    const auto raw = b.Bytes(kTextRowBytes);
    std::copy(raw.begin(), raw.end(), row.begin());
  }
  ReadNames(b, n.stationNames, d.stationNames, "station name list");
  ReadNames(b, n.hutNames, d.hutNames, "hut name list");
  ReadRows(b, d, schema::kEdges, n.edges, lay);
  if (version >= 2) {
    d.calendar.firstDay = DayNumber{static_cast<std::int32_t>(b.U32())};
    d.calendar.dayCount = b.U32();
    // Bounded before the day count enters the size calculation below.
    if (d.calendar.dayCount > kMaxCalendarDays) {
      b.Fail("calendar of " + std::to_string(d.calendar.dayCount) + " days, more than the " +
             std::to_string(kMaxCalendarDays) + " allowed");
    }
    // A day count that does not fit the bytes is damage to the count, not a
    // short file: the file's size was already checked against its header.
    const std::size_t runBytes = d.calendar.BytesPerCourse() * n.courses;
    if (runBytes > b.Remaining()) {
      b.Fail("calendar of " + std::to_string(d.calendar.dayCount) + " days needs " +
             std::to_string(runBytes) + " bytes for " + std::to_string(n.courses) +
             " course slots, only " + std::to_string(b.Remaining()) + " follow");
    }
    const auto runs = b.Bytes(runBytes);
    d.calendar.runs.assign(runs.begin(), runs.end());
    // Without the mark nothing is consumed, and ReadSections takes the same bytes as a tag.
    if (b.Pos() < body.size() && b.NextIs(kGeometryMark)) {
      ReadGeometry(b, body.size() - b.Pos(), d.geometry);
    }
    ReadSections(b, body.size(), n, lay, d);
  }
  // For version 1 this is where bytes left over after the edges are caught; in version 2 the
  // sections have already read up to the end.
  if (b.Pos() != body.size()) {
    b.Fail(std::to_string(body.size() - b.Pos()) + " unexpected bytes after the last table");
  }
  return d;
}

// Throws one error for all failures: the first line gives their full number and at most five are
// listed. Seven failures give five lines and then "...".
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

// Entry point for bytes already in memory: the same decoding, with the consistency check added.
Dataset DecodeBinary(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  Dataset d = DecodeBinaryUnchecked(bytes, sourceName);
  RequireValidDataset(d, sourceName);
  return d;
}

Dataset LoadDatasetFileUnchecked(const std::filesystem::path& path) {
  // A directory is taken as the text form. A path that does not exist is not a directory either,
  // so it goes on to ReadFileBytes, which reports it.
  if (std::filesystem::is_directory(path)) return ReadTextForm(path);
  const auto bytes = ReadFileBytes(path);
  // The temporary path string lasts until the call returns, which is long enough for the readers
  // that keep a view of it.
  return DecodeBinaryUnchecked(bytes, path.string());
}

Dataset LoadDatasetFile(const std::filesystem::path& path) {
  Dataset d = LoadDatasetFileUnchecked(path);
  // Applies to both forms, so a data set read from text must pass the same checks as a binary one.
  RequireValidDataset(d, path.string());
  return d;
}

}  // namespace pendlix
