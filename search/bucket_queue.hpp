// A monotone priority queue of numbered items with 16-bit values, drawn in the
// order (value, order), where each item's order is fixed while it is queued
// (the search: bestArrival, then the place in the OpenList).
//
// Invariants:
// - One array of entries per value (a bucket). An item whose value falls
//   leaves its old entry behind; an entry counts only while its item stands
//   in a bucket (Place == kInBucket) with that very value. Values only fall,
//   so an item never comes back to a bucket it left.
// - No queued item has a value below current_, so values leave in rising
//   order; a value below it (in the search only after a 16-bit wrap) moves
//   current_ back and returns the draw to its bucket.
// - The bucket of value current_, once drawn, stands in drawn_ sorted by
//   (order, item) from drawnAt_ on; items that reach current_ while it is
//   drawn go to the late heap. Next() returns the smallest of both.
// - An item is removed lazily: Next() passes over done items when they come
//   first, so settling an item needs no call here.
// - Items are numbered from 1; 0 means "none". An item of value 0xFFFF is
//   never returned (it stands for "unreached").
// - The bucket arrays keep their capacity from one search to the next;
//   after Reserve(n) nothing allocates for up to n items but the buckets'
//   growth on first use.
//
// `Items` keeps the per-item words (in the search: the 16-byte work slot, so
// that a queue step touches one cache line per item):
//   std::uint8_t& Place(std::uint32_t x);  // kOut, kInBucket or kDrawn; owned here
//   std::uint16_t Value(std::uint32_t x) const;
//   std::uint32_t Order(std::uint32_t x) const;
//   bool Done(std::uint32_t x) const;
//   void Prefetch(std::uint32_t x) const;
// It is passed to every call rather than held, so that the search's loops
// reach the slots without a pointer of the queue's in between.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/large_tables.hpp"

namespace pendlix {

// Where an item stands in a BucketQueue; 0 is the state of a cleared slot.
struct QueuePlace {
  static constexpr std::uint8_t kOut = 0;
  static constexpr std::uint8_t kInBucket = 1;
  static constexpr std::uint8_t kDrawn = 2;
};

template <class Items>
class BucketQueue {
 public:
  static constexpr std::uint16_t kUnreached = 0xFFFF;

  BucketQueue() : bucket_(kValues) {}

  void Reserve(std::size_t items) {
    ReserveLarge(drawn_, items);
    ReserveLarge(late_, items);
  }

  // Queues item x (standing out) with `value`. Inline: the commonest write of
  // a search. Above the value being drawn, x joins its bucket; at or below
  // it, the rare ways of PushAtOrBelowCurrent.
  [[gnu::always_inline]] void Push(Items& items, std::uint32_t x, std::uint16_t value) {
    if (value > current_ || (value == current_ && !drawnLoaded_)) {
      LinkIntoBucket(items, x, value);
    } else {
      PushAtOrBelowCurrent(items, x, value);
    }
  }

  // Item x has a new, lower value: queued again with it, if it is queued.
  void Move(Items& items, std::uint32_t x, std::uint16_t value) {
    if (items.Place(x) == QueuePlace::kOut) return;
    Remove(items, x);
    Push(items, x, value);
  }

  // The queued item that is not done with the smallest (value, order); 0 when
  // none is left. The item stays queued.
  std::uint32_t Next(Items& items);

  // The k-th item (from 0) that follows the one Next() returned last in the
  // drawn run, 0 when the run has no such item: most likely returned next,
  // for the caller to ask for its data ahead.
  std::uint32_t Upcoming(std::size_t k) const {
    const std::size_t i = drawnAt_ + 1 + k;
    return i < drawn_.size() ? static_cast<std::uint32_t>(drawn_[i]) : 0;
  }

  // Empties the queue. The items' places are the caller's to set to kOut.
  void Clear();

 private:
  static constexpr std::size_t kValues = 0x10000;  // one bucket per 16-bit value

  void LinkIntoBucket(Items& items, std::uint32_t x, std::uint16_t value) {
    items.Place(x) = QueuePlace::kInBucket;
    bucket_[value].push_back(x);
    ++bucketed_;
    bucketLow_ = std::min<std::uint32_t>(bucketLow_, value);
    bucketHigh_ = std::max<std::uint32_t>(bucketHigh_, value);
  }
  void PushAtOrBelowCurrent(Items& items, std::uint32_t x, std::uint16_t value);
  void Remove(Items& items, std::uint32_t x);
  void ReturnDrawn(Items& items);
  // Loads the lowest non-empty bucket into drawn_; false when none is left.
  bool Draw(Items& items);

  std::vector<std::vector<std::uint32_t>> bucket_;  // per value: its entries (item numbers)
  // The bucket of value current_ once drawn: entries as order << 32 | item.
  std::vector<std::uint64_t> drawn_;
  std::size_t drawnAt_ = 0;
  std::vector<std::uint64_t> late_;  // min-heap, same entries
  std::uint32_t current_ = 0;
  bool drawnLoaded_ = false;  // bucket current_ stands in drawn_, not in its list
  std::size_t bucketed_ = 0;  // items standing in buckets
  std::uint32_t bucketLow_ = kValues;  // range of the buckets used since the last Clear
  std::uint32_t bucketHigh_ = 0;
};

template <class Items>
std::uint32_t BucketQueue<Items>::Next(Items& items) {
  for (;;) {
    if (drawnLoaded_) {
      // The smallest of the drawn run and of the late heap. Done items leave
      // lazily, when they come first.
      for (;;) {
        const bool runLeft = drawnAt_ < drawn_.size();
        const bool late = !late_.empty() && (!runLeft || late_.front() < drawn_[drawnAt_]);
        if (!late && !runLeft) break;
        const std::uint32_t top =
            static_cast<std::uint32_t>(late ? late_.front() : drawn_[drawnAt_]);
        if (!items.Done(top)) {
          // Only a wrapped sum can give 0xFFFF, and nothing smaller is left.
          if (current_ == kUnreached) return 0;
          return top;
        }
        if (late) {
          std::pop_heap(late_.begin(), late_.end(), std::greater<>{});
          late_.pop_back();
        } else {
          ++drawnAt_;
        }
        items.Place(top) = QueuePlace::kOut;
      }
      drawnLoaded_ = false;
      drawn_.clear();
      drawnAt_ = 0;
      if (bucketed_ == 0) return 0;
      ++current_;  // a bucket above is not empty, so current_ stays a 16-bit value
    }
    if (!Draw(items)) return 0;
  }
}

template <class Items>
bool BucketQueue<Items>::Draw(Items& items) {
  if (bucketed_ == 0) return false;
  while (bucket_[current_].empty()) ++current_;
  // The entries of an item that moved to a lower value, or was drawn
  // already, are left behind in their bucket and passed over here.
  std::vector<std::uint32_t>& entries = bucket_[current_];
  const std::size_t n = entries.size();
  bool sorted = true;
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) items.Prefetch(entries[i + kAhead]);
    const std::uint32_t x = entries[i];
    std::uint8_t& place = items.Place(x);
    if (place != QueuePlace::kInBucket || items.Value(x) != current_) continue;
    place = QueuePlace::kDrawn;
    --bucketed_;
    const std::uint64_t e = static_cast<std::uint64_t>(items.Order(x)) << 32 | x;
    sorted = sorted && (drawn_.empty() || drawn_.back() < e);
    drawn_.push_back(e);
  }
  // In the search, records first reached enter their bucket in order, those
  // that came down from a higher value (on a country, about two in five) out
  // of it. The whole draw is put in order at once, rather than heaped one by
  // one, so that the items returned next are known ahead (Upcoming).
  if (!sorted) std::sort(drawn_.begin(), drawn_.end());
  entries.clear();
  drawnAt_ = 0;
  drawnLoaded_ = true;
  return true;
}

template <class Items>
void BucketQueue<Items>::PushAtOrBelowCurrent(Items& items, std::uint32_t x,
                                              std::uint16_t value) {
  if (value < current_) {
    // Only after a wrapped sum: draw again from the lower value.
    ReturnDrawn(items);
    current_ = value;
  }
  if (value == current_ && drawnLoaded_) {
    items.Place(x) = QueuePlace::kDrawn;
    late_.push_back(static_cast<std::uint64_t>(items.Order(x)) << 32 | x);
    std::push_heap(late_.begin(), late_.end(), std::greater<>{});
  } else {
    LinkIntoBucket(items, x, value);
  }
}

template <class Items>
void BucketQueue<Items>::Remove(Items& items, std::uint32_t x) {
  // A drawn item has the value current_ and leaves it only for a lower one
  // (a wrapped sum): the whole draw goes back to its bucket first. The entry
  // stays in its bucket; the item's new value marks it as left behind.
  if (items.Place(x) == QueuePlace::kDrawn) ReturnDrawn(items);
  items.Place(x) = QueuePlace::kOut;
  --bucketed_;
}

template <class Items>
void BucketQueue<Items>::ReturnDrawn(Items& items) {
  if (!drawnLoaded_) return;
  const auto value = static_cast<std::uint16_t>(current_);
  for (std::size_t i = drawnAt_; i < drawn_.size(); ++i) {
    LinkIntoBucket(items, static_cast<std::uint32_t>(drawn_[i]), value);
  }
  for (std::uint64_t e : late_) LinkIntoBucket(items, static_cast<std::uint32_t>(e), value);
  drawn_.clear();
  late_.clear();
  drawnAt_ = 0;
  drawnLoaded_ = false;
}

template <class Items>
void BucketQueue<Items>::Clear() {
  for (std::uint32_t v = bucketLow_; v <= bucketHigh_; ++v) bucket_[v].clear();
  bucketLow_ = kValues;
  bucketHigh_ = 0;
  bucketed_ = 0;
  drawn_.clear();
  late_.clear();
  drawnAt_ = 0;
  drawnLoaded_ = false;
  current_ = 0;
}

}  // namespace pendlix
