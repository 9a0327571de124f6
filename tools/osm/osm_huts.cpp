/*
 * Turns an OpenStreetMap extract into the hut part of a data set, and prints that part as CSV
 * files or as a summary. AttachExtractHuts does the work: it averages the stops into one site per
 * station, builds a WalkNetwork over huts and sites, collects each hut's walks, drops huts that
 * cannot get to a station, then numbers the rest by name and fills edges and geometry. The summary
 * is filled along the way, and the error for an empty result prints it too. WriteHutFolder and
 * PrintHutSummary only read what that step left behind.
 */
#include "tools/osm/osm_huts.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/lookup.hpp"
#include "data/names.hpp"
#include "tools/gtfs/build_dataset.hpp"

namespace pendlix::osm {
namespace {

namespace fs = std::filesystem;

// Rounds to the nearest whole number and clamps it into 16 bits: negative values become 0 and
// large ones stop at 0xFFFE, so 0xFFFF never comes out. A walk of 12345 m passed as metres / 100
// gives 123, which is 12.3 km.
std::uint16_t Word(double v) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(v), 0L, 0xFFFEL));
}

// Hut names fit the list: cut at a word boundary, and a name that another
// hut already has gets " (2)", " (3)", ... as station names do.
std::vector<std::string> ListNames(const std::vector<std::string>& raw,
                                   std::vector<std::string>& notes) {
  // The result runs parallel to `raw`, one name for each entry in the same order;
  // AttachExtractHuts relies on this to get from a name back to its hut.
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (const std::string& r : raw) {
    std::string name = gtfs::ShortenName(r, kMaxHutNameLength);
    if (name != r) notes.push_back("hut '" + r + "' is listed as '" + name + "'");
    // Names are counted by sort key and not by spelling, so two names that sort alike count as the
    // same. The first in `raw` keeps its bare name.
    const int n = ++seen[NameSortKey(name)];
    if (n > 1) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      // The base is cut to the limit less the suffix, so that base and suffix together still fit.
      // " (2)" takes four characters, so the base may then have at most kMaxHutNameLength - 4.
      std::string base = gtfs::ShortenName(name, kMaxHutNameLength - suffix.size());
      notes.push_back("a second hut named '" + name + "' is listed as '" + base + suffix + "'");
      name = base + suffix;
      ++seen[NameSortKey(name)];
    }
    names.push_back(std::move(name));
  }
  return names;
}

// Fields with a comma, quote or line break are wrapped in quotes, and quotes inside are doubled:
// Alm "Süd", alt becomes "Alm ""Süd"", alt". Other fields pass through unchanged.
std::string Csv(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string q = "\"";
  for (char c : field) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Fixed notation with seven decimals; the stream's default of six significant digits would cut a
// coordinate short.
std::string Degrees(std::int32_t v) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(7) << v / kCoordinateUnitsPerDegree;
  return s.str();
}

// Why no hut is left, as far as the counts tell.
std::string LikeliestCause(const HutImportSummary& s, const OsmExtract& x, const HutImportOptions& o,
                           std::size_t stations) {
  const auto metres = [](double m) { return std::to_string(std::lround(m)) + " m"; };
  // The tests run from the broadest cause to the narrowest and the first match wins. This one also
  // ensures that the comparison with hutsNotSnapped further down is not 0 == 0 for an extract
  // without huts.
  if (x.huts.empty()) return "the map data names no hut (tourism=alpine_hut or wilderness_hut)";
  if (stations == 0) return "there are no stations to walk to";
  const std::string graded = "sac_scale above T" + std::to_string(o.read.maxGrade);
  // The entry is found only if this text equals, letter for letter, the reason used as key in
  // waysLeftOut. At T6 there is no higher grade to suggest, so the cause is passed over.
  if (const auto it = s.waysLeftOut.find(graded); it != s.waysLeftOut.end() && o.read.maxGrade < 6) {
    return std::to_string(it->second) + (it->second == 1 ? " way is" : " ways are") + " above T" +
           std::to_string(o.read.maxGrade) +
           "; try --max-difficulty T" + std::to_string(o.read.maxGrade + 1);
  }
  if (s.hutsNotSnapped.size() == x.huts.size()) {
    return "every hut lies farther than " + metres(o.network.snapMetres) +
           " from a walkable way; try --snap-distance";
  }
  if (s.stationsNotSnapped.size() == stations) {
    return "no stop lies within " + metres(o.network.snapMetres) +
           " of a walkable way: do the stations lie in the map's area?";
  }
  return "no station lies within " + std::to_string(std::lround(o.network.reachMetres / 1000)) +
         " km of a hut along the ways; try --reach";
}

// A station lies at the mean of its stops. Walks start there, whether the
// stops come from a feed or from a data set that stored only the sites, so
// both give the same walks.
std::vector<GeoPoint> StationSites(const Dataset& d, const std::vector<StationStop>& stops) {
  // Indexed by station number. Slot 0 is no station, and a station without a located stop keeps
  // the default GeoPoint, which callers test with Known().
  std::vector<GeoPoint> sites(d.stations.size(), GeoPoint{});
  // Sums are kept as doubles because a few 32-bit coordinates added together could overflow an
  // integer of their own size. Latitudes 100 and 103 give 101.5, stored as 102.
  std::vector<double> lat(d.stations.size()), lon(d.stations.size());
  std::vector<int> n(d.stations.size());
  for (const StationStop& s : stops) {
    if (s.station.v >= d.stations.size() || !s.at.Known()) continue;
    lat[s.station.v] += s.at.lat;
    lon[s.station.v] += s.at.lon;
    ++n[s.station.v];
  }
  for (std::size_t s = 1; s < n.size(); ++s) {
    if (n[s] > 0) {
      sites[s] = {static_cast<std::int32_t>(std::lround(lat[s] / n[s])),
                  static_cast<std::int32_t>(std::lround(lon[s] / n[s]))};
    }
  }
  return sites;
}

}  // namespace

// Gives one stop per station, placed at its stored site. The mean in StationSites is then that
// same point, so a data set yields the sites it was saved with.
std::vector<StationStop> StopsOfDataset(const Dataset& d) {
  std::vector<StationStop> stops;
  for (std::uint32_t s = 1; s < d.geometry.stationSites.size(); ++s) {
    if (d.geometry.stationSites[s].Known()) stops.push_back({StationNo{s}, d.geometry.stationSites[s]});
  }
  return stops;
}

HutImportSummary AttachOsmHuts(Dataset& d, const std::vector<StationStop>& stops,
                               const std::vector<fs::path>& osmFiles, const HutImportOptions& options,
                               const Progress& progress) {
  const OsmExtract extract = ReadOsmFiles(osmFiles, options.read, progress);
  HutImportSummary sum = AttachExtractHuts(d, stops, extract, options, progress);
  // Added here because the extract does not carry the names of the files it came from.
  for (const fs::path& f : osmFiles) sum.mapFiles.push_back(f.string());
  return sum;
}

// All results are built in a copy of `d` that is moved back at the very end, so a DataError on the
// way leaves `d` as it was. Three numberings are in play: a hut's index in x.huts (h), its
// position in keptHuts, and its final list number (k).
HutImportSummary AttachExtractHuts(Dataset& d, const std::vector<StationStop>& stops,
                                   const OsmExtract& x, const HutImportOptions& options,
                                   const Progress& progress) {
  HutImportSummary sum;
  sum.hutsUnnamed = x.unnamedHuts;
  sum.hutsWithoutPlace = x.hutsWithoutPlace;
  sum.waysRead = x.waysRead;
  sum.waysKept = x.WayCount();
  sum.waysLeftOut = x.waysLeftOut;
  sum.hutsBadName = x.hutsBadName;
  sum.unknownSacScale = x.unknownSacScale;
  sum.brokenTagLists = x.brokenTagLists;
  sum.brokenTagListObjects = x.brokenTagListObjects;
  std::optional<DemTiles> dem;
  if (options.dem) dem.emplace(*options.dem);

  const std::vector<GeoPoint> sites = StationSites(d, stops);
  std::vector<Place> hutPlaces, stationPlaces;
  // Every hut gets a place, so position and id are both h, and HutSnapped and WalksOf can be
  // called with the extract index.
  for (std::uint32_t h = 0; h < x.huts.size(); ++h) hutPlaces.push_back({x.huts[h].at, h});
  // Stations without a site are skipped, so position and station number drift apart: if station 1
  // has no site, stationPlaces[0].id is 2. StopSnapped takes the position, while the name lookup
  // needs the id.
  for (std::uint32_t s = 1; s < sites.size(); ++s) {
    if (sites[s].Known()) stationPlaces.push_back({sites[s], s});
  }
  WalkNetwork net(x, hutPlaces, stationPlaces, options.network, progress);
  sum.networkNodes = net.NodeCount();
  sum.networkArcs = net.ArcCount();
  for (std::size_t i = 0; i < stationPlaces.size(); ++i) {
    if (net.StopSnapped(i)) continue;
    ++sum.stopsNotSnapped;
    sum.stationsNotSnapped.push_back(StationName(d, StationNo{stationPlaces[i].id}));
  }

  // Every hut's walks; a hut without any is left out, and so are the walks
  // to it (none, as walking is symmetric, but rounding at the reach limit).
  std::vector<HutWalks> found(x.huts.size());
  for (std::uint32_t h = 0; h < x.huts.size(); ++h) {
    if (progress) progress("finding walks", static_cast<double>(h) / static_cast<double>(x.huts.size()));
    if (!net.HutSnapped(h)) {
      // found[h] stays empty for such a hut. It is listed here, and the later sorting of dropped
      // huts does not list it again.
      sum.hutsNotSnapped.push_back(x.huts[h].name);
      continue;
    }
    found[h] = net.WalksOf(h, dem ? &*dem : nullptr);
  }
  // A hut is kept when it reaches a station, directly or through other huts;
  // the rest, and the walks to them, are left out.
  std::vector<bool> reaches(x.huts.size(), false);
  std::vector<std::uint32_t> queue;
  for (std::uint32_t h = 0; h < x.huts.size(); ++h) {
    const auto& walks = found[h].walks;
    if (std::any_of(walks.begin(), walks.end(), [](const Walk& w) { return !w.toHut; })) {
      reaches[h] = true;
      queue.push_back(h);
    }
  }
  while (!queue.empty()) {
    const std::uint32_t h = queue.back();
    queue.pop_back();
    // Walking is symmetric: a hut that h reaches reaches h.
    for (const Walk& w : found[h].walks) {
      if (w.toHut && !reaches[w.other]) {
        // Marked before it is queued, so each hut enters the queue at most once and the loop ends
        // even where huts form rings.
        reaches[w.other] = true;
        queue.push_back(w.other);
      }
    }
  }
  std::vector<std::uint32_t> keptHuts;
  for (std::uint32_t h = 0; h < x.huts.size(); ++h) {
    auto& walks = found[h].walks;
    if (!reaches[h]) {
      // Each dropped hut lands in exactly one list: it has walks but only to other dropped huts,
      // or it was snapped and found nothing, or it is already in hutsNotSnapped. PrintHutSummary
      // adds up the list sizes and would count twice otherwise.
      if (!walks.empty()) {
        sum.hutsOnlyHuts.push_back(x.huts[h].name);
      } else if (net.HutSnapped(h)) {
        sum.hutsWithoutWalk.push_back(x.huts[h].name);
      }
      walks.clear();
      continue;
    }
    // A dropped hut has no list number, only kNone32 in listOf, so a walk to one must not get
    // through to the edge loop below.
    std::erase_if(walks, [&](const Walk& w) { return w.toHut && !reaches[w.other]; });
    keptHuts.push_back(h);
  }
  // Copied before the check for an empty result, because the message of that error includes the
  // printed summary.
  if (dem) {
    sum.demMissingTiles = dem->MissingTiles();
    sum.demFolder = dem->Folder().string();
  }
  if (keptHuts.empty()) {
    std::ostringstream text;
    text << "no hut of the map data can be reached on foot from a station (" << x.huts.size()
         << " named huts, " << stops.size() << " stops); " << LikeliestCause(sum, x, options, stationPlaces.size())
         << "\n";
    PrintHutSummary(text, sum);
    std::string message = text.str();
    // PrintHutSummary ends with a line break; it is taken off because whoever prints the error
    // adds its own.
    if (message.ends_with('\n')) message.pop_back();
    throw DataError(message);
  }
  if (keptHuts.size() > kMaxHuts) {
    throw DataError(std::to_string(keptHuts.size()) + " huts, at most " + std::to_string(kMaxHuts) + " fit");
  }

  // List order by name, as every name list.
  std::vector<std::string> raw;
  // Names are made unique in file order, before sorting, so of two huts with the same name the
  // earlier in the file keeps it without a suffix.
  for (std::uint32_t h : keptHuts) raw.push_back(x.huts[h].name);
  const std::vector<std::string> names = ListNames(raw, sum.notes);
  // order[k] is the position in keptHuts and in names of the hut with list number k, and listOf is
  // the way back from the extract index. With keptHuts {2, 5} and names {"Berta", "Anna"}, order
  // is {1, 0}, listOf[5] is 0 and listOf[2] is 1.
  std::vector<std::size_t> order(keptHuts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return NameLess(names[a], names[b]); });
  std::vector<std::uint32_t> listOf(x.huts.size(), kNone32);
  for (std::uint32_t k = 0; k < order.size(); ++k) listOf[keptHuts[order[k]]] = k;

  Dataset out = d;
  out.hutNames.clear();
  out.hutEdges.clear();
  WalkGeometry& g = out.geometry;
  // The old geometry goes as a whole, because its paths belong to the edges just cleared.
  g = WalkGeometry{};
  g.stationSites = sites;
  std::vector<std::size_t> stationsPerHut;
  for (std::uint32_t k = 0; k < order.size(); ++k) {
    const std::uint32_t h = keptHuts[order[k]];
    const OsmHut& hut = x.huts[h];
    out.hutNames.push_back(names[order[k]]);
    HutSite site{hut.at, HutHeight(hut, dem ? &*dem : nullptr), hut.kind, 0};
    g.hutSites.push_back(site);
    HutWalks& hw = found[h];
    // Each hut's tree numbers its points from 0, so parents and leaves are shifted by the number
    // of points already stored: with 100 points in place, parent 3 becomes 103. A root keeps
    // kNone32, which must not be shifted.
    const auto base = static_cast<std::uint32_t>(g.points.size());
    for (WalkPoint p : hw.tree) {
      if (p.parent != kNone32) p.parent += base;
      g.points.push_back(p);
    }
    // A hut's walks by length, then by where they lead.
    std::vector<Walk> walks = hw.walks;
    // w.other means two things: an index into x.huts for a walk to a hut, which needs listOf, and
    // a station number otherwise, which serves as the node number as it is.
    auto node = [&](const Walk& w) { return w.toHut ? out.NodeOfHut(listOf[w.other]) : NodeNo{w.other}; };
    std::stable_sort(walks.begin(), walks.end(), [&](const Walk& a, const Walk& b) {
      // Compares the distance as it will be stored, not the exact metres. 1160 m and 1240 m both
      // become 12, so their order comes from the node number.
      return std::pair(Word(a.metres / 100), node(a).v) < std::pair(Word(b.metres / 100), node(b).v);
    });
    std::size_t toStations = 0;
    for (const Walk& w : walks) {
      // Checked before each edge is added, so the count can reach kMaxEdges but not pass it.
      if (out.hutEdges.size() >= kMaxEdges) {
        throw DataError("more than " + std::to_string(kMaxEdges) +
                        " walks; narrow the extract or lower the reach");
      }
      HutEdge e{};
      e.from = out.NodeOfHut(k);
      e.to = node(w);
      e.distance = Word(w.metres / 100);
      e.ascent = Word(w.climbs.ascent);
      e.descent = Word(w.climbs.descent);
      out.hutEdges.push_back(e);
      // One path is added for each edge, in step with it, so walkPaths[e] belongs to hutEdges[e].
      // Sorting or removing edges later must treat both lists alike.
      g.walkPaths.push_back({base + w.leaf, w.grade});
      if (!w.climbs.known) ++sum.walksWithoutHeight;
      if (w.roadMetres > 0) {
        ++sum.walksOnRoads;
        sum.roadMetres += w.roadMetres;
        sum.roadMetresMax = std::max(sum.roadMetresMax, w.roadMetres);
      }
      (w.toHut ? sum.walksBetweenHuts : sum.walksToStations) += 1;
      toStations += w.toHut ? 0 : 1;
    }
    stationsPerHut.push_back(toStations);
    hw = HutWalks{};  // the hut's tree is copied; free it
  }
  // Edges were added hut by hut, so a change of `from` marks the first edge of the next hut. That
  // edge number is stored in record k, where k is the hut's number: firstEdgeOfHut describes hut
  // k, not edge k.
  for (std::uint32_t e = 0; e < out.hutEdges.size(); ++e) {
    const std::uint32_t k = out.HutOfNode(out.hutEdges[e].from);
    if (e == 0 || out.hutEdges[e - 1].from != out.hutEdges[e].from) {
      out.hutEdges[k].firstEdgeOfHut = EdgeNo{e};
    }
  }
  std::sort(stationsPerHut.begin(), stationsPerHut.end());
  // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. The list
  // cannot be empty, as an empty keptHuts has thrown above.
  sum.stationsPerHutMedian = stationsPerHut[stationsPerHut.size() / 2];
  sum.stationsPerHutMax = stationsPerHut.back();
  sum.hutsKept = out.hutNames.size();
  sum.pathPoints = g.points.size();
  const std::string credit(kOsmCredit);
  // The search keeps the credit from being added again when the data set already carries it from
  // an earlier import.
  if (out.info.name.find(credit) == std::string::npos) {
    out.info.name += (out.info.name.empty() ? "" : "; ") + std::string("Hütten und Wege ") + credit;
  }
  d = std::move(out);
  return sum;
}

// `dir` must exist already, since opening a file does not create its folder. Binary mode keeps the
// line ends the same on every platform.
void WriteHutFolder(const Dataset& d, const fs::path& dir) {
  auto open = [&](const char* file) {
    std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
    if (!out) throw DataError((dir / file).string() + ": cannot write file");
    return out;
  };
  {
    auto out = open("huts.csv");
    out << "name,lat,lon,ele,kind\n";
    for (std::uint32_t k = 0; k < d.hutNames.size(); ++k) {
      // What is unknown becomes an empty cell: both coordinates, the height or the kind. A height
      // of 0 is a real value and is written.
      const HutSite s = HutSiteOf(d, k);
      out << Csv(d.hutNames[k]) << ',' << (s.at.Known() ? Degrees(s.at.lat) : "") << ','
          << (s.at.Known() ? Degrees(s.at.lon) : "") << ','
          << (s.height == kNoHeight ? "" : std::to_string(s.height)) << ','
          << (s.kind == HutKind::kStaffed ? "staffed" : s.kind == HutKind::kUnstaffed ? "unstaffed" : "")
          << '\n';
    }
    // The explicit flush brings out errors such as a full disk; the destructor would close the
    // file without reporting them.
    if (!out.flush()) throw DataError((dir / "huts.csv").string() + ": write failed");
  }
  auto out = open("hut_edges.csv");
  out << "hut,other,distance_km,ascent,descent,grade\n";
  // Of the two directions between huts, the row kept is the one from the hut with the lower
  // number, so ascent and descent are those met when walking from `hut` to `other`.
  for (std::uint32_t e = 0; e < d.EdgeCount(); ++e) {
    const HutEdge& h = d.hutEdges[e];
    // Walks between huts stand in the file once, for both directions.
    if (d.IsHutNode(h.to) && h.to.v < h.from.v) continue;
    const std::string other = d.IsHutNode(h.to) ? d.hutNames[d.HutOfNode(h.to)]
                                                : StationName(d, StationOfNode(h.to));
    // Distances are whole tenths of a kilometre, so 123 is written as 12.3 without any
    // floating-point rounding.
    out << Csv(d.hutNames[d.HutOfNode(h.from)]) << ',' << Csv(other) << ',' << h.distance / 10
        << '.' << h.distance % 10 << ',' << h.ascent << ',' << h.descent << ','
        << GradeName(WalkGrade(d, EdgeNo{e})) << '\n';
  }
  if (!out.flush()) throw DataError((dir / "hut_edges.csv").string() + ": write failed");
}

void PrintHutSummary(std::ostream& out, const HutImportSummary& s) {
  out << "Huts from OpenStreetMap (" << kOsmCredit << "):\n";
  for (const std::string& f : s.mapFiles) out << "  map file:      " << f << "\n";
  out << "  huts:          " << s.hutsKept << " kept";
  const std::size_t left = s.hutsUnnamed + s.hutsBadName.size() + s.hutsWithoutPlace +
                           s.hutsNotSnapped.size() + s.hutsWithoutWalk.size() + s.hutsOnlyHuts.size();
  if (left > 0) {
    out << ", " << left << " left out (" << s.hutsUnnamed << " without a name, "
        << s.hutsBadName.size() << " with a name that cannot be stored, " << s.hutsWithoutPlace
        << " without a place, " << s.hutsNotSnapped.size() << " far from any path, "
        << s.hutsWithoutWalk.size() << " with no station in reach, " << s.hutsOnlyHuts.size()
        << " reaching only huts that reach no station)";
  }
  out << "\n";
  // Walks between huts are counted once from each end. With 10 walks to stations and 6 between
  // huts the line reads 16 (10 to stations, 3 between huts, both ways).
  out << "  walks:         " << s.walksToStations + s.walksBetweenHuts << " ("
      << s.walksToStations << " to stations, " << s.walksBetweenHuts / 2
      << " between huts, both ways)";
  if (s.walksWithoutHeight > 0) out << "; " << s.walksWithoutHeight << " without heights";
  out << "\n";
  if (s.walksOnRoads > 0) {
    out << "  roads:         " << s.walksOnRoads << " walks use roads without a sidewalk, "
        << std::fixed << std::setprecision(1) << s.roadMetres / 1000 << " km in all, at most "
        << s.roadMetresMax / 1000 << " km on one" << std::defaultfloat << "\n";
  }
  out << "  stations reached per hut: median " << s.stationsPerHutMedian << ", maximum "
      << s.stationsPerHutMax << "\n";
  out << "  ways:          " << s.waysKept << " walkable of " << s.waysRead;
  for (const auto& [why, n] : s.waysLeftOut) out << "; " << n << " left out (" << why << ")";
  out << "\n";
  if (!s.unknownSacScale.empty()) {
    std::size_t n = 0;
    for (const auto& [value, count] : s.unknownSacScale) n += count;
    out << "  unknown sac_scale on " << n << " ways:";
    for (const auto& [value, count] : s.unknownSacScale) out << " '" << value << "' " << count;
    out << "\n";
  }
  out << "  network:       " << s.networkNodes << " nodes, " << s.networkArcs / 2
      << " stretches; " << s.pathPoints << " path points stored\n";
  // Names at most five entries, and prints nothing for an empty list. Seven names give the count
  // 7, the first five, and then "...".
  auto list = [&](const char* what, const std::vector<std::string>& names) {
    if (names.empty()) return;
    out << "  " << what << ": " << names.size() << " (";
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) out << (i ? ", " : "") << names[i];
    out << (names.size() > 5 ? ", ...)\n" : ")\n");
  };
  list("huts farther than the snap distance from a path", s.hutsNotSnapped);
  list("huts with no station within reach", s.hutsWithoutWalk);
  list("huts reaching only huts that reach no station", s.hutsOnlyHuts);
  list("huts whose name cannot be stored", s.hutsBadName);
  // The `list` helper does not fit here: the count covers all such objects, while the vector may
  // name only some of them, so count and "..." follow brokenTagLists.
  if (s.brokenTagLists > 0) {
    out << "  objects read without their tags (a zero byte in a key or value): " << s.brokenTagLists << " (";
    for (std::size_t i = 0; i < s.brokenTagListObjects.size() && i < 5; ++i)
      out << (i ? ", " : "") << s.brokenTagListObjects[i];
    out << (s.brokenTagLists > 5 ? ", ...)\n" : ")\n");
  }
  list("stations farther than the snap distance from a path", s.stationsNotSnapped);
  for (const std::string& n : s.notes) out << "Note: " << n << "\n";
  if (!s.demMissingTiles.empty()) {
    out << "Warning: the height folder " << s.demFolder << " lacks " << s.demMissingTiles.size()
        << " tile(s) the walks need:";
    for (const std::string& t : s.demMissingTiles) out << " " << t << ".hgt";
    out << "; walks there have no climbs\n";
  }
}

}  // namespace pendlix::osm
