// Writes N shifted copies of an OpenStreetMap extract as one file, to measure
// the hut import on more than the small real extracts: copy c lies 0.5° per
// column and row away from the original (16 copies a row), and its object ids
// are those of the original plus c times 2^34, so no copy shares a node, way
// or relation with another. Nodes of all copies come first, then ways, then
// relations, as readers expect. With FEEDDIR it also writes a GTFS feed whose
// stops are the named bus stops of every copy ("Name 17" in copy 17), one
// trip per copy through them, running every day of 2026.
//
//   pendlix_osm_tile IN OUT N [FEEDDIR]
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/osm.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kIdStride = std::int64_t{1} << 34;
constexpr int kCopiesPerRow = 16;
constexpr std::int32_t kShift = 5'000'000;  // 0.5° in 1e-7 degrees

struct Stop {
  std::string name;
  double lat, lon;
};

void WriteFeed(const std::filesystem::path& dir, const std::vector<std::vector<Stop>>& copies) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "agency.txt") << "agency_id,agency_name,agency_url,agency_timezone\n"
                                       "B,Bench,https://example.org,Europe/Vienna\n";
  std::ofstream(dir / "routes.txt") << "route_id,agency_id,route_short_name,route_type\nr,B,1,3\n";
  std::ofstream(dir / "calendar.txt")
      << "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
         "all,1,1,1,1,1,1,1,20260101,20261231\n";
  std::ofstream trips(dir / "trips.txt"), stops(dir / "stops.txt"), times(dir / "stop_times.txt");
  trips << "route_id,service_id,trip_id\n";
  stops << "stop_id,stop_name,stop_lat,stop_lon\n" << std::setprecision(10);
  times << "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  for (std::size_t c = 0; c < copies.size(); ++c) {
    if (copies[c].size() < 2) continue;
    trips << "r,all,t" << c << "\n";
    for (std::size_t i = 0; i < copies[c].size(); ++i) {
      const Stop& s = copies[c][i];
      // A name in quotes, its quotes doubled.
      std::string quoted = "\"";
      for (char ch : s.name + " " + std::to_string(c)) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      stops << "s" << c << "_" << i << "," << quoted << "\"," << s.lat << "," << s.lon << "\n";
      const std::size_t minute = 6 * 60 + i;
      char clock[48];
      std::snprintf(clock, sizeof clock, "%02zu:%02zu:00", minute / 60, minute % 60);
      times << "t" << c << "," << clock << "," << clock << ",s" << c << "_" << i << "," << i << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || std::atoi(argv[3]) < 1) {
    std::fprintf(stderr, "usage: pendlix_osm_tile IN OUT N [FEEDDIR]\n");
    return 2;
  }
  try {
    const std::string in = argv[1];
    const int n = std::atoi(argv[3]);
    std::vector<std::vector<Stop>> stops(static_cast<std::size_t>(n));
    osmium::io::Header header;
    header.set("generator", "pendlix_osm_tile");
    osmium::io::Writer writer(argv[2], header, osmium::io::overwrite::allow);
    for (const auto type : {osmium::osm_entity_bits::node, osmium::osm_entity_bits::way,
                            osmium::osm_entity_bits::relation}) {
      for (int c = 0; c < n; ++c) {
        const std::int64_t offset = c * kIdStride;
        const std::int32_t dx = (c % kCopiesPerRow) * kShift, dy = (c / kCopiesPerRow) * kShift;
        osmium::io::Reader reader(in, type);
        while (osmium::memory::Buffer buffer = reader.read()) {
          for (auto& node : buffer.select<osmium::Node>()) {
            node.set_id(node.id() + offset);
            const osmium::Location at = node.location();
            if (!at.valid()) continue;
            node.set_location(osmium::Location(at.x() + dx, at.y() + dy));
            const char* name = node.tags()["name"];
            const char* highway = node.tags()["highway"];
            if (name != nullptr && highway != nullptr && std::strcmp(highway, "bus_stop") == 0) {
              stops[static_cast<std::size_t>(c)].push_back(
                  {name, node.location().lat(), node.location().lon()});
            }
          }
          for (auto& way : buffer.select<osmium::Way>()) {
            way.set_id(way.id() + offset);
            for (osmium::NodeRef& ref : way.nodes()) ref.set_ref(ref.ref() + offset);
          }
          for (auto& relation : buffer.select<osmium::Relation>()) {
            relation.set_id(relation.id() + offset);
            for (osmium::RelationMember& m : relation.members()) m.set_ref(m.ref() + offset);
          }
          writer(std::move(buffer));
        }
        reader.close();
      }
    }
    writer.close();
    if (argc == 5) WriteFeed(argv[4], stops);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pendlix_osm_tile: %s\n", e.what());
    return 1;
  }
  return 0;
}
