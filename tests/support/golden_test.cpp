// The unified diff of the golden-text helper: hunks, context, joined changes,
// insertions into empty sides and a last line without a newline.
#include "tests/support/golden.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pendlix::test {
namespace {

// "1\n2\n...\nn\n"
std::string Numbers(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + "\n";
  return s;
}

// Changes the first match only, and `from` must occur in the text, or replace throws. The newlines
// around "\n5\n" tie the match to a whole line, so that it cannot hit part of a longer number.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct Case {
  const char* name;
  std::string expected, actual, diff;
};

TEST(UnifiedDiff, Cases) {
  const std::string head = "--- expected\n+++ actual\n";
  const Case cases[] = {
      {"equal texts", Numbers(5), Numbers(5), ""},
      {"one changed line with three lines of context", Numbers(10),
       Replace(Numbers(10), "\n5\n", "\nfünf\n"),
       head + "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+fünf\n 6\n 7\n 8\n"},
      {"changes seven lines apart make two hunks", Numbers(12),
       Replace(Replace(Numbers(12), "\n2\n", "\nB\n"), "\n10\n", "\nJ\n"),
       head + "@@ -1,5 +1,5 @@\n 1\n-2\n+B\n 3\n 4\n 5\n@@ -7,6 +7,6 @@\n 7\n 8\n 9\n-10\n+J\n "
              "11\n 12\n"},
      {"changes six lines apart share a hunk", Numbers(9),
       Replace(Replace(Numbers(9), "1\n", "A\n"), "\n8\n", "\nH\n"),
       head + "@@ -1,9 +1,9 @@\n-1\n+A\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+H\n 9\n"},
      {"lines added at the start of an empty text", "", "a\nb\n",
       head + "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"a line removed in the middle", Numbers(3), "1\n3\n",
       head + "@@ -1,3 +1,2 @@\n 1\n-2\n 3\n"},
      {"last line without a newline", "a\nb\n", "a\nb",
       head + "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnifiedDiff(c.expected, c.actual), c.diff);
  }
}

TEST(UnifiedDiff, LongMiddleStillGivesACorrectDiff) {
  // Too long to match line by line: the whole middle shows as removed and added.
  std::string a = "same\n", b = "same\n";
  // The table would need 5001 * 5001 = 25,010,001 cells, well above the limit of 4,194,304. The
  // prefixes keep the two sides from sharing a line here, so "same" is the whole common head.
  for (int i = 0; i < 5000; ++i) {
    a += "a" + std::to_string(i) + "\n";
    b += "b" + std::to_string(i) + "\n";
  }
  const std::string diff = UnifiedDiff(a, b);
  // The 5001 lines are the shared one plus 5000 changed ones. Removals all come before additions,
  // so "-a0" follows the context line directly and "+b4999" ends the diff.
  EXPECT_TRUE(diff.starts_with("--- expected\n+++ actual\n@@ -1,5001 +1,5001 @@\n same\n-a0\n"));
  EXPECT_TRUE(diff.ends_with("\n+b4999\n"));
}

TEST(SameText, FailureMessageIsTheDiff) {
  EXPECT_TRUE(SameText("x\n", "x\n"));
  const auto r = SameText("x\ny\n", "x\nz\n");
  ASSERT_FALSE(r);
  EXPECT_EQ(std::string(r.message()),
            "the texts differ:\n--- expected\n+++ actual\n@@ -1,2 +1,2 @@\n x\n-y\n+z\n");
}

TEST(SameText, LongDiffIsCutInTheMessage) {
  // 1000 changed lines: 2000 lines of changes plus three of headers.
  std::string a, b;
  for (int i = 0; i < 1000; ++i) {
    a += "a" + std::to_string(i) + "\n";
    b += "b" + std::to_string(i) + "\n";
  }
  // The diff has 2003 lines, of which 400 stay, leaving the 1603 named in the note.
  const std::string message = SameText(a, b).message();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 402);  // first line, 400, the note
  EXPECT_TRUE(message.ends_with("\n... 1603 more lines of the diff\n"))
      << message.substr(message.size() - 80);
}

}  // namespace
}  // namespace pendlix::test
