// Builds the built-in hut network in four steps: the name list (catalogue names
// fitted to the fixed list positions), the pinned huts, a degree plan that
// meets the fixed first-edge numbers and counts, and the free network (huts
// joined to their nearest neighbours and to the stations of their region).
#include "tools/generator/hut_network.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "data/names.hpp"
#include "tools/generator/hut_catalogue.hpp"
#include "tools/generator/hut_figures.hpp"
#include "tools/generator/hut_pinned.hpp"
#include "tools/generator/hut_plateau.hpp"
#include "tools/generator/hut_random.hpp"
#include "tools/generator/station_catalogue.hpp"

namespace pendlix::gen {
namespace {

// Figures the network must meet exactly.
constexpr int kHuts = 905;
constexpr int kEdges = 2786;
constexpr int kStationEdges = 982;
constexpr int kListedStationEdges = 916;  // the 66 others lead to unnamed stops
constexpr int kListedStationsReached = 431;
constexpr int kHutsWithStation = 699;
constexpr int kHutsWithListedStation = 679;
constexpr int kHutsWithEdges = 903;
constexpr int kZeroEdgesWithoutClimbs = 29;
constexpr int kStationEdgesNotUphill = 57;  // ascent not above descent
constexpr int kMaxEdgesPerHut = 9;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("hut network: " + what);
}

using Random = HutRandom;

struct Hut {
  std::string name;
  int region = -1;
  double x = 0, y = 0;  // km east and north
  int altitude = 0;     // metres
  bool pinned = false;
  bool closed = false;
  int degree = 0;  // planned total number of edges
  int listedSlots = 0, unlistedSlots = 0;
  std::vector<PlannedEdge> edges;  // pinned edges first
  std::vector<int> neighbours;     // free hut partners
  std::vector<std::uint16_t> stations;
};

struct Station {
  std::uint16_t number = 0;
  int region = -1;
  double x = 0, y = 0;
  int altitude = 0;
  bool listed = true;
};

double Km(double a, double b) {
  return std::sqrt(a * a + b * b);
}

int CountChars(std::string_view utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// ---------------------------------------------------------------- names

struct NamedHut {
  std::string name;
  int region;
};

// Keeps exactly position(b) - position(a) - 1 names between two pinned names;
// pinned and required names always stay, the others are thinned evenly.
std::vector<NamedHut> FitNames(const std::vector<HutRegion>& regions,
                               const std::set<std::string>& required) {
  std::vector<NamedHut> all;
  std::set<std::string> keys;
  for (int r = 0; r < static_cast<int>(regions.size()); ++r) {
    for (const auto& name : regions[static_cast<std::size_t>(r)].huts) {
      if (CountChars(name) > 39) Fail("hut name longer than 39 characters: " + name);
      if (!keys.insert(NameSortKey(name)).second) continue;  // first region keeps it
      all.push_back({name, r});
    }
  }
  std::sort(all.begin(), all.end(),
            [](const NamedHut& a, const NamedHut& b) { return NameLess(a.name, b.name); });
  std::vector<NamedHut> out;
  const auto pins = PinnedPositions();
  std::size_t at = 0;
  for (std::size_t p = 0; p < pins.size(); ++p) {
    // names strictly before pin p
    std::vector<NamedHut> between;
    while (at < all.size() && all[at].name != pins[p].name) {
      if (NameLess(pins[p].name, all[at].name)) Fail("pinned hut out of order: " + all[at].name);
      between.push_back(all[at++]);
    }
    if (at == all.size())
      Fail("pinned hut missing from the catalogue: " + std::string(pins[p].name));
    const std::size_t need = pins[p].position - out.size();
    std::vector<NamedHut> optional, kept;
    for (auto& h : between) (required.count(h.name) ? kept : optional).push_back(h);
    if (kept.size() > need) Fail("too many required huts before " + std::string(pins[p].name));
    if (kept.size() + optional.size() < need)
      Fail("too few catalogue huts before " + std::string(pins[p].name) + ": need " +
           std::to_string(need));
    const std::size_t take = need - kept.size();
    for (std::size_t i = 0; i < take; ++i) kept.push_back(optional[i * optional.size() / take]);
    std::sort(kept.begin(), kept.end(),
              [](const NamedHut& a, const NamedHut& b) { return NameLess(a.name, b.name); });
    for (auto& h : kept) out.push_back(h);
    out.push_back(all[at++]);
  }
  if (out.size() != kHuts) Fail("hut list does not have 905 names");
  return out;
}

// ---------------------------------------------------------------- the builder

class Builder {
 public:
  Builder(const Dataset& stationTables, std::uint64_t seed) : tables_(stationTables), rnd_(seed) {}

  std::vector<PlannedEdge> Build(std::vector<std::string>& names,
                                 std::vector<std::uint16_t>& firstEdge);

 private:
  void PlaceNames();
  void PlaceStations();
  void PlacePinned();
  void PlacePlateau();
  void PlanTypesAndSlots();
  void PlanDegrees();
  void JoinHuts();
  void JoinComponents();
  void AssignStations();
  void SetValues();
  std::vector<PlannedEdge> Assemble(std::vector<std::uint16_t>& firstEdge) const;

  int HutIndex(std::string_view name) const {
    auto it = hutIndex_.find(std::string(name));
    if (it == hutIndex_.end()) Fail("unknown hut " + std::string(name));
    return it->second;
  }
  bool Adjacent(int a, int b) const;
  int FreeHutEdges(int k) const {
    return static_cast<int>(huts_[static_cast<std::size_t>(k)].neighbours.size());
  }
  Hut& H(int k) { return huts_[static_cast<std::size_t>(k)]; }
  const Hut& H(int k) const { return huts_[static_cast<std::size_t>(k)]; }

  const Dataset& tables_;
  Random rnd_;
  std::vector<HutRegion> regions_;
  std::vector<Hut> huts_;
  std::map<std::string, int> hutIndex_;
  std::map<std::uint16_t, Station> stations_;  // listed ones that huts reach, and walk ends
  std::vector<std::vector<std::uint16_t>> regionStations_;
  enum class Kind { kHutOnly, kUnlistedOnly, kListed };
  std::vector<Kind> kind_;
  std::vector<int> pinnedHutEdges_;  // pinned hut-to-hut edges per hut
};

bool IsHutNode(std::uint16_t n) {
  return n >= kGeneratedHutBase;
}

bool Builder::Adjacent(int a, int b) const {
  const auto& ha = H(a);
  if (std::find(ha.neighbours.begin(), ha.neighbours.end(), b) != ha.neighbours.end()) return true;
  const auto node = static_cast<std::uint16_t>(kGeneratedHutBase + b);
  return std::any_of(ha.edges.begin(), ha.edges.end(),
                     [&](const PlannedEdge& e) { return e.to == node; });
}

// Huts that the list must keep: the pinned ones, the ones that texts name, and
// the longest name (39 characters).
std::set<std::string> RequiredHuts() {
  std::set<std::string> required;
  for (const auto& p : PinnedHuts()) required.insert(std::string(p.name));
  for (const char* n : {"Arthur-von-Schmid-Haus", "Schutzhaus am Hochwechsel (Wetterkogel)"})
    required.insert(n);
  return required;
}

void Builder::PlaceNames() {
  regions_ = ReadHutRegions();
  for (auto& n : FitNames(regions_, RequiredHuts())) {
    Hut h;
    h.name = n.name;
    h.region = n.region;
    hutIndex_[h.name] = static_cast<int>(huts_.size());
    huts_.push_back(std::move(h));
  }
}

// Stations in km on a plane around the Alps; altitudes from the valley floor,
// higher for the stops at passes and road ends.
void Builder::PlaceStations() {
  regionStations_.assign(regions_.size(), {});
  std::set<std::uint16_t> taken;
  auto place = [&](const CatalogueStation& c, int region) {
    Station s;
    s.number = c.station;
    s.region = region;
    s.x = (c.lon - 13.0) * 75.8;
    s.y = (c.lat - 47.0) * 111.2;
    s.altitude = 500 + rnd_.Below(600);
    stations_[c.station] = s;
    regionStations_[static_cast<std::size_t>(region)].push_back(c.station);
    taken.insert(c.station);
  };
  for (int r = 0; r < static_cast<int>(regions_.size()); ++r) {
    for (const auto& name : regions_[static_cast<std::size_t>(r)].stations) {
      const auto* c = FindCatalogueStation(name);
      if (c == nullptr || taken.count(c->station)) continue;
      place(*c, r);
    }
  }
  // Too many: drop stations from the ends of the longest regions; too few:
  // take the catalogue stations nearest to a region station.
  std::set<std::uint16_t> pinnedStations;
  for (const auto& e : PinnedEdges()) {
    if (const auto* c = FindCatalogueStation(e.to)) pinnedStations.insert(c->station);
  }
  while (static_cast<int>(stations_.size()) > kListedStationsReached) {
    auto longest = std::max_element(regionStations_.begin(), regionStations_.end(),
                                    [](auto& a, auto& b) { return a.size() < b.size(); });
    auto it = std::find_if(longest->rbegin(), longest->rend(),
                           [&](std::uint16_t s) { return !pinnedStations.count(s); });
    stations_.erase(*it);
    longest->erase(std::next(it).base());
  }
  while (static_cast<int>(stations_.size()) < kListedStationsReached) {
    const CatalogueStation* best = nullptr;
    int bestRegion = -1;
    double bestKm = 1e9;
    for (const auto& c : StationCatalogue()) {
      if (taken.count(c.station)) continue;
      const double x = (c.lon - 13.0) * 75.8, y = (c.lat - 47.0) * 111.2;
      for (const auto& [no, s] : stations_) {
        const double km = Km(s.x - x, s.y - y);
        if (km < bestKm) bestKm = km, best = &c, bestRegion = s.region;
      }
    }
    if (best == nullptr) Fail("not enough listed stations for 431 walk ends");
    place(*best, bestRegion);
  }
  // Stops at passes and road ends lie high.
  for (const auto& [name, alt] :
       std::initializer_list<std::pair<const char*, int>>{{"Kaiser Franz Josefs Höhe", 2369},
                                                          {"Obergurgl", 1907},
                                                          {"Hochgurgl", 2150},
                                                          {"Obertauern", 1740},
                                                          {"Kühtai", 2020},
                                                          {"Turracher Höhe", 1763},
                                                          {"Bielerhöhe", 2036},
                                                          {"Gerlosplatte", 1628},
                                                          {"Sportgastein", 1588},
                                                          {"Zürs", 1717},
                                                          {"St. Christoph", 1800},
                                                          {"Mutterbergalm", 1720},
                                                          {"Kölnbreinsperre", 1900},
                                                          {"Vent", 1895},
                                                          {"Kolm-Saigurn", 1600},
                                                          {"Schlegeisspeicher", 1800},
                                                          {"Zillergründl", 1850},
                                                          {"Hintertux", 1500},
                                                          {"Galtür", 1584},
                                                          {"Warth", 1495},
                                                          {"Nassfeld", 1530},
                                                          {"Plöckenpass", 1357},
                                                          {"Innerkrems", 1500},
                                                          {"Hochfügen", 1480},
                                                          {"Arthurhaus HSt", 1502},
                                                          {"Gosausee", 937},
                                                          {"Präbichl", 1227},
                                                          {"Enzingerboden", 1468}}) {
    if (const auto* c = FindCatalogueStation(name); c && stations_.count(c->station))
      stations_[c->station].altitude = alt;
  }
  // The unnamed walk ends lie in the regions in turn, near one of their stations.
  int r = 0;
  for (std::uint16_t no : WalkEndStations()) {
    const auto& rs = regionStations_[static_cast<std::size_t>(r)];
    const Station& anchor =
        stations_.at(rs[static_cast<std::size_t>(rnd_.Below(static_cast<int>(rs.size())))]);
    Station s;
    s.number = no;
    s.region = r;
    s.listed = false;
    s.x = anchor.x + (rnd_.Unit() - 0.5) * 12;
    s.y = anchor.y + (rnd_.Unit() - 0.5) * 12;
    s.altitude = 600 + rnd_.Below(900);
    stations_[no] = s;
    r = (r + 1) % static_cast<int>(regions_.size());
  }
}

std::uint16_t NodeOf(int hut) {
  return static_cast<std::uint16_t>(kGeneratedHutBase + hut);
}

void Builder::PlacePinned() {
  // Huts lie a few km from a station of their region: the one their name
  // contains, else the one at the same place in the region's lists (both
  // lists run through the region in the same order).
  const auto anchors = ReadHutAnchors();
  for (auto& h : huts_) {
    const auto& rs = regionStations_[static_cast<std::size_t>(h.region)];
    const auto& written = regions_[static_cast<std::size_t>(h.region)].huts;
    const auto at = std::find(written.begin(), written.end(), h.name) - written.begin();
    const auto share = static_cast<double>(at) / static_cast<double>(written.size());
    int pick = static_cast<int>(share * static_cast<double>(rs.size())) + rnd_.Below(5) - 2;
    pick = std::clamp(pick, 0, static_cast<int>(rs.size()) - 1);
    for (std::size_t i = 0; i < rs.size(); ++i) {
      for (const auto& s : StationCatalogue()) {
        if (s.station == rs[i] && std::string_view(s.name).size() >= 4 &&
            h.name.find(s.name) != std::string::npos)
          pick = static_cast<int>(i);
      }
    }
    std::uint16_t anchorNo = rs[static_cast<std::size_t>(pick)];
    if (const auto a = anchors.find(h.name); a != anchors.end()) {
      const auto* c = FindCatalogueStation(a->second);
      if (c == nullptr) Fail("anchor station not in the catalogue: " + a->second);
      if (stations_.count(c->station)) anchorNo = c->station;
    }
    const Station& anchor = stations_.at(anchorNo);
    h.region = anchor.region;  // a hut belongs to the valley it is reached from
    const double angle = rnd_.Unit() * 6.283185307179586;
    const double km = 1.5 + rnd_.Unit() * 6.5;
    h.x = anchor.x + km * std::cos(angle);
    h.y = anchor.y + km * std::sin(angle);
    int alt = 1200 + rnd_.Below(1100);
    if (h.name.find("Biwak") != std::string::npos) alt = 2400 + rnd_.Below(600);
    if (h.name.find("alm") != std::string::npos || h.name.find("Alm") != std::string::npos)
      alt = 1100 + rnd_.Below(900);
    if (h.name.find("Gh") != std::string::npos) alt = 800 + rnd_.Below(700);
    h.altitude = alt;
  }
  pinnedHutEdges_.assign(huts_.size(), 0);
  for (const auto& p : PinnedHuts()) {
    Hut& h = H(HutIndex(p.name));
    h.pinned = true;
    h.closed = p.closed;
    h.degree = p.degree;
  }
  for (const auto& e : PinnedEdges()) {
    const int from = HutIndex(e.from);
    PlannedEdge pe{0, 0, e.distance, e.descent, e.ascent};
    if (e.to.front() == '#') {
      pe.to = static_cast<std::uint16_t>(std::stoi(std::string(e.to.substr(1))));
    } else if (const auto* c = FindCatalogueStation(e.to)) {
      pe.to = c->station;
      if (!stations_.count(c->station))
        Fail("pinned station not among the walk ends: " + std::string(e.to));
    } else {
      pe.to = NodeOf(HutIndex(e.to));
      ++pinnedHutEdges_[static_cast<std::size_t>(from)];
    }
    if (!H(from).pinned) Fail("edge of a hut that is not pinned: " + std::string(e.from));
    H(from).edges.push_back(pe);
  }
  // Pinned hut edges come in counterparts with exchanged climbs.
  for (int k = 0; k < kHuts; ++k) {
    for (const auto& e : H(k).edges) {
      if (!IsHutNode(e.to)) continue;
      const Hut& other = H(e.to - kGeneratedHutBase);
      const auto mine = std::count_if(H(k).edges.begin(), H(k).edges.end(), [&](auto& x) {
        return x.to == e.to && x.distance == e.distance && x.descent == e.descent &&
               x.ascent == e.ascent;
      });
      const auto theirs = std::count_if(other.edges.begin(), other.edges.end(), [&](auto& x) {
        return x.to == NodeOf(k) && x.distance == e.distance && x.descent == e.ascent &&
               x.ascent == e.descent;
      });
      if (mine != theirs)
        Fail("pinned edge without counterpart: " + H(k).name + " - " + other.name);
    }
  }
}

// The Rax plateau: its huts lie an hour or two apart and paths join almost
// every pair; its busiest search makes the most expansions of any (43), and
// one of its huts has the most edges (9).
void Builder::PlacePlateau() {
  static constexpr std::pair<const char*, int> kPlateau[] = {{"Ottohaus", 1644},
                                                             {"Habsburghaus", 1785},
                                                             {"Karl-Ludwig-Haus", 1804},
                                                             {"Seehütte", 1643},
                                                             {"Neue Seehütte", 1660},
                                                             {"Gloggnitzer Hütte", 1547},
                                                             {"Naturfreundehaus Knofeleben", 1250},
                                                             {"Waxriegelhaus", 1361},
                                                             {"Weichtalhaus", 1150}};
  PlateauGroup group;
  std::vector<std::pair<int, int>> huts;
  for (const auto& [name, alt] : kPlateau) huts.emplace_back(HutIndex(name), alt);
  std::sort(huts.begin(), huts.end());
  for (const auto& [k, alt] : huts) {
    group.huts.push_back(k);
    group.altitudes.push_back(alt);
    if (H(k).pinned) Fail("plateau hut is pinned elsewhere: " + H(k).name);
  }
  for (const char* s : {"Hirschwang", "Payerbach-Reichenau", "Breitenstein", "Semmering"}) {
    const auto* c = FindCatalogueStation(s);
    if (c == nullptr || !stations_.count(c->station))
      Fail("plateau station missing: " + std::string(s));
    group.stations.push_back(c->station);
  }
  group.expansions = 43;
  group.largestDegree = kMaxEdgesPerHut;
  const auto edges = DrawPlateau(tables_, group, 0x0E4A);
  for (std::size_t i = 0; i < group.huts.size(); ++i) {
    Hut& h = H(group.huts[i]);
    h.pinned = h.closed = true;
    h.edges = edges[i];
  }
}

// Which huts reach stations at all, and how many station edges each gets.
void Builder::PlanTypesAndSlots() {
  kind_.assign(huts_.size(), Kind::kListed);
  int hutOnly = 0, unlistedOnly = 0, withEdges = 0, listedEdges = 0, unlistedEdges = 0;
  std::vector<int> open;
  for (int k = 0; k < kHuts; ++k) {
    Hut& h = H(k);
    int listed = 0, unlisted = 0;
    for (const auto& e : h.edges) {
      if (IsHutNode(e.to)) continue;
      (stations_.at(e.to).listed ? listed : unlisted)++;
    }
    h.listedSlots = listed;
    h.unlistedSlots = unlisted;
    listedEdges += listed;
    unlistedEdges += unlisted;
    if (h.closed) {
      if (h.edges.empty()) continue;
      ++withEdges;
      kind_[static_cast<std::size_t>(k)] = listed     ? Kind::kListed
                                           : unlisted ? Kind::kUnlistedOnly
                                                      : Kind::kHutOnly;
      hutOnly += !listed && !unlisted;
      unlistedOnly += !listed && unlisted;
      continue;
    }
    ++withEdges;
    if (listed == 0 && unlisted == 0 && h.degree != 1) open.push_back(k);
  }
  if (withEdges != kHutsWithEdges) Fail("903 huts with edges");
  // Shuffle the undecided huts, then take the hut-only and unnamed-only ones.
  for (std::size_t i = open.size(); i > 1; --i)
    std::swap(open[i - 1], open[static_cast<std::size_t>(rnd_.Below(static_cast<int>(i)))]);
  const int needHutOnly = (kHutsWithEdges - kHutsWithStation) - hutOnly;
  const int needUnlistedOnly = (kHutsWithStation - kHutsWithListedStation) - unlistedOnly;
  if (needHutOnly < 0 || needUnlistedOnly < 0 ||
      needHutOnly + needUnlistedOnly > static_cast<int>(open.size()))
    Fail("cannot split the huts into 204 without stations and 20 with unnamed stops only");
  for (int i = 0; i < needHutOnly; ++i)
    kind_[static_cast<std::size_t>(open[static_cast<std::size_t>(i)])] = Kind::kHutOnly;
  for (int i = 0; i < needUnlistedOnly; ++i) {
    const int k = open[static_cast<std::size_t>(needHutOnly + i)];
    kind_[static_cast<std::size_t>(k)] = Kind::kUnlistedOnly;
    ++H(k).unlistedSlots;
    ++unlistedEdges;
  }
  // Every other open hut has a listed station.
  std::vector<int> listedHuts;
  for (int k = 0; k < kHuts; ++k) {
    Hut& h = H(k);
    if (h.closed || kind_[static_cast<std::size_t>(k)] != Kind::kListed) continue;
    if (h.listedSlots == 0) ++h.listedSlots, ++listedEdges;
    listedHuts.push_back(k);
  }
  // The remaining station edges go to random open huts with a listed station,
  // at most three to listed stations and two to unnamed stops per hut.
  auto capacityLeft = [&](int k) {
    const Hut& h = H(k);
    const int cap = h.degree ? h.degree : kMaxEdgesPerHut - 1;
    return cap - h.listedSlots - h.unlistedSlots - pinnedHutEdges_[static_cast<std::size_t>(k)] -
           (kind_[static_cast<std::size_t>(k)] != Kind::kListed ? 1 : 0);
  };
  // Spreads edges over random huts until `count` reaches `target`, at most
  // `most` of the kind per hut.
  auto spread = [&](int Hut::*slots, int most, int& count, int target, const char* what) {
    for (int guard = 0; count < target; ++guard) {
      if (guard > 1000000) Fail(std::string("cannot place the edges to ") + what);
      const int k =
          listedHuts[static_cast<std::size_t>(rnd_.Below(static_cast<int>(listedHuts.size())))];
      if (H(k).*slots >= most || capacityLeft(k) <= 0 || H(k).degree == 1) continue;
      ++(H(k).*slots);
      ++count;
    }
  };
  spread(&Hut::listedSlots, 3, listedEdges, kListedStationEdges, "listed stations");
  spread(&Hut::unlistedSlots, 2, unlistedEdges, kStationEdges - kListedStationEdges,
         "unnamed stops");
  if (listedEdges != kListedStationEdges || unlistedEdges != kStationEdges - kListedStationEdges)
    Fail("982 station edges, 66 of them to unnamed stops");
}

// Degrees per run of huts so that the fixed first-edge numbers hold: edge 120
// lies in Arthurhaus, 703 opens Gaudeamushütte's run, Saloberalm's only edge
// is 2087, hut 120 starts at 366, hut 703 at 2177, hut 904 at 2779.
void Builder::PlanDegrees() {
  auto firstEdgeOfPinned = [&](std::string_view hut, std::string_view to, int edge) {
    const Hut& h = H(HutIndex(hut));
    for (std::size_t i = 0; i < h.edges.size(); ++i) {
      const auto& e = h.edges[i];
      const bool match =
          IsHutNode(e.to) ? H(e.to - kGeneratedHutBase).name == to
                          : (FindCatalogueStation(to) && FindCatalogueStation(to)->station == e.to);
      if (match) return edge - static_cast<int>(i);
    }
    Fail("pinned edge missing: " + std::string(hut) + " to " + std::string(to));
  };
  std::map<int, int> first;  // hut -> its first edge number, fixed
  first[0] = 0;
  first[1] = 2;
  first[2] = 6;
  first[3] = 7;
  first[120] = 366;
  first[703] = 2177;
  first[904] = 2779;
  first[kHuts] = kEdges;
  const int arthur = HutIndex("Arthurhaus"), gaudeamus = HutIndex("Gaudeamushütte");
  const int salober = HutIndex("Saloberalm");
  first[arthur] = firstEdgeOfPinned("Arthurhaus", "Arthurhaus HSt", 120);
  first[arthur + 1] = first[arthur] + static_cast<int>(H(arthur).edges.size());
  first[gaudeamus] = firstEdgeOfPinned("Gaudeamushütte", "Ackerlhütte", 703);
  first[gaudeamus + 1] = first[gaudeamus] + static_cast<int>(H(gaudeamus).edges.size());
  first[salober] = 2087;
  first[salober + 1] = 2088;
  auto it = first.begin();
  while (std::next(it) != first.end()) {
    const int a = it->first, b = std::next(it)->first;
    int target = std::next(it)->second - it->second;
    std::vector<int> open;
    for (int k = a; k < b; ++k) {
      Hut& h = H(k);
      if (h.closed) {
        target -= static_cast<int>(h.edges.size());
        continue;
      }
      // At least the pinned hut edges and the station edges; huts without
      // a listed station need a hut edge to walk on.
      const int stationEdges = h.listedSlots + h.unlistedSlots;
      int hutMin = std::max(pinnedHutEdges_[static_cast<std::size_t>(k)],
                            kind_[static_cast<std::size_t>(k)] != Kind::kListed ? 1 : 0);
      if (h.degree) hutMin = std::max(hutMin, h.degree - stationEdges);
      h.degree = stationEdges + hutMin;
      target -= h.degree;
      open.push_back(k);
    }
    if (target < 0)
      Fail("huts " + std::to_string(a) + " to " + std::to_string(b - 1) + " have too many edges");
    int guard = 0;
    while (target > 0) {
      if (open.empty() || ++guard > 1000000)
        Fail("huts " + std::to_string(a) + " to " + std::to_string(b - 1) +
             " cannot take their edges");
      const int k = open[static_cast<std::size_t>(rnd_.Below(static_cast<int>(open.size())))];
      Hut& h = H(k);
      const auto& pin = std::find_if(PinnedHuts().begin(), PinnedHuts().end(),
                                     [&](const PinnedHut& p) { return p.name == h.name; });
      if (pin != PinnedHuts().end() && pin->degree) continue;  // fixed total
      // Favour small degrees: a hut of degree d takes one more with chance 1/d.
      if (h.degree >= kMaxEdgesPerHut || rnd_.Below(h.degree + 1) > 1) continue;
      ++h.degree;
      --target;
    }
    ++it;
  }
}

// Joins the free hut-edge ends, nearest partner first, inside the region
// where possible.
void Builder::JoinHuts() {
  std::vector<int> stubs(huts_.size(), 0);
  for (int k = 0; k < kHuts; ++k) {
    const Hut& h = H(k);
    if (h.closed) continue;
    stubs[static_cast<std::size_t>(k)] =
        h.degree - h.listedSlots - h.unlistedSlots - pinnedHutEdges_[static_cast<std::size_t>(k)];
    if (stubs[static_cast<std::size_t>(k)] < 0) Fail("negative hut degree for " + h.name);
  }
  // Huts without a station of their own lean on a neighbour that has one.
  auto cost = [&](int a, int b) {
    const bool bothWithout = kind_[static_cast<std::size_t>(a)] != Kind::kListed &&
                             kind_[static_cast<std::size_t>(b)] != Kind::kListed;
    return Km(H(a).x - H(b).x, H(a).y - H(b).y) + (H(a).region != H(b).region ? 1000.0 : 0.0) +
           (bothWithout ? 30.0 : 0.0);
  };
  // Nearest pairs first, inside each region; what is left is joined below.
  std::vector<std::tuple<double, int, int>> pairs;
  for (int a = 0; a < kHuts; ++a) {
    if (stubs[static_cast<std::size_t>(a)] == 0) continue;
    for (int b = a + 1; b < kHuts; ++b) {
      if (stubs[static_cast<std::size_t>(b)] == 0 || H(a).region != H(b).region) continue;
      const double c = cost(a, b);
      if (c < 12.0) pairs.emplace_back(c, a, b);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [c, a, b] : pairs) {
    if (stubs[static_cast<std::size_t>(a)] == 0 || stubs[static_cast<std::size_t>(b)] == 0 ||
        Adjacent(a, b))
      continue;
    H(a).neighbours.push_back(b);
    H(b).neighbours.push_back(a);
    --stubs[static_cast<std::size_t>(a)];
    --stubs[static_cast<std::size_t>(b)];
  }
  for (;;) {
    int u = -1;
    for (int k = 0; k < kHuts; ++k)
      if (stubs[static_cast<std::size_t>(k)] > 0 &&
          (u < 0 || stubs[static_cast<std::size_t>(k)] > stubs[static_cast<std::size_t>(u)]))
        u = k;
    if (u < 0) break;
    int best = -1;
    for (int v = 0; v < kHuts; ++v) {
      if (v == u || stubs[static_cast<std::size_t>(v)] == 0 || Adjacent(u, v)) continue;
      if (best < 0 || cost(u, v) < cost(u, best)) best = v;
    }
    if (best >= 0) {
      H(u).neighbours.push_back(best);
      H(best).neighbours.push_back(u);
      --stubs[static_cast<std::size_t>(u)];
      --stubs[static_cast<std::size_t>(best)];
      continue;
    }
    // No partner left: break a free edge (a, b) and join its ends to u and to
    // v, another hut with an open end (u itself when it has two).
    int v = u;
    if (stubs[static_cast<std::size_t>(u)] < 2) {
      for (int k = 0; k < kHuts; ++k)
        if (k != u && stubs[static_cast<std::size_t>(k)] > 0) v = k;
      if (v == u) Fail("odd number of hut edge ends at " + H(u).name);
    }
    bool mended = false;
    for (int a = 0; a < kHuts && !mended; ++a) {
      for (int b : std::vector<int>(H(a).neighbours)) {
        if (a == u || b == u || a == v || b == v || Adjacent(u, a) || Adjacent(v, b)) continue;
        auto& na = H(a).neighbours;
        na.erase(std::find(na.begin(), na.end(), b));
        auto& nb = H(b).neighbours;
        nb.erase(std::find(nb.begin(), nb.end(), a));
        H(u).neighbours.push_back(a);
        H(a).neighbours.push_back(u);
        H(v).neighbours.push_back(b);
        H(b).neighbours.push_back(v);
        --stubs[static_cast<std::size_t>(u)];
        --stubs[static_cast<std::size_t>(v)];
        mended = true;
        break;
      }
    }
    if (!mended) Fail("cannot join the hut edges of " + H(u).name);
  }
}

// Every group of huts joined among themselves needs a listed station, or its
// huts would find none: join such a group to a neighbouring one by exchanging
// the ends of two free edges.
void Builder::JoinComponents() {
  for (int round = 0; round < 1000; ++round) {
    std::vector<int> comp(huts_.size(), -1);
    int count = 0;
    for (int k = 0; k < kHuts; ++k) {
      if (comp[static_cast<std::size_t>(k)] >= 0) continue;
      std::vector<int> todo{k};
      comp[static_cast<std::size_t>(k)] = count;
      while (!todo.empty()) {
        const int a = todo.back();
        todo.pop_back();
        std::vector<int> next = H(a).neighbours;
        for (const auto& e : H(a).edges)
          if (IsHutNode(e.to)) next.push_back(e.to - kGeneratedHutBase);
        for (int b : next)
          if (comp[static_cast<std::size_t>(b)] < 0)
            comp[static_cast<std::size_t>(b)] = count, todo.push_back(b);
      }
      ++count;
    }
    std::vector<bool> good(static_cast<std::size_t>(count), false);
    for (int k = 0; k < kHuts; ++k)
      if (H(k).listedSlots > 0)
        good[static_cast<std::size_t>(comp[static_cast<std::size_t>(k)])] = true;
    int bad = -1;
    for (int k = 0; k < kHuts && bad < 0; ++k)
      if (!good[static_cast<std::size_t>(comp[static_cast<std::size_t>(k)])] && H(k).degree > 0 &&
          !H(k).closed)
        bad = k;
    if (bad < 0) return;
    // a-b in the bad group, c-d in a good one, nearest to each other.
    int ba = -1, bb = -1, gc = -1, gd = -1;
    double bestKm = 1e18;
    for (int a = 0; a < kHuts; ++a) {
      if (comp[static_cast<std::size_t>(a)] != comp[static_cast<std::size_t>(bad)]) continue;
      for (int b : H(a).neighbours) {
        for (int c = 0; c < kHuts; ++c) {
          if (!good[static_cast<std::size_t>(comp[static_cast<std::size_t>(c)])] || H(c).closed)
            continue;
          for (int dd : H(c).neighbours) {
            if (Adjacent(a, c) || Adjacent(b, dd)) continue;
            const double km =
                Km(H(a).x - H(c).x, H(a).y - H(c).y) + Km(H(b).x - H(dd).x, H(b).y - H(dd).y);
            if (km < bestKm) bestKm = km, ba = a, bb = b, gc = c, gd = dd;
          }
        }
      }
    }
    if (ba < 0) Fail("cannot join the huts around " + H(bad).name + " to a station");
    auto drop = [&](int x, int y) {
      auto& n = H(x).neighbours;
      n.erase(std::find(n.begin(), n.end(), y));
    };
    drop(ba, bb), drop(bb, ba), drop(gc, gd), drop(gd, gc);
    H(ba).neighbours.push_back(gc), H(gc).neighbours.push_back(ba);
    H(bb).neighbours.push_back(gd), H(gd).neighbours.push_back(bb);
  }
  Fail("cannot join every group of huts to a station");
}

// Station edges: every reached station gets one edge first (from the nearest
// hut with a free slot), then each hut takes its nearest stations.
void Builder::AssignStations() {
  auto hutKm = [&](int k, std::uint16_t s) {
    const Station& st = stations_.at(s);
    return Km(H(k).x - st.x, H(k).y - st.y) + (H(k).region != st.region ? 1000.0 : 0.0);
  };
  auto has = [&](int k, std::uint16_t s) {
    const Hut& h = H(k);
    return std::find(h.stations.begin(), h.stations.end(), s) != h.stations.end() ||
           std::any_of(h.edges.begin(), h.edges.end(), [&](auto& e) { return e.to == s; });
  };
  auto freeSlots = [&](int k, bool listed) {
    const Hut& h = H(k);
    if (h.closed) return 0;
    int used = 0;
    for (auto s : h.stations) used += stations_.at(s).listed == listed;
    for (auto& e : h.edges)
      if (!IsHutNode(e.to)) used += stations_.at(e.to).listed == listed;
    return (listed ? h.listedSlots : h.unlistedSlots) - used;
  };
  std::set<std::uint16_t> reached;
  for (const auto& h : huts_)
    for (const auto& e : h.edges)
      if (!IsHutNode(e.to)) reached.insert(e.to);
  for (const auto& [no, st] : stations_) {
    if (reached.count(no)) continue;
    int best = -1;
    for (int k = 0; k < kHuts; ++k) {
      if (freeSlots(k, st.listed) <= 0) continue;
      if (best < 0 || hutKm(k, no) < hutKm(best, no)) best = k;
    }
    if (best < 0) Fail("no hut left for station " + std::to_string(no));
    H(best).stations.push_back(no);
  }
  for (int k = 0; k < kHuts; ++k) {
    for (bool listed : {true, false}) {
      while (freeSlots(k, listed) > 0) {
        std::uint16_t best = 0;
        for (const auto& [no, st] : stations_) {
          if (st.listed != listed || has(k, no)) continue;
          if (best == 0 || hutKm(k, no) < hutKm(k, best)) best = no;
        }
        if (best == 0) Fail("no station left for " + H(k).name);
        H(k).stations.push_back(best);
      }
    }
  }
}

std::uint16_t Tenths(double km) {
  // Paths wind: a third longer than the straight line, in steps of half a km.
  const double t = std::round(km * 1.35 * 2.0) * 5.0;
  return static_cast<std::uint16_t>(std::clamp(t, 5.0, 570.0));
}

void Builder::SetValues() {
  // Free hut edges: the walk from hut b up to hut a climbs a's height over b
  // plus what the path loses and regains on the way.
  auto climbs = [&](int gain, std::uint16_t distance, PlannedEdge& e) {
    const int wave = static_cast<int>(distance) * (1 + rnd_.Below(3));
    const int up = std::max(gain, 0) + wave, down = std::max(-gain, 0) + wave;
    e.ascent = static_cast<std::uint16_t>(std::min(up / 5 * 5, 3000));
    e.descent = static_cast<std::uint16_t>(std::min(down / 5 * 5, 3000));
  };
  for (int a = 0; a < kHuts; ++a) {
    for (int b : H(a).neighbours) {
      if (b < a) continue;
      PlannedEdge ab;
      ab.to = NodeOf(b);
      ab.distance = std::min<std::uint16_t>(Tenths(Km(H(a).x - H(b).x, H(a).y - H(b).y)), 120);
      climbs(H(a).altitude - H(b).altitude, ab.distance, ab);
      PlannedEdge ba{0, NodeOf(a), ab.distance, ab.ascent, ab.descent};
      H(a).edges.push_back(ab);
      H(b).edges.push_back(ba);
    }
  }
  // Station edges, longest kept within a day's walk.
  std::vector<std::pair<int, std::size_t>> stationEdges;  // free ones, for the fix-ups below
  for (int k = 0; k < kHuts; ++k) {
    Hut& h = H(k);
    std::sort(h.stations.begin(), h.stations.end());
    for (std::uint16_t s : h.stations) {
      const Station& st = stations_.at(s);
      PlannedEdge e;
      e.to = s;
      e.distance =
          std::min<std::uint16_t>(Tenths(Km(h.x - st.x, h.y - st.y)), st.listed ? 150 : 300);
      climbs(h.altitude - st.altitude, e.distance, e);
      stationEdges.emplace_back(k, h.edges.size());
      h.edges.push_back(e);
    }
  }
  // Huts at their stop: distance 0 and no climb, preferring inns and the
  // stations at the top of cable cars and pass roads.
  int zeros = 0;
  for (const auto& h : huts_)
    for (const auto& e : h.edges)
      zeros += !IsHutNode(e.to) && e.distance == 0 && e.ascent == 0 && e.descent == 0;
  std::vector<std::pair<double, std::pair<int, std::size_t>>> byLength;
  for (auto [k, i] : stationEdges) {
    const auto& e = H(k).edges[i];
    if (!stations_.at(e.to).listed) continue;
    const bool inn = H(k).name.find("Gh") != std::string::npos ||
                     H(k).name.find("Bergstation") != std::string::npos ||
                     H(k).name.find("Gasthaus") != std::string::npos;
    byLength.push_back({e.distance - (inn ? 1000.0 : 0.0) + rnd_.Unit(), {k, i}});
  }
  std::sort(byLength.begin(), byLength.end());
  std::set<int> zeroHuts;
  for (auto& [len, at] : byLength) {
    if (zeros >= kZeroEdgesWithoutClimbs) break;
    if (zeroHuts.count(at.first)) continue;
    auto& e = H(at.first).edges[at.second];
    e.distance = e.ascent = e.descent = 0;
    zeroHuts.insert(at.first);
    ++zeros;
  }
  // Stops above their hut: the walk goes down to the hut.
  int notUphill = 0;
  for (const auto& h : huts_)
    for (const auto& e : h.edges) notUphill += !IsHutNode(e.to) && e.ascent <= e.descent;
  // Too few: the lowest huts lie below their stop. Too many: the walk from
  // the stop to a hut not much higher climbs after all.
  std::vector<std::pair<int, std::pair<int, std::size_t>>> byHeight;
  for (auto [k, i] : stationEdges) {
    const auto& e = H(k).edges[i];
    if (e.distance == 0) continue;
    byHeight.push_back({H(k).altitude - stations_.at(e.to).altitude, {k, i}});
  }
  std::sort(byHeight.begin(), byHeight.end());
  for (auto& [gain, at] : byHeight) {
    auto& e = H(at.first).edges[at.second];
    if (notUphill < kStationEdgesNotUphill && e.ascent > e.descent) {
      std::swap(e.ascent, e.descent);
      ++notUphill;
    }
  }
  for (auto it = byHeight.rbegin(); it != byHeight.rend(); ++it) {
    auto& e = H(it->second.first).edges[it->second.second];
    if (notUphill > kStationEdgesNotUphill && e.ascent <= e.descent) {
      std::swap(e.ascent, e.descent);
      if (e.ascent == e.descent) e.ascent = static_cast<std::uint16_t>(e.ascent + 5);
      --notUphill;
    }
  }
  if (notUphill != kStationEdgesNotUphill)
    Fail("57 station edges whose ascent is not above the descent");
}

std::vector<PlannedEdge> Builder::Assemble(std::vector<std::uint16_t>& firstEdge) const {
  std::vector<PlannedEdge> out;
  firstEdge.assign(kHuts, 0);
  for (int k = 0; k < kHuts; ++k) {
    const Hut& h = H(k);
    if (!h.edges.empty())
      firstEdge[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(out.size());
    if (h.degree && static_cast<int>(h.edges.size()) != h.degree && !h.closed)
      Fail(h.name + " has " + std::to_string(h.edges.size()) + " edges, planned " +
           std::to_string(h.degree));
    for (auto e : h.edges) {
      e.from = NodeOf(k);
      out.push_back(e);
    }
  }
  return out;
}

std::vector<PlannedEdge> Builder::Build(std::vector<std::string>& names,
                                        std::vector<std::uint16_t>& firstEdge) {
  PlaceNames();
  PlaceStations();
  PlacePinned();
  PlacePlateau();
  PlanTypesAndSlots();
  PlanDegrees();
  JoinHuts();
  JoinComponents();
  AssignStations();
  SetValues();
  names.clear();
  for (const auto& h : huts_) names.push_back(h.name);
  return Assemble(firstEdge);
}

}  // namespace

std::vector<std::string> BuiltinHutNames() {
  std::vector<std::string> names;
  for (auto& n : FitNames(ReadHutRegions(), RequiredHuts())) names.push_back(n.name);
  return names;
}

namespace {

void WriteNetwork(Dataset& d, const std::vector<std::string>& names,
                  const std::vector<PlannedEdge>& edges,
                  const std::vector<std::uint16_t>& firstEdge) {
  d.hutNames = names;
  d.hutEdges.assign(edges.size(), HutEdge{});
  for (std::size_t i = 0; i < edges.size(); ++i) {
    HutEdge& e = d.hutEdges[i];
    e.from = NodeNo{edges[i].from};
    e.to = NodeNo{edges[i].to};
    e.distance = edges[i].distance;
    e.descent = edges[i].descent;
    e.ascent = edges[i].ascent;
  }
  for (std::size_t h = 0; h < firstEdge.size(); ++h)
    d.hutEdges[h].firstEdgeOfHut = EdgeNo{firstEdge[h]};
}

}  // namespace

void BuildHutNetwork(Dataset& d) {
  if (d.stations.empty() || d.stationNames.empty()) Fail("the station tables must be built first");
  // The free part of the network is drawn; a draw in which a search breaks a
  // stated figure (a hut collecting as many stations as Weidener Hütte, a
  // route longer than the longest, ...) is dropped for the next one.
  std::vector<std::string> lastFailures;
  for (std::uint64_t draw = 0; draw < 200; ++draw) {
    Builder b(d, 0x50E4D11C + draw);
    std::vector<std::string> names;
    std::vector<std::uint16_t> firstEdge;
    const auto edges = b.Build(names, firstEdge);
    if (edges.size() != static_cast<std::size_t>(kEdges))
      Fail("2786 edges, planned " + std::to_string(edges.size()));
    WriteNetwork(d, names, edges, firstEdge);
    auto figures = MeasureHutTable(d);
    const auto searches = MeasureHutSearches(d);
    figures.insert(figures.end(), searches.begin(), searches.end());
    // The searches wrote work words and turned the 0 first-edge words into
    // 0xFFFF: write the tables afresh.
    WriteNetwork(d, names, edges, firstEdge);
    lastFailures = FailedFigures(figures);
    if (lastFailures.empty()) return;
  }
  std::string all;
  for (const auto& f : lastFailures) all += "\n  " + f;
  Fail("no draw meets every stated figure; the last one fails:" + all);
}

}  // namespace pendlix::gen
