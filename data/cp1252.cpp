/*
 * Converts text between Windows-1252 bytes and UTF-8, one code point at a time. Both directions
 * share the table for bytes 0x80-0x9F, read by index one way and searched the other. AppendUtf8
 * builds the output of the first direction, while DecodeUtf8 feeds the second and the character
 * count. Callers loop on a position that DecodeUtf8 advances, and a malformed sequence ends the
 * whole conversion or count with nullopt.
 */
#include "data/cp1252.hpp"

#include <array>

namespace pendlix {
namespace {

// Code points of bytes 0x80-0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Picks the shortest form by range and leaves the validity of the code point to the caller. 0x20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last byte needed sits at pos + extra, so a sequence cut off by the end of the text fails
  // before the loop could read past it.
  if (pos + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Reject overlong forms and surrogates.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, so it fails here.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // Moves only after the checks have passed, so a failed call leaves pos where it was.
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::optional<std::size_t> Utf8Length(std::string_view s) {
  std::size_t pos = 0, n = 0;
  while (pos < s.size()) {
    // Most text is ASCII: a byte below 0x80 is a character of its own.
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
    } else if (!DecodeUtf8(s, pos)) {
      return std::nullopt;
    }
    ++n;
  }
  return n;
}

std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0) {
      cp = kHigh[b - 0x80];
      if (cp == 0) cp = 0xFFFD;  // undefined byte: show the replacement character
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    // Code points in these two ranges equal their bytes. 0x80-0x9F go on to the table, which holds
    // none of them, so they fail.
    if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
      out.push_back(static_cast<char>(*cp));
      continue;
    }
    bool found = false;
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
      if (kHigh[i] != 0 && kHigh[i] == *cp) {
        out.push_back(static_cast<char>(0x80 + i));
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

}  // namespace pendlix
