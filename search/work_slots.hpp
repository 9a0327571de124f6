// The fast search's work words: one 16-byte slot per record, the OpenList
// as the order in which records were first reached, and what a search wrote
// besides, so that the next search resets only that (the touched reset).
//
// Invariants:
// - A slot is WorkSlot{} unless the search since the last reset wrote it:
//   listed records (Listed()), the boarding records it set a prevCourse on
//   (the record before a listed one, or noted in boarded_), and the records
//   of the start station, which begin with bestArrival 0.
// - order is the record's place in the OpenList from 1, 0 while unlisted;
//   Listed()[order - 1] is the record, so openNext follows from it.
// - A record is listed at most once a search (a second listing would close
//   a loop in the list).
// - Nothing allocates after Resize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/types.hpp"
#include "search/bucket_queue.hpp"

namespace pendlix {

// The two work words a relaxation compares, of one record.
struct Label {
  std::uint16_t bestArrival = kNone16;
  std::uint16_t waitSum = 0;
};
static_assert(sizeof(Label) == 4);

// Per record: its place in the OpenList and in the queue, and the work
// words. 16 bytes, so that a slot never straddles two cache lines.
struct WorkSlot {
  std::uint32_t order = 0;  // position in the OpenList from 1; 0 = not listed
  Label label;
  CourseNo prevCourse;
  std::uint8_t where = QueuePlace::kOut;  // the BucketQueue's
  std::uint8_t settled = 0;
  // On a travel date: the day of the arrival as the search reached the
  // record last, in days after the travel day.
  std::int16_t arrivalDay = 0;
};
static_assert(sizeof(WorkSlot) == 16);

class WorkSlots {
 public:
  // Slots for `records` records, all reset.
  void Resize(std::size_t records);

  WorkSlot& operator[](std::uint32_t r) { return slot_[r]; }
  const WorkSlot& operator[](std::uint32_t r) const { return slot_[r]; }
  std::size_t size() const { return slot_.size(); }

  // The OpenList: its records in order, its first and last, and the record
  // after r (0 = none).
  const std::vector<RecordNo>& Listed() const { return listed_; }
  RecordNo Head() const { return listed_.empty() ? RecordNo{0} : listed_.front(); }
  RecordNo Tail() const { return tail_; }
  RecordNo Following(RecordNo r) const {
    const std::uint32_t order = slot_[r.v].order;
    return order != 0 && order < listed_.size() ? listed_[order] : RecordNo{0};
  }
  // Gives x the next place in the OpenList unless it has one; false then.
  // Inline: the commonest write of a search.
  bool List(RecordNo x) {
    // Listing a record again would close a loop in the list; that can only
    // happen when a wrapped sum gave 0xFFFF, and the record stays where it is.
    if (slot_[x.v].order != 0) return false;
    tail_ = x;
    listed_.push_back(x);
    slot_[x.v].order = static_cast<std::uint32_t>(listed_.size());
    return true;
  }

  // Remembers on boarding record r the course the traveller arrived with.
  void SetPrevCourse(RecordNo r, CourseNo course) {
    slot_[r.v].prevCourse = course;
    // The reset clears it with the listed record after it.
    if (r.v + 1 < slot_.size() && slot_[r.v + 1].order != 0) return;
    NoteBoarded(r);
  }

  // Resets every slot of records 1..count and forgets the OpenList.
  void ResetAll(std::uint32_t count);
  // Resets the slots the last search wrote (see above), `lastStart` being
  // the records of its start station, and forgets the OpenList.
  void ResetTouched(std::span<const RecordNo> lastStart);
  // bestArrival := 0xFFFF in records 1..count, and every listed record out
  // of the queue; the OpenList and the other work words stay.
  void Unreach(std::uint32_t count);

  // What the BucketQueue reads and writes of a slot.
  std::uint8_t& Place(std::uint32_t x) { return slot_[x].where; }
  std::uint16_t Value(std::uint32_t x) const { return slot_[x].label.bestArrival; }
  std::uint32_t Order(std::uint32_t x) const { return slot_[x].order; }
  bool Done(std::uint32_t x) const { return slot_[x].settled != 0; }
  void Prefetch(std::uint32_t x) const { __builtin_prefetch(&slot_[x]); }

 private:
  void NoteBoarded(RecordNo r);

  std::vector<WorkSlot> slot_;  // per record
  std::vector<RecordNo> listed_;  // the OpenList in order
  RecordNo tail_;
  // Records whose prevCourse was set with no listed record after them.
  std::vector<RecordNo> boarded_;
  std::vector<std::uint8_t> boardedMark_;  // per record: 1 while in boarded_
};

}  // namespace pendlix
