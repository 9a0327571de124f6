#include "search/search_state.hpp"

#include <algorithm>
#include <utility>

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

SearchState::SearchState(Dataset& data, PickMethod pick)
    : SearchState(data, BucketQueue<WorkSlots>{}, pick) {}

SearchState::SearchState(Dataset& data, BucketQueue<WorkSlots>&& queue, PickMethod pick)
    : data_(data), pick_(pick), index_(data), memberSlots_(data), queue_(std::move(queue)) {
  TakeRecordWords();
  queue_.Reserve(data_.stops.size());
  if (index_.PruneSafe()) front_.Reserve(data_.stops.size(), data_.stations.size());
}

void SearchState::StartAfresh() {
  for (StopRecord& s : data_.stops) {
    s.bestArrival = 0;
    s.prevCourse = CourseNo{0};
    s.settled = 0;
    s.struck = 0;
    s.waitSum = 0;
    s.openNext = RecordNo{0};
  }
  data_.Course(CourseNo{0}).firstStop = RecordNo{0};
  vars = SearchVariables{};
  queue_.Clear();
  front_.Clear();
  lastStart_ = StationNo{0};
  TakeRecordWords();
}

void SearchState::TakeRecordWords() {
  // A data set may already carry the marker (its work words came from an
  // earlier state object); the reset must still cover every record then.
  fullResetPending_ = true;
  vars.recordCount = data_.RecordCount();
  const std::size_t records = data_.stops.size();
  slots_.Resize(records);
  ReserveLarge(struckMark_, records);
  struckMark_.clear();
  struck_.clear();
  for (std::size_t r = 0; r < records; ++r) {
    const StopRecord& s = data_.stops[r];
    // The slots begin with the records' words, as a reference state would see them.
    WorkSlot& q = slots_[static_cast<std::uint32_t>(r)];
    q.label = {s.bestArrival, s.waitSum};
    q.prevCourse = s.prevCourse;
    q.settled = s.settled != 0 ? 1 : 0;  // a search writes only 0 and 1
    struckMark_.push_back(s.struck != 0 ? 1 : 0);
    if (r != 0 && s.struck != 0) struck_.push_back(RecordNo{static_cast<std::uint32_t>(r)});
  }
}

Hop SearchState::HopOfLiteral(RecordNo d) const {
  const RecordNo next{BoardingRecordOfLiteral(d).v + 1};
  const StopRecord& n = data_.Stop(next);
  return {next, MinutesOfDay(data_.Stop(d).departure), MinutesOfDay(n.arrival), n.course,
          n.station};
}

void SearchState::SetTravelDate(std::optional<std::int32_t> dayNumber) {
  vars.dated = dayNumber.has_value() && !data_.calendar.Empty();
  vars.travelDay = vars.dated ? data_.calendar.DayIndexOf(*dayNumber) : 0;
  vars.legDay = vars.travelDay;
}

RecordNo SearchState::BoardingRecordOfLiteral(RecordNo d) const {
  const StopRecord& s = data_.Stop(d);
  return RecordOfCourseAt(data_.Course(s.course).firstStop, s.course, s.station);
}

RecordNo SearchState::FirstDepartureFromLiteral(StationNo s, std::uint16_t time,
                                                bool anyTime) const {
  for (RecordNo r = data_.Station(s).firstDeparture; r.v != 0; r = data_.Stop(r).nextDeparture) {
    if (Offered(r) && (anyTime || data_.Stop(r).departure >= time)) return r;
  }
  return RecordNo{0};
}

std::uint32_t SearchState::FirstChainPosition(StationNo s, std::uint16_t time,
                                              bool anyTime) const {
  const std::uint16_t* const deps = index_.ChainDepartures();
  std::uint32_t i = index_.ChainBegin(s);
  const std::uint32_t end = index_.ChainEnd(s);
  if (!anyTime && index_.ChainSorted(s)) {
    i = static_cast<std::uint32_t>(std::lower_bound(deps + i, deps + end, time) - deps);
  }
  for (; i < end; ++i) {
    std::int32_t day = 0;
    if (OfferedAt(i, day) && (anyTime || deps[i] >= time)) return i;
  }
  return end;
}

RecordNo SearchState::NextOfferedDepartureLiteral(RecordNo r) const {
  return FirstOfferedFrom(data_.Stop(r).nextDeparture);
}

void SearchState::InitSearchTables() {
  vars.recordCount = data_.RecordCount();
  vars.currentStation = StationNo{0};
  vars.currentCourse = CourseNo{0};
  for (std::size_t r = 1; r <= vars.recordCount; ++r) data_.stops[r].bestArrival = kNone16;
  // Every value just became "unreached": nothing is left for the fast pick.
  // The records stay in the OpenList.
  slots_.Unreach(vars.recordCount);
  queue_.Clear();
}

void SearchState::MarkTablesInitialised() {
  data_.Course(CourseNo{0}).firstStop = RecordNo{kTablesInitialisedMarker};
}

bool SearchState::TablesInitialised() const {
  return data_.Course(CourseNo{0}).firstStop.v == kTablesInitialisedMarker;
}

void SearchState::ResetSearchState(bool clearStruck, StationNo start) {
  if (pick_ == PickMethod::Reference || fullResetPending_) {
    ResetEveryRecord(clearStruck, start);
  } else {
    ResetTouchedRecords(clearStruck, start);
  }
  data_.stops[0].openNext = RecordNo{0};
  front_.Clear();
  queue_.Clear();
  lastStart_ = start;
}

WorkWords SearchState::Work(RecordNo r) const {
  const StopRecord& s = data_.Stop(r);
  if (pick_ == PickMethod::Reference) {
    return {s.bestArrival, s.prevCourse, s.settled, s.struck, s.waitSum, s.openNext};
  }
  if (r.v == 0) {
    // The sentinel: the search uses only its openNext, the head of the list.
    return {s.bestArrival, s.prevCourse, s.settled, s.struck, s.waitSum, slots_.Head()};
  }
  const WorkSlot& q = slots_[r.v];
  return {q.label.bestArrival, q.prevCourse, q.settled, s.struck, q.label.waitSum,
          slots_.Following(r)};
}

void SearchState::ResetEveryRecord(bool clearStruck, StationNo start) {
  // The struck marks kept are taken from the records as they stand: they may
  // have been set before this object, or by hand.
  struck_.clear();
  slots_.ResetAll(vars.recordCount);
  for (std::size_t r = 1; r <= vars.recordCount; ++r) {
    StopRecord& s = data_.stops[r];
    s.bestArrival = s.station == start ? 0 : kNone16;
    s.prevCourse = CourseNo{0};
    s.settled = 0;
    s.waitSum = 0;
    s.openNext = RecordNo{0};
    if (clearStruck) s.struck = 0;
    slots_[static_cast<std::uint32_t>(r)].label.bestArrival = s.bestArrival;
    struckMark_[r] = s.struck != 0 ? 1 : 0;
    if (s.struck != 0) struck_.push_back(RecordNo{static_cast<std::uint32_t>(r)});
  }
  fullResetPending_ = false;
}

void SearchState::ResetTouchedRecords(bool clearStruck, StationNo start) {
  slots_.ResetTouched(lastStart_.v != 0 ? index_.RecordsOf(lastStart_)
                                        : std::span<const RecordNo>{});
  if (clearStruck) {
    for (RecordNo r : struck_) {
      data_.Stop(r).struck = 0;
      struckMark_[r.v] = 0;
    }
    struck_.clear();
  }
  // Station 0 holds the sentinel only, which the reset never covers.
  if (start.v != 0) {
    for (RecordNo r : index_.RecordsOf(start)) slots_[r.v].label.bestArrival = 0;
  }
}

void SearchState::Strike(RecordNo r) {
  StopRecord& s = data_.Stop(r);
  if (s.struck == 0) struck_.push_back(r);
  s.struck = 1;
  struckMark_[r.v] = 1;
}

void SearchState::SetWindow(std::uint16_t start, std::uint16_t end) {
  vars.windowStart = start;
  vars.windowEnd = end;
  vars.wrap = end < start;
  vars.legDay = vars.travelDay;
  vars.dayReference = start;
}

RecordNo SearchState::FirstOfferedFrom(RecordNo r) const {
  while (r.v != 0 && !Offered(r)) r = data_.Stop(r).nextDeparture;
  return r;
}
RecordNo SearchState::FirstDepartureInWindow(RecordNo head) const {
  for (RecordNo r = head; r.v != 0; r = data_.Stop(r).nextDeparture) {
    const StopRecord& s = data_.Stop(r);
    if (Offered(r) && vars.windowStart <= s.departure && s.departure <= vars.windowEnd) return r;
  }
  return RecordNo{0};
}

RecordNo SearchState::FirstDepartureInWrappedWindow(RecordNo head) {
  for (RecordNo r = head; r.v != 0; r = data_.Stop(r).nextDeparture) {
    if (Offered(r) && data_.Stop(r).departure >= vars.windowStart) return r;
  }
  // Nothing left today: go on with the first departures of the day.
  vars.wrap = false;
  const RecordNo r = FirstOfferedFrom(head);
  if (r.v == 0 || data_.Stop(r).departure > vars.windowEnd) return RecordNo{0};
  return r;
}

RecordNo SearchState::WrapToDayStart() {
  vars.wrap = false;
  vars.windowStart = 0;
  const RecordNo r = FirstOfferedFrom(data_.Station(vars.currentStation).firstDeparture);
  if (r.v == 0 || data_.Stop(r).departure > vars.windowEnd) return RecordNo{0};
  return r;
}

RecordNo SearchState::NextDepartureInWindow(RecordNo r) {
  const RecordNo n = FirstOfferedFrom(data_.Stop(r).nextDeparture);
  if (n.v != 0) {
    if (!vars.wrap && data_.Stop(n).departure > vars.windowEnd) return RecordNo{0};
    return n;
  }
  if (!vars.wrap) return RecordNo{0};
  return WrapToDayStart();
}

RecordNo SearchState::PickNextToSettleReference() const {
  RecordNo candidate{0};
  std::uint16_t bound = kNone16;
  for (RecordNo r = OpenListHead(); r.v != 0; r = data_.Stop(r).openNext) {
    const StopRecord& s = data_.Stop(r);
    if (s.settled == 0 && data_.Station(s.station).firstDeparture.v != 0 && s.bestArrival < bound) {
      candidate = r;
      bound = s.bestArrival;
    }
  }
  return candidate;
}

RecordNo SearchState::PickNextToSettle() {
  return pick_ == PickMethod::Reference ? PickNextToSettleReference() : PickNextToSettleFast();
}

RecordNo SearchState::PickNextToSettleFast() {
  const RecordNo r{queue_.Next(slots_)};
  if (r.v != 0) AskForTheNextSettles();
  return r;
}

void SearchState::AskForTheNextSettles() {
  // Settling reads a chain of tables, each read needing the one before: the
  // record's copy, its station's labels and chain, the chain's rides, the
  // rides' slots. The records that follow in the drawn run are most likely
  // settled next; each call takes each of them one step further along that
  // chain, so that their misses overlap with this settle's walk.
  if (const std::uint32_t x = queue_.Upcoming(2); x != 0) {
    slots_.Prefetch(x);
    __builtin_prefetch(&index_.Settle(RecordNo{x}));
  }
  if (const std::uint32_t x = queue_.Upcoming(1); x != 0) {
    const SettleRecord& s = index_.Settle(RecordNo{x});
    const std::uint32_t pos = s.arrivalPosition;
    front_.Prefetch(s.station, false);
    if (pos < index_.ChainSize()) {
      __builtin_prefetch(&index_.ChainHop(pos));
      __builtin_prefetch(&index_.ChainRecord(pos));
    }
  }
  if (const std::uint32_t x = queue_.Upcoming(0); x != 0) {
    const SettleRecord& s = index_.Settle(RecordNo{x});
    front_.Prefetch(s.station, true);
    const std::uint32_t pos = s.arrivalPosition;
    const std::uint32_t end =
        std::min<std::uint32_t>(pos + 4, static_cast<std::uint32_t>(index_.ChainSize()));
    for (std::uint32_t i = pos; i < end; ++i) slots_.Prefetch(index_.ChainHop(i).next.v);
  }
}

void SearchState::SetBestArrivalLiteral(RecordNo r, std::uint16_t value, std::uint16_t waitSum) {
  StopRecord& s = data_.Stop(r);
  const std::uint16_t old = s.bestArrival;
  s.bestArrival = value;
  s.waitSum = waitSum;
  const RecordNo tail = slots_.Tail();
  if (old == kNone16 && slots_.List(r)) data_.Stop(tail).openNext = r;
}

}  // namespace pendlix
