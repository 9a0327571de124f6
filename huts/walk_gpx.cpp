#include "huts/walk_gpx.hpp"

#include <charconv>
#include <cstdint>
#include <span>

#include "data/cp1252.hpp"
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

}  // namespace pendlix
