#include "search/search_state.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

namespace {

constexpr std::size_t kBuckets = 0x10000;  // one per 16-bit value

}  // namespace

SearchState::SearchState(Dataset& data, PickMethod pick)
    : data_(data), pick_(pick), bucket_(kBuckets), boardedMark_(data.stops.size(), 0) {
  // A data set may already carry the marker (its work words came from an
  // earlier state object); the reset must still cover every record then.
  vars.recordCount = data_.RecordCount();
  const std::size_t records = data_.stops.size();
  ReserveLarge(slot_, records);
  slot_.resize(records);
  ReserveLarge(struckMark_, records);
  for (std::size_t r = 0; r < records; ++r) {
    const StopRecord& s = data_.stops[r];
    // The slots begin with the records' words, as a reference state would see them.
    slot_[r].label = {s.bestArrival, s.waitSum};
    slot_[r].prevCourse = s.prevCourse;
    slot_[r].settled = s.settled != 0 ? 1 : 0;  // a search writes only 0 and 1
    struckMark_.push_back(s.struck != 0 ? 1 : 0);
    if (r != 0 && s.struck != 0) struck_.push_back(RecordNo{static_cast<std::uint32_t>(r)});
  }
  ReserveLarge(appended_, records);
  ReserveLarge(drawn_, records);
  ReserveLarge(late_, records);
  std::vector<RecordNo> boarding;  // per record, see BoardingRecordOfLiteral
  ReserveLarge(boarding, records);
  for (const StopRecord& s : data_.stops) {
    boarding.push_back(RecordOfCourseAt(data_.Course(s.course).firstStop, s.course, s.station));
  }
  ListSettleRecords(boarding);
  departs_.assign(data_.stations.size() / 64 + 1, 0);
  for (std::size_t st = 0; st < data_.stations.size(); ++st) {
    if (data_.stations[st].firstDeparture.v != 0)
      departs_[st >> 6] |= std::uint64_t{1} << (st & 63);
  }
  CopyChains();
  ListRecordsOfStations();
  ListArrivalPositions();
  if (!data_.calendar.Empty()) ListDayShifts();
  pruneSafe_ = PruneSafeData(boarding);
  if (pruneSafe_) {
    // Every record enters at most once a search, after the unused slot 0.
    ReserveLarge(front_, records + 1);
    front_.emplace_back();
    frontHead_.assign(data_.stations.size(), 0);
    frontStations_.reserve(data_.stations.size());
  }
}

bool SearchState::PruneSafeData(const std::vector<RecordNo>& boarding) const {
  // The pruning compares minutes by their clock values and takes the ride of
  // a departure to be on its own course; a course calling twice at a station
  // would have two departures without change penalty there.
  auto valid = [](std::uint16_t t) { return t == 0 || (t % 100 < 60 && t < 2400); };
  std::size_t courseBegin = 1;
  for (std::size_t r = 1; r < data_.stops.size(); ++r) {
    const StopRecord& s = data_.stops[r];
    if (!valid(s.arrival) || !valid(s.departure)) return false;
    if (s.course != data_.stops[courseBegin].course) courseBegin = r;
    for (std::size_t k = courseBegin; k < r; ++k) {
      if (data_.stops[k].station == s.station) return false;
    }
    if (s.departure != 0 && (boarding[r].v != r || r + 1 >= data_.stops.size() ||
                             data_.stops[r + 1].course != s.course)) {
      return false;
    }
  }
  return true;
}

void SearchState::ClearFront() {
  for (StationNo s : frontStations_) frontHead_[s.v] = 0;
  frontStations_.clear();
  if (!front_.empty()) front_.resize(1);
}

bool SearchState::Covers(const FrontLabel& q, const FrontLabel& x) const {
  if (vars.dated && q.day != x.day) return false;
  const std::int32_t qk = q.value - q.arrivalMinutes, xk = x.value - x.arrivalMinutes;
  if (qk != xk) return qk < xk;
  return q.waitSum - q.arrivalMinutes >= x.waitSum - x.arrivalMinutes;
}

std::uint32_t SearchState::PruneFront(StationNo station, std::uint16_t arrival, std::uint16_t value,
                                      std::uint16_t waitSum) {
  if (!pruneSafe_ || value >= kPruneLimit || waitSum >= kPruneLimit) return kNoDominator;
  const std::uint32_t s = station.v;
  if (!chainSorted_[s]) return kNoDominator;
  FrontLabel x;
  x.day = vars.legDay;
  x.value = value;
  x.waitSum = waitSum;
  x.arrival = arrival;
  x.arrivalMinutes = MinutesOfDay(arrival);
  std::uint32_t until = kNoDominator;
  for (std::uint32_t q = frontHead_[s]; q != 0; q = front_[q].next) {
    if (front_[q].arrival < until && Covers(front_[q], x)) {
      until = front_[q].arrival;
      // Covered from p's arrival on: the walk needs no more than that.
      if (until <= x.arrival) return until;
    }
  }
  // x covers more than the labels it dominates that arrived no earlier.
  std::uint32_t* link = &frontHead_[s];
  if (*link == 0) frontStations_.push_back(station);
  while (*link != 0) {
    FrontLabel& q = front_[*link];
    if (q.arrival >= x.arrival && Covers(x, q)) {
      *link = q.next;
    } else {
      link = &q.next;
    }
  }
  x.next = frontHead_[s];
  frontHead_[s] = static_cast<std::uint32_t>(front_.size());
  front_.push_back(x);
  return until;
}

Hop SearchState::HopOfLiteral(RecordNo d) const {
  const RecordNo next{BoardingRecordOfLiteral(d).v + 1};
  const StopRecord& n = data_.Stop(next);
  return {next, MinutesOfDay(data_.Stop(d).departure), MinutesOfDay(n.arrival), n.course,
          n.station};
}

void SearchState::ListDayShifts() {
  // A course's records are consecutive from its firstStop; its clock values
  // only fall back when a midnight passes.
  arrivalShift_.assign(data_.stops.size(), 0);
  departureShift_.assign(data_.stops.size(), 0);
  std::uint8_t shift = 0;
  std::uint16_t last = 0;
  for (std::size_t r = 1; r < data_.stops.size(); ++r) {
    const StopRecord& s = data_.stops[r];
    if (s.course != data_.stops[r - 1].course) {
      shift = 0;
      last = s.departure;
    }
    if (s.arrival != 0) {
      if (s.arrival < last && shift < 255) ++shift;
      arrivalShift_[r] = shift;
      last = s.arrival;
    }
    if (s.departure != 0) {
      if (s.departure < last && shift < 255) ++shift;
      last = s.departure;
    }
    departureShift_[r] = shift;
  }
  // Course numbers stay below 2^24 (the data set's limit is lower).
  chainService_.assign(chainRecord_.size(), 0);
  chainArrivalShift_.assign(chainRecord_.size(), 0);
  for (std::size_t i = 0; i < chainRecord_.size(); ++i) {
    const RecordNo r = chainRecord_[i];
    chainService_[i] = (data_.Stop(r).course.v & kServiceCourseMask) |
                       static_cast<std::uint32_t>(departureShift_[r.v]) << 24;
    chainArrivalShift_[i] = arrivalShift_[chainHop_[i].next.v];
  }
}

void SearchState::SetTravelDate(std::optional<std::int32_t> dayNumber) {
  vars.dated = dayNumber.has_value() && !data_.calendar.Empty();
  vars.travelDay = vars.dated ? *dayNumber - data_.calendar.firstDay : 0;
  vars.legDay = vars.travelDay;
}

RecordNo SearchState::BoardingRecordOfLiteral(RecordNo d) const {
  const StopRecord& s = data_.Stop(d);
  return RecordOfCourseAt(data_.Course(s.course).firstStop, s.course, s.station);
}

void SearchState::CopyChains() {
  chainSorted_.assign(data_.stations.size(), true);
  if (CopySoundChains()) return;
  chainRecord_.clear();
  chainDeparture_.clear();
  chainHop_.clear();
  chainSorted_.assign(data_.stations.size(), true);
  CopyChainsOneByOne();
}

bool SearchState::CopySoundChains() {
  // In a sound table the chain of station s holds exactly the records at s
  // that have a departure: counted first, every chain gets its place, and
  // many chains are walked at once, so that the loads of records lying
  // anywhere in the table overlap. Anything else: false, and the chains are
  // copied one by one as they stand.
  const std::size_t stations = data_.stations.size();
  const std::size_t records = data_.stops.size();
  chainBegin_.assign(stations + 1, 0);
  for (std::size_t r = 1; r < records; ++r) {
    const StopRecord& rec = data_.stops[r];
    if (rec.departure == 0) continue;
    if (rec.station.v >= stations) return false;
    ++chainBegin_[rec.station.v + 1];
  }
  for (std::size_t s = 0; s < stations; ++s) chainBegin_[s + 1] += chainBegin_[s];
  const std::uint32_t total = chainBegin_[stations];
  ReserveLarge(chainRecord_, total);
  ReserveLarge(chainDeparture_, total);
  ReserveLarge(chainHop_, total);
  chainRecord_.assign(total, RecordNo{0});
  chainDeparture_.assign(total, 0);
  chainHop_.assign(total, Hop{});
  struct Cursor {
    std::uint32_t station = 0, record = 0, pos = 0;
  };
  constexpr std::size_t kWays = 16;
  std::array<Cursor, kWays> ways{};
  std::uint32_t nextStation = 0;
  auto start = [&](Cursor& c) {
    for (; nextStation < stations; ++nextStation) {
      const std::uint32_t head = data_.stations[nextStation].firstDeparture.v;
      if (head != 0) {
        c = {nextStation, head, chainBegin_[nextStation]};
        ++nextStation;
        return true;
      }
      if (chainBegin_[nextStation] != chainBegin_[nextStation + 1]) return false;
    }
    return false;
  };
  std::size_t active = 0;
  while (active < kWays && start(ways[active])) ++active;
  while (active > 0) {
    for (std::size_t k = 0; k < active;) {
      Cursor& c = ways[k];
      if (c.record >= records || c.pos >= chainBegin_[c.station + 1]) return false;
      const StopRecord& rec = data_.stops[c.record];
      if (rec.station.v != c.station || rec.departure == 0) return false;
      if (c.pos > chainBegin_[c.station] && rec.departure < chainDeparture_[c.pos - 1]) {
        chainSorted_[c.station] = false;
      }
      const RecordNo r{c.record};
      chainRecord_[c.pos] = r;
      chainDeparture_[c.pos] = rec.departure;
      chainHop_[c.pos] = HopOf(r);
      ++c.pos;
      c.record = rec.nextDeparture.v;
      if (c.record == 0) {
        if (c.pos != chainBegin_[c.station + 1]) return false;
        if (!start(c)) {
          c = ways[--active];
          continue;
        }
      }
      if (c.record < records) __builtin_prefetch(&data_.stops[c.record]);
      ++k;
    }
  }
  // Stations left when the cursors ran out must have no departures.
  for (; nextStation < stations; ++nextStation) {
    if (data_.stations[nextStation].firstDeparture.v != 0 ||
        chainBegin_[nextStation] != chainBegin_[nextStation + 1]) {
      return false;
    }
  }
  return true;
}

void SearchState::CopyChainsOneByOne() {
  const std::size_t stations = data_.stations.size();
  chainBegin_.assign(stations + 1, 0);
  for (std::size_t s = 0; s < stations; ++s) {
    chainBegin_[s] = static_cast<std::uint32_t>(chainRecord_.size());
    // A chain holds every record at most once; the bound keeps a broken
    // table from looping here.
    std::size_t left = data_.stops.size();
    for (RecordNo r = data_.stations[s].firstDeparture;
         r.v != 0 && r.v < data_.stops.size() && left > 0;
         r = data_.Stop(r).nextDeparture, --left) {
      const std::uint16_t dep = data_.Stop(r).departure;
      if (chainRecord_.size() > chainBegin_[s] && dep < chainDeparture_.back())
        chainSorted_[s] = false;
      chainRecord_.push_back(r);
      chainDeparture_.push_back(dep);
      chainHop_.push_back(HopOf(r));
    }
  }
  chainBegin_[stations] = static_cast<std::uint32_t>(chainRecord_.size());
}

void SearchState::ListSettleRecords(const std::vector<RecordNo>& boarding) {
  const std::size_t records = data_.stops.size();
  ReserveLarge(settle_, records);
  settle_.resize(records);
  for (std::size_t r = 0; r < records; ++r) {
    const StopRecord& s = data_.stops[r];
    SettleRecord& x = settle_[r];
    x.station = s.station;
    x.course = s.course;
    x.arrival = s.arrival;
    x.departure = s.departure;
    // A sound table has a record after every departure, of the same course.
    const RecordNo next{boarding[r].v + 1};
    if (next.v < records) {
      const StopRecord& n = data_.stops[next.v];
      x.own = {next, MinutesOfDay(s.departure), MinutesOfDay(n.arrival), n.course, n.station};
    }
  }
}

void SearchState::ListArrivalPositions() {
  const std::uint16_t* const deps = chainDeparture_.data();
  for (std::size_t s = 0; s + 1 < stationRecordBegin_.size(); ++s) {
    if (!chainSorted_[s]) continue;
    const std::uint16_t* const begin = deps + chainBegin_[s];
    const std::uint16_t* const end = deps + chainBegin_[s + 1];
    for (std::uint32_t i = stationRecordBegin_[s]; i < stationRecordBegin_[s + 1]; ++i) {
      const RecordNo r = stationRecord_[i];
      settle_[r.v].arrivalPosition =
          static_cast<std::uint32_t>(std::lower_bound(begin, end, data_.Stop(r).arrival) - deps);
    }
  }
}

void SearchState::ListRecordsOfStations() {
  const std::size_t stations = data_.stations.size();
  stationRecordBegin_.assign(stations + 1, 0);
  for (const StopRecord& s : data_.stops) {
    if (s.station.v < stations) ++stationRecordBegin_[s.station.v + 1];
  }
  for (std::size_t s = 0; s < stations; ++s) stationRecordBegin_[s + 1] += stationRecordBegin_[s];
  ReserveLarge(stationRecord_, stationRecordBegin_[stations]);
  stationRecord_.assign(stationRecordBegin_[stations], RecordNo{0});
  std::vector<std::uint32_t> fill(stationRecordBegin_.begin(), stationRecordBegin_.end() - 1);
  for (std::size_t r = 0; r < data_.stops.size(); ++r) {
    const std::uint32_t s = data_.stops[r].station.v;
    if (s < stations) stationRecord_[fill[s]++] = RecordNo{static_cast<std::uint32_t>(r)};
  }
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
  const std::uint16_t* const deps = chainDeparture_.data();
  std::uint32_t i = chainBegin_[s.v];
  const std::uint32_t end = chainBegin_[s.v + 1];
  if (!anyTime && chainSorted_[s.v]) {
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
  for (std::size_t r = 1; r <= vars.recordCount; ++r) {
    data_.stops[r].bestArrival = kNone16;
    slot_[r].label.bestArrival = kNone16;
  }
  // Every value just became "unreached": nothing is left for the fast pick.
  // The records stay in the OpenList.
  for (RecordNo r : appended_) slot_[r.v].where = kOut;
  ClearQueue();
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
  tail_ = RecordNo{0};
  ClearFront();
  appendCount_ = 0;
  appended_.clear();
  ClearQueue();
  lastStart_ = start;
}

WorkWords SearchState::Work(RecordNo r) const {
  const StopRecord& s = data_.Stop(r);
  if (pick_ == PickMethod::Reference) {
    return {s.bestArrival, s.prevCourse, s.settled, s.struck, s.waitSum, s.openNext};
  }
  if (r.v == 0) {
    // The sentinel: the search uses only its openNext, the head of the list.
    const RecordNo head = appended_.empty() ? RecordNo{0} : appended_.front();
    return {s.bestArrival, s.prevCourse, s.settled, s.struck, s.waitSum, head};
  }
  const WorkSlot& q = slot_[r.v];
  // appended_[order] follows the record in the list (order counts from 1).
  const RecordNo openNext =
      q.order != 0 && q.order < appended_.size() ? appended_[q.order] : RecordNo{0};
  return {q.label.bestArrival, q.prevCourse, q.settled, s.struck, q.label.waitSum, openNext};
}

void SearchState::ResetEveryRecord(bool clearStruck, StationNo start) {
  // The struck marks kept are taken from the records as they stand: they may
  // have been set before this object, or by hand.
  struck_.clear();
  for (std::size_t r = 1; r <= vars.recordCount; ++r) {
    StopRecord& s = data_.stops[r];
    s.bestArrival = s.station == start ? 0 : kNone16;
    s.prevCourse = CourseNo{0};
    s.settled = 0;
    s.waitSum = 0;
    s.openNext = RecordNo{0};
    if (clearStruck) s.struck = 0;
    slot_[r] = WorkSlot{};
    slot_[r].label.bestArrival = s.bestArrival;
    struckMark_[r] = s.struck != 0 ? 1 : 0;
    if (s.struck != 0) struck_.push_back(RecordNo{static_cast<std::uint32_t>(r)});
  }
  for (RecordNo r : boarded_) boardedMark_[r.v] = 0;
  boarded_.clear();
  fullResetPending_ = false;
}

void SearchState::ResetTouchedRecords(bool clearStruck, StationNo start) {
  // The fast pick writes work words only on the slots of the OpenList, on the
  // boarding records it set prevCourse on (mostly the record before a listed
  // one), and on the start station's records; every other slot still holds
  // the reset values. The array, unlike the list, lets the accesses overlap.
  for (RecordNo r : appended_) {
    slot_[r.v] = WorkSlot{};
    if (r.v > 0) slot_[r.v - 1].prevCourse = CourseNo{0};
  }
  for (RecordNo r : boarded_) {
    slot_[r.v] = WorkSlot{};
    boardedMark_[r.v] = 0;
  }
  boarded_.clear();
  auto recordsOf = [this](StationNo s) {
    const std::size_t i = s.v < data_.stations.size() ? s.v : 0;
    return std::span(stationRecord_).subspan(stationRecordBegin_[i],
                                             stationRecordBegin_[i + 1] - stationRecordBegin_[i]);
  };
  if (lastStart_.v != 0) {
    for (RecordNo r : recordsOf(lastStart_)) slot_[r.v] = WorkSlot{};
  }
  if (clearStruck) {
    for (RecordNo r : struck_) {
      data_.Stop(r).struck = 0;
      struckMark_[r.v] = 0;
    }
    struck_.clear();
  }
  // Station 0 holds the sentinel only, which the reset never covers.
  if (start.v != 0) {
    for (RecordNo r : recordsOf(start)) slot_[r.v].label.bestArrival = 0;
  }
}

void SearchState::Strike(RecordNo r) {
  StopRecord& s = data_.Stop(r);
  if (s.struck == 0) struck_.push_back(r);
  s.struck = 1;
  struckMark_[r.v] = 1;
}

void SearchState::NoteBoarded(RecordNo r) {
  if (boardedMark_[r.v] == 0) {
    boardedMark_[r.v] = 1;
    boarded_.push_back(r);
  }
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
  for (;;) {
    if (drawnLoaded_) {
      // The smallest of the drawn run and of the late heap. Settled records
      // leave lazily, when they come first.
      for (;;) {
        const bool runLeft = drawnAt_ < drawn_.size();
        const bool late = !late_.empty() && (!runLeft || late_.front() < drawn_[drawnAt_]);
        if (!late && !runLeft) break;
        const std::uint32_t top =
            static_cast<std::uint32_t>(late ? late_.front() : drawn_[drawnAt_]);
        if (slot_[top].settled == 0) {
          // Only a wrapped sum can give 0xFFFF; the literal walk never picks
          // such a value, and nothing smaller is left.
          if (current_ == kNone16) return RecordNo{0};
          AskForTheNextSettles();
          return RecordNo{top};
        }
        if (late) {
          std::pop_heap(late_.begin(), late_.end(), std::greater<>{});
          late_.pop_back();
        } else {
          ++drawnAt_;
        }
        slot_[top].where = kOut;
      }
      drawnLoaded_ = false;
      drawn_.clear();
      drawnAt_ = 0;
      if (bucketed_ == 0) return RecordNo{0};
      ++current_;  // a bucket above is not empty, so current_ stays a 16-bit value
    }
    if (bucketed_ == 0) return RecordNo{0};
    while (bucket_[current_].empty()) ++current_;
    // The entries of a record that moved to a lower value, or was drawn
    // already, are left behind in their bucket and passed over here.
    std::vector<std::uint32_t>& entries = bucket_[current_];
    const std::size_t n = entries.size();
    bool sorted = true;
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) __builtin_prefetch(&slot_[entries[i + kAhead]]);
      const std::uint32_t x = entries[i];
      WorkSlot& q = slot_[x];
      if (q.where != kInBucket || q.label.bestArrival != current_) continue;
      q.where = kDrawn;
      --bucketed_;
      const std::uint64_t e = static_cast<std::uint64_t>(q.order) << 32 | x;
      sorted = sorted && (drawn_.empty() || drawn_.back() < e);
      drawn_.push_back(e);
    }
    // Records first reached enter their bucket in append order, those that
    // came down from a higher value (on a country, about two in five) out of
    // it. The whole draw is put in order at once, rather than heaped one by
    // one, so that the records settled next are known ahead.
    if (!sorted) std::sort(drawn_.begin(), drawn_.end());
    entries.clear();
    drawnAt_ = 0;
    drawnLoaded_ = true;
  }
}

void SearchState::AskForTheNextSettles() {
  // Settling reads a chain of tables, each read needing the one before: the
  // record's copy, its station's labels and chain, the chain's rides, the
  // rides' slots. The records that follow in the drawn run are most likely
  // settled next; each call takes each of them one step further along that
  // chain, so that their misses overlap with this settle's walk.
  const std::size_t n = drawn_.size();
  const std::size_t first = drawnAt_ + 1;
  if (first + 2 < n) {
    const std::uint32_t x = static_cast<std::uint32_t>(drawn_[first + 2]);
    __builtin_prefetch(&slot_[x]);
    __builtin_prefetch(&settle_[x]);
  }
  if (first + 1 < n) {
    const SettleRecord& x = settle_[static_cast<std::uint32_t>(drawn_[first + 1])];
    const std::uint32_t station = x.station.v;
    const std::uint32_t pos = x.arrivalPosition;
    if (station < frontHead_.size()) __builtin_prefetch(&frontHead_[station]);
    if (pos < chainHop_.size()) {
      __builtin_prefetch(&chainHop_[pos]);
      __builtin_prefetch(&chainRecord_[pos]);
    }
  }
  if (first < n) {
    const SettleRecord& x = settle_[static_cast<std::uint32_t>(drawn_[first])];
    const std::uint32_t station = x.station.v;
    if (station < frontHead_.size()) __builtin_prefetch(&front_[frontHead_[station]]);
    const std::uint32_t pos = x.arrivalPosition;
    const std::uint32_t end =
        std::min<std::uint32_t>(pos + 4, static_cast<std::uint32_t>(chainHop_.size()));
    for (std::uint32_t i = pos; i < end; ++i) __builtin_prefetch(&slot_[chainHop_[i].next.v]);
  }
}

void SearchState::SetBestArrivalLiteral(RecordNo r, std::uint16_t value, std::uint16_t waitSum) {
  StopRecord& s = data_.Stop(r);
  const std::uint16_t old = s.bestArrival;
  s.bestArrival = value;
  s.waitSum = waitSum;
  const RecordNo tail = tail_;
  if (old == kNone16 && ListRecord(r)) data_.Stop(tail).openNext = r;
}

void SearchState::EnqueueAtOrBelowCurrent(RecordNo r, std::uint16_t value) {
  if (value < current_) {
    // Only after a wrapped sum: draw again from the lower value.
    ReturnDrawn();
    current_ = value;
  }
  if (value == current_ && drawnLoaded_) {
    slot_[r.v].where = kDrawn;
    late_.push_back(static_cast<std::uint64_t>(slot_[r.v].order) << 32 | r.v);
    std::push_heap(late_.begin(), late_.end(), std::greater<>{});
  } else {
    LinkIntoBucket(r.v, value);
  }
}

void SearchState::Dequeue(RecordNo r) {
  // A drawn record has the value current_ and leaves it only for a wrapped
  // sum: the whole draw goes back to its bucket first. The entry stays in its
  // bucket; the record's new value marks it as left behind.
  if (slot_[r.v].where == kDrawn) ReturnDrawn();
  slot_[r.v].where = kOut;
  --bucketed_;
}

void SearchState::ReturnDrawn() {
  if (!drawnLoaded_) return;
  for (std::size_t i = drawnAt_; i < drawn_.size(); ++i) {
    LinkIntoBucket(static_cast<std::uint32_t>(drawn_[i]), static_cast<std::uint16_t>(current_));
  }
  for (std::uint64_t e : late_) {
    LinkIntoBucket(static_cast<std::uint32_t>(e), static_cast<std::uint16_t>(current_));
  }
  drawn_.clear();
  late_.clear();
  drawnAt_ = 0;
  drawnLoaded_ = false;
}

void SearchState::ClearQueue() {
  for (std::uint32_t v = bucketLow_; v <= bucketHigh_; ++v) bucket_[v].clear();
  bucketLow_ = kNone16;
  bucketHigh_ = 0;
  bucketed_ = 0;
  drawn_.clear();
  late_.clear();
  drawnAt_ = 0;
  drawnLoaded_ = false;
  current_ = 0;
}

RecordNo SearchState::RecordOfCourseAt(RecordNo from, CourseNo course, StationNo station) const {
  for (std::size_t r = from.v; r < data_.stops.size(); ++r) {
    const StopRecord& s = data_.stops[r];
    if (s.course == course && s.station == station) return RecordNo{static_cast<std::uint32_t>(r)};
    if (s.course != course) return RecordNo{static_cast<std::uint32_t>(r)};
  }
  return RecordNo{0};
}

}  // namespace pendlix
