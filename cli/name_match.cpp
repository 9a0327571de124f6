/*
 * Turns typed text into a list position in stages that stop at the first one yielding a candidate:
 * equal apart from letter case, then equal after accent folding, then near names as suggestions. A
 * result whose position stays -1 feeds DescribeFailedMatch, which passes the typed text through
 * SafeUtf8 before quoting it.
 */
#include "cli/name_match.hpp"

#include <cstddef>

#include "data/cp1252.hpp"

namespace pendlix::cli {
namespace {

constexpr std::size_t kMaxSuggestions = 5;
// Nothing close: still name the few nearest, so the user sees the spelling used.
constexpr std::size_t kFallbackSuggestions = 3;

}  // namespace

NameMatch MatchName(const NameIndex& index, std::string_view text) {
  const std::vector<std::string>& names = index.Names();
  NameMatch m;
  const std::vector<std::size_t> sameText = index.SameTextIgnoringCase(text);
  if (sameText.size() == 1) {
    m.position = static_cast<int>(sameText.front());
    return m;
  }
  // With "Au" and "AU" both listed, typing "AU" takes the second, while "au" equals neither
  // exactly and is reported as ambiguous with both names.
  if (sameText.size() > 1) {
    // A name typed exactly as listed is not ambiguous.
    for (std::size_t i : sameText) {
      if (names[i] == text) {
        m.position = static_cast<int>(i);
        return m;
      }
    }
    m.ambiguous = true;
    for (std::size_t i : sameText) m.suggestions.push_back(names[i]);
    return m;
  }
  // Typed without its accents ("Kosice", "Solden"): taken when only one name
  // folds to the same text.
  const std::vector<std::size_t> folded = index.SameMatchKey(text);
  if (folded.size() == 1) {
    m.position = static_cast<int>(folded.front());
    return m;
  }
  if (folded.size() > 1) {
    m.ambiguous = true;
    for (std::size_t i : folded) m.suggestions.push_back(names[i]);
    return m;
  }

  for (std::size_t i : index.Closest(text, kMaxSuggestions, kFallbackSuggestions)) {
    m.suggestions.push_back(names[i]);
  }
  return m;
}

NameMatch MatchName(const std::vector<std::string>& names, std::string_view text) {
  // The index lives just for this call; the result holds an int and copied strings, so nothing in
  // it refers back to the index.
  return MatchName(NameIndex(names), text);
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
      // One byte is stepped over per failure so that the loop advances; after a success the loop
      // relies on DecodeUtf8 having moved `pos`.
      ++pos;
    }
  }
  return out;
}

}  // namespace pendlix::cli
