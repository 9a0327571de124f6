#include "search/work_slots.hpp"

#include "data/large_tables.hpp"

namespace pendlix {

void WorkSlots::Resize(std::size_t records) {
  ReserveLarge(slot_, records);
  slot_.assign(records, WorkSlot{});
  ReserveLarge(listed_, records);
  listed_.clear();
  tail_ = RecordNo{0};
  boarded_.clear();
  boardedMark_.assign(records, 0);
}

void WorkSlots::NoteBoarded(RecordNo r) {
  if (boardedMark_[r.v] == 0) {
    boardedMark_[r.v] = 1;
    boarded_.push_back(r);
  }
}

void WorkSlots::ResetAll(std::uint32_t count) {
  for (std::size_t r = 1; r <= count; ++r) slot_[r] = WorkSlot{};
  for (RecordNo r : boarded_) boardedMark_[r.v] = 0;
  boarded_.clear();
  listed_.clear();
  tail_ = RecordNo{0};
}

void WorkSlots::ResetTouched(std::span<const RecordNo> lastStart) {
  // A search writes work words only on the slots of the OpenList, on the
  // boarding records it set prevCourse on (mostly the record before a listed
  // one), and on the start station's records; every other slot still holds
  // the reset values. The array, unlike the list, lets the accesses overlap.
  for (RecordNo r : listed_) {
    slot_[r.v] = WorkSlot{};
    if (r.v > 0) slot_[r.v - 1].prevCourse = CourseNo{0};
  }
  for (RecordNo r : boarded_) {
    slot_[r.v] = WorkSlot{};
    boardedMark_[r.v] = 0;
  }
  boarded_.clear();
  for (RecordNo r : lastStart) slot_[r.v] = WorkSlot{};
  listed_.clear();
  tail_ = RecordNo{0};
}

void WorkSlots::Unreach(std::uint32_t count) {
  for (std::size_t r = 1; r <= count; ++r) slot_[r].label.bestArrival = kNone16;
  for (RecordNo r : listed_) slot_[r.v].where = QueuePlace::kOut;
}

}  // namespace pendlix
