#include "data/text_form.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"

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
  bool Next(std::string& out) {
    if (!std::getline(in, out)) return false;
    ++line;
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw DataError(path.filename().string() + " line " + std::to_string(line) + ": " + why);
  }
};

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

std::uint16_t ParseWord(const LineReader& r, std::string_view field, std::string_view column) {
  unsigned value = 0;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value);
  if (field.empty() || ec != std::errc() || ptr != end || value > 0xFFFF) {
    r.Fail("column " + std::string(column) + ": '" + std::string(field) +
           "' is not a number from 0 to 65535");
  }
  return static_cast<std::uint16_t>(value);
}

// Reads a table whose first column numbers the rows 0, 1, 2, ... and whose
// other columns are 16-bit words; calls `row` with the words of each line.
template <class RowFn>
void ReadWordTable(const fs::path& path, const std::vector<std::string_view>& header, RowFn row) {
  LineReader r(path);
  std::string line;
  if (!r.Next(line)) r.Fail("empty file, expected a header line");
  const auto head = SplitTabs(line);
  if (head != header) {
    std::string want;
    for (auto h : header) {
      if (!want.empty()) want += ' ';
      want += h;
    }
    r.Fail("header must be the columns: " + want);
  }
  std::vector<std::uint16_t> words(header.size());
  std::size_t expected = 0;
  while (r.Next(line)) {
    if (line.empty()) r.Fail("empty line");
    const auto fields = SplitTabs(line);
    if (fields.size() != header.size()) {
      r.Fail("expected " + std::to_string(header.size()) + " columns, found " +
             std::to_string(fields.size()));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) words[i] = ParseWord(r, fields[i], header[i]);
    if (words[0] != expected) {
      r.Fail("row number " + std::to_string(words[0]) + " where " + std::to_string(expected) +
             " was expected (rows are numbered from 0 without gaps)");
    }
    ++expected;
    row(words);
  }
}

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
    const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) r.Fail("expected 3 columns: row, count, text");
    const std::string_view sv(line);
    const std::uint16_t row = ParseWord(r, sv.substr(0, t1), "row");
    const std::uint16_t count = ParseWord(r, sv.substr(t1 + 1, t2 - t1 - 1), "count");
    if (row != d.textPool.size()) r.Fail("row number out of sequence");
    const auto bytes = Utf8ToCp1252(sv.substr(t2 + 1));
    if (!bytes) r.Fail("text is not UTF-8 that Windows-1252 can hold");
    if (bytes->size() != count) {
      r.Fail("count " + std::to_string(count) + " but the text has " +
             std::to_string(bytes->size()) + " characters");
    }
    if (count > kTextRowBytes - 1) r.Fail("a row holds at most 255 characters");
    TextRow tr{};
    tr[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < bytes->size(); ++i) tr[i + 1] = static_cast<std::uint8_t>((*bytes)[i]);
    d.textPool.push_back(tr);
  }
}

std::ofstream OpenOut(const fs::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw DataError(path.string() + ": cannot write file");
  return out;
}

void Finish(std::ofstream& out, const fs::path& path) {
  out.flush();
  if (!out) throw DataError(path.string() + ": write failed");
}

}  // namespace

Dataset ReadTextForm(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw DataError(dir.string() + ": not a folder");
  Dataset d;
  ReadWordTable(dir / "stations.tsv", {"station", "firstDeparture", "nameIndex", "stationOfName"},
                [&](const std::vector<std::uint16_t>& w) {
                  d.stations.push_back({RecordNo{w[1]}, w[2], StationNo{w[3]}});
                });
  d.stationNames = ReadNameList(dir / "station_names.txt");
  ReadWordTable(dir / "courses.tsv", {"course", "firstStop", "textLength", "textRow", "textStart"},
                [&](const std::vector<std::uint16_t>& w) {
                  d.courses.push_back({RecordNo{w[1]}, w[2], w[3], w[4]});
                });
  ReadWordTable(dir / "stops.tsv",
                {"record", "course", "station", "arrival", "departure", "nextDeparture",
                 "prevDeparture", "daily"},
                [&](const std::vector<std::uint16_t>& w) {
                  StopRecord s{};
                  s.course = CourseNo{w[1]};
                  s.station = StationNo{w[2]};
                  s.arrival = w[3];
                  s.departure = w[4];
                  s.nextDeparture = RecordNo{w[5]};
                  s.prevDeparture = RecordNo{w[6]};
                  s.daily = w[7];
                  d.stops.push_back(s);
                });
  ReadTextPool(dir / "textpool.tsv", d);
  d.hutNames = ReadNameList(dir / "hut_names.txt");
  ReadWordTable(dir / "hut_edges.tsv",
                {"edge", "from", "to", "distance", "descent", "ascent", "firstEdgeOfHut"},
                [&](const std::vector<std::uint16_t>& w) {
                  HutEdge e{};
                  e.from = NodeNo{w[1]};
                  e.to = NodeNo{w[2]};
                  e.distance = w[3];
                  e.descent = w[4];
                  e.ascent = w[5];
                  e.firstEdgeOfHut = EdgeNo{w[6]};
                  d.hutEdges.push_back(e);
                });
  return d;
}

void WriteTextForm(const Dataset& d, const fs::path& dir) {
  fs::create_directories(dir);
  {
    const auto p = dir / "stations.tsv";
    auto out = OpenOut(p);
    out << "station\tfirstDeparture\tnameIndex\tstationOfName\n";
    for (std::size_t i = 0; i < d.stations.size(); ++i) {
      const auto& s = d.stations[i];
      out << i << '\t' << s.firstDeparture.v << '\t' << s.nameIndex << '\t' << s.stationOfName.v
          << '\n';
    }
    Finish(out, p);
  }
  for (auto [file, list] : {std::pair{"station_names.txt", &d.stationNames},
                            std::pair{"hut_names.txt", &d.hutNames}}) {
    const auto p = dir / file;
    auto out = OpenOut(p);
    for (const auto& n : *list) out << n << '\n';
    Finish(out, p);
  }
  {
    const auto p = dir / "courses.tsv";
    auto out = OpenOut(p);
    out << "course\tfirstStop\ttextLength\ttextRow\ttextStart\n";
    for (std::size_t i = 0; i < d.courses.size(); ++i) {
      const auto& c = d.courses[i];
      out << i << '\t' << c.firstStop.v << '\t' << c.textLength << '\t' << c.textRow << '\t'
          << c.textStart << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / "stops.tsv";
    auto out = OpenOut(p);
    out << "record\tcourse\tstation\tarrival\tdeparture\tnextDeparture\tprevDeparture\tdaily\n";
    for (std::size_t i = 0; i < d.stops.size(); ++i) {
      const auto& s = d.stops[i];
      out << i << '\t' << s.course.v << '\t' << s.station.v << '\t' << s.arrival << '\t'
          << s.departure << '\t' << s.nextDeparture.v << '\t' << s.prevDeparture.v << '\t'
          << s.daily << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / "textpool.tsv";
    auto out = OpenOut(p);
    out << "row\tcount\ttext\n";
    for (std::size_t i = 0; i < d.textPool.size(); ++i) {
      const auto& row = d.textPool[i];
      const std::size_t count = row[0];
      for (std::size_t k = 1; k <= count; ++k) {
        if (row[k] < 0x20 || row[k] == 0x7F) {
          throw DataError("text pool row " + std::to_string(i) +
                          ": control character cannot be written to textpool.tsv");
        }
      }
      out << i << '\t' << count << '\t' << Cp1252ToUtf8(std::span(row.data() + 1, count)) << '\n';
    }
    Finish(out, p);
  }
  {
    const auto p = dir / "hut_edges.tsv";
    auto out = OpenOut(p);
    out << "edge\tfrom\tto\tdistance\tdescent\tascent\tfirstEdgeOfHut\n";
    for (std::size_t i = 0; i < d.hutEdges.size(); ++i) {
      const auto& e = d.hutEdges[i];
      out << i << '\t' << e.from.v << '\t' << e.to.v << '\t' << e.distance << '\t' << e.descent
          << '\t' << e.ascent << '\t' << e.firstEdgeOfHut.v << '\n';
    }
    Finish(out, p);
  }
}

}  // namespace pendlix
