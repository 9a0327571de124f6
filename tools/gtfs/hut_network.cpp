/*
 * Reads two small CSV tables, resolves the names in them to node numbers of a loaded data set and
 * stores a sorted hut list and an edge table there. The steps build on each other: a hut's
 * position in the sorted list is its number, the walks are recorded under these numbers, their
 * count is checked against the huts, and only then is the edge table laid out, which writes into
 * the row of each hut number it meets. The work is done on local lists and the data set is changed
 * last, so a DataError on the way leaves it as it was.
 */
#include "tools/gtfs/hut_network.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/names.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/feed_source.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

// Both files are required; a missing one is named.
std::string ReadHutFile(const FeedSource& dir, const fs::path& path, std::string_view file) {
  auto text = dir.Read(file);
  if (!text) throw DataError(path.string() + ": has no " + std::string(file));
  return std::move(*text);
}

// Whole metres from 0 to 65535. The parse must end exactly at the end of the text, so "120m" and
// "12.5" give nullopt, and so does a minus sign, because the target is unsigned.
std::optional<std::uint16_t> ParseMetres(std::string_view s) {
  unsigned v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || v > 0xFFFF)
    return std::nullopt;
  return static_cast<std::uint16_t>(v);
}

// Kilometres with a decimal point, as tenths; 0xFFFF is reserved for "none".
std::optional<std::uint16_t> ParseTenths(std::string_view s) {
  double km = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), km);
  // The test is written as !(km >= 0) so that NaN, which from_chars can read, fails along with
  // negative numbers.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !(km >= 0))
    return std::nullopt;
  // 4.5 becomes 45 and 4.26 becomes 43. 6553.4 is the largest value that fits, since 6553.5 would
  // be 65535. The test also stops infinity, which must not reach the cast.
  const double tenths = std::round(km * 10);
  if (tenths >= 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(tenths);
}

// One direction of a walk, filed under the hut it starts from. `ascent` is the climb from `to` up
// to the hut and `descent` the climb the other way, so two huts need two entries.
struct Walk {
  std::uint32_t hut;  // index into the sorted hut list
  NodeNo to;
  std::uint16_t distance, descent, ascent;
};

// `key` is the form used for sorting and comparing, `name` the spelling that is stored and shown,
// `line` the row of huts.csv for messages.
struct Hut {
  std::string name, key;
  std::size_t line;
};

// The huts of huts.csv, in list order; a second name that compares equal is refused.
std::vector<Hut> ReadHutList(const FeedSource& folder, const fs::path& dir) {
  const std::string hutText = ReadHutFile(folder, dir, "huts.csv");
  CsvTable huts("huts.csv", hutText);
  const int nameColumn = huts.RequiredColumn("name");
  std::vector<Hut> list;
  huts.ForEachRow([&](const CsvRow& row) {
    const std::string name(row[nameColumn]);
    const auto length = Utf8Length(name);
    // These checks rely on Fail not returning: `*length` is read further down without another
    // test.
    if (!length) huts.Fail(row.line, "name is not valid UTF-8");
    if (name.empty()) huts.Fail(row.line, "name is empty");
    if (*length > kMaxHutNameLength) {
      huts.Fail(row.line, "'" + name + "' is longer than " + std::to_string(kMaxHutNameLength) +
                              " characters");
    }
    list.push_back({name, NameSortKey(name), row.line});
  });
  // Sorting settles the hut numbers and puts equal keys side by side, so comparing neighbours
  // finds every duplicate. The message then points at the later of the two rows.
  std::stable_sort(list.begin(), list.end(),
                   [](const Hut& a, const Hut& b) { return a.key < b.key; });
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i].key == list[i - 1].key) {
      huts.Fail(std::max(list[i].line, list[i - 1].line),
                "'" + list[i].name + "' and '" + list[i - 1].name + "' name the same hut");
    }
  }
  if (list.size() > kMaxHuts) {
    throw DataError("huts.csv: " + std::to_string(list.size()) + " huts, at most " +
                    std::to_string(kMaxHuts) + " fit (over by " +
                    std::to_string(list.size() - kMaxHuts) + ")");
  }
  return list;
}

// The walks of hut_edges.csv: from a hut to a station, or between two huts
// (both ways). A walk listed twice (or listed with its way back) is kept once.
std::vector<Walk> ReadWalks(const FeedSource& folder, const fs::path& dir, const Dataset& d,
                            const std::vector<Hut>& list) {
  // ReadHutList has refused equal keys, so no entry overwrites another here.
  std::map<std::string, std::uint32_t> hutOfKey;
  for (std::size_t k = 0; k < list.size(); ++k)
    hutOfKey[list[k].key] = static_cast<std::uint32_t>(k);
  std::map<std::string, std::uint32_t> stationOfKey;
  // The position in stationNames is not the station number; the number is taken from stationOfName
  // in the entry at that position.
  for (std::size_t i = 0; i < d.stationNames.size(); ++i) {
    stationOfKey[NameSortKey(d.stationNames[i])] = d.stations[i].stationOfName.v;
  }
  const std::string edgeText = ReadHutFile(folder, dir, "hut_edges.csv");
  CsvTable edges("hut_edges.csv", edgeText);
  const int hutColumn = edges.RequiredColumn("hut");
  const int otherColumn = edges.RequiredColumn("other");
  const int distanceColumn = edges.RequiredColumn("distance_km");
  const int ascentColumn = edges.RequiredColumn("ascent");
  const int descentColumn = edges.RequiredColumn("descent");
  std::vector<Walk> walks;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t>>
      seen;
  // Only a walk equal in all five values is dropped. Two walks between the same nodes that differ
  // in length or climb both stay.
  auto add = [&](const Walk& w) {
    if (seen.emplace(w.hut, w.to.v, w.distance, w.descent, w.ascent).second) walks.push_back(w);
  };
  edges.ForEachRow([&](const CsvRow& row) {
    const std::string hutName(row[hutColumn]), otherName(row[otherColumn]);
    const auto hut = hutOfKey.find(NameSortKey(hutName));
    if (hut == hutOfKey.end()) edges.Fail(row.line, "hut '" + hutName + "' is not in huts.csv");
    const auto otherHut = hutOfKey.find(NameSortKey(otherName));
    const auto station = stationOfKey.find(NameSortKey(otherName));
    if (otherHut == hutOfKey.end() && station == stationOfKey.end()) {
      edges.Fail(row.line,
                 "'" + otherName + "' is neither a hut of huts.csv nor an imported station");
    }
    if (otherHut != hutOfKey.end() && station != stationOfKey.end()) {
      edges.Fail(row.line, "'" + otherName + "' names both a hut and a station");
    }
    // From here on exactly one of `otherHut` and `station` is a valid iterator, which the branches
    // below depend on.
    const auto distance = ParseTenths(row[distanceColumn]);
    if (!distance) {
      edges.Fail(row.line, "distance_km '" + std::string(row[distanceColumn]) +
                               "' is not a distance in kilometres such as 4.5");
    }
    const auto ascent = ParseMetres(row[ascentColumn]);
    const auto descent = ParseMetres(row[descentColumn]);
    if (!ascent)
      edges.Fail(row.line,
                 "ascent '" + std::string(row[ascentColumn]) + "' is not a number of metres");
    if (!descent) {
      edges.Fail(row.line,
                 "descent '" + std::string(row[descentColumn]) + "' is not a number of metres");
    }
    // A station gets no edge of its own back to the hut, because the table lists edges by hut
    // only.
    if (station != stationOfKey.end()) {
      add({hut->second, NodeNo{station->second}, *distance, *descent, *ascent});
      return;
    }
    if (otherHut->second == hut->second)
      edges.Fail(row.line, "a walk from '" + hutName + "' to itself");
    add({hut->second, d.NodeOfHut(otherHut->second), *distance, *descent, *ascent});
    // The way back swaps the climbs: a row A,B with ascent 300 and descent 50 is stored for B with
    // ascent 50 and descent 300. A further row B,A with ascent 50 and descent 300 yields the same
    // two entries, and `add` drops both.
    add({otherHut->second, d.NodeOfHut(hut->second), *distance, *ascent, *descent});
  });
  return walks;
}

// The walks must fit the numbering, and every hut needs one: edge k carries
// the first edge of hut k.
void CheckWalkCount(const std::vector<Walk>& walks, const std::vector<Hut>& list) {
  if (walks.size() > kMaxEdges) {
    throw DataError("hut_edges.csv: " + std::to_string(walks.size()) + " walking edges, at most " +
                    std::to_string(kMaxEdges) + " fit (over by " +
                    std::to_string(walks.size() - kMaxEdges) + ")");
  }
  // With fewer walks than huts at least one hut has none, so the list of names in the message is
  // never empty. A row between two huts counts as two walks.
  if (walks.size() < list.size()) {
    std::string without;
    for (std::size_t k = 0; k < list.size(); ++k) {
      const bool has =
          std::any_of(walks.begin(), walks.end(), [&](const Walk& w) { return w.hut == k; });
      if (!has) without += (without.empty() ? "" : ", ") + list[k].name;
    }
    throw DataError("hut_edges.csv: " + std::to_string(list.size()) +
                    " huts need at least as many walking edges, " + "there are " +
                    std::to_string(walks.size()) + "; huts without any: " + without);
  }
}

// The edge table: walks by hut, each hut's first edge in the row of its number.
std::vector<HutEdge> EdgeTable(const Dataset& d, std::vector<Walk>& walks) {
  // The stable sort keeps the walks of one hut in the order of the file.
  std::stable_sort(walks.begin(), walks.end(),
                   [](const Walk& a, const Walk& b) { return a.hut < b.hut; });
  std::vector<HutEdge> table(walks.size(), HutEdge{});
  for (std::size_t e = 0; e < walks.size(); ++e) {
    const Walk& w = walks[e];
    table[e].from = d.NodeOfHut(w.hut);
    table[e].to = w.to;
    table[e].distance = w.distance;
    table[e].descent = w.descent;
    table[e].ascent = w.ascent;
    // Row w.hut usually describes another walk; it only lends its field. If hut 0 has three walks
    // and hut 1 has one, row 0 holds first edge 0 and row 1 holds first edge 3. The row exists
    // because CheckWalkCount has made sure there are no fewer walks than huts.
    if (e == 0 || walks[e - 1].hut != w.hut)
      table[w.hut].firstEdgeOfHut = EdgeNo{static_cast<std::uint32_t>(e)};
  }
  return table;
}

}  // namespace

void AttachHuts(Dataset& d, const fs::path& dir) {
  const auto folder = OpenFeed(dir);
  const std::vector<Hut> list = ReadHutList(*folder, dir);
  std::vector<Walk> walks = ReadWalks(*folder, dir, d, list);
  CheckWalkCount(walks, list);
  std::vector<HutEdge> table = EdgeTable(d, walks);
  // Names are stored in the order of `list`, so that they agree with the hut numbers used in the
  // edge table.
  d.hutNames.clear();
  for (const Hut& h : list) d.hutNames.push_back(h.name);
  d.hutEdges = std::move(table);
}

}  // namespace pendlix::gtfs
