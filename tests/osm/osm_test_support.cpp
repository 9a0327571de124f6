/*
 * Captures a command's result through a temporary file, and turns GPX bytes into points with expat
 * callbacks. ReadGpx gives the parser one Reader as user data: start tags add a point or choose
 * the string to collect into, character data fills it, end tags store it. The handlers share
 * `point` and `text`, so they rely on that order.
 */
#include "tests/osm/osm_test_support.hpp"

#include <expat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pendlix::test {

std::string RunCommand(const std::string& command) {
  const std::string out = (std::filesystem::temp_directory_path() / "pendlix-osm-test.out").string();
  const int status = std::system((command + " > " + out + " 2>&1").c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(out);
  // std::system gives a wait status, not the exit code: an exit with 1 arrives as 256 and is
  // unpacked to 1.
  return std::to_string(WEXITSTATUS(status)) + "\n" + text;
}

namespace {

struct Reader {
  ReadBackGpx gpx;
  GpxPoint* point = nullptr;  // the trkpt or wpt being read
  std::string* text = nullptr;  // the character data being collected
  std::string ele, name;

  static const char* Attribute(const char** atts, const char* key) {
    for (; atts[0] != nullptr; atts += 2) {
      if (std::strcmp(atts[0], key) == 0) return atts[1];
    }
    return nullptr;
  }

  void Start(const char* el, const char** atts) {
    const std::string e = el;
    if (e == "gpx") {
      if (const char* v = Attribute(atts, "version")) gpx.version = v;
    } else if (e == "trkpt" || e == "wpt") {
      const char* lat = Attribute(atts, "lat");
      const char* lon = Attribute(atts, "lon");
      // A missing coordinate becomes 999, outside the range of degrees, so it can't pass for a
      // real place.
      GpxPoint p{lat ? std::atof(lat) : 999, lon ? std::atof(lon) : 999, std::nullopt};
      if (e == "trkpt") {
        gpx.track.push_back(p);
        // Growing the vector would invalidate this pointer, but adding the next point also sets it
        // anew.
        point = &gpx.track.back();
      } else {
        gpx.waypoints.push_back({p, {}});
        point = &gpx.waypoints.back().at;
      }
    } else if (e == "ele" && point != nullptr) {
      ele.clear();
      text = &ele;
    } else if (e == "name" && point != nullptr) {
      // A name outside a point, such as a track's own, is passed over.
      name.clear();
      text = &name;
    }
  }

  void End(const char* el) {
    const std::string e = el;
    if (e == "ele" && point != nullptr) point->height = std::atof(ele.c_str());
    if (e == "name" && point != nullptr && !gpx.waypoints.empty()) gpx.waypoints.back().name = name;
    if (e == "trkpt" || e == "wpt") point = nullptr;
    text = nullptr;
  }
};

}  // namespace

ReadBackGpx ReadGpx(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Reader r;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &r);
  XML_SetElementHandler(
      parser,
      [](void* u, const XML_Char* el, const XML_Char** atts) { static_cast<Reader*>(u)->Start(el, atts); },
      [](void* u, const XML_Char* el) { static_cast<Reader*>(u)->End(el); });
  XML_SetCharacterDataHandler(parser, [](void* u, const XML_Char* s, int len) {
    auto* reader = static_cast<Reader*>(u);
    // expat may deliver one text in several pieces without a terminating null, hence the append by
    // length.
    if (reader->text != nullptr) reader->text->append(s, static_cast<std::size_t>(len));
  });
  // The final 1 marks the end of input, so an unclosed element fails; points read before an error
  // are still returned.
  r.gpx.wellFormed = !bytes.empty() &&
                     XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return r.gpx;
}

}  // namespace pendlix::test
