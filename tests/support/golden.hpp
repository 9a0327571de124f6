// Comparison of whole texts for golden tests: on a difference the failure
// message is a unified diff (expected as "-", actual as "+"), so a changed
// line shows as such instead of two pages of text.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pendlix::test {

// The lines of `actual` that differ from `expected` as a unified diff with
// `context` unchanged lines around each change; empty when the texts are equal.
// Lines end at '\n'; a last line without one is marked as in diff(1).
std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        std::string_view expectedName = "expected",
                        std::string_view actualName = "actual", std::size_t context = 3);

// For EXPECT_TRUE/ASSERT_TRUE: success when the texts are equal, otherwise a
// failure whose message is their unified diff.
::testing::AssertionResult SameText(std::string_view expected, std::string_view actual);

}  // namespace pendlix::test
