#include "search/search_state.hpp"

#include <algorithm>
#include <utility>

#include "data/clock.hpp"

namespace pendlix {

SearchState::SearchState(const PreparedTimetable& timetable)
    : SearchState(timetable, BucketQueue<WorkSlots>{}) {}

SearchState::SearchState(const PreparedTimetable& timetable, BucketQueue<WorkSlots>&& queue)
    : timetable_(timetable),
      data_(timetable.Data()),
      index_(timetable.Index()),
      memberSlots_(timetable.Members()),
      queue_(std::move(queue)) {
  Clear();
  queue_.Reserve(data_.stops.size());
  if (index_.PruneSafe()) front_.Reserve(data_.stops.size(), data_.stations.size());
}

void SearchState::StartAfresh() {
  vars = SearchVariables{};
  queue_.Clear();
  front_.Clear();
  if (fullResetPending_) {
    Clear();
  } else {
    // Since the last reset the searches wrote only the slots a reset puts
    // back (see ResetSearchState), so putting those back leaves every slot
    // as at construction, at the cost of what was touched rather than of
    // the table.
    PutBackTouchedSlots();
    struck_.Clear();
    tablesInitialised_ = false;
    vars.recordCount = data_.RecordCount();
  }
  lastStart_ = StationNo{0};
}

void SearchState::PutBackTouchedSlots() {
  slots_.ResetTouched(lastStart_.v != 0 ? index_.RecordsOf(lastStart_)
                                        : std::span<const RecordNo>{});
}

void SearchState::Clear() {
  fullResetPending_ = true;
  tablesInitialised_ = false;
  vars.recordCount = data_.RecordCount();
  slots_.Resize(data_.stops.size());
  struck_.Resize(data_.stops.size());
}

void SearchState::SetTravelDate(std::optional<DayNumber> dayNumber) {
  const std::optional<std::int32_t> day = timetable_.TravelDayOf(dayNumber);
  vars.dated = day.has_value();
  vars.travelDay = day.value_or(0);
  vars.legDay = vars.travelDay;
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

void SearchState::InitSearchTables() {
  vars.recordCount = data_.RecordCount();
  vars.currentStation = StationNo{0};
  vars.currentCourse = CourseNo{0};
  // Every value just became "unreached": nothing is left to pick. The
  // records stay in the OpenList.
  slots_.Unreach(vars.recordCount);
  queue_.Clear();
  tablesInitialised_ = true;
}

void SearchState::ResetSearchState(bool clearStruck, StationNo start) {
  if (fullResetPending_) {
    slots_.ResetAll(vars.recordCount);
    fullResetPending_ = false;
  } else {
    PutBackTouchedSlots();
  }
  if (clearStruck) struck_.Clear();
  // Station 0 holds the sentinel only, which the reset never covers.
  if (start.v != 0) {
    for (RecordNo r : index_.RecordsOf(start)) slots_[r.v].label.bestArrival = 0;
  }
  front_.Clear();
  queue_.Clear();
  lastStart_ = start;
}

WorkWords SearchState::Work(RecordNo r) const {
  const WorkSlot& q = slots_[r.v];
  // The sentinel's slot is never written; its openNext is the list's head.
  const RecordNo next = r.v == 0 ? slots_.Head() : slots_.Following(r);
  return {q.label.bestArrival, q.prevCourse, q.settled, struck_.Mark(r), q.label.waitSum, next};
}

void SearchState::SetWindow(Clock start, Clock end) {
  vars.windowStart = start.v;
  vars.windowEnd = end.v;
  vars.wrap = end < start;
  vars.legDay = vars.travelDay;
  vars.dayReference = start.v;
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

RecordNo SearchState::PickNextToSettle() {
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

}  // namespace pendlix
