#include "data/names.hpp"

#include <gtest/gtest.h>

namespace pendlix {
namespace {

TEST(NameOrder, TrickyPairsInOrder) {
  // Each pair: the first name comes before the second.
  const std::pair<const char*, const char*> ordered[] = {
      {"Arthurhaus", "Arthur-von-Schmid-Haus"},  // hyphens ignored: h before v
      {"Wien HauptBf", "Wiener Neustadt"},       // a blank before any letter
      {"Gössl", "Gößnitz"},                      // ö as o, ß as ss: gossl before gossnitz
      {"Gösing", "Gössl"},
      {"Eben im Pongau", "Ebensee"},
      {"St. Anton am Arlberg", "Stadl an der Mur"},  // punctuation before letters
      {"Gosau", "Gosausee"},                         // a prefix first
      {"Zell am See", "Zell-Moos"},                  // zellamsee before zellmoos
      {"Mühlbach", "Muhr"},                          // ü as u
      {"admont", "Aflenz"},                          // case disregarded
      {"Ötztal", "Pass Thurn"},                      // Ö as O, not after Z
      {"Bad Aussee", "Badgastein"},
  };
  for (auto [a, b] : ordered) {
    EXPECT_LT(CompareNames(a, b), 0) << a << " / " << b;
    EXPECT_GT(CompareNames(b, a), 0) << b << " / " << a;
    EXPECT_TRUE(NameLess(a, b)) << a << " / " << b;
  }
}

TEST(NameOrder, EqualUnderTheComparison) {
  const std::pair<const char*, const char*> equal[] = {{"Salzburg", "SALZBURG"},
                                                       {"Ötztal", "otztal"},
                                                       {"Straß", "Strass"},
                                                       {"Zell-am-See", "Zellamsee"}};
  for (auto [a, b] : equal) EXPECT_EQ(CompareNames(a, b), 0) << a << " / " << b;
}

TEST(NameOrder, SameTextIgnoringCase) {
  EXPECT_TRUE(SameTextIgnoringCase("ÖTZTAL", "ötztal"));
  EXPECT_TRUE(SameTextIgnoringCase("Wien HauptBf", "wien hauptbf"));
  EXPECT_FALSE(SameTextIgnoringCase("Ötztal", "Otztal"));  // accents still count
  EXPECT_FALSE(SameTextIgnoringCase("Gosau", "Gosausee"));
}

}  // namespace
}  // namespace pendlix
