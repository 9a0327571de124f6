// The search index: what the fast search reads of a data set's static words,
// copied once, when the data set is loaded, into the layout its walks need.
// Read-only afterwards; a search writes nothing here.
//
// Invariants:
// - Built from the tables as they stand; the tables must keep their sizes
//   and static words for the life of the index (the work words may change).
// - The chain of station s stands at [ChainBegin(s), ChainEnd(s)) of the
//   chain arrays: the same records in the same order as the table's chain
//   from firstDeparture. ChainSorted(s) when its departures never fall.
// - One SettleRecord per record (slot 0 included); its arrivalPosition is
//   the first chain position of its station at or after its arrival on a
//   sorted chain, and only there.
// - The day shifts and the chain's service words exist only on a data set
//   with a calendar (HasDayShifts).
// - PruneSafe: the data set meets the conditions of the dominance front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/dataset.hpp"
#include "data/types.hpp"

namespace pendlix {

// One ride the search may relax: from a departure's boarding record to the
// record after it, with the two clock values as minutes of the day.
struct Hop {
  RecordNo next;                       // boarding record + 1
  std::uint16_t departureMinutes = 0;  // of the departure
  std::uint16_t arrivalMinutes = 0;    // of `next`
  CourseNo nextCourse;                 // of `next`
  StationNo nextStation;               // of `next`
};
static_assert(sizeof(Hop) == 16);

// What the walks read of a record they settle or ride from: its station,
// course and clock values, the chain position of the first departure there
// at or after its arrival (on a sorted chain; the chain's end when none), and
// the ride of its own departure. 32 bytes, aligned, so that a settle reads
// one cache line where it read the record, the arrival position and the
// ride's three tables.
struct alignas(32) SettleRecord {
  StationNo station;
  CourseNo course;
  std::uint16_t arrival = 0;    // HHMM
  std::uint16_t departure = 0;  // HHMM, 0 = none
  std::uint32_t arrivalPosition = 0;
  Hop own;  // the ride of its departure, when it has one
};
static_assert(sizeof(SettleRecord) == 32);

// From `from` upwards: the first record of `course` at `station`; the first
// record of another course when the course does not call there; 0 past the
// end of the table.
RecordNo RecordOfCourseAt(const Dataset& d, RecordNo from, CourseNo course, StationNo station);

class SearchIndex {
 public:
  explicit SearchIndex(const Dataset& data);

  // Chains.
  std::uint32_t ChainBegin(StationNo s) const { return chainBegin_[s.v]; }
  std::uint32_t ChainEnd(StationNo s) const { return chainBegin_[s.v + 1]; }
  bool ChainSorted(StationNo s) const { return chainSorted_[s.v]; }
  std::size_t ChainSize() const { return chainRecord_.size(); }
  const RecordNo& ChainRecord(std::uint32_t i) const { return chainRecord_[i]; }
  const Hop& ChainHop(std::uint32_t i) const { return chainHop_[i]; }
  const std::uint16_t* ChainDepartures() const { return chainDeparture_.data(); }  // HHMM
  // Per chain position, the member stop its departure leaves from (see
  // StationMembers::records); nullptr in a data set without joined stations.
  const std::uint16_t* ChainMembers() const {
    return chainMember_.empty() ? nullptr : chainMember_.data();
  }
  // The station has departures.
  bool Departs(StationNo s) const { return (departs_[s.v >> 6] >> (s.v & 63) & 1) != 0; }

  const SettleRecord& Settle(RecordNo r) const { return settle_[r.v]; }
  // Every record of station s, departures or not (of station 0, the sentinel's,
  // for a number past the table).
  std::span<const RecordNo> RecordsOf(StationNo s) const {
    const std::size_t i = s.v + 1 < stationRecordBegin_.size() ? s.v : 0;
    return std::span(stationRecord_)
        .subspan(stationRecordBegin_[i], stationRecordBegin_[i + 1] - stationRecordBegin_[i]);
  }
  bool PruneSafe() const { return pruneSafe_; }

  // Calendar copies, only when HasDayShifts: per record, the midnights
  // between its course's first departure and its departure / arrival; per
  // chain position, the departure's course and shift, and the arrival shift
  // of the ride's next record.
  bool HasDayShifts() const { return !departureShift_.empty(); }
  std::uint8_t DepartureShift(RecordNo r) const { return departureShift_[r.v]; }
  std::uint8_t ArrivalShift(RecordNo r) const { return arrivalShift_[r.v]; }
  CourseNo ChainCourse(std::uint32_t i) const {
    return CourseNo{chainService_[i] & kServiceCourseMask};
  }
  std::uint8_t ChainDepartureShift(std::uint32_t i) const {
    return static_cast<std::uint8_t>(chainService_[i] >> 24);
  }
  std::uint8_t ChainArrivalShift(std::uint32_t i) const { return chainArrivalShift_[i]; }

 private:
  void ListSettleRecords(const Dataset& data, const std::vector<RecordNo>& boarding);
  void CopyChains(const Dataset& data);
  bool CopySoundChains(const Dataset& data);
  void CopyChainsOneByOne(const Dataset& data);
  void ListRecordsOfStations(const Dataset& data);
  void ListArrivalPositions(const Dataset& data);
  void ListDayShifts(const Dataset& data);
  static bool PruneSafeData(const Dataset& data, const std::vector<RecordNo>& boarding);

  std::vector<std::uint32_t> chainBegin_;  // per station, and the end
  std::vector<RecordNo> chainRecord_;
  std::vector<std::uint16_t> chainDeparture_;
  std::vector<Hop> chainHop_;      // the ride of each chain record, beside it
  std::vector<std::uint16_t> chainMember_;  // departure members; empty without joined stations
  std::vector<bool> chainSorted_;  // per station: ascending, so a binary search may start
  // Per station, a bit: it has departures. Asked at every first reach of a
  // record, so a few kilobytes rather than the station table.
  std::vector<std::uint64_t> departs_;
  std::vector<SettleRecord> settle_;  // per record
  std::vector<std::uint8_t> arrivalShift_;
  std::vector<std::uint8_t> departureShift_;
  // Per chain position: the departure's course (low 24 bits) and its
  // departure shift (high 8 bits).
  std::vector<std::uint32_t> chainService_;
  std::vector<std::uint8_t> chainArrivalShift_;
  static constexpr std::uint32_t kServiceCourseMask = 0xFFFFFF;
  static_assert(kMaxCourseSlots <= std::size_t{kServiceCourseMask} + 1);
  // Every record of station s at [stationRecordBegin_[s], stationRecordBegin_[s + 1]).
  std::vector<std::uint32_t> stationRecordBegin_;
  std::vector<RecordNo> stationRecord_;
  bool pruneSafe_ = false;
};

}  // namespace pendlix
