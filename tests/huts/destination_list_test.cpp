#include "huts/destination_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendlix {
namespace {

using Names = std::vector<std::string>;

TEST(SortedNameList, KeepsNameOrderAndSkipsSameTextInAnyCase) {
  SortedNameList box;
  box.Assign({"Zell am See", "Abtenau"});  // all-stations copy, not yet sorted
  box.ClearAndSort();
  for (const char* name : {"Ötztal", "Oberndorf", "kufstein", "Kufstein", "Arthurhaus HSt",
                           "ÖTZTAL", "St. Johann i.T", "Steinach", "Gößl", "Gössl"}) {
    box.AddUnlessPresent(name);
  }
  // Umlauts as the plain letter, case disregarded, blank before letters;
  // "Gößl" and "Gössl" compare equal but are different texts, so both stay,
  // in the order they came.
  EXPECT_EQ(box.Names(), (Names{"Arthurhaus HSt", "Gößl", "Gössl", "kufstein", "Oberndorf",
                                "Ötztal", "St. Johann i.T", "Steinach"}));
  EXPECT_TRUE(box.IsSorted());
  EXPECT_EQ(box.IndexOf("Ötztal"), 5);
  EXPECT_EQ(box.IndexOf("Kufstein"), -1);  // exact text only
}

TEST(SortedNameList, StaysUnsortedUntilFirstClearAndSortedAfterwards) {
  SortedNameList box;
  box.Assign({"Zell am See", "Abtenau"});
  box.AddUnlessPresent("Mayrhofen");
  box.AddUnlessPresent("abtenau");
  EXPECT_EQ(box.Names(), (Names{"Zell am See", "Abtenau", "Mayrhofen"}));
  EXPECT_FALSE(box.IsSorted());

  box.ClearAndSort();
  EXPECT_TRUE(box.Names().empty());
  // A later refill with all stations keeps the sorted flag and its order.
  box.Assign({"Zell am See", "Abtenau", "Mayrhofen"});
  EXPECT_EQ(box.Names(), (Names{"Abtenau", "Mayrhofen", "Zell am See"}));
  EXPECT_TRUE(box.IsSorted());
}

}  // namespace
}  // namespace pendlix
