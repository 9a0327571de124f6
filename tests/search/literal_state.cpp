/*
 * Runs the reference search on its own work words, while window_ keeps the struck marks, the
 * module variables and the order of the OpenList. Resets therefore go to both, window_ first.
 * SetBestArrival links a record into the list, and PickNextToSettle later walks that list from
 * words_[0].
 */
#include "tests/search/literal_state.hpp"

#include "data/clock.hpp"
#include "search/earliest_arrival.hpp"

namespace pendlix {

LiteralSearchState::LiteralSearchState(const PreparedTimetable& timetable)
    : window_(timetable),
      vars(window_.vars),
      data_(timetable.Data()),
      words_(data_.stops.size()) {}

void LiteralSearchState::StartAfresh() {
  window_.StartAfresh();
  words_.assign(words_.size(), LiteralWords{});
}

void LiteralSearchState::InitSearchTables() {
  window_.InitSearchTables();
  // Starts at 1 to spare the sentinel; the other work words keep their values here.
  for (std::size_t r = 1; r <= vars.recordCount; ++r) words_[r].bestArrival = kNone16;
}

void LiteralSearchState::ResetSearchState(bool clearStruck, StationNo start) {
  // Has to come before the reset it applies to.
  window_.ResetEveryRecordNext();
  window_.ResetSearchState(clearStruck, start);
  for (std::size_t r = 1; r <= vars.recordCount; ++r) {
    words_[r] = LiteralWords{};
    // Records at the start station begin with label 0, all others with kNone16.
    if (data_.stops[r].station == start) words_[r].bestArrival = 0;
  }
  // The loop skips the sentinel, so the list is emptied here; an old head would lead the pick into
  // the previous search's records.
  words_[0].openNext = RecordNo{0};
}

WorkWords LiteralSearchState::Work(RecordNo r) const {
  const LiteralWords& w = words_[r.v];
  return {w.bestArrival, w.prevCourse, w.settled, IsStruck(r) ? std::uint16_t{1} : std::uint16_t{0},
          w.waitSum, w.openNext};
}

// The strict comparison gives a tie to the record listed first: with labels 480, 465, 465 the
// second is picked. Records still at kNone16, settled ones and those at a station without
// departures are passed over; 0 means none is left.
RecordNo LiteralSearchState::PickNextToSettle() const {
  RecordNo candidate{0};
  std::uint16_t bound = kNone16;
  for (RecordNo r = OpenListHead(); r.v != 0; r = words_[r.v].openNext) {
    const LiteralWords& w = words_[r.v];
    if (w.settled == 0 && data_.Station(data_.Stop(r).station).firstDeparture.v != 0 &&
        w.bestArrival < bound) {
      candidate = r;
      bound = w.bestArrival;
    }
  }
  return candidate;
}

void LiteralSearchState::SetBestArrival(RecordNo r, std::uint16_t value, std::uint16_t waitSum) {
  LiteralWords& w = words_[r.v];
  const std::uint16_t old = w.bestArrival;
  w.bestArrival = value;
  w.waitSum = waitSum;
  // Read before List moves the tail. Only a first label links the record; a later improvement
  // leaves its place in the list alone.
  const RecordNo tail = OpenListTail();
  if (old == kNone16 && window_.List(r)) words_[tail.v].openNext = r;
}

RecordNo LiteralSearchState::BoardingRecordOf(RecordNo d) const {
  const StopRecord& s = data_.Stop(d);
  return RecordOfCourseAt(data_.Course(s.course).firstStop, s.course, s.station);
}

// Relies on a course's records being consecutive, so d must not be the last stop. The departure
// time comes from d itself, the arrival from the record after the boarding record.
Hop LiteralSearchState::HopOf(RecordNo d) const {
  const RecordNo next{BoardingRecordOf(d).v + 1};
  const StopRecord& n = data_.Stop(next);
  return {next, MinutesOfDay(data_.Stop(d).departure), MinutesOfDay(n.arrival), n.course,
          n.station};
}

// Takes the first match in chain order, so it is the earliest only if the chain is sorted by
// departure. NextOfferedDeparture continues from it without testing `time` again.
RecordNo LiteralSearchState::FirstDepartureFrom(StationNo s, std::uint16_t time,
                                                bool anyTime) const {
  for (RecordNo r = data_.Station(s).firstDeparture; r.v != 0; r = data_.Stop(r).nextDeparture) {
    if (window_.Offered(r) && (anyTime || data_.Stop(r).departure >= time)) return r;
  }
  return RecordNo{0};
}

std::optional<Journey> FindConnection(LiteralSearchState& state, const Query& query,
                                      OutputSink& out, JourneyAddendum* addendum) {
  return earliest::FindConnectionWith<LiteralWalks>(state, query, out, addendum);
}

}  // namespace pendlix
