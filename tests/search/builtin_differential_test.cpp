// The fast pick against the walk of the whole OpenList on the built-in data.
#include <gtest/gtest.h>

#include "data/builtin.hpp"
#include "tests/search/differential.hpp"

namespace pendlix {
namespace {

TEST(FastPick, SameTextAndWorkWordsAsReferenceOnBuiltinTimetable) {
  const Dataset d = LoadBuiltinDataset();
  const int journeys = test::RunBothPicks(d, 20260101, 50);
  EXPECT_GT(journeys, 5) << "a tenth of the searches should print a journey";
  // The same data on a random calendar and dates.
  const int dated = test::RunBothPicks(d, 20260102, 50, /*dated=*/true);
  EXPECT_GT(dated, 2) << "some dated searches should print a journey";
}

}  // namespace
}  // namespace pendlix
