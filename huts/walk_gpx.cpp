#include "huts/walk_gpx.hpp"

#include <charconv>
#include <cstdint>
#include <span>

#include "data/cp1252.hpp"
#include "data/dataset.hpp"
#include "data/geometry.hpp"
#include "data/lookup.hpp"
#include "data/safe_output.hpp"

namespace pendlix {

namespace {

// XML 1.0 Char: tab, line feed, carriage return, and from U+0020 on, without
// the surrogates and U+FFFE/U+FFFF.
bool AllowedInXml(char32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Fixed decimals through to_chars, which ignores the locale: a window that
// runs under a German locale must still write 47.1234567, not 47,1234567.
void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, r.ptr);
}

GpxPoint PointOf(GeoPoint at, std::int16_t height) {
  GpxPoint p{at.LatDegrees(), at.LonDegrees(), std::nullopt};
  if (height != kNoHeight) p.height = height;
  return p;
}

void AppendPointAttributes(std::string& out, const GpxPoint& p) {
  out += " lat=\"";
  AppendFixed(out, p.lat, 7);
  out += "\" lon=\"";
  AppendFixed(out, p.lon, 7);
  out += '"';
}

void AppendHeight(std::string& out, const GpxPoint& p) {
  if (!p.height) return;
  out += "<ele>";
  AppendFixed(out, *p.height, 1);
  out += "</ele>";
}

}  // namespace

std::string EscapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c) ++pos;  // a malformed byte: skipped, and replaced below
    switch (c.value_or(0)) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: AppendUtf8(out, c && AllowedInXml(*c) ? *c : U'\uFFFD');
    }
  }
  return out;
}

std::string GpxDocument(const GpxWalk& walk) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Pendlix\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
  out += "  <metadata>\n    <name>" + EscapeXml(walk.name) + "</name>\n";
  if (!walk.copyright.empty()) {
    out += "    <copyright author=\"" + EscapeXml(walk.copyright) + "\">";
    if (!walk.license.empty()) out += "<license>" + EscapeXml(walk.license) + "</license>";
    out += "</copyright>\n";
  }
  out += "  </metadata>\n";
  // The schema's order: ele before name in a waypoint, waypoints before tracks.
  for (const GpxWaypoint& w : walk.waypoints) {
    out += "  <wpt";
    AppendPointAttributes(out, w.at);
    out += '>';
    AppendHeight(out, w.at);
    out += "<name>" + EscapeXml(w.name) + "</name></wpt>\n";
  }
  out += "  <trk>\n    <name>" + EscapeXml(walk.name) + "</name>\n    <trkseg>\n";
  for (const GpxPoint& p : walk.points) {
    out += "      <trkpt";
    AppendPointAttributes(out, p);
    if (p.height) {
      out += '>';
      AppendHeight(out, p);
      out += "</trkpt>\n";
    } else {
      out += "/>\n";
    }
  }
  out += "    </trkseg>\n  </trk>\n</gpx>\n";
  return out;
}

void WriteGpxFile(const std::filesystem::path& target, const GpxWalk& walk) {
  const std::string text = GpxDocument(walk);
  ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

GpxWalk WalkToHutGpx(const Dataset& d, const std::vector<EdgeNo>& route) {
  GpxWalk walk;
  if (route.empty()) return walk;
  const HutEdge& first = d.Edge(route.front());
  const HutEdge& last = d.Edge(route.back());
  const std::string start = d.IsHutNode(first.to) ? HutNameOfNode(d, first.to)
                                                  : StationName(d, StationOfNode(first.to));
  walk.name = start + " – " + HutNameOfNode(d, last.from);
  if (d.info.name.find(kOsmCredit) != std::string::npos) {
    walk.copyright = "© OpenStreetMap-Mitwirkende";
    walk.license = "https://opendatacommons.org/licenses/odbl/";
  }
  GeoPoint previous;
  for (const EdgeNo e : route) {
    for (const WalkPoint& p : WalkPathPoints(d, e)) {
      // A path starts at its station or hut and then at the point where that
      // meets the ways, often the same place, and so does the next leg where
      // the last one ends: one point there, with the last height known.
      if (!walk.points.empty() && p.at == previous) {
        if (p.height != kNoHeight) walk.points.back().height = p.height;
        continue;
      }
      walk.points.push_back(PointOf(p.at, p.height));
      previous = p.at;
    }
    const std::uint32_t hut = d.HutOfNode(d.Edge(e).from);
    const HutSite site = HutSiteOf(d, hut);
    if (site.at.Known()) walk.waypoints.push_back({PointOf(site.at, site.height), d.hutNames[hut]});
  }
  return walk;
}

}  // namespace pendlix
