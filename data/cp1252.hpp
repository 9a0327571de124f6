// The course text pool stores Windows-1252 bytes; everything else in the
// program is UTF-8. All conversions between the two go through here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pendlix {

std::string Cp1252ToUtf8(std::span<const std::uint8_t> bytes);

// Fails (nullopt) for text that is not valid UTF-8 or holds a character that
// Windows-1252 cannot represent.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Decodes one code point at `pos` and advances it; nullopt on malformed UTF-8.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

// Number of characters (code points) of valid UTF-8; nullopt when malformed.
std::optional<std::size_t> Utf8Length(std::string_view s);

}  // namespace pendlix
