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

// Latin Extended-A, U+0100..U+017F, as base letters; '?' marks the ligatures.
constexpr std::string_view kExtendedA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii??jjkkkllllllllllnnnnnnnnn"
    "oooooo??rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kExtendedA.size() == 0x80);

// Folds for matching what FoldInto leaves as it is.
bool FoldForMatch(std::string& key, char32_t cp) {
  if (cp >= 0x100 && cp < 0x180) {
    const char base = kExtendedA[cp - 0x100];
    if (base != '?') {
      key.push_back(base);
    } else {
      key += cp < 0x140 ? "ij" : "oe";
    }
    return true;
  }
  switch (cp) {
    case U'Ð':
    case U'ð':
      key.push_back('d');
      return true;
    case U'Þ':
    case U'þ':
      key += "th";
      return true;
    case U'Ș':
    case U'ș':
      key.push_back('s');
      return true;  // Romanian, comma below
    case U'Ț':
    case U'ț':
      key.push_back('t');
      return true;
    default:
      return false;
  }
}

// Smaller is closer: the same key, a name that begins with or contains the
// text, then the edit distance.
std::size_t Closeness(const EditDistanceFrom& typed, std::string_view nameKey) {
  const std::string_view typedKey = typed.Text();
  if (nameKey == typedKey) return 0;
  if (nameKey.starts_with(typedKey)) return 1;
  if (nameKey.find(typedKey) != std::string_view::npos) return 2;
  return 3 + typed.To(nameKey);
}

// The edit distance weighs only this much of a typed name: longer than any
// listed name, while a pasted page of text costs no more than a long name
// (the work grows with both lengths, for every name).
constexpr std::size_t kMaxComparedKeyBytes = 256;

char32_t LowerLatin1(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  return cp;
}

// A text's capitals made small, as SameTextIgnoringCase compares; none when
// the text is not UTF-8.
std::optional<std::string> CaseKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) return std::nullopt;
    AppendUtf8(key, LowerLatin1(*cp));
  }
  return key;
}

}  // namespace

EditDistanceFrom::EditDistanceFrom(std::string_view text) : text_(text) {
  if (text_.size() > kBitParallelBytes) return;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    positions_[i / 64][static_cast<unsigned char>(text_[i])] |= std::uint64_t{1} << (i % 64);
  }
}

std::size_t EditDistanceFrom::To(std::string_view other) const {
  const std::size_t m = text_.size();
  if (m == 0) return other.size();
  if (m > kBitParallelBytes) return EditDistance(text_, other);
  // One column of the distance table per byte of `other`, its vertical
  // differences (+1, -1) as bit sets over the bytes of text_, 64 to a word
  // (Myers' algorithm in blocks); each word hands the horizontal difference
  // of its last row to the next one, and the last word's moves the score,
  // the bottom row.
  const std::size_t words = (m + 63) / 64;
  std::array<std::uint64_t, kWords> plus{};
  std::array<std::uint64_t, kWords> minus{};
  for (std::size_t w = 0; w < words; ++w) {
    const std::size_t bits = w + 1 < words ? 64 : m - 64 * w;
    plus[w] = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  }
  const std::uint64_t lastRow = std::uint64_t{1} << ((m - 1) % 64);
  std::size_t score = m;
  for (const char c : other) {
    int carry = 1;  // the top row grows by one per byte of `other`
    for (std::size_t w = 0; w < words; ++w) {
      std::uint64_t eq = positions_[w][static_cast<unsigned char>(c)];
      const std::uint64_t xv = eq | minus[w];
      if (carry < 0) eq |= 1;
      const std::uint64_t xh = (((eq & plus[w]) + plus[w]) ^ plus[w]) | eq;
      std::uint64_t hPlus = minus[w] | ~(xh | plus[w]);
      std::uint64_t hMinus = plus[w] & xh;
      const std::uint64_t high = w + 1 < words ? std::uint64_t{1} << 63 : lastRow;
      const int out = (hPlus & high) != 0 ? 1 : (hMinus & high) != 0 ? -1 : 0;
      hPlus <<= 1;
      hMinus <<= 1;
      if (carry > 0) hPlus |= 1;
      if (carry < 0) hMinus |= 1;
      plus[w] = hMinus | ~(xv | hPlus);
      minus[w] = hPlus & xv;
      carry = out;
    }
    score = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(score) + carry);
  }
  return score;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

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

std::string NameMatchKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto cp = DecodeUtf8(utf8, pos);
    if (!cp) {
      key.push_back(utf8[pos]);
      ++pos;
      continue;
    }
    if (!FoldForMatch(key, *cp)) FoldInto(key, *cp);
  }
  return key;
}

std::vector<std::size_t> ClosestNames(const std::vector<std::string>& names, std::string_view text,
                                      std::size_t most, std::size_t fallback) {
  return NameIndex(names).Closest(text, most, fallback);
}

NameIndex::NameIndex(const std::vector<std::string>& names) : names_(&names) {
  matchKeys_.reserve(names.size());
  caseKeys_.reserve(names.size());
  for (const std::string& name : names) {
    matchKeys_.push_back(NameMatchKey(name));
    caseKeys_.push_back(CaseKey(name));
  }
}

std::vector<std::size_t> NameIndex::SameTextIgnoringCase(std::string_view text) const {
  // Two texts are the same when they are byte for byte, or when both are
  // UTF-8 and their case keys are (see pendlix::SameTextIgnoringCase).
  const std::optional<std::string> key = CaseKey(text);
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < caseKeys_.size(); ++i) {
    if (key ? caseKeys_[i] == key : (*names_)[i] == text) positions.push_back(i);
  }
  return positions;
}

std::vector<std::size_t> NameIndex::SameMatchKey(std::string_view text) const {
  const std::string key = NameMatchKey(text);
  std::vector<std::size_t> positions;
  if (key.empty()) return positions;
  for (std::size_t i = 0; i < matchKeys_.size(); ++i) {
    if (matchKeys_[i] == key) positions.push_back(i);
  }
  return positions;
}

std::vector<std::size_t> NameIndex::Closest(std::string_view text, std::size_t most,
                                            std::size_t fallback) const {
  std::string typedKey = NameMatchKey(text);
  if (typedKey.empty()) return {};
  if (typedKey.size() > kMaxComparedKeyBytes) typedKey.resize(kMaxComparedKeyBytes);
  // Edits allowed for a name to count as close: about one in three characters.
  const std::size_t tolerance = 3 + std::max<std::size_t>(2, typedKey.size() / 3);
  const EditDistanceFrom typed(typedKey);
  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // closeness, list position
  ranked.reserve(matchKeys_.size());
  for (std::size_t i = 0; i < matchKeys_.size(); ++i) {
    ranked.emplace_back(Closeness(typed, matchKeys_[i]), i);
  }
  const std::size_t wanted = std::min(ranked.size(), std::max(most, fallback));
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(wanted),
                    ranked.end());
  std::size_t keep = 0;
  while (keep < wanted && keep < most && ranked[keep].first <= tolerance) ++keep;
  if (keep == 0) keep = std::min(wanted, fallback);
  std::vector<std::size_t> positions;
  for (std::size_t k = 0; k < keep; ++k) positions.push_back(ranked[k].second);
  std::sort(positions.begin(), positions.end());
  return positions;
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
