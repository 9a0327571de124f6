#include "search/arrive_by.hpp"

#include <algorithm>

#include "data/clock.hpp"

namespace pendlix {

namespace {

constexpr ScanMinutes kDay = kMinutesPerDay;
constexpr std::uint32_t kNoRide = 0xFFFFFFFF;

// Minutes from minute of the day `fromMinutes` to `toMinutes`, across
// midnight when `toMinutes` is earlier: a ride or a stay on board, as the
// forward search counts it.
std::uint16_t MinutesBetween(std::uint16_t fromMinutes, std::uint16_t toMinutes) {
  return static_cast<std::uint16_t>(toMinutes >= fromMinutes ? toMinutes - fromMinutes
                                                             : toMinutes + kDay - fromMinutes);
}

ScanMinutes FloorDay(ScanMinutes t) {
  return t >= 0 ? t / kDay : -((-t + kDay - 1) / kDay);
}

}  // namespace

ScanMinutes DeadlineOf(Clock arriveBy) {
  return MinutesOfDay(ArriveByOf(arriveBy)).v;
}

Clock LatestDeparture::ClockValue() const {
  return ClockOf(Minutes{at});
}

std::int32_t LatestDeparture::DayOffset() const {
  return FloorDay(at);
}

LatestDepartureSearch::LatestDepartureSearch(const PreparedTimetable& timetable)
    : timetable_(timetable) {
  const Dataset& d = timetable.Data();
  for (std::uint32_t r = 1; r < d.stops.size(); ++r) {
    const StopRecord& s = d.stops[r];
    if (s.departure == 0) continue;
    // The ride the forward search takes from this departure.
    const Hop h = timetable.Index().Settle(RecordNo{r}).own;
    if (h.next.v == 0 || h.next.v >= d.stops.size()) continue;
    const bool joins = !d.members.records.empty();
    const std::uint16_t leftFrom = joins ? d.members.records[r].departure : kNoMember;
    const std::uint16_t arrivedAt = joins ? d.members.records[h.next.v].arrival : kNoMember;
    rides_.push_back({RecordNo{r}, h.next, s.station, h.nextStation,
                      timetable.Members().Of(s.station, leftFrom), h.departureMinutes,
                      MinutesBetween(h.departureMinutes, h.arrivalMinutes), arrivedAt});
  }
  std::sort(rides_.begin(), rides_.end(), [](const Ride& a, const Ride& b) {
    return a.departure != b.departure ? a.departure < b.departure : a.from < b.from;
  });
  rideDeparture_.reserve(rides_.size());
  rideOf_.assign(d.stops.size(), kNoRide);
  for (std::uint32_t i = 0; i < rides_.size(); ++i) {
    rideDeparture_.push_back(rides_[i].departure);
    rideOf_[rides_[i].from.v] = i;
  }
  onward_.assign(2 * d.stops.size(), kUnreached);
  profile_.resize(timetable.Members().Count());
  startIndex_.assign(d.stations.size(), -1);
}

bool LatestDepartureSearch::OfferedOn(const Ride& ride, std::int32_t day) const {
  // The forward search's test: not struck, and on a travel date the course's
  // run that makes this departure on that day runs.
  if (struck_->IsStruck(ride.from)) return false;
  if (!dated_) return true;
  const std::int32_t service =
      PreparedTimetable::RunDay(travelDay_ + day, timetable_.Index().DepartureShift(ride.from));
  return timetable_.RunsOn(timetable_.Data().Stop(ride.from).course, service);
}

const LatestDepartureSearch::ProfileEntry* LatestDepartureSearch::Boarding(
    std::uint32_t slot, ScanMinutes at) const {
  // Latest departure first, ranks falling: the last entry leaving at or
  // after `at` has the smallest rank of all that do.
  const std::vector<ProfileEntry>& p = profile_[slot];
  const auto end = std::partition_point(p.begin(), p.end(),
                                        [at](const ProfileEntry& e) { return e.departure >= at; });
  return end == p.begin() ? nullptr : &*std::prev(end);
}

const LatestDepartureSearch::ProfileEntry* LatestDepartureSearch::Change(
    StationNo s, std::uint16_t arrivedAt, ScanMinutes at) const {
  const MemberSlots& slots = timetable_.Members();
  if (arrivedAt == kNoMember || !slots.Joined(s)) return Boarding(s.v, at);
  // The forward search's rule, turned round: a departure from member c may
  // be boarded from the shortest wait that ChangeAllowed admits on.
  const JoinedStation* j = JoinedStationOf(timetable_.Data(), s);
  const ProfileEntry* best = nullptr;
  for (std::uint16_t c = 1; c <= j->MemberCount(); ++c) {
    const std::uint32_t wait = ShortestChangeWait(j->ChangeMinutes(arrivedAt, c));
    if (wait == kNoChangeWait) continue;
    const ProfileEntry* e = Boarding(slots.Of(s, c), at + static_cast<ScanMinutes>(wait));
    if (e != nullptr && (best == nullptr || e->value < best->value)) best = e;
  }
  return best;
}

void LatestDepartureSearch::Enter(std::uint32_t slot, ScanMinutes departure, Rank value,
                                  std::uint32_t ride) {
  std::vector<ProfileEntry>& p = profile_[slot];
  if (p.empty()) {
    touchedSlots_.push_back(slot);
    p.push_back({departure, value, ride});
  } else if (p.back().departure == departure) {
    if (value < p.back().value) p.back() = {departure, value, ride};
  } else if (value < p.back().value) {
    p.push_back({departure, value, ride});
  }
}

std::optional<LatestDepartureSearch::OnBoard> LatestDepartureSearch::StayOnBoard(
    const Ride& ride, ScanMinutes arrival) const {
  const StopRecord& n = timetable_.Data().Stop(ride.next);
  if (n.departure == 0) return std::nullopt;
  const ScanMinutes on =
      arrival + MinutesBetween(MinutesOfDay(n.arrival), MinutesOfDay(n.departure));
  const ScanMinutes slot = FloorDay(on) + 1;
  if (slot != 0 && slot != 1) return std::nullopt;
  return OnBoard{2 * ride.next.v + static_cast<std::uint32_t>(slot), on};
}

LatestDepartureSearch::Rank LatestDepartureSearch::ArrivalValue(const Ride& ride,
                                                                ScanMinutes arrival) const {
  Rank best = ride.nextStation == destination_ ? arrival * kArrivalRank : kUnreached;
  // Staying on board: the course's own departure from the next stop, no change.
  if (const auto on = StayOnBoard(ride, arrival)) best = std::min(best, onward_[on->onward]);
  // A change: any departure there from the arrival on.
  if (const ProfileEntry* change = Change(ride.nextStation, ride.nextMember, arrival))
    best = std::min(best, change->value + kChangeRank);
  return best;
}

void LatestDepartureSearch::ClearWork() {
  for (std::uint32_t i : touchedOnward_) onward_[i] = kUnreached;
  touchedOnward_.clear();
  for (std::uint32_t slot : touchedSlots_) profile_[slot].clear();
  touchedSlots_.clear();
}

std::vector<std::optional<LatestDeparture>> LatestDepartureSearch::Run(
    const Query& query, const std::vector<StationNo>& starts, const StruckMarks& struck) {
  ClearWork();
  struck_ = &struck;
  std::vector<std::optional<LatestDeparture>> found(starts.size());
  std::size_t open = 0;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const StationNo s = starts[i];
    if (!timetable_.IsStation(s) || s == query.destination) continue;
    if (startIndex_[s.v] < 0) {
      startIndex_[s.v] = static_cast<std::int32_t>(i);
      ++open;
    }
  }
  destination_ = query.destination;
  dateAsked_ = query.date.has_value();
  const std::optional<std::int32_t> travelDay = timetable_.TravelDayOf(query.date);
  dated_ = travelDay.has_value();
  travelDay_ = travelDay.value_or(0);
  const ScanMinutes deadline = DeadlineOf(query.arriveBy);
  // Any journey arriving at the deadline ranks below this.
  const Rank latestRank = (deadline + 1) * kArrivalRank - 1;
  const std::uint16_t deadlineOfDay = static_cast<std::uint16_t>(deadline);
  // The rides of the travel day leave by the deadline; those of the evening
  // before (only with "warten über Mitternacht") after its minute of the day.
  const auto split = static_cast<std::size_t>(
      std::upper_bound(rideDeparture_.begin(), rideDeparture_.end(), deadlineOfDay) -
      rideDeparture_.begin());
  const int days = query.overnight ? 2 : 1;
  for (int k = 0; k < days && open > 0; ++k) {
    const std::int32_t day = -k;
    const std::size_t low = day == 0 ? 0 : split;
    std::size_t high = day == 0 ? split : rides_.size();
    // Latest departures first, a group of equal departure minutes at a time.
    while (high > low && open > 0) {
      std::size_t begin = high;
      const std::uint16_t minute = rides_[high - 1].departure;
      while (begin > low && rides_[begin - 1].departure == minute) --begin;
      const ScanMinutes departure = day * kDay + minute;
      // A ride of no minutes in the group reaches departures of the same
      // minute, which the walk may better after it: while the group holds
      // one, walk it again until nothing betters.
      bool again = true;
      while (again) {
        bool instant = false;
        bool bettered = false;
        for (std::size_t i = high; i-- > begin;) {
          const Ride& ride = rides_[i];
          if (ride.duration == 0) instant = true;
          const ScanMinutes arrival = departure + ride.duration;
          if (arrival > deadline || !OfferedOn(ride, day)) continue;
          const Rank value = ArrivalValue(ride, arrival);
          if (value > latestRank) continue;
          Rank& onward = onward_[2 * ride.from.v + static_cast<std::uint32_t>(day + 1)];
          if (value < onward) {
            if (onward == kUnreached)
              touchedOnward_.push_back(2 * ride.from.v + static_cast<std::uint32_t>(day + 1));
            onward = value;
            bettered = true;
          }
          Enter(ride.fromSlot, departure, value, static_cast<std::uint32_t>(i));
          const std::int32_t at = startIndex_[ride.fromStation.v];
          if (at >= 0 && !found[static_cast<std::size_t>(at)]) {
            found[static_cast<std::size_t>(at)] = LatestDeparture{departure};
            --open;
          }
        }
        again = instant && bettered;
      }
      high = begin;
    }
  }
  for (StationNo s : starts) {
    if (s.v < startIndex_.size()) startIndex_[s.v] = -1;
  }
  return found;
}

std::optional<Journey> LatestDepartureSearch::JourneyFrom(StationNo start,
                                                          const LatestDeparture& found) const {
  const Dataset& d = timetable_.Data();
  // The first ride: of those leaving the start at the minute found, the one
  // of the smallest rank.
  const auto minute = static_cast<std::uint16_t>(found.at - found.DayOffset() * kDay);
  const std::uint32_t day = static_cast<std::uint32_t>(found.DayOffset() + 1);
  const auto [first, last] =
      std::equal_range(rideDeparture_.begin(), rideDeparture_.end(), minute);
  std::uint32_t ride = kNoRide;
  Rank rank = kUnreached;
  for (auto it = first; it != last; ++it) {
    const auto i = static_cast<std::uint32_t>(it - rideDeparture_.begin());
    if (rides_[i].fromStation != start) continue;
    const Rank r = onward_[2 * rides_[i].from.v + day];
    if (r < rank) {
      rank = r;
      ride = i;
    }
  }
  // Then along the ranks the scan left: each step takes a way that gives the
  // rank of the step before, alighting at the destination before riding on,
  // riding on before changing.
  Journey journey;
  ScanMinutes at = found.at;
  Leg leg;
  if (ride != kNoRide) leg.boarding = rides_[ride].from;
  while (ride != kNoRide) {
    const Ride& r = rides_[ride];
    const ScanMinutes arrival = at + r.duration;
    std::uint32_t next = kNoRide;
    ScanMinutes nextAt = 0;
    bool change = false;
    const bool arrived = r.nextStation == destination_ && rank == arrival * kArrivalRank;
    if (arrived) {
      // The journey ends here.
    } else if (const auto on = StayOnBoard(r, arrival); on && onward_[on->onward] == rank) {
      next = rideOf_[r.next.v];
      nextAt = on->departure;
    } else if (const ProfileEntry* e = Change(r.nextStation, r.nextMember, arrival);
               e != nullptr && e->value + kChangeRank == rank) {
      next = e->ride;
      nextAt = e->departure;
      rank = e->value;
      change = true;
    } else {
      return std::nullopt;  // no way gives the rank: the scan was not run for `start`
    }
    if (arrived || change) {
      // The leg ends at r.next.
      const StopRecord& b = d.Stop(leg.boarding);
      leg.from = b.station;
      leg.departure = Clock{b.departure};
      leg.course = b.course;
      leg.alighting = r.next;
      leg.to = r.nextStation;
      leg.arrival = Clock{d.Stop(r.next).arrival};
      for (RecordNo u = leg.boarding; u.v < leg.alighting.v; ++u.v) {
        if (d.Stop(u).daily != 0) continue;
        journey.allDaily = false;
        journey.latestNonDaily = u;
      }
      journey.legs.push_back(leg);
      if (change) leg.boarding = rides_[next].from;
    }
    if (arrived) {
      if (dateAsked_) journey.daysAfterRequestDate = found.DayOffset();
      journey.travelMinutes = Minutes{arrival - found.at};
      return journey;
    }
    ride = next;
    at = nextAt;
  }
  return std::nullopt;
}

LatestDepartureSearch::Query ScanQueryOf(const Query& query) {
  LatestDepartureSearch::Query scan;
  scan.destination = query.destination;
  scan.arriveBy = query.arriveBy.value_or(kEndOfDay);
  scan.overnight = query.overnight;
  scan.date = query.date;
  return scan;
}

Query ForwardQueryFor(const Query& query, const LatestDeparture& found) {
  Query forward = query;
  forward.arriveBy.reset();
  forward.from = found.ClockValue();
  forward.to = found.ClockValue();
  ClearWindowOptions(forward);
  if (forward.date) *forward.date = *forward.date + found.DayOffset();
  return forward;
}

std::optional<Journey> FindArrivalConnection(SearchState& state, LatestDepartureSearch& scan,
                                             const Query& query, OutputSink& out,
                                             JourneyAddendum* addendum) {
  state.SetTravelDate(query.date);
  if (!CheckStations(state.Timetable(), query, out)) return std::nullopt;
  out.BeginBusy();
  if (!state.TablesInitialised()) state.InitSearchTables();
  // The struck marks as the forward search will find them.
  state.ResetSearchState(!query.strikeNonDaily, query.start);
  const std::optional<LatestDeparture> found =
      scan.Run(ScanQueryOf(query), {query.start}, state.Struck())[0];
  std::optional<Journey> journey;
  if (!found) {
    out.Message(kNoConnectionMessage);
  } else {
    journey = scan.JourneyFrom(query.start, *found);
    if (journey) PrintJourney(state.Data(), *journey, query.destination, out, addendum);
  }
  out.EndBusy();
  return journey;
}

}  // namespace pendlix
