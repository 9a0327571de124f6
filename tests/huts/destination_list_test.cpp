#include "huts/destination_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/lookup.hpp"
#include "walk_net.hpp"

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

// The stations of a hut search, as the box lists them after FillDestinations
// and as InListOrder gives them without a box: the same names, in the same
// order, each standing for the station found under it first.
TEST(InListOrder, ListsAReachAsTheBoxDoes) {
  test::WalkNet net;
  const char* names[] = {"Ötztal", "kufstein", "Oberndorf", "Kufstein", "Gößl", "Gössl", "Abtenau"};
  std::vector<StationNo> stations;
  for (std::uint16_t i = 0; i < std::size(names); ++i) {
    stations.push_back(net.Listed(static_cast<std::uint16_t>(i + 1), names[i]));
  }
  const Dataset d = net.Build();
  HutReach reach;
  for (const StationNo s : stations) reach.stations.push_back({s, EdgeNo::None(), {}});

  SortedNameList box;
  box.Assign({"Zell am See"});
  FillDestinations(d, reach, box);
  Names listed;
  for (const StationInReach* s : InListOrder(d, reach)) listed.push_back(StationName(d, s->station));
  EXPECT_EQ(listed, (Names{"Abtenau", "Gößl", "Gössl", "kufstein", "Oberndorf", "Ötztal"}));
  EXPECT_EQ(listed, box.Names());
  EXPECT_EQ(InListOrder(d, reach)[3]->station, stations[1]) << "the first found of the two";

  // A search that found nothing leaves the box as it was.
  SortedNameList untouched;
  untouched.Assign({"Zell am See", "Abtenau"});
  FillDestinations(d, HutReach{}, untouched);
  EXPECT_EQ(untouched.Names(), (Names{"Zell am See", "Abtenau"}));
  EXPECT_FALSE(untouched.IsSorted());
  EXPECT_TRUE(InListOrder(d, HutReach{}).empty());
}

}  // namespace
}  // namespace pendlix
