#include "data/names.hpp"

#include <algorithm>

#include "data/cp1252.hpp"

namespace pendlix {
namespace {

// Folds one code point into key bytes. Letters give 'a'..'z'; anything that is
// not a letter gives a byte below 'a' so that it sorts before every letter.
void FoldInto(std::string& key, char32_t cp) {
  if (cp == U'-') return;  // hyphens are ignored
  if (cp >= U'A' && cp <= U'Z') {
    key.push_back(static_cast<char>(cp - U'A' + U'a'));
    return;
  }
  if (cp >= U'a' && cp <= U'z') {
    key.push_back(static_cast<char>(cp));
    return;
  }
  if (cp < 0x80) {
    // Blank, punctuation and digits: keep their ASCII order, all before 'a'.
    key.push_back(static_cast<char>(cp < U'a' ? cp : U'`'));
    return;
  }
  if (cp == U'ß') {
    key += "ss";
    return;
  }
  // Latin-1 letters with diacritics compare as their base letter.
  static constexpr std::u32string_view kFrom =
      U"ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿ";
  static constexpr std::string_view kTo =
      "aaaaaaaaaaaacceeeeeeeeiiiiiiiinnoooooooooooouuuuuuuuyyy";
  static_assert(kFrom.size() == kTo.size());
  if (auto at = kFrom.find(cp); at != std::u32string_view::npos) {
    key.push_back(kTo[at]);
    return;
  }
  if (cp == U'Æ' || cp == U'æ') {
    key += "ae";
    return;
  }
  // Any other character: after the letters, in code point order.
  AppendUtf8(key, cp);
}

char32_t LowerLatin1(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  return cp;
}

}  // namespace

std::string NameSortKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto cp = DecodeUtf8(utf8, pos);
    if (!cp) {  // malformed byte: keep it so that different names stay different
      key.push_back(utf8[pos]);
      ++pos;
      continue;
    }
    FoldInto(key, *cp);
  }
  return key;
}

int CompareNames(std::string_view a, std::string_view b) {
  const std::string ka = NameSortKey(a), kb = NameSortKey(b);
  const int c = ka.compare(kb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size()) {
    auto ca = DecodeUtf8(a, pa);
    auto cb = DecodeUtf8(b, pb);
    if (!ca || !cb) return a == b;
    if (LowerLatin1(*ca) != LowerLatin1(*cb)) return false;
  }
  return pa == a.size() && pb == b.size();
}

}  // namespace pendlix
