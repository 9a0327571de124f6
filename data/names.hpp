// The one name order of station and hut lists (and of the sorted destination
// box): letter case disregarded, umlauts and accented letters as the plain
// letter, ß as ss, hyphens ignored, blanks and other punctuation before any
// letter, and a name that is the beginning of another first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pendlix {

// The byte string whose plain lexicographic order is the name order.
std::string NameSortKey(std::string_view utf8);

// <0, 0 or >0. Two different names may compare equal (e.g. "Gössl", "Gößl").
int CompareNames(std::string_view a, std::string_view b);

inline bool NameLess(std::string_view a, std::string_view b) { return CompareNames(a, b) < 0; }

// The key a typed text is matched with: the name order's key, and besides
// every other Latin letter with a diacritic as its base letter ("Košice",
// "Łódź", "Brașov" as "kosice", "lodz", "brasov"), so that a name can be
// typed without its accents. Not an order: stored name lists keep the name
// order above.
std::string NameMatchKey(std::string_view utf8);

// List positions of the names closest to `text` (by NameMatchKey), at most
// `most` of them, in list order: those equal to it, beginning with it,
// containing it, then those a few typing errors away. When none is that
// close, the `fallback` nearest ones. Works out every name's key; a list
// looked up more than once is better kept in a NameIndex.
std::vector<std::size_t> ClosestNames(const std::vector<std::string>& names, std::string_view text,
                                      std::size_t most, std::size_t fallback);

// A name list with the keys a typed name is compared with, worked out once
// rather than for every name at every lookup. Refers to `names`, which must
// outlive it unchanged.
class NameIndex {
 public:
  explicit NameIndex(const std::vector<std::string>& names);

  const std::vector<std::string>& Names() const { return *names_; }
  // List positions, in list order, of the names that are `text` when letter
  // case is disregarded, as SameTextIgnoringCase compares.
  std::vector<std::size_t> SameTextIgnoringCase(std::string_view text) const;
  // List positions, in list order, of the names whose NameMatchKey is the
  // text's: the same name once case and accents are folded.
  std::vector<std::size_t> SameMatchKey(std::string_view text) const;
  // As ClosestNames above.
  std::vector<std::size_t> Closest(std::string_view text, std::size_t most,
                                   std::size_t fallback) const;

 private:
  const std::vector<std::string>* names_;
  std::vector<std::string> matchKeys_;  // NameMatchKey per name
  // Per name, the text with its capitals made small; none when it is not
  // UTF-8, since such a name is the same text only as itself.
  std::vector<std::optional<std::string>> caseKeys_;
};

// Levenshtein distance between byte strings: insertions, deletions and
// substitutions of single bytes.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The same from one text to many others, as a name lookup measures it: the
// text's byte positions are taken once, and a text of up to 256 bytes is
// compared in machine words, 64 of its bytes to a word, per byte of the
// other (longer ones as EditDistance does).
class EditDistanceFrom {
 public:
  explicit EditDistanceFrom(std::string_view text);
  std::string_view Text() const { return text_; }
  std::size_t To(std::string_view other) const;

 private:
  static constexpr std::size_t kWords = 4;
  static constexpr std::size_t kBitParallelBytes = 64 * kWords;
  std::string_view text_;
  // Per word of text_ and byte value: where the byte stands in that word's bytes.
  std::array<std::array<std::uint64_t, 256>, kWords> positions_{};
};

// Same text when letter case is disregarded (ASCII and Latin-1 letters:
// "ötztal" equals "Ötztal"), accents still count.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace pendlix
