#include "data/cp1252.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pendlix {
namespace {

// Characters counted in ASCII runs and multi-byte sequences alike; any
// malformed sequence, wherever it stands, makes the text not UTF-8.
TEST(Utf8, LengthOrMalformed) {
  const struct {
    std::string text;
    std::optional<std::size_t> length;
  } cases[] = {
      {"", 0},
      {"Innsbruck", 9},
      {"Ötztal", 6},
      {"a\xc3\xa4" "b\xe2\x82\xac" "c\xf0\x9f\x9a\x82", 6},  // 2, 3 and 4 bytes
      {"abc\xff", std::nullopt},
      {"\x80" "abc", std::nullopt},                 // a continuation byte first
      {"ab\xc3", std::nullopt},                     // cut short at the end
      {"ab\xc3" "a", std::nullopt},                 // no continuation byte
      {"\xc0\x80", std::nullopt},                   // overlong
      {"x\xed\xa0\x80", std::nullopt},              // a surrogate
      {"\xf4\x90\x80\x80", std::nullopt},           // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
}

}  // namespace
}  // namespace pendlix
