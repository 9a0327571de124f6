#include "cli/name_match.hpp"

#include <algorithm>
#include <cstddef>

#include "data/cp1252.hpp"
#include "data/names.hpp"

namespace pendlix::cli {
namespace {

constexpr std::size_t kMaxSuggestions = 5;
constexpr std::size_t kFallbackSuggestions = 3;
// The edit distance weighs only this much of a typed name: longer than any
// listed name, so no suggestion changes, while a pasted page of text costs
// no more than a long name (the work grows with both lengths, for every name).
constexpr std::size_t kMaxComparedKeyBytes = 256;

// Edit distance between two folded keys (bytes); the caller keeps both short.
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

// Smaller is closer. The folded key disregards case, accents, ß/ss and
// hyphens, so "Solden" finds "Sölden" at distance 0; a name that begins with
// or contains the text comes next, then the edit distance decides.
std::size_t Closeness(std::string_view typedKey, std::string_view nameKey) {
  if (nameKey == typedKey) return 0;
  if (nameKey.starts_with(typedKey)) return 1;
  if (nameKey.find(typedKey) != std::string_view::npos) return 2;
  return 3 + EditDistance(typedKey, nameKey);
}

}  // namespace

NameMatch MatchName(const std::vector<std::string>& names, std::string_view text) {
  NameMatch m;
  std::vector<int> sameText;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameTextIgnoringCase(names[i], text)) sameText.push_back(static_cast<int>(i));
  }
  if (sameText.size() == 1) {
    m.position = sameText.front();
    return m;
  }
  if (sameText.size() > 1) {
    // A name typed exactly as listed is not ambiguous.
    for (int i : sameText) {
      if (names[static_cast<std::size_t>(i)] == text) {
        m.position = i;
        return m;
      }
    }
    m.ambiguous = true;
    for (int i : sameText) m.suggestions.push_back(names[static_cast<std::size_t>(i)]);
    return m;
  }

  std::string typedKey = NameSortKey(text);
  if (typedKey.empty()) return m;
  if (typedKey.size() > kMaxComparedKeyBytes) typedKey.resize(kMaxComparedKeyBytes);
  // Edits allowed for a name to count as close: about one in three characters.
  const std::size_t tolerance = 3 + std::max<std::size_t>(2, typedKey.size() / 3);
  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // closeness, list position
  for (std::size_t i = 0; i < names.size(); ++i) {
    ranked.emplace_back(Closeness(typedKey, NameSortKey(names[i])), i);
  }
  std::sort(ranked.begin(), ranked.end());
  std::size_t keep = 0;
  while (keep < ranked.size() && keep < kMaxSuggestions && ranked[keep].first <= tolerance) ++keep;
  // Nothing close: still name the few nearest, so the user sees the spelling used.
  if (keep == 0) keep = std::min(ranked.size(), kFallbackSuggestions);
  ranked.resize(keep);
  std::sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a.second < b.second; });
  for (auto [closeness, i] : ranked) m.suggestions.push_back(names[i]);
  return m;
}

std::string DescribeFailedMatch(const NameMatch& m, std::string_view what, std::string_view text) {
  std::string out = std::string(m.ambiguous ? "ambiguous " : "unknown ") + std::string(what) +
                    " \"" + SafeUtf8(text) + "\"";
  if (!m.suggestions.empty()) {
    out += m.ambiguous ? "; it matches: " : "; closest: ";
    for (std::size_t i = 0; i < m.suggestions.size(); ++i) {
      if (i > 0) out += ", ";
      out += m.suggestions[i];
    }
  }
  return out;
}

std::string SafeUtf8(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const auto cp = DecodeUtf8(text, pos)) {
      AppendUtf8(out, *cp);
    } else {
      AppendUtf8(out, U'\uFFFD');
      ++pos;
    }
  }
  return out;
}

}  // namespace pendlix::cli
