/*
 * Reads and writes a Dataset as a folder of tab-separated text files. ReadTextForm and
 * WriteTextForm drive the rest: the four number tables go through the column lists of
 * table_schema.hpp, so both directions share one column order, while the other files have routines
 * or blocks of their own. Input passes through LineReader, whose Fail turns a malformed line into
 * a DataError with file name and line number. The order of reading matters, because the calendar
 * needs the courses and the day count from the metadata. Output files are opened by OpenOut and
 * closed off by Finish, which reports failed writes.
 */
#include "data/text_form.hpp"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/date.hpp"
#include "data/station_members.hpp"
#include "data/table_schema.hpp"

namespace pendlix {
namespace {

namespace fs = std::filesystem;

struct LineReader {
  fs::path path;
  std::ifstream in;
  std::size_t line = 0;

  explicit LineReader(const fs::path& p) : path(p), in(p, std::ios::binary) {
    if (!in) throw DataError(path.string() + ": cannot open file");
  }
  // A last line without a line end still counts as a line, and a line end at the end of the file
  // adds no empty one. `out` is overwritten, so string_views into the previous line are stale
  // after this call.
  bool Next(std::string& out) {
    if (!std::getline(in, out)) return false;
    ++line;
    // The file is open in binary mode, so a CRLF line end leaves its '\r' here. Kept, it would
    // become part of the last column and break the header comparison and the number parsing.
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw DataError(path.filename().string() + " line " + std::to_string(line) + ": " + why);
  }
};

// Empty pieces are kept: two tabs in a row give an empty part, and an empty string gives one empty
// part, so the number of parts is always the number of tabs plus one. The parts point into the
// caller's buffer and own nothing.
std::vector<std::string_view> SplitTabs(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = s.find('\t', start);
    if (tab == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, tab - start));
    start = tab + 1;
  }
}

// A table column: its header name and what it holds: a 16-bit word (clock
// value, count, distance, flag), a table number (32-bit), a coordinate in
// decimal degrees or a height in metres (both signed, "-" when unknown).
enum class ColumnForm { kWord, kWide, kDegrees, kMetres };
struct Column {
  std::string_view name;
  // Word is the default form, so a header entry with only a name, such as {"kind"}, is a column
  // limited to 0 to 65535.
  ColumnForm form = ColumnForm::kWord;
};
constexpr ColumnForm kWide = ColumnForm::kWide;
constexpr ColumnForm kDegrees = ColumnForm::kDegrees;
constexpr ColumnForm kMetres = ColumnForm::kMetres;
constexpr int kDegreeDecimals = 7;  // 1e-7 degrees, the stored unit

// Exact decimal degrees with at most seven decimals, as 1e-7 degrees.
std::optional<std::int32_t> ParseDegrees(std::string_view s) {
  // The sign is set aside and applied at the end, because the whole part of "-0.5" is 0 and could
  // not carry it.
  const bool negative = s.starts_with('-');
  if (negative) s.remove_prefix(1);
  const std::size_t dot = s.find('.');
  // Without a dot, `dot` is npos and this takes the whole string, so "48" is accepted like "48.0".
  const std::string_view whole = s.substr(0, dot);
  const std::string_view part = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  // Refuses ".5", "48." and anything with over seven decimals, which would otherwise need
  // rounding. Three whole digits and seven decimals also bound v to ten digits, far inside 64
  // bits.
  if (whole.empty() || whole.size() > 3 || part.size() > kDegreeDecimals ||
      (dot != std::string_view::npos && part.empty())) {
    return std::nullopt;
  }
  std::int64_t v = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // Missing decimals count as zeros, which scales the value to the stored unit: "48.2" gives 48,
  // then appends 2000000, and ends as 482000000.
  for (int i = 0; i < kDegreeDecimals; ++i) {
    const char c = i < static_cast<int>(part.size()) ? part[static_cast<std::size_t>(i)] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // The limit is 180 degrees inclusive, the same for latitude and longitude, and leaves a value
  // that fits 32 signed bits.
  if (v > 1800000000) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -v : v);
}

// The inverse of ParseDegrees for values within its limit. All seven decimals are written, so
// nothing is lost on the way back: 480000500 becomes "48.0000500".
std::string FormatDegrees(std::int32_t v) {
  if (v == kNoCoordinate) return "-";
  // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t a = v < 0 ? -std::int64_t{v} : v;
  std::string frac = std::to_string(a % 10000000);
  // to_string drops leading zeros; without the padding the fraction 500 would read back as .5
  // instead of .0000500.
  frac.insert(0, kDegreeDecimals - frac.size(), '0');
  // The sign is written separately because a / 10000000 is 0 for values between -1 and 1 degree.
  return (v < 0 ? "-" : "") + std::to_string(a / 10000000) + "." + frac;
}

std::string FormatMetres(std::int16_t v) { return v == kNoHeight ? "-" : std::to_string(v); }

// Returns each form as 32 bits, so that one row buffer can hold them all. Signed values travel as
// their two's complement bits, and Point and Height turn them back: a height of -5 leaves here as
// 0xFFFFFFFB. `r` serves only to report errors, so the field must come from the line it read last.
std::uint32_t ParseNumber(const LineReader& r, std::string_view field, const Column& column) {
  if (column.form == kDegrees || column.form == kMetres) {
    if (field == "-") {
      return column.form == kDegrees ? static_cast<std::uint32_t>(kNoCoordinate)
                                     : static_cast<std::uint32_t>(std::int32_t{kNoHeight});
    }
    if (column.form == kDegrees) {
      const auto deg = ParseDegrees(field);
      if (!deg) {
        r.Fail("column " + std::string(column.name) + ": '" + std::string(field) +
               "' is not decimal degrees with at most 7 decimals, or -");
      }
      return static_cast<std::uint32_t>(*deg);
    }
    int m = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, m);
    // from_chars stops at the first character it cannot use without calling that an error, so ptr
    // != end is what refuses "12x". The lower bound keeps the value that marks an unknown height
    // out of reach of a written number; only "-" yields it.
    if (field.empty() || ec != std::errc() || ptr != end || m <= kNoHeight || m > 0x7FFF) {
      r.Fail("column " + std::string(column.name) + ": '" + std::string(field) +
             "' is not a height in metres from -32767 to 32767, or -");
    }
    return static_cast<std::uint32_t>(m);
  }
  // Parsed in 64 bits, so that 4294967296 is read in full and then refused by the comparison with
  // max. For an unsigned target from_chars takes no minus sign, so "-1" fails as well.
  std::uint64_t value = 0;
  const std::uint64_t max = column.form == kWide ? 0xFFFFFFFFu : 0xFFFFu;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value);
  if (field.empty() || ec != std::errc() || ptr != end || value > max) {
    r.Fail("column " + std::string(column.name) + ": '" + std::string(field) +
           "' is not a number from 0 to " + std::to_string(max));
  }
  return static_cast<std::uint32_t>(value);
}

// Narrows without a check; callers pass values that ParseNumber has already limited to 16 bits.
std::uint16_t Word(std::uint32_t v) { return static_cast<std::uint16_t>(v); }

// Reads a table whose first column numbers the rows 0, 1, 2, ... and whose
// other columns are numbers; calls `row` with the numbers of each line.
template <class RowFn>
void ReadNumberTable(const fs::path& path, const std::vector<Column>& header, RowFn row) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line)) r.Fail("empty file, expected a header line");
  // These views point into `line` and hold only until the next r.Next(line).
  const auto head = SplitTabs(line);
  bool same = head.size() == header.size();
  // `same` starts as the comparison of the lengths and guards the loop, so header[i] is not read
  // past its end when the file has too many columns.
  for (std::size_t i = 0; same && i < head.size(); ++i) same = head[i] == header[i].name;
  if (!same) {
    std::string want;
    for (const auto& h : header) {
      if (!want.empty()) want += ' ';
      want += h.name;
    }
    r.Fail("header must be the columns: " + want);
  }
  // One buffer serves all lines. A row callback has to copy what it wants to keep, as the values
  // change with the next line.
  std::vector<std::uint32_t> words(header.size());
  std::size_t expected = 0;
  while (r.Next(line)) {
    // A blank line is an error even at the end of the file; skipping it would hide damage in a
    // table whose rows are found by position.
    if (line.empty()) r.Fail("empty line");
    const auto fields = SplitTabs(line);
    if (fields.size() != header.size()) {
      r.Fail("expected " + std::to_string(header.size()) + " columns, found " +
             std::to_string(fields.size()));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) words[i] = ParseNumber(r, fields[i], header[i]);
    // Callbacks append to a vector and drop the row number, so this check is what makes row n of
    // the file element n of the vector. Rows 0, 1, 3 fail at the third with "3 where 2 was
    // expected".
    if (words[0] != expected) {
      r.Fail("row number " + std::to_string(words[0]) + " where " + std::to_string(expected) +
             " was expected (rows are numbered from 0 without gaps)");
    }
    ++expected;
    row(words);
  }
}

// A number table of the schema: the row number, then its columns.
template <class TableT>
std::vector<Column> HeaderOf(const TableT& table) {
  // The row number comes first and is wide, since a table may have more than 65536 rows. The other
  // forms follow from the member types, so a 16-bit member gets the 16-bit range check.
  std::vector<Column> header{{table.rowName, kWide}};
  schema::ForEachColumn(table, [&](const auto& c) {
    header.push_back({c.name, schema::kIsWord<decltype(c)> ? ColumnForm::kWord : kWide});
  });
  return header;
}

// Fills the Dataset member the schema names. The rows are appended, so the vector must be empty
// beforehand for row numbers and indices to agree.
template <class TableT>
void ReadSchemaTable(const fs::path& dir, Dataset& d, const TableT& table) {
  auto& rows = d.*table.rows;
  ReadNumberTable(dir / table.file, HeaderOf(table), [&](const std::vector<std::uint32_t>& w) {
    typename TableT::RowType row{};
    // Starts at 1 because w[0] is the row number. ForEachColumn visits the columns strictly from
    // left to right, which is what lets i++ pair each column with its value; HeaderOf built the
    // header in the same order.
    std::size_t i = 1;
    schema::ForEachColumn(table, [&](const auto& c) { schema::Restore(row.*c.field, w[i++]); });
    rows.push_back(row);
  });
}

// These lists have no header and no row numbers: a name's index is its line number less one. An
// inserted or removed line therefore shifts the index of every name after it.
std::vector<std::string> ReadNameList(const fs::path& path) {
  LineReader r(path);
  std::vector<std::string> names;
  std::string line;
  while (r.Next(line)) {
    if (!Utf8Length(line)) r.Fail("not valid UTF-8");
    if (line.empty()) r.Fail("empty name");
    names.push_back(line);
  }
  return names;
}

void ReadTextPool(const fs::path& path, Dataset& d) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line)) r.Fail("empty file, expected a header line");
  if (line != "row\tcount\ttext") r.Fail("header must be the columns: row count text");
  while (r.Next(line)) {
    const std::size_t t1 = line.find('\t');
    // If the first tab is missing, t2 becomes npos too, so the single test below covers both tabs.
    // Only the first two tabs divide the line; everything after them belongs to the text.
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) r.Fail("expected 3 columns: row, count, text");
    const std::string_view sv(line);
    const std::uint32_t row = ParseNumber(r, sv.substr(0, t1), {"row", kWide});
    const std::uint32_t count = ParseNumber(r, sv.substr(t1 + 1, t2 - t1 - 1), {"count"});
    if (row != d.textPool.size()) r.Fail("row number out of sequence");
    const auto bytes = Utf8ToCp1252(sv.substr(t2 + 1));
    if (!bytes) r.Fail("text is not UTF-8 that Windows-1252 can hold");
    // The count is in Windows-1252 bytes, one per character, not in UTF-8 bytes: "Grün" counts 4
    // although it takes 5 bytes in the file.
    if (bytes->size() != count) {
      r.Fail("count " + std::to_string(count) + " but the text has " +
             std::to_string(bytes->size()) + " characters");
    }
    // Must come before the row is filled: the count has to fit the single byte tr[0], and the text
    // the bytes behind it.
    if (count > kTextRowBytes - 1) r.Fail("a row holds at most 255 characters");
    // The braces zero the row, so the bytes behind a short text have a defined value.
    TextRow tr{};
    tr[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < bytes->size(); ++i) tr[i + 1] = static_cast<std::uint8_t>((*bytes)[i]);
    d.textPool.push_back(tr);
  }
}

// Replaces the content of an existing file. Binary mode keeps '\n' as a single byte on Windows
// too, so the same data set gives the same bytes on each platform.
std::ofstream OpenOut(const fs::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw DataError(path.string() + ": cannot write file");
  return out;
}

// Output is buffered, so a full disk may show only at the flush. The stream's destructor would
// drop that error silently; call this last for each file written.
void Finish(std::ofstream& out, const fs::path& path) {
  out.flush();
  if (!out) throw DataError(path.string() + ": write failed");
}

// A number table of the schema, as ReadSchemaTable reads it.
template <class TableT>
void WriteSchemaTable(const fs::path& dir, const Dataset& d, const TableT& table) {
  const auto p = dir / table.file;
  auto out = OpenOut(p);
  out << table.rowName;
  schema::ForEachColumn(table, [&](const auto& c) { out << '\t' << c.name; });
  out << '\n';
  const auto& rows = d.*table.rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The position in the vector is the row number, which gives the gapless count from 0 that
    // ReadNumberTable demands.
    out << i;
    schema::ForEachColumn(table,
                          [&](const auto& c) { out << '\t' << schema::Stored(rows[i].*c.field); });
    out << '\n';
  }
  Finish(out, p);
}

constexpr const char* kMetadataFile = "metadata.tsv";
// The geometry: all four files or none (see geometry.hpp).
constexpr const char* kStationSitesFile = "station_sites.tsv";
constexpr const char* kHutSitesFile = "hut_sites.tsv";
constexpr const char* kWalkPathsFile = "walk_paths.tsv";
constexpr const char* kWalkPointsFile = "walk_points.tsv";

// Undoes the cast to unsigned in ParseNumber, for coordinates.
GeoPoint Point(std::uint32_t lat, std::uint32_t lon) {
  return {static_cast<std::int32_t>(lat), static_cast<std::int32_t>(lon)};
}
std::int16_t Height(std::uint32_t v) {
  return static_cast<std::int16_t>(static_cast<std::int32_t>(v));
}

// The four files have no cross-checks here, only their own header, number and row order checks. A
// missing one ends the read with the DataError of LineReader.
void ReadGeometry(const fs::path& dir, WalkGeometry& g) {
  using Row = std::vector<std::uint32_t>;
  ReadNumberTable(dir / kStationSitesFile, {{"station", kWide}, {"lat", kDegrees}, {"lon", kDegrees}},
                  [&](const Row& w) { g.stationSites.push_back(Point(w[1], w[2])); });
  ReadNumberTable(dir / kHutSitesFile,
                  {{"hut", kWide}, {"lat", kDegrees}, {"lon", kDegrees}, {"height", kMetres},
                   {"kind"}},
                  [&](const Row& w) {
                    HutSite h;
                    h.at = Point(w[1], w[2]);
                    h.height = Height(w[3]);
                    // The column allows values up to 65535, so it is capped at 255 before the
                    // conversion. The grade below is treated the same way: a plain cast to 8 bits
                    // would turn 256 into 0, while the cap gives 255.
                    h.kind = static_cast<HutKind>(std::min<std::uint32_t>(w[4], 0xFF));
                    g.hutSites.push_back(h);
                  });
  ReadNumberTable(dir / kWalkPathsFile, {{"edge", kWide}, {"firstPoint", kWide}, {"grade"}},
                  [&](const Row& w) {
                    g.walkPaths.push_back(
                        {w[1], static_cast<std::uint8_t>(std::min<std::uint32_t>(w[2], 0xFF))});
                  });
  ReadNumberTable(dir / kWalkPointsFile,
                  {{"point", kWide}, {"lat", kDegrees}, {"lon", kDegrees}, {"height", kMetres},
                   {"parent", kWide}},
                  [&](const Row& w) {
                    // Tested before the append, so the list never grows past kMaxWalkPoints while
                    // a long file is being read.
                    if (g.points.size() >= kMaxWalkPoints) {
                      throw DataError(std::string(kWalkPointsFile) + ": more than " +
                                      std::to_string(kMaxWalkPoints) + " points");
                    }
                    g.points.push_back({Point(w[1], w[2]), Height(w[3]), w[4]});
                  });
}

// All four files are written, with just a header for an empty list, because ReadGeometry opens all
// four.
void WriteGeometry(const WalkGeometry& g, const fs::path& dir) {
  {
    const auto p = dir / kStationSitesFile;
    auto out = OpenOut(p);
    out << "station\tlat\tlon\n";
    for (std::size_t i = 0; i < g.stationSites.size(); ++i) {
      const GeoPoint& s = g.stationSites[i];
      out << i << '\t' << FormatDegrees(s.lat) << '\t' << FormatDegrees(s.lon) << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / kHutSitesFile;
    auto out = OpenOut(p);
    out << "hut\tlat\tlon\theight\tkind\n";
    for (std::size_t i = 0; i < g.hutSites.size(); ++i) {
      const HutSite& h = g.hutSites[i];
      out << i << '\t' << FormatDegrees(h.at.lat) << '\t' << FormatDegrees(h.at.lon) << '\t'
          << FormatMetres(h.height) << '\t' << static_cast<unsigned>(h.kind) << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / kWalkPathsFile;
    auto out = OpenOut(p);
    out << "edge\tfirstPoint\tgrade\n";
    for (std::size_t i = 0; i < g.walkPaths.size(); ++i) {
      const WalkPath& w = g.walkPaths[i];
      // Without the cast, the 8-bit grade would be written as a character instead of a number.
      out << i << '\t' << w.firstPoint << '\t' << static_cast<unsigned>(w.grade) << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / kWalkPointsFile;
    auto out = OpenOut(p);
    out << "point\tlat\tlon\theight\tparent\n";
    for (std::size_t i = 0; i < g.points.size(); ++i) {
      const WalkPoint& w = g.points[i];
      out << i << '\t' << FormatDegrees(w.at.lat) << '\t' << FormatDegrees(w.at.lon) << '\t'
          << FormatMetres(w.height) << '\t' << w.parent << '\n';
    }
    Finish(out, p);
  }
}
constexpr const char* kCalendarFile = "calendar.tsv";

// metadata.tsv: "key<TAB>value" lines after the header "key<TAB>value". Every
// key is optional; a data set without the file has the defaults.
void ReadMetadata(const fs::path& path, Dataset& d) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line) || line != "key\tvalue") r.Fail("header must be the columns: key value");
  // Kept apart from d.calendar until the loop ends, because first_day and days may come in either
  // order and can be judged together only then.
  std::optional<DayNumber> firstDay;
  std::uint32_t days = 0;
  while (r.Next(line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) r.Fail("expected 2 columns: key, value");
    const std::string_view key(line.data(), tab);
    // The line is split at its first tab only, so the value of a feed line still holds the tabs
    // between its own columns.
    const std::string_view value = std::string_view(line).substr(tab + 1);
    if (!Utf8Length(value)) r.Fail("not valid UTF-8");
    if (key == "feed") {
      // "feed<TAB>name<TAB>validity<TAB>source", one line per feed in order
      const std::size_t a = value.find('\t');
      // A missing first tab carries npos over to b, so one test finds both errors.
      const std::size_t b = a == std::string_view::npos ? a : value.find('\t', a + 1);
      if (b == std::string_view::npos) r.Fail("a feed needs 3 columns: name, validity, source");
      if (d.info.feeds.size() == kMaxFeedInfos) r.Fail("more than " + std::to_string(kMaxFeedInfos) + " feeds");
      d.info.feeds.push_back({std::string(value.substr(0, a)), std::string(value.substr(a + 1, b - a - 1)),
                              std::string(value.substr(b + 1))});
    } else if (key == "name") {
      d.info.name = value;
    } else if (key == "validity") {
      d.info.validity = value;
    } else if (key == "hut_node_base") {
      d.hutNodeBase = ParseNumber(r, value, {"value", kWide});
    } else if (key == "first_day") {
      firstDay = ParseIsoDate(value);
      if (!firstDay) r.Fail("first_day '" + std::string(value) + "' is not a date YYYY-MM-DD");
    } else if (key == "days") {
      days = ParseNumber(r, value, {"value", kWide});
      // Checked here because the day count determines the size of each course's row in the
      // calendar.
      if (days > kMaxCalendarDays) {
        r.Fail("days: at most " + std::to_string(kMaxCalendarDays) + " days");
      }
    } else {
      r.Fail("unknown key '" + std::string(key) + "'");
    }
  }
  if (days > 0 && !firstDay) r.Fail("days without first_day");
  d.calendar.dayCount = days;
  // Without first_day the day count is 0, as the check above ensures, and day 0 just fills the
  // field.
  d.calendar.firstDay = firstDay.value_or(DayNumber{0});
}

// Upper-case letters give -1 as well, so each byte has exactly one accepted spelling, the one
// WriteTextForm produces.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// calendar.tsv: "course<TAB>runs", one row per course slot; runs is the
// course's bytes of CourseCalendar::runs in lower-case hex.
void ReadCalendar(const fs::path& path, Dataset& d) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line) || line != "course\truns") r.Fail("header must be the columns: course runs");
  // Derived from the day count, so ReadMetadata must have run. It is also a divisor below and must
  // not be 0; ReadTextForm calls this function only for a calendar that is not empty.
  const std::size_t bytes = d.calendar.BytesPerCourse();
  d.calendar.runs.reserve(d.courses.size() * bytes);
  while (r.Next(line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) r.Fail("expected 2 columns: course, runs");
    const std::uint32_t course = ParseNumber(r, std::string_view(line).substr(0, tab), {"course", kWide});
    // The bytes stored so far tell how many rows are done. With 2 bytes per course and 6 bytes
    // stored, the next row must be course 3.
    if (course != d.calendar.runs.size() / bytes) r.Fail("row number out of sequence");
    const std::string_view hex = std::string_view(line).substr(tab + 1);
    if (hex.size() != 2 * bytes) {
      r.Fail("runs must have " + std::to_string(2 * bytes) + " hex digits for " +
             std::to_string(d.calendar.dayCount) + " days");
    }
    for (std::size_t i = 0; i < bytes; ++i) {
      // The high digit comes first: "a3" gives 10 * 16 + 3 = 163. The length check above keeps
      // both indices inside the string.
      const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) r.Fail("runs: not lower-case hex digits");
      d.calendar.runs.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
  }
  // Catches a file with too few rows as well as one with too many, since the loop only checks that
  // the numbers follow each other.
  if (d.calendar.runs.size() != d.courses.size() * bytes) {
    r.Fail("expected one row for each of the " + std::to_string(d.courses.size()) + " course slots");
  }
}

constexpr const char* kMembersFile = "members.tsv";
constexpr const char* kStopMembersFile = "stop_members.tsv";
constexpr std::string_view kForbiddenText = "-";

// members.tsv: see text_form.hpp. Rows of one station stand together, its
// members numbered from 1 without gaps; each member's row of change times
// has one entry per member of its station.
void ReadMembers(const fs::path& path, Dataset& d) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line) || line != "station\tmember\tname\tchanges") {
    r.Fail("header must be the columns: station member name changes");
  }
  std::vector<JoinedStation>& list = d.members.stations;
  // Of the station being read: the line and length of each member's row.
  std::vector<std::pair<std::size_t, std::size_t>> rows;
  // Closes the station being read. How many change times a row needs is known only once all
  // members have been seen, so the check waits until then and reports the stored line number, as
  // the reader has moved on. Three members need three rows of three entries, nine in all.
  auto finish = [&] {
    for (const auto& [lineNo, length] : rows) {
      if (length == rows.size()) continue;
      throw DataError(path.filename().string() + " line " + std::to_string(lineNo) + ": " +
                      std::to_string(length) + " change times where station " +
                      std::to_string(list.back().station.v) + " has " +
                      std::to_string(rows.size()) + " members");
    }
    rows.clear();
  };
  while (r.Next(line)) {
    const auto fields = SplitTabs(line);
    if (fields.size() != 4) r.Fail("expected 4 columns: station, member, name, changes");
    const std::uint32_t station = ParseNumber(r, fields[0], {"station", kWide});
    const std::uint32_t member = ParseNumber(r, fields[1], {"member"});
    if (list.empty() || list.back().station.v != station) {
      // Must run before the push_back, as finish names list.back() in its error and would
      // otherwise blame the new station. For the first station `rows` is empty and the call does
      // nothing.
      finish();
      list.push_back({StationNo{station}, {}, {}});
    }
    JoinedStation& j = list.back();
    if (member != j.members.size() + 1) {
      r.Fail("member " + std::to_string(member) + " where " + std::to_string(j.members.size() + 1) +
             " was expected (members are numbered from 1 without gaps)");
    }
    if (j.members.size() >= kMaxStationMembers) {
      r.Fail("more than " + std::to_string(kMaxStationMembers) + " members");
    }
    if (!Utf8Length(fields[2])) r.Fail("name is not valid UTF-8");
    j.members.emplace_back(fields[2]);
    std::size_t length = 0;
    // Takes one item per turn up to the next blank: "0 - 7" gives 0, kChangeForbidden and 7. Two
    // blanks in a row produce an empty item, which ParseNumber refuses. The rows are appended one
    // after another, so the time from member m to column t, both from 0, ends up at m * k + t for
    // k members.
    for (std::string_view rest = fields[3]; !rest.empty();) {
      const std::size_t blank = rest.find(' ');
      const std::string_view item = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
      if (++length > kMaxStationMembers) r.Fail("more change times than a station has members");
      j.changeMinutes.push_back(item == kForbiddenText ? kChangeForbidden
                                                       : Word(ParseNumber(r, item, {"changes"})));
    }
    rows.emplace_back(r.line, length);
  }
  if (list.empty()) r.Fail("no joined station: leave the file out instead");
  finish();
  // Once members.tsv exists, this file is required too. Its rows are numbered from 0, so
  // records[i] belongs to record i.
  ReadNumberTable(path.parent_path() / kStopMembersFile,
                  {{"record", kWide}, {"arrival"}, {"departure"}},
                  [&](const std::vector<std::uint32_t>& w) {
                    d.members.records.push_back({Word(w[1]), Word(w[2])});
                  });
}

void WriteMembers(const Dataset& d, const fs::path& dir) {
  {
    const auto p = dir / kMembersFile;
    auto out = OpenOut(p);
    out << "station\tmember\tname\tchanges\n";
    for (const JoinedStation& j : d.members.stations) {
      const std::size_t k = j.members.size();
      // The loops below index up to k * k - 1, so the table must be square before they run.
      if (j.changeMinutes.size() != k * k) {
        throw DataError(p.string() + ": station " + std::to_string(j.station.v) +
                        " has a malformed member table");
      }
      for (std::size_t m = 0; m < k; ++m) {
        // A tab would add a column and a line break a row, and the file could not be read back.
        if (j.members[m].find_first_of("\t\r\n") != std::string::npos) {
          throw DataError(p.string() + ": a member name with a tab or line break cannot be written");
        }
        // Member numbers are written from 1, one more than the index, as ReadMembers expects.
        out << j.station.v << '\t' << m + 1 << '\t' << j.members[m] << '\t';
        for (std::size_t t = 0; t < k; ++t) {
          if (t > 0) out << ' ';
          const std::uint16_t minutes = j.changeMinutes[m * k + t];
          if (minutes == kChangeForbidden) {
            out << kForbiddenText;
          } else {
            out << minutes;
          }
        }
        out << '\n';
      }
    }
    Finish(out, p);
  }
  const auto p = dir / kStopMembersFile;
  auto out = OpenOut(p);
  out << "record\tarrival\tdeparture\n";
  for (std::size_t i = 0; i < d.members.records.size(); ++i) {
    const RecordMembers& rm = d.members.records[i];
    out << i << '\t' << rm.arrival << '\t' << rm.departure << '\n';
  }
  Finish(out, p);
}

}  // namespace

// Includes the optional files, so a listed name need not exist in a given folder. The list is
// built once, on the first call, and the reference stays valid until the program ends.
const std::vector<std::string_view>& TextFormFileNames() {
  static const std::vector<std::string_view> names = {
      schema::kStations.file, "station_names.txt", schema::kCourses.file, schema::kStops.file,
      "textpool.tsv",         "hut_names.txt",     schema::kEdges.file,   kMetadataFile,
      kCalendarFile,   kStationSitesFile,   kHutSitesFile, kWalkPathsFile,
      kWalkPointsFile, kMembersFile,        kStopMembersFile};
  return names;
}

// Throws DataError for a missing required file or malformed content. The checks cover the form of
// each file and the range of its numbers; whether a table number points at an existing row is not
// tested here.
Dataset ReadTextForm(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw DataError(dir.string() + ": not a folder");
  Dataset d;
  ReadSchemaTable(dir, d, schema::kStations);
  d.stationNames = ReadNameList(dir / "station_names.txt");
  ReadSchemaTable(dir, d, schema::kCourses);
  ReadSchemaTable(dir, d, schema::kStops);
  ReadTextPool(dir / "textpool.tsv", d);
  d.hutNames = ReadNameList(dir / "hut_names.txt");
  ReadSchemaTable(dir, d, schema::kEdges);
  // The metadata must come before the calendar, as it sets the day count that decides whether
  // calendar.tsv is read at all and how long its rows are. The courses are already loaded, which
  // ReadCalendar needs for its final row count.
  if (fs::exists(dir / kMetadataFile)) ReadMetadata(dir / kMetadataFile, d);
  if (!d.calendar.Empty()) ReadCalendar(dir / kCalendarFile, d);
  // hut_sites.tsv stands for the whole geometry: if it exists, the other three files must exist
  // too.
  if (fs::exists(dir / kHutSitesFile)) ReadGeometry(dir, d.geometry);
  if (fs::exists(dir / kMembersFile)) ReadMembers(dir / kMembersFile, d);
  return d;
}

// Creates the folder if needed and writes the optional files only when the data set has something
// for them, matching the way ReadTextForm treats their absence.
void WriteTextForm(const Dataset& d, const fs::path& dir) {
  fs::create_directories(dir);
  WriteSchemaTable(dir, d, schema::kStations);
  for (auto [file, list] : {std::pair{"station_names.txt", &d.stationNames},
                            std::pair{"hut_names.txt", &d.hutNames}}) {
    const auto p = dir / file;
    auto out = OpenOut(p);
    for (const auto& n : *list) out << n << '\n';
    Finish(out, p);
  }
  WriteSchemaTable(dir, d, schema::kCourses);
  WriteSchemaTable(dir, d, schema::kStops);
  {
    const auto p = dir / "textpool.tsv";
    auto out = OpenOut(p);
    out << "row\tcount\ttext\n";
    for (std::size_t i = 0; i < d.textPool.size(); ++i) {
      const auto& row = d.textPool[i];
      const std::size_t count = row[0];
      for (std::size_t k = 1; k <= count; ++k) {
        // A tab or line break inside the text would damage the table, so control characters stop
        // the export. Bytes from 0x80 upwards pass and are converted to UTF-8.
        if (row[k] < 0x20 || row[k] == 0x7F) {
          throw DataError("text pool row " + std::to_string(i) +
                          ": control character cannot be written to textpool.tsv");
        }
      }
      out << i << '\t' << count << '\t' << Cp1252ToUtf8(std::span(row.data() + 1, count)) << '\n';
    }
    Finish(out, p);
  }
  WriteSchemaTable(dir, d, schema::kEdges);
  // A calendar alone is reason enough for this file, because its first day and day count are
  // stored here and calendar.tsv cannot be read without them.
  if (d.hutNodeBase != kHutNodeBase || d.info != DatasetInfo{} || !d.calendar.Empty()) {
    const auto p = dir / kMetadataFile;
    auto out = OpenOut(p);
    out << "key\tvalue\n";
    // Tabs are allowed in these two, since ReadMetadata splits at the first tab only. The feed
    // texts below are columns themselves and may not hold one.
    for (const std::string* text : {&d.info.name, &d.info.validity}) {
      if (text->find_first_of("\r\n") != std::string::npos) {
        throw DataError(p.string() + ": a line break cannot be written in the description");
      }
    }
    for (const FeedInfo& f : d.info.feeds) {
      for (const std::string* text : {&f.name, &f.validity, &f.source}) {
        if (text->find_first_of("\t\r\n") != std::string::npos) {
          throw DataError(p.string() + ": a tab or line break cannot be written in a feed's description");
        }
      }
    }
    if (!d.info.name.empty()) out << "name\t" << d.info.name << '\n';
    if (!d.info.validity.empty()) out << "validity\t" << d.info.validity << '\n';
    for (const FeedInfo& f : d.info.feeds) {
      out << "feed\t" << f.name << '\t' << f.validity << '\t' << f.source << '\n';
    }
    if (d.hutNodeBase != kHutNodeBase) out << "hut_node_base\t" << d.hutNodeBase << '\n';
    if (!d.calendar.Empty()) {
      out << "first_day\t" << FormatIsoDate(d.calendar.firstDay) << '\n';
      out << "days\t" << d.calendar.dayCount << '\n';
    }
    Finish(out, p);
  }
  if (!d.calendar.Empty()) {
    const auto p = dir / kCalendarFile;
    auto out = OpenOut(p);
    out << "course\truns\n";
    const std::size_t bytes = d.calendar.BytesPerCourse();
    static constexpr char kHex[] = "0123456789abcdef";
    // One string is reused for all courses; each turn overwrites all its digits, so nothing
    // carries over from the course before.
    std::string hex(2 * bytes, '0');
    for (std::size_t c = 0; c < d.courses.size(); ++c) {
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint8_t b = d.calendar.runs[c * bytes + i];
        // High half first, the order ReadCalendar expects: 163 is written as "a3".
        hex[2 * i] = kHex[b >> 4];
        hex[2 * i + 1] = kHex[b & 0xFu];
      }
      out << c << '\t' << hex << '\n';
    }
    Finish(out, p);
  }
  if (!d.geometry.Empty()) WriteGeometry(d.geometry, dir);
  if (!d.members.Empty()) WriteMembers(d, dir);
}

}  // namespace pendlix
