#include "tools/osm/osm_extract.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/relation.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>
#include <unordered_map>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "tools/osm/xml_guard.hpp"

namespace pendlix::osm {
namespace {

// Ways a person may walk. In Austria, Switzerland, Germany and Italy a
// pedestrian may use every road but motorways and expressways, so every
// highway a person can walk along counts unless a tag forbids it.
constexpr std::array<std::string_view, 22> kWalkableHighways = {
    "path",          "footway",     "track",          "steps",        "bridleway",
    "pedestrian",    "living_street", "residential",  "unclassified", "service",
    "tertiary",      "tertiary_link", "secondary",    "secondary_link", "primary",
    "primary_link",  "trunk",       "trunk_link",     "road",         "cycleway",
    "corridor",      "platform"};
// Roads with through traffic: without a sidewalk the search avoids them
// where a path is not much longer.
constexpr std::array<std::string_view, 10> kTrafficRoads = {
    "tertiary", "tertiary_link", "secondary", "secondary_link", "primary", "primary_link",
    "trunk",    "trunk_link",    "unclassified", "road"};
constexpr std::array<std::string_view, 3> kFootAllowed = {"yes", "designated", "permissive"};
constexpr std::array<std::string_view, 4> kSidewalk = {"yes", "both", "left", "right"};

bool In(std::string_view v, auto const& list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

std::string_view Tag(const osmium::TagList& tags, const char* key) {
  const char* v = tags[key];
  return v ? std::string_view(v) : std::string_view();
}

// Empty when the way is walkable; else why not ("" for a way that is no path
// at all, which is not counted).
std::optional<std::string> WalkVerdict(const osmium::TagList& tags, std::uint8_t maxGrade,
                                       std::uint8_t grade) {
  const std::string_view highway = Tag(tags, "highway");
  if (highway.empty()) return std::string();
  if (highway == "via_ferrata") return std::string("highway=via_ferrata");
  const std::string_view foot = Tag(tags, "foot");
  const bool footAllowed = In(foot, kFootAllowed);
  if (!In(highway, kWalkableHighways) && !footAllowed) return std::string();
  if (foot == "no") return std::string("foot=no");
  // The sidewalk or path beside it is mapped as a way of its own.
  if (foot == "use_sidepath") return std::string("foot=use_sidepath");
  if ((highway == "trunk" || highway == "trunk_link") &&
      (Tag(tags, "motorroad") == "yes" || Tag(tags, "expressway") == "yes")) {
    return std::string("expressway");
  }
  const std::string_view access = Tag(tags, "access");
  if ((access == "no" || access == "private") && !footAllowed)
    return "access=" + std::string(access);
  if (grade > maxGrade) return "sac_scale above T" + std::to_string(maxGrade);
  return std::nullopt;
}

// A road with through traffic and nothing tagged for walkers beside it.
bool RoadWithoutSidewalk(const osmium::TagList& tags) {
  if (!In(Tag(tags, "highway"), kTrafficRoads)) return false;
  if (In(Tag(tags, "sidewalk"), kSidewalk) || Tag(tags, "foot") == "designated") return false;
  for (const char* side : {"sidewalk:both", "sidewalk:left", "sidewalk:right"}) {
    if (Tag(tags, side) == "yes") return false;
  }
  return true;
}

// A tag list is key and value strings, each ended by a zero byte, filling the
// list exactly. A PBF string holding a zero byte breaks that: the strings
// pair up wrongly (a name silently cut, the rest read as keys), and with an
// odd count a lookup would run past the list. Such lists are not read.
bool TagsIntact(const osmium::TagList& tags) {
  const char* p = reinterpret_cast<const char*>(tags.data()) + sizeof(osmium::memory::Item);
  const char* end = reinterpret_cast<const char*>(tags.data()) + tags.byte_size();
  std::size_t strings = 0;
  bool emptyKey = false;
  while (p < end) {
    const auto* zero = static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
    if (zero == nullptr) return false;
    emptyKey = emptyKey || (strings % 2 == 0 && zero == p);
    p = zero + 1;
    ++strings;
  }
  return p == end && strings % 2 == 0 && !emptyKey;
}

std::optional<HutKind> HutKindOf(const osmium::TagList& tags) {
  const std::string_view tourism = Tag(tags, "tourism");
  if (tourism == "alpine_hut") return HutKind::kStaffed;
  if (tourism == "wilderness_hut") return HutKind::kUnstaffed;
  return std::nullopt;
}

bool IsStop(const osmium::TagList& tags) {
  const std::string_view railway = Tag(tags, "railway"), pt = Tag(tags, "public_transport");
  return Tag(tags, "highway") == "bus_stop" || railway == "station" || railway == "halt" ||
         railway == "tram_stop" || pt == "platform" || pt == "stop_position";
}

std::string_view HutName(const osmium::TagList& tags) {
  std::string_view name = Tag(tags, "name");
  if (name.empty()) name = Tag(tags, "name:de");
  return name;
}

struct AreaHut {
  OsmHut hut;
  std::vector<osmium::object_id_type> ways;   // relation: its member ways
  std::vector<osmium::object_id_type> nodes;  // way: its nodes
};

// One file of the extract: several overlapping files read as one map.
struct Source {
  osmium::io::File file;
  std::string name;
  std::optional<std::filesystem::path> guardedPath;  // an XML file, read through the guard
};

// The ids of one kind of object already taken from earlier files, so that an
// object in two overlapping files counts once. Within a file ids are unique;
// only earlier files are searched, and only when there are several. The last
// file's ids are not kept: no file comes after it.
class SeenIds {
 public:
  explicit SeenIds(bool several) : several_(several) {}
  void StartFile(bool last) { last_ = last; }
  // True the first time `id` comes up across the files.
  bool First(osmium::object_id_type id) {
    if (!several_) return true;
    if (std::binary_search(earlier_.begin(), earlier_.end(), id)) return false;
    if (!last_) current_.push_back(id);
    return true;
  }
  void EndFile() {
    std::sort(current_.begin(), current_.end());
    const auto middle = static_cast<std::ptrdiff_t>(earlier_.size());
    earlier_.insert(earlier_.end(), current_.begin(), current_.end());
    std::inplace_merge(earlier_.begin(), earlier_.begin() + middle, earlier_.end());
    current_.clear();
  }

 private:
  bool several_;
  bool last_ = false;
  std::vector<osmium::object_id_type> earlier_;  // ascending
  std::vector<osmium::object_id_type> current_;  // this file's, in file order
};

class Extractor {
 public:
  Extractor(std::vector<Source> sources, const ReadOptions& options, const Progress& progress)
      : sources_(std::move(sources)),
        options_(options),
        progress_(progress),
        relationsSeen_(sources_.size() > 1),
        waysSeen_(sources_.size() > 1),
        nodesSeen_(sources_.size() > 1) {}

  OsmExtract Run() {
    Pass(osmium::osm_entity_bits::relation, "reading relations", relationsSeen_,
         [&](const osmium::OSMObject& o) { Relation(static_cast<const osmium::Relation&>(o)); });
    std::sort(relationWays_.begin(), relationWays_.end());
    Pass(osmium::osm_entity_bits::way, "reading ways", waysSeen_,
         [&](const osmium::OSMObject& o) { Way(static_cast<const osmium::Way&>(o)); });
    IndexNodes();
    Pass(osmium::osm_entity_bits::node, "reading nodes", nodesSeen_,
         [&](const osmium::OSMObject& o) { Node(static_cast<const osmium::Node&>(o)); });
    PlaceAreas();
    return std::move(out_);
  }

 private:
  // Reads one kind of object from every file in turn. Relations and ways
  // seen in an earlier file are skipped whole; nodes are too many to list
  // by id, so Node() decides for itself what a repeated node may add.
  template <class Fn>
  void Pass(osmium::osm_entity_bits::type bits, std::string_view stage, SeenIds& seen, Fn fn) {
    const bool nodes = bits == osmium::osm_entity_bits::node;
    for (std::size_t k = 0; k < sources_.size(); ++k) {
      cursor_ = 0;
      seen.StartFile(k + 1 == sources_.size());
      const auto done = [&](double f) {
        if (progress_) progress_(stage, (static_cast<double>(k) + f) / static_cast<double>(sources_.size()));
      };
      try {
        PassFile(sources_[k], bits, done, [&](const osmium::OSMObject& o) {
          if (nodes || seen.First(o.id())) fn(o);
        });
      } catch (const DataError&) {
        throw;
      } catch (const std::length_error& e) {
        // The object store refuses a key or value over 1024 bytes; a PBF file
        // cannot be read past it (XML files have such values cut).
        throw DataError(sources_[k].name + ": cannot read the OpenStreetMap data (" + e.what() +
                        "; OpenStreetMap allows at most 255 characters)");
      } catch (const std::exception& e) {
        // libosmium reports a broken file with its own exceptions.
        throw DataError(sources_[k].name + ": cannot read the OpenStreetMap data (" + e.what() + ")");
      }
      seen.EndFile();
    }
  }

  template <class Done, class Fn>
  static void PassFile(const Source& source, osmium::osm_entity_bits::type bits, const Done& done, Fn fn) {
    done(0);
    // XML files from disk stream through the guard, which bounds what one
    // piece of markup may cost before the parser holds it.
    std::optional<GuardedXmlStream> guard;
    if (source.guardedPath) guard.emplace(*source.guardedPath);
    try {
      osmium::io::Reader reader(guard ? osmium::io::File(guard->ReaderPath(), "osm") : source.file, bits,
                                osmium::io::read_meta::no);
      if (guard) guard->ReaderOpened();
      const double size = static_cast<double>(reader.file_size());
      while (osmium::memory::Buffer buffer = reader.read()) {
        for (const auto& item : buffer.select<osmium::OSMObject>()) fn(item);
        if (guard) done(guard->Fraction());
        if (!guard && size > 0) done(std::min(1.0, static_cast<double>(reader.offset()) / size));
      }
      reader.close();
    } catch (...) {
      // A guard that stopped the text explains the parser's complaint.
      if (guard) {
        if (auto why = guard->Finish()) throw DataError(*why);
      }
      throw;
    }
    if (guard) {
      if (auto why = guard->Finish()) throw DataError(*why);
    }
  }

  // False, with the object counted, when its tags cannot be read.
  bool Intact(const osmium::OSMObject& o, const char* what) {
    if (TagsIntact(o.tags())) return true;
    ++out_.brokenTagLists;
    if (out_.brokenTagListObjects.size() < kMaxListedValues) {
      out_.brokenTagListObjects.push_back(std::string(what) + " " + std::to_string(o.id()));
    }
    return false;
  }

  void Relation(const osmium::Relation& r) {
    if (!Intact(r, "relation")) return;
    const auto kind = HutKindOf(r.tags());
    if (!kind || Tag(r.tags(), "type") != "multipolygon") return;
    AreaHut a{HutOf(r.tags(), *kind, "relation " + std::to_string(r.id())), {}, {}};
    if (!Named(a.hut, r.tags())) return;
    for (const auto& m : r.members()) {
      if (m.type() == osmium::item_type::way) {
        a.ways.push_back(m.ref());
        relationWays_.push_back(m.ref());
      }
    }
    relationHuts_.push_back(std::move(a));
  }

  // The grade of a way: 0 untagged, 1..6; a value outside the scale is
  // counted and taken as the hardest grade, or as none when told so.
  std::uint8_t GradeOf(const osmium::TagList& tags) {
    const std::string_view value = Tag(tags, "sac_scale");
    const std::uint8_t grade = GradeOfSacScale(value);
    if (value.empty() || grade != 0 || Tag(tags, "highway").empty()) return grade;
    const std::string key = out_.unknownSacScale.size() < kMaxListedValues || out_.unknownSacScale.contains(std::string(value))
                                ? std::string(value)
                                : std::string("...");
    ++out_.unknownSacScale[key];
    return options_.unknownGradeEasy ? 0 : 6;
  }

  void Way(const osmium::Way& w) {
    ++out_.waysRead;
    if (!Intact(w, "way")) return;
    const std::uint8_t grade = GradeOf(w.tags());
    const auto verdict = WalkVerdict(w.tags(), options_.maxGrade, grade);
    if (!verdict) {
      for (const auto& n : w.nodes()) wayRefs_.push_back(n.ref());
      out_.wayStart.push_back(static_cast<std::uint32_t>(wayRefs_.size()));
      out_.wayGrade.push_back(grade);
      out_.wayRoad.push_back(RoadWithoutSidewalk(w.tags()) ? 1 : 0);
    } else if (!verdict->empty()) {
      ++out_.waysLeftOut[*verdict];
    }
    if (const auto kind = HutKindOf(w.tags())) {
      AreaHut a{HutOf(w.tags(), *kind, "way " + std::to_string(w.id())), {}, {}};
      if (Named(a.hut, w.tags())) {
        for (const auto& n : w.nodes()) a.nodes.push_back(n.ref());
        wayHuts_.push_back(std::move(a));
      }
    }
    if (std::binary_search(relationWays_.begin(), relationWays_.end(), w.id())) {
      auto& refs = memberNodes_[w.id()];
      for (const auto& n : w.nodes()) refs.push_back(n.ref());
    }
  }

  // Every node that a kept way or a hut area needs, sorted, so that a node is
  // found by its id in the node pass and kept ways hold dense indices.
  void IndexNodes() {
    ids_ = wayRefs_;
    for (const AreaHut& a : wayHuts_) ids_.insert(ids_.end(), a.nodes.begin(), a.nodes.end());
    for (const auto& [way, refs] : memberNodes_) ids_.insert(ids_.end(), refs.begin(), refs.end());
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    if (ids_.size() >= kNone32) {
      std::string names;
      for (const Source& s : sources_) names += (names.empty() ? "" : ", ") + s.name;
      throw DataError(names + ": too many nodes on walkable ways");
    }
    out_.wayNodes.reserve(wayRefs_.size());
    for (osmium::object_id_type ref : wayRefs_) out_.wayNodes.push_back(IndexOf(ref));
    std::vector<osmium::object_id_type>().swap(wayRefs_);
    out_.nodeAt.assign(ids_.size(), GeoPoint{});
    out_.nodeEle.assign(ids_.size(), kNoHeight);
    nodeTaken_.assign(ids_.size(), false);
  }

  std::uint32_t IndexOf(osmium::object_id_type id) const {
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it != ids_.end() && *it == id ? static_cast<std::uint32_t>(it - ids_.begin()) : kNone32;
  }

  void Node(const osmium::Node& n) {
    const osmium::Location loc = n.location();
    const bool intact = TagsIntact(n.tags());
    const auto kind = intact ? HutKindOf(n.tags()) : std::nullopt;
    const bool stop = intact && IsStop(n.tags());
    // A hut, stop or broken node in two files is counted from the first;
    // plain nodes are not listed, their place is taken once below.
    const bool counted = (!intact || kind || stop) && !nodesSeen_.First(n.id());
    const bool tagged = counted ? intact : Intact(n, "node");
    if (kind && !counted) {
      OsmHut hut = HutOf(n.tags(), *kind, "node " + std::to_string(n.id()));
      if (Named(hut, n.tags()) && !loc.valid()) {
        ++out_.hutsWithoutPlace;
      } else if (!hut.name.empty()) {
        hut.at = {loc.y(), loc.x()};
        out_.huts.push_back(std::move(hut));
      }
    }
    if (stop && !counted && loc.valid()) {
      std::string name(Tag(n.tags(), "name"));
      if (!name.empty()) out_.stops.push_back({std::move(name), {loc.y(), loc.x()}, ParseEle(Tag(n.tags(), "ele"))});
    }
    // Files list nodes by ascending id, so the cursor mostly just steps on;
    // a file in another order falls back to a search.
    if (cursor_ < ids_.size() && ids_[cursor_] < n.id()) {
      cursor_ = static_cast<std::size_t>(
          std::lower_bound(ids_.begin() + static_cast<std::ptrdiff_t>(cursor_), ids_.end(), n.id()) -
          ids_.begin());
    }
    std::size_t at = cursor_;
    if (at >= ids_.size() || ids_[at] != n.id()) {
      at = IndexOf(n.id());
      if (at == kNone32) return;
    }
    // The first file that has the node gives its place and height.
    if (nodeTaken_[at]) return;
    nodeTaken_[at] = true;
    if (loc.valid()) out_.nodeAt[at] = {loc.y(), loc.x()};
    if (tagged) out_.nodeEle[at] = ParseEle(Tag(n.tags(), "ele"));
  }

  // Areas lie at the centre of the bounding box of their nodes.
  void PlaceAreas() {
    auto place = [&](AreaHut& a, const std::vector<osmium::object_id_type>& nodes) {
      std::int64_t minLat = INT64_MAX, maxLat = INT64_MIN, minLon = INT64_MAX, maxLon = INT64_MIN;
      for (auto ref : nodes) {
        const std::uint32_t i = IndexOf(ref);
        if (i == kNone32 || !out_.nodeAt[i].Known()) continue;
        const GeoPoint p = out_.nodeAt[i];
        minLat = std::min<std::int64_t>(minLat, p.lat), maxLat = std::max<std::int64_t>(maxLat, p.lat);
        minLon = std::min<std::int64_t>(minLon, p.lon), maxLon = std::max<std::int64_t>(maxLon, p.lon);
      }
      if (minLat > maxLat) {
        ++out_.hutsWithoutPlace;
        return;
      }
      a.hut.at = {static_cast<std::int32_t>((minLat + maxLat) / 2),
                  static_cast<std::int32_t>((minLon + maxLon) / 2)};
      out_.huts.push_back(std::move(a.hut));
    };
    for (AreaHut& a : wayHuts_) place(a, a.nodes);
    for (AreaHut& a : relationHuts_) {
      std::vector<osmium::object_id_type> nodes;
      for (auto way : a.ways) {
        const auto it = memberNodes_.find(way);
        if (it != memberNodes_.end()) nodes.insert(nodes.end(), it->second.begin(), it->second.end());
      }
      place(a, nodes);
    }
  }

  // False for a hut left out for its name: none (counted), or one that
  // cannot be stored (listed with the object).
  bool Named(const OsmHut& hut, const osmium::TagList& tags) {
    if (!hut.name.empty()) return true;
    if (HutName(tags).empty()) {
      ++out_.unnamedHuts;
    } else {
      std::string why;
      CleanMapName(HutName(tags), why);
      out_.hutsBadName.push_back(hut.source + ": " + why);
    }
    return false;
  }

  static OsmHut HutOf(const osmium::TagList& tags, HutKind kind, std::string source) {
    OsmHut h;
    std::string why;
    h.name = CleanMapName(HutName(tags), why);
    h.ele = ParseEle(Tag(tags, "ele"));
    h.kind = kind;
    h.source = std::move(source);
    return h;
  }

  std::vector<Source> sources_;
  const ReadOptions& options_;
  const Progress& progress_;
  SeenIds relationsSeen_, waysSeen_, nodesSeen_;  // nodesSeen_: huts, stops and broken nodes only
  std::vector<bool> nodeTaken_;  // by index into ids_: a file gave the node already
  OsmExtract out_;
  std::vector<AreaHut> relationHuts_, wayHuts_;
  std::vector<osmium::object_id_type> relationWays_;  // member ways of hut relations, sorted
  std::unordered_map<osmium::object_id_type, std::vector<osmium::object_id_type>> memberNodes_;
  std::vector<osmium::object_id_type> wayRefs_;  // node ids of the kept ways, in way order
  std::vector<osmium::object_id_type> ids_;      // every node needed, ascending
  std::size_t cursor_ = 0;
};

}  // namespace

std::string CleanMapName(std::string_view raw, std::string& why) {
  if (!Utf8Length(raw)) {
    why = "name is not valid UTF-8";
    return {};
  }
  std::string out;
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || byte < 0x20 || byte == 0x7F) {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty()) why = "name is nothing but blanks and control characters";
  return out;
}

std::uint8_t GradeOfSacScale(std::string_view value) {
  static constexpr std::array<std::string_view, 6> kScale = {
      "hiking",        "mountain_hiking",         "demanding_mountain_hiking",
      "alpine_hiking", "demanding_alpine_hiking", "difficult_alpine_hiking"};
  const auto it = std::find(kScale.begin(), kScale.end(), value);
  return it == kScale.end() ? 0 : static_cast<std::uint8_t>(it - kScale.begin() + 1);
}

std::int16_t ParseEle(std::string_view value) {
  double m = 0;
  const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), m);
  if (value.empty() || ec != std::errc()) return kNoHeight;
  std::string_view rest(ptr, static_cast<std::size_t>(value.data() + value.size() - ptr));
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  if (!rest.empty() && rest != "m") return kNoHeight;
  if (!(m >= -500 && m <= 9000)) return kNoHeight;
  return static_cast<std::int16_t>(std::lround(m));
}

OsmExtract ReadOsmFile(const std::filesystem::path& file, const ReadOptions& options,
                       const Progress& progress) {
  return ReadOsmFiles({file}, options, progress);
}

OsmExtract ReadOsmFiles(const std::vector<std::filesystem::path>& files, const ReadOptions& options,
                        const Progress& progress) {
  std::vector<Source> sources;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path& file = files[i];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      throw DataError(file.string() + ": no such OpenStreetMap file");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (files[j] == file || std::filesystem::equivalent(files[j], file, ec)) {
        throw DataError(file.string() + ": the same map file is given twice");
      }
    }
    try {
      sources.push_back({osmium::io::File(file.string()), file.string(),
                         IsXmlMapFile(file) ? std::optional(file) : std::nullopt});
    } catch (const std::exception& e) {
      throw DataError(file.string() + ": not an OpenStreetMap file (" + e.what() + ")");
    }
  }
  if (sources.empty()) throw DataError("no OpenStreetMap file given");
  return Extractor(std::move(sources), options, progress).Run();
}

OsmExtract ReadOsmXml(std::string_view xml, const ReadOptions& options) {
  XmlGuard guard;
  std::string guarded;
  if (!guard.Feed(xml, guarded)) throw DataError("OSM XML: " + guard.Error());
  std::vector<Source> sources;
  sources.push_back({osmium::io::File(guarded.data(), guarded.size(), "osm"), "OSM XML", std::nullopt});
  return Extractor(std::move(sources), options, {}).Run();
}

}  // namespace pendlix::osm
