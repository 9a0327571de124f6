#include "tests/support/golden.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pendlix::test {
namespace {

// Each line keeps its '\n', so that a last line without one differs from the
// same line with one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t n = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return lines;
}

enum class Op : char { kSame = ' ', kRemoved = '-', kAdded = '+' };

struct Step {
  Op op;
  std::size_t a;  // line of the expected text (for kSame and kRemoved)
  std::size_t b;  // line of the actual text (for kSame and kAdded)
};

// Longer middles than this (in table cells) are shown as removed and added as
// a whole rather than matched line by line; the diff stays correct, only not
// the shortest one.
constexpr std::size_t kMaxTableCells = std::size_t{1} << 22;

// A failure message shows at most this many lines of the diff.
constexpr std::size_t kMaxMessageLines = 400;

// The edit script from a to b: a common head and tail, and a longest common
// subsequence of the lines between.
std::vector<Step> EditScript(const std::vector<std::string_view>& a,
                             const std::vector<std::string_view>& b) {
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;

  std::vector<Step> steps;
  for (std::size_t i = 0; i < head; ++i) steps.push_back({Op::kSame, i, i});
  if ((n + 1) * (m + 1) > kMaxTableCells) {
    for (std::size_t i = 0; i < n; ++i) steps.push_back({Op::kRemoved, head + i, head});
    for (std::size_t j = 0; j < m; ++j) steps.push_back({Op::kAdded, head + n, head + j});
  } else {
    // lcs[i][j]: length of a longest common subsequence of a[i..n) and b[j..m).
    std::vector<std::uint32_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lcs[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        steps.push_back({Op::kSame, head + i++, head + j++});
      } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
        steps.push_back({Op::kRemoved, head + i++, head + j});
      } else {
        steps.push_back({Op::kAdded, head + i, head + j++});
      }
    }
  }
  for (std::size_t k = 0; k < tail; ++k)
    steps.push_back({Op::kSame, a.size() - tail + k, b.size() - tail + k});
  return steps;
}

// "start,count" of a hunk side as diff(1) writes it: an empty side names the
// line before it.
std::string Range(std::size_t first, std::size_t count) {
  return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        std::string_view expectedName, std::string_view actualName,
                        std::size_t context) {
  if (expected == actual) return {};
  const auto a = Lines(expected), b = Lines(actual);
  const auto steps = EditScript(a, b);

  std::string out = "--- " + std::string(expectedName) + "\n+++ " + std::string(actualName) + "\n";
  std::size_t k = 0;
  while (k < steps.size()) {
    // The next change, then the hunk around it, joining changes whose
    // unchanged stretch between them is at most twice the context.
    while (k < steps.size() && steps[k].op == Op::kSame) ++k;
    if (k == steps.size()) break;
    const std::size_t begin = k >= context ? k - context : 0;
    std::size_t end = k;
    for (;;) {
      while (end < steps.size() && steps[end].op != Op::kSame) ++end;
      std::size_t same = 0;
      while (end + same < steps.size() && steps[end + same].op == Op::kSame) ++same;
      if (end + same == steps.size() || same > 2 * context) {
        end += std::min(same, context);
        break;
      }
      end += same;
    }
    std::size_t aCount = 0, bCount = 0;
    for (std::size_t s = begin; s < end; ++s) {
      aCount += steps[s].op != Op::kAdded;
      bCount += steps[s].op != Op::kRemoved;
    }
    out += "@@ -" + Range(steps[begin].a, aCount) + " +" + Range(steps[begin].b, bCount) + " @@\n";
    for (std::size_t s = begin; s < end; ++s) {
      const std::string_view line = steps[s].op == Op::kAdded ? b[steps[s].b] : a[steps[s].a];
      out += static_cast<char>(steps[s].op);
      out += line;
      if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
    }
    k = end;
  }
  return out;
}

::testing::AssertionResult SameText(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::string diff = UnifiedDiff(expected, actual);
  std::size_t lines = 0, cut = 0;
  while (cut < diff.size() && lines < kMaxMessageLines) {
    cut = diff.find('\n', cut);
    cut = cut == std::string::npos ? diff.size() : cut + 1;
    ++lines;
  }
  if (cut < diff.size()) {
    const auto more = static_cast<std::size_t>(
        std::count(diff.begin() + static_cast<std::ptrdiff_t>(cut), diff.end(), '\n'));
    diff.resize(cut);
    diff += "... " + std::to_string(more) + " more lines of the diff\n";
  }
  return ::testing::AssertionFailure() << "the texts differ:\n" << diff;
}

}  // namespace pendlix::test
