// The hut import on the real extracts of PENDLIX_REALDATA_DIR (osm/):
// Liechtenstein end to end through pendlix-data with a small timetable on the
// real stop positions, and Andorra with its SRTM tile. Skipped when absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "data/binary_form.hpp"
#include "data/lookup.hpp"
#include "tests/data/fixtures.hpp"
#include "tools/gtfs/zip_archive.hpp"
#include "tests/osm/osm_test_support.hpp"
#include "tools/osm/osm_huts.hpp"

namespace pendlix::osm {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

fs::path OsmDir() { return fs::path(PENDLIX_REALDATA) / "osm"; }

#define SKIP_WITHOUT(file)                                                                  \
  if (!fs::exists(OsmDir() / (file))) {                                                     \
    GTEST_SKIP() << "real extract " << (OsmDir() / (file))                                  \
                 << " is absent (configure with cmake -DPENDLIX_REALDATA_DIR=FOLDER, the "   \
                    "folder that holds osm/" << (file) << ")";                               \
  }

// A shortest foot path over the ways the import keeps, found here without the
// import's network: straight from a to the nearest point of any way, along the
// ways, and straight on to b from the nearest point of a way to b. The way is
// chosen with roads without a sidewalk 10 % longer; its true length is
// returned.
double ShortestFootPath(const OsmExtract& x, GeoPoint a, GeoPoint b) {
  const std::size_t n = x.nodeAt.size();
  struct Arc {
    std::uint32_t to;
    double metres;
    bool road;
  };
  std::vector<std::vector<Arc>> adj(n);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
  for (std::size_t w = 0; w < x.WayCount(); ++w) {
    for (std::uint32_t k = x.wayStart[w]; k + 1 < x.wayStart[w + 1]; ++k) {
      const std::uint32_t u = x.wayNodes[k], v = x.wayNodes[k + 1];
      if (!x.nodeAt[u].Known() || !x.nodeAt[v].Known()) continue;
      const double m = GeoDistanceMetres(x.nodeAt[u], x.nodeAt[v]);
      adj[u].push_back({v, m, x.wayRoad[w] != 0});
      adj[v].push_back({u, m, x.wayRoad[w] != 0});
      segments.emplace_back(u, v);
    }
  }
  // The nearest points of all segments (where ways cross without a common
  // node, several at the same distance): their ends, with the metres to each
  // from p (straight to the point, then along the segment).
  auto snap = [&](GeoPoint p) {
    const double kx = 111195 * std::cos(p.LatDegrees() * 3.14159265358979 / 180), ky = 111195;
    double best = 1e18;
    std::vector<std::pair<std::uint32_t, double>> ends;
    for (const auto& [u, v] : segments) {
      const double ax = (x.nodeAt[u].LonDegrees() - p.LonDegrees()) * kx,
                   ay = (x.nodeAt[u].LatDegrees() - p.LatDegrees()) * ky;
      const double bx = (x.nodeAt[v].LonDegrees() - p.LonDegrees()) * kx,
                   by = (x.nodeAt[v].LatDegrees() - p.LatDegrees()) * ky;
      const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0;
      const double off = std::hypot(ax + t * dx, ay + t * dy), len = std::sqrt(len2);
      if (off < best - 1) ends.clear();
      if (off < best + 1) {
        best = std::min(best, off);
        ends.emplace_back(u, off + t * len);
        ends.emplace_back(v, off + (1 - t) * len);
      }
    }
    return ends;
  };
  std::vector<double> dist(n, 1e18), length(n, 0);
  using E = std::pair<double, std::uint32_t>;
  std::priority_queue<E, std::vector<E>, std::greater<>> q;
  for (const auto& [u, m] : snap(a)) {
    if (m < dist[u]) q.emplace(dist[u] = length[u] = m, u);
  }
  while (!q.empty()) {
    const auto [d, u] = q.top();
    q.pop();
    if (d > dist[u]) continue;
    for (const Arc& arc : adj[u]) {
      const double nd = d + arc.metres * (arc.road ? 1.1 : 1.0);
      if (nd < dist[arc.to]) {
        q.emplace(dist[arc.to] = nd, arc.to);
        length[arc.to] = length[u] + arc.metres;
      }
    }
  }
  double best = 1e18, bestLength = 1e18;
  for (const auto& [u, m] : snap(b)) {
    if (dist[u] + m < best) best = dist[u] + m, bestLength = length[u] + m;
  }
  return bestLength;
}

TEST(OsmRealData, LiechtensteinListsThePfaelzerHuetteWithTheMalbunStops) {
  SKIP_WITHOUT("liechtenstein-latest.osm.pbf");
  const fs::path pbf = OsmDir() / "liechtenstein-latest.osm.pbf";
  const OsmExtract x = ReadOsmFile(pbf, {});
  // A timetable on the real stop positions: one bus from Schaan up to Malbun.
  const std::vector<std::string> line = {"Schaan Bahnhof", "Vaduz Post", "Steg Hotel",
                                         "Bergbahnen",     "Malbun Zentrum", "Jöraboda"};
  test::TempDir dir;
  const fs::path feed = dir.path() / "feed";
  fs::create_directories(feed);
  std::ofstream(feed / "agency.txt") << "agency_id,agency_name,agency_url,agency_timezone\n"
                                        "LB,LIEmobil,https://example.org,Europe/Vaduz\n";
  std::ofstream(feed / "routes.txt") << "route_id,agency_id,route_short_name,route_type\n"
                                        "21,LB,21,3\n";
  std::ofstream(feed / "calendar.txt")
      << "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20260101,20261231\n";
  std::ofstream(feed / "trips.txt") << "route_id,service_id,trip_id\n21,all,t1\n";
  std::ofstream stops(feed / "stops.txt");
  stops << "stop_id,stop_name,stop_lat,stop_lon\n" << std::setprecision(10);
  std::ofstream times(feed / "stop_times.txt");
  times << "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  std::map<std::string, GeoPoint> at;
  for (std::size_t i = 0; i < x.stops.size(); ++i) {
    const OsmStop& s = x.stops[i];
    if (std::find(line.begin(), line.end(), s.name) == line.end() || at.count(s.name)) continue;
    at[s.name] = s.at;
    stops << "s" << i << "," << s.name << "," << s.at.LatDegrees() << "," << s.at.LonDegrees() << "\n";
    const auto seq = std::find(line.begin(), line.end(), s.name) - line.begin();
    times << "t1,08:" << 10 + seq * 5 << ":00,08:" << 10 + seq * 5 << ":00,s" << i << "," << seq << "\n";
  }
  stops.close();
  times.close();
  ASSERT_EQ(at.size(), line.size()) << "the extract names every stop of the line";

  const fs::path out = dir.path() / "li.pdx";
  const std::string result = RunCommand(std::string(PENDLIX_DATA_TOOL) + " import-gtfs " + feed.string() +
                                 " --date 2026-06-01 --huts-osm " + pbf.string() +
                                 " --out-binary " + out.string());
  ASSERT_TRUE(result.starts_with("0\n")) << result;
  EXPECT_NE(result.find("Huts from OpenStreetMap"), std::string::npos) << result;
  const Dataset d = LoadDatasetFile(out);
  EXPECT_NE(d.info.name.find("© OpenStreetMap-Mitwirkende, ODbL"), std::string::npos);
  // Without a tile the walks up from the valley have too few height tags to
  // count their climbs; the summary says so.
  EXPECT_NE(result.find("without heights"), std::string::npos) << result;
  const auto hut = std::find(d.hutNames.begin(), d.hutNames.end(), "Pfälzer Hütte");
  ASSERT_NE(hut, d.hutNames.end());
  const auto k = static_cast<std::uint32_t>(hut - d.hutNames.begin());
  std::map<std::string, const HutEdge*> toStation;
  for (const HutEdge& e : d.hutEdges) {
    if (e.from == d.NodeOfHut(k) && !d.IsHutNode(e.to))
      toStation[StationName(d, StationOfNode(e.to))] = &e;
  }
  for (const char* malbun : {"Malbun Zentrum", "Jöraboda", "Bergbahnen"}) {
    ASSERT_TRUE(toStation.count(malbun)) << malbun;
    const HutEdge& e = *toStation[malbun];
    const double reference = ShortestFootPath(x, HutSiteOf(d, k).at, at[malbun]);
    const auto path = WalkPathPoints(d, EdgeNo{static_cast<std::uint32_t>(&e - d.hutEdges.data())});
    double along = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) along += GeoDistanceMetres(path[i].at, path[i + 1].at);
    EXPECT_NEAR(e.distance * 100.0, reference, 100 + 0.02 * reference) << malbun;
    // The stored path, simplified to within 10 m, cuts the corners of the
    // switchbacks a little but follows the walk.
    EXPECT_GT(along, 0.9 * reference) << malbun;
    EXPECT_LT(along, reference + 100) << malbun;
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front().at, StationSite(d, StationOfNode(e.to)));
    EXPECT_EQ(path.back().at, HutSiteOf(d, k).at);
  }

  // The walk after the bus up to Malbun as GPX, read back.
  const fs::path gpx = dir.path() / "pfaelzer.gpx";
  const std::string route = RunCommand(std::string(PENDLIX_CLI_TOOL) + " --data " + out.string() +
                                       " route 'Schaan Bahnhof' --hut 'Pfälzer Hütte' --to "
                                       "'Malbun Zentrum' --date 2026-06-01 --gpx " + gpx.string());
  ASSERT_TRUE(route.starts_with("0\n")) << route;
  const test::ReadBackGpx back = test::ReadGpx(gpx);
  ASSERT_TRUE(back.wellFormed);
  ASSERT_GE(back.track.size(), 3u);
  const GeoPoint first = GeoPoint::FromDegrees(back.track.front().lat, back.track.front().lon);
  const GeoPoint last = GeoPoint::FromDegrees(back.track.back().lat, back.track.back().lon);
  EXPECT_EQ(first, StationSite(d, StationOfNode(toStation["Malbun Zentrum"]->to)));
  EXPECT_EQ(last, HutSiteOf(d, k).at);
  EXPECT_EQ(back.track.back().height, 2111) << "the hut's own height";
  ASSERT_FALSE(back.waypoints.empty());
  EXPECT_EQ(back.waypoints.back().name, "Pfälzer Hütte");
}

// Independent of the import: the tile's heights, bilinear between cells.
class Tile {
 public:
  explicit Tile(const fs::path& zip) {
    std::ifstream in(zip, std::ios::binary);
    const gtfs::ZipArchive z(std::string((std::istreambuf_iterator<char>(in)), {}), zip.string());
    bytes_ = z.Read(*z.Find("N42E001.hgt"));
  }
  double At(GeoPoint p) const {
    const double row = (43 - p.LatDegrees()) * 1200, col = (p.LonDegrees() - 1) * 1200;
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
    const double fr = row - static_cast<double>(r), fc = col - static_cast<double>(c);
    // A void cell (-32768) leaves the point without a height.
    for (std::size_t dr : {0u, 1u}) {
      for (std::size_t dc : {0u, 1u}) {
        if (Cell(r + dr, c + dc) == -32768) return std::nan("");
      }
    }
    return (Cell(r, c) * (1 - fc) + Cell(r, c + 1) * fc) * (1 - fr) +
           (Cell(r + 1, c) * (1 - fc) + Cell(r + 1, c + 1) * fc) * fr;
  }

 private:
  double Cell(std::size_t r, std::size_t c) const {
    const std::size_t i = 2 * (r * 1201 + c);
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes_[i]) << 8 |
                                     static_cast<std::uint8_t>(bytes_[i + 1]));
  }
  std::string bytes_;
};

TEST(OsmRealData, AndorraClimbsAgreeWithTheTile) {
  SKIP_WITHOUT("andorra.osm.pbf");
  SKIP_WITHOUT("N42E001.hgt.zip");
  // Stops in the villages below the refuges.
  const std::vector<std::pair<const char*, GeoPoint>> villages = {
      {"Arinsal", GeoPoint::FromDegrees(42.5722, 1.4847)},
      {"El Serrat", GeoPoint::FromDegrees(42.6186, 1.5394)},
      {"Soldeu", GeoPoint::FromDegrees(42.5770, 1.6676)},
      {"Canillo", GeoPoint::FromDegrees(42.5671, 1.5987)},
      {"Ordino", GeoPoint::FromDegrees(42.5558, 1.5331)},
  };
  Dataset d = test::LoadFixture("huts");
  std::vector<StationStop> stops;
  for (std::uint32_t i = 0; i < villages.size() && i + 1 < d.stations.size(); ++i)
    stops.push_back({StationNo{i + 1}, villages[i].second});
  HutImportOptions o;
  o.dem = OsmDir();
  const HutImportSummary s = AttachOsmHuts(d, stops, {OsmDir() / "andorra.osm.pbf"}, o);
  EXPECT_GE(s.hutsKept, 3u);
  EXPECT_EQ(s.walksWithoutHeight, 0u);
  const Tile tile(OsmDir() / "N42E001.hgt.zip");
  std::size_t checked = 0;
  for (std::uint32_t e = 0; e < d.EdgeCount(); ++e) {
    const HutEdge& h = d.hutEdges[e];
    const auto path = WalkPathPoints(d, EdgeNo{e});
    ASSERT_GE(path.size(), 2u);
    // The climbs are those of the tile along the path: samples 30 m apart,
    // those without a height skipped, a rise or fall counted once it
    // reaches 10 m, the rest at the end too (docs/gtfs.md); so up minus down
    // is the height difference of the outermost samples.
    std::vector<double> samples;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const double len = GeoDistanceMetres(path[i].at, path[i + 1].at);
      const int steps = std::max(1, static_cast<int>(std::ceil(len / 30)));
      for (int k = 0; k < steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        samples.push_back(tile.At({static_cast<std::int32_t>(path[i].at.lat + t * (path[i + 1].at.lat - path[i].at.lat)),
                                   static_cast<std::int32_t>(path[i].at.lon + t * (path[i + 1].at.lon - path[i].at.lon))}));
      }
    }
    samples.push_back(tile.At(path.back().at));
    std::erase_if(samples, [](double v) { return std::isnan(v); });
    ASSERT_GE(samples.size(), 2u);
    double up = 0, down = 0, ref = samples.front();
    for (double v : samples) {
      if (v - ref >= 10) up += v - ref, ref = v;
      if (ref - v >= 10) down += ref - v, ref = v;
    }
    (samples.back() > ref ? up : down) += std::fabs(samples.back() - ref);
    EXPECT_NEAR(h.ascent - h.descent, samples.back() - samples.front(), 25)
        << d.hutNames[d.HutOfNode(h.from)] << " edge " << e;
    EXPECT_NEAR(h.ascent, up, 20 + 0.05 * up) << "edge " << e;
    EXPECT_NEAR(h.descent, down, 20 + 0.05 * down) << "edge " << e;
    ++checked;
  }
  EXPECT_GE(checked, 5u);
}

// Every walk from a hut to a station of the import against the reference
// above, on stops of our own; the walks found, as "hut -> stop: km".
std::vector<std::string> WalksAgreeWithTheReference(const fs::path& file,
                                                    const std::vector<std::pair<const char*, GeoPoint>>& places,
                                                    const HutImportOptions& o) {
  const OsmExtract x = ReadOsmFile(file, o.read);
  Dataset d = test::LoadFixture("huts");
  std::vector<StationStop> stops;
  for (std::uint32_t i = 0; i < places.size() && i + 1 < d.stations.size(); ++i)
    stops.push_back({StationNo{i + 1}, places[i].second});
  AttachExtractHuts(d, stops, x, o);
  std::vector<std::string> walks;
  for (std::uint32_t e = 0; e < d.EdgeCount(); ++e) {
    const HutEdge& h = d.hutEdges[e];
    if (d.IsHutNode(h.to)) continue;
    const std::uint32_t k = d.HutOfNode(h.from);
    const std::uint32_t s = StationOfNode(h.to).v;
    const double reference = ShortestFootPath(x, HutSiteOf(d, k).at, places[s - 1].second);
    EXPECT_NEAR(h.distance * 100.0, reference, 60 + 0.01 * reference)
        << d.hutNames[k] << " -> " << places[s - 1].first;
    std::ostringstream line;
    line << d.hutNames[k] << " -> " << places[s - 1].first << ": " << h.distance / 10 << "." << h.distance % 10;
    walks.push_back(line.str());
  }
  // For the record (--gtest_output=xml): the walks as found.
  std::string all;
  for (const std::string& w : walks) all += w + "; ";
  ::testing::Test::RecordProperty(file.filename().string(), all);
  return walks;
}

// The walks of both extracts against the reference; the last kilometre to
// a hut is often a road that only the law of the land opens to walkers.
TEST(OsmRealData, WalksAgreeWithAReferenceShortestPath) {
  SKIP_WITHOUT("liechtenstein-latest.osm.pbf");
  SKIP_WITHOUT("andorra.osm.pbf");
  const fs::path li = OsmDir() / "liechtenstein-latest.osm.pbf";
  std::vector<std::pair<const char*, GeoPoint>> malbun = {{"Malbun Jugendheim", {}}, {"Jöraboda", {}}};
  for (const OsmStop& s : ReadOsmFile(li, {}).stops) {
    for (auto& [name, at] : malbun) {
      if (s.name == name && !at.Known()) at = s.at;
    }
  }
  const auto liWalks = WalksAgreeWithTheReference(li, malbun, {});
  auto has = [](const std::vector<std::string>& walks, const std::string& from) {
    return std::any_of(walks.begin(), walks.end(), [&](const std::string& w) { return w.starts_with(from); });
  };
  // Guschg's way down to Malbun runs 687 m on the Malbunstrasse.
  EXPECT_TRUE(has(liWalks, "Guschg -> Malbun Jugendheim: 4.")) << ::testing::PrintToString(liWalks);
  EXPECT_TRUE(has(liWalks, "Pfälzer Hütte -> Jöraboda: 5.")) << ::testing::PrintToString(liWalks);

  const auto adWalks = WalksAgreeWithTheReference(
      OsmDir() / "andorra.osm.pbf",
      {{"Arinsal", GeoPoint::FromDegrees(42.5722, 1.4847)},
       {"El Serrat", GeoPoint::FromDegrees(42.6186, 1.5394)},
       {"Soldeu", GeoPoint::FromDegrees(42.5770, 1.6676)},
       {"Canillo", GeoPoint::FromDegrees(42.5671, 1.5987)},
       {"Ordino", GeoPoint::FromDegrees(42.5558, 1.5331)}},
      {});
  for (const char* hut : {"Refugi de Claror", "Refugi de Coms de Jan", "Refugi de Juclar",
                          "Refugi de l'Angonella", "Refugi de la Comapedrosa",
                          "Refugi del Pla de l'Estany"}) {
    EXPECT_TRUE(has(adWalks, std::string(hut) + " -> ")) << hut << ::testing::PrintToString(adWalks);
  }
}

}  // namespace
}  // namespace pendlix::osm
