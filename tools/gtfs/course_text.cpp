#include "tools/gtfs/course_text.hpp"

#include <algorithm>

#include "data/cp1252.hpp"

namespace pendlix::gtfs {
namespace {

bool HasDigit(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Base letters of Latin Extended-A, U+0100 to U+017F, one per code point.
// The few of them that Windows-1252 holds (Œ œ Š š Ÿ Ž ž) never get here.
constexpr std::string_view kLatinExtendedABase =
    "AaAaAaCcCcCcCcDd"   // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "DdEeEeEeEeEeGgGg"   // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "GgGgHhHhIiIiIiIi"   // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "IiIiJjKkkLlLlLlL"   // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "lLlNnNnNnnNnOoOo"   // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "OoOoRrRrRrSsSsSs"   // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "SsTtTtTtUuUuUuUu"   // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "UuUuWwYyYZzZzZzs";  // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
static_assert(kLatinExtendedABase.size() == 0x80);

// The letters to write for a character Windows-1252 cannot hold; "" when
// there is no base letter.
std::string_view BaseLetters(char32_t cp) {
  if (cp == U'\u0132') return "IJ";
  if (cp == U'\u0133') return "ij";
  if (cp >= 0x100 && cp < 0x180) return kLatinExtendedABase.substr(cp - 0x100, 1);
  switch (cp) {
    case U'\u0218':  // Ș, Romanian comma below
      return "S";
    case U'\u0219':
      return "s";
    case U'\u021A':
      return "T";
    case U'\u021B':
      return "t";
    case U'\u2010':  // hyphen and non-breaking hyphen
    case U'\u2011':
      return "-";
    default:
      return "";
  }
}

}  // namespace

std::string CourseTextBytes(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) {
      out.push_back('?');
      pos = start + 1;
      continue;
    }
    if (const auto b = Utf8ToCp1252(utf8.substr(start, pos - start))) {
      out += *b;
      continue;
    }
    const std::string_view base = BaseLetters(*cp);
    out += base.empty() ? std::string_view("?") : base;
  }
  return out;
}

std::string_view ModeWord(int t) {
  switch (t) {
    case 0:
      return "Tram";
    case 1:
      return "U-Bahn";
    case 2:
      return "Zug";
    case 3:
      return "Bus";
    case 4:
      return "Schiff";
    case 5:
      return "Tram";  // cable tram
    case 6:
      return "Seilbahn";
    case 7:
      return "Standseilbahn";
    case 11:
      return "Bus";  // trolleybus
    case 12:
      return "Zug";  // monorail
    default:
      break;
  }
  if (t >= 200 && t < 300) return "Bus";  // coach
  if (t >= 100 && t < 400) return "Zug";  // railway and suburban railway
  if (t >= 400 && t < 700) return "U-Bahn";
  if (t >= 700 && t < 900) return "Bus";  // bus and trolleybus
  if (t >= 900 && t < 1000) return "Tram";
  if ((t >= 1000 && t < 1100) || (t >= 1200 && t < 1300)) return "Schiff";
  if (t >= 1100 && t < 1200) return "Flug";
  if (t >= 1300 && t < 1400) return "Seilbahn";
  if (t >= 1400 && t < 1500) return "Standseilbahn";
  if (t >= 1500 && t < 1600) return "Taxi";
  return "Bus";
}

std::string LineDesignation(std::string_view routeShortName, std::string_view routeLongName,
                            std::string_view tripShortName) {
  if (routeShortName.empty()) {
    return std::string(tripShortName.empty() ? routeLongName : tripShortName);
  }
  if (!HasDigit(routeShortName) && AllDigits(tripShortName)) {
    return std::string(routeShortName) + std::string(tripShortName);
  }
  return std::string(routeShortName);
}

}  // namespace pendlix::gtfs
