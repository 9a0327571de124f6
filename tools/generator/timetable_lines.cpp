/*
 * Turns line profiles into timed courses. A profile is written out or timed from catalogue
 * coordinates, may be reversed or cut, and is then laid out from a start time with its names
 * resolved to station numbers. Profile minutes count from the first departure, so reworked
 * profiles start at 0 again.
 */
#include "tools/generator/timetable_lines.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/generator/station_catalogue.hpp"

namespace pendlix::gen {

std::uint16_t StationOf(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    return static_cast<std::uint16_t>(std::stoi(std::string(name.substr(1))));
  }
  return StationNumber(name);
}

Profile Reversed(const Profile& p) {
  const int total = p.back().at;
  Profile r;
  // The old departure mirrors into the new arrival: with a total of 30, a stop at 10 standing 2 is
  // reached at 18 and left at 20.
  for (auto it = p.rbegin(); it != p.rend(); ++it) {
    r.push_back({it->name, total - it->at - it->dwell, it->dwell});
  }
  r.front().at = 0;
  r.front().dwell = 0;
  r.back().dwell = 0;
  return r;
}

// The stops from..to (inclusive) of a profile, re-based to start at 0.
Profile Slice(const Profile& p, std::size_t from, std::size_t to) {
  Profile r(p.begin() + static_cast<std::ptrdiff_t>(from),
            p.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  // Counts from the departure at the new first stop, so its standing time does not lengthen the
  // first leg.
  const int base = r.front().at + r.front().dwell;
  for (auto& h : r) h.at -= base;
  r.front().at = 0;
  r.front().dwell = 0;
  r.back().dwell = 0;
  return r;
}

GenCourse Run(const Profile& p, int start, std::string text, Validity v, std::string line) {
  GenCourse c;
  c.text = std::move(text);
  c.validity = v;
  c.line = std::move(line);
  for (std::size_t i = 0; i < p.size(); ++i) {
    GenStop s;
    s.station = StationOf(p[i].name);
    if (i > 0) s.arr = start + p[i].at;
    if (i + 1 < p.size()) s.dep = start + p[i].at + (i > 0 ? p[i].dwell : 0);
    c.stops.push_back(s);
  }
  return c;
}

static double Km(const CatalogueStation& a, const CatalogueStation& b) {
  const double dy = (a.lat - b.lat) * 111.2;
  // A degree of longitude shrinks with the cosine of the latitude, taken midway between both
  // stations.
  const double dx = (a.lon - b.lon) * 111.2 * std::cos((a.lat + b.lat) / 2 * 3.14159265 / 180);
  return std::sqrt(dx * dx + dy * dy);
}

// A profile from the catalogue's coordinates: road or track distance is taken
// as 1.3 times the straight line.
Profile TimedProfile(const std::vector<std::string_view>& names, double kmh, int dwell) {
  Profile p;
  int t = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      const double km =
          Km(*FindCatalogueStation(names[i - 1]), *FindCatalogueStation(names[i])) * 1.3;
      // Rounds to whole minutes but gives each leg at least 2: at 60 km/h, 13 km takes 13 minutes
      // and 1.3 km takes 2.
      t += std::max(2, static_cast<int>(std::lround(km / kmh * 60)));
    }
    p.push_back({names[i], t, (i == 0 || i + 1 == names.size()) ? 0 : dwell});
    t += p.back().dwell;
  }
  return p;
}

double Kilometres(std::uint16_t a, std::uint16_t b) {
  const CatalogueStation* sa = nullptr;
  const CatalogueStation* sb = nullptr;
  for (const auto& s : StationCatalogue()) {
    if (s.station == a) sa = &s;
    if (s.station == b) sb = &s;
  }
  if (sa == nullptr || sb == nullptr) throw std::runtime_error("no coordinates for a station");
  return Km(*sa, *sb);
}

}  // namespace pendlix::gen
