#include "data/names.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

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

// The index's keys, worked out per name beforehand, find the same names as
// comparing the texts pairwise: case variants, accents that still count, and
// bytes that are not UTF-8, which equal only themselves.
TEST(NameIndex, SameTextAsThePairwiseComparison) {
  const std::vector<std::string> names = {
      "Innsbruck", "INNSBRUCK", "Ötztal", "ÖTZTAL", "Otztal",   "Au\xff", "au\xff",
      "Wien",      "Wien Hbf",  "Straße", "STRASSE", "\xc3",   "",        "\xc0\x80"};
  std::vector<std::string> texts = names;
  texts.insert(texts.end(), {"innsbruck", "ötztal", "AU\xff", "wien hbf", "\xc3\xa4", "@", "Inns"});
  const NameIndex index(names);
  for (const std::string& text : texts) {
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (SameTextIgnoringCase(names[i], text)) expected.push_back(i);
    }
    EXPECT_EQ(index.SameTextIgnoringCase(text), expected) << text;
  }
}

TEST(EditDistance, KnownDistances) {
  const std::string sixtyFour(64, 'a');
  const struct {
    std::string a, b;
    std::size_t distance;
  } cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"abc", "", 3},
      {"kitten", "sitting", 3},
      {"innsbruck", "insbruk", 2},
      {"hbf", "bahnhof", 5},
      {sixtyFour, sixtyFour + "a", 1},
      {sixtyFour, "b" + sixtyFour.substr(1), 1},
      {sixtyFour + "b", sixtyFour, 1},  // past one machine word
      {sixtyFour + "xyz" + sixtyFour, sixtyFour + sixtyFour, 3},
      {std::string(300, 'a'), std::string(290, 'a'), 10},  // past the words
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistanceFrom(c.a).To(c.b), c.distance) << c.a << " / " << c.b;
  }
}

// The word-parallel distance against the table, on texts of every length up
// to past the four machine words, over a few letters so that matches are
// frequent.
TEST(EditDistance, WordParallelAgreesWithTheTable) {
  std::mt19937 random(7);
  const auto text = [&random](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s.push_back("abcd\xc3"[random() % 5]);
    return s;
  };
  for (std::size_t length = 0; length <= 260; ++length) {
    for (int k = 0; k < 8; ++k) {
      const std::string a = text(length);
      const std::string b = text(random() % 300);
      ASSERT_EQ(EditDistanceFrom(a).To(b), EditDistance(a, b)) << a << " / " << b;
    }
  }
}

}  // namespace
}  // namespace pendlix
