// The bucket queue on its own: order by (value, order), lazy removal of done
// items, lowered values, a value reached while its bucket is being drawn, and
// a value below the one being drawn.
#include "search/bucket_queue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace pendlix {
namespace {

// Items numbered from 1, each with its value, order and done flag.
struct TestItems {
  struct Item {
    std::uint8_t place = QueuePlace::kOut;
    std::uint16_t value = 0xFFFF;
    std::uint32_t order = 0;
    bool done = false;
  };
  std::vector<Item> item = std::vector<Item>(64);
  std::uint32_t nextOrder = 1;

  std::uint8_t& Place(std::uint32_t x) { return item[x].place; }
  std::uint16_t Value(std::uint32_t x) const { return item[x].value; }
  std::uint32_t Order(std::uint32_t x) const { return item[x].order; }
  bool Done(std::uint32_t x) const { return item[x].done; }
  void Prefetch(std::uint32_t) const {}

  // As the search does: a first value queues the item, a lower one moves it.
  void Set(BucketQueue<TestItems>& q, std::uint32_t x, std::uint16_t value) {
    Item& i = item[x];
    const bool first = i.order == 0;
    if (first) i.order = nextOrder++;
    const std::uint16_t old = i.value;
    i.value = value;
    if (first) {
      q.Push(*this, x, value);
    } else if (value != old) {
      q.Move(*this, x, value);
    }
  }
  // Next, marked done; 0 when empty.
  std::uint32_t Take(BucketQueue<TestItems>& q) {
    const std::uint32_t x = q.Next(*this);
    if (x != 0) item[x].done = true;
    return x;
  }
};

TEST(BucketQueue, SmallestValueFirstThenFirstQueued) {
  BucketQueue<TestItems> q;
  TestItems items;
  EXPECT_EQ(q.Next(items), 0u) << "empty";
  items.Set(q, 5, 30);
  items.Set(q, 2, 30);
  items.Set(q, 7, 40);
  items.Set(q, 9, 10);
  EXPECT_EQ(q.Next(items), 9u);
  EXPECT_EQ(q.Next(items), 9u) << "Next does not remove";
  EXPECT_EQ(q.Upcoming(0), 0u) << "nothing else has value 10";
  items.item[9].done = true;
  EXPECT_EQ(q.Next(items), 5u);
  EXPECT_EQ(q.Upcoming(0), 2u) << "the rest of the drawn run";
  items.Set(q, 7, 20);  // lowered below the value being drawn
  EXPECT_EQ(q.Next(items), 7u) << "a lower value than the draw returns the draw first";
  items.item[7].done = true;
  EXPECT_EQ(items.Take(q), 5u);
  EXPECT_EQ(items.Take(q), 2u);
  EXPECT_EQ(q.Next(items), 0u);
}

TEST(BucketQueue, ValueReachedWhileDrawnGoesByOrder) {
  BucketQueue<TestItems> q;
  TestItems items;
  items.Set(q, 1, 50);
  items.Set(q, 2, 50);
  items.Set(q, 3, 60);
  items.Set(q, 4, 70);
  EXPECT_EQ(items.Take(q), 1u);
  // Item 3 comes down to the value being drawn (a ride of no minutes), item
  // 4 joins it too: both come after item 2, which was queued first, in
  // their order.
  items.Set(q, 4, 50);
  items.Set(q, 3, 50);
  EXPECT_EQ(items.Take(q), 2u);
  EXPECT_EQ(items.Take(q), 3u);
  EXPECT_EQ(items.Take(q), 4u);
  EXPECT_EQ(q.Next(items), 0u);
}

TEST(BucketQueue, UnreachedValueIsNeverReturnedAndClearEmpties) {
  BucketQueue<TestItems> q;
  TestItems items;
  items.Set(q, 3, 0xFFFF);
  EXPECT_EQ(q.Next(items), 0u);
  items.Set(q, 4, 100);
  q.Clear();
  for (TestItems::Item& i : items.item) i.place = QueuePlace::kOut;
  EXPECT_EQ(q.Next(items), 0u);
}

// Against a plain sort on random values that only fall, as in the search.
TEST(BucketQueue, SameOrderAsSortingByValueAndOrder) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    BucketQueue<TestItems> q;
    TestItems items;
    std::uniform_int_distribution<std::uint32_t> pick(1, 63);
    std::uniform_int_distribution<int> value(0, 200);
    std::vector<std::uint32_t> taken;
    std::uint16_t floor = 0;  // values at or above the last taken, as in a search
    for (int step = 0; step < 400; ++step) {
      if (step % 4 == 3) {
        const std::uint32_t x = items.Take(q);
        if (x == 0) continue;
        // The smallest open (value, order) of all items.
        std::uint32_t best = 0;
        for (std::uint32_t i = 1; i < items.item.size(); ++i) {
          const TestItems::Item& it = items.item[i];
          if (it.order == 0 || (it.done && i != x)) continue;
          if (best == 0 || it.value < items.item[best].value ||
              (it.value == items.item[best].value && it.order < items.item[best].order)) {
            best = i;
          }
        }
        ASSERT_EQ(x, best) << "seed " << seed << " step " << step;
        floor = items.item[x].value;
        continue;
      }
      const std::uint32_t x = pick(rng);
      if (items.item[x].done) continue;
      const auto v = static_cast<std::uint16_t>(floor + value(rng));
      if (items.item[x].order == 0 || v < items.item[x].value) items.Set(q, x, v);
    }
  }
}

}  // namespace
}  // namespace pendlix
