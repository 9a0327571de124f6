// The earliest-arrival search of "Suchen" as a template over the walks it
// takes: the product's fast walks (FastWalks, search_state.hpp) and the
// reference walks the tests check them against. connection.cpp instantiates
// it for the first; only a search of the same kind includes this header.
//
// Minute values are unsigned 16-bit and wrap; a day is 1440 minutes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "data/clock.hpp"
#include "search/connection.hpp"
#include "search/search_state.hpp"

namespace pendlix::earliest {
inline std::uint16_t Add16(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint16_t>(a + b);
}
inline std::uint16_t Sub16(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint16_t>(a - b);
}

struct SearchResult {
  std::uint16_t bestArrival = kNone16;  // at the destination, 0xFFFF = none
  CourseNo bestCourse;
};

// One earliest-arrival search over the work words. Minute values are unsigned
// 16-bit and wrap; a day is 1440 minutes. `Walks` is FastWalks or LiteralWalks.
template <class Walks>
class EarliestArrival {
 public:
  using State = typename Walks::State;
  EarliestArrival(State& state, bool fastest, bool overnight)
      : st_(state),
        d_(state.Data()),
        fastest_(fastest),
        overnight_(overnight),
        members_(d_.members.records.empty() ? nullptr : d_.members.records.data()) {}

  SearchResult Run() {
    SearchVariables& v = st_.vars;
    timeBase_ = v.windowStart;
    referenceMinutes_ = MinutesOfDay(timeBase_);
    v.currentStation = v.startStation;
    v.currentCourse = CourseNo{0};
    const RecordNo head = d_.Station(v.startStation).firstDeparture;
    RecordNo dep =
        v.wrap ? st_.FirstDepartureInWrappedWindow(head) : st_.FirstDepartureInWindow(head);
    if (dep.v == 0) return result_;
    // The first pass: the start station's departures inside the window.
    for (; dep.v != 0; dep = st_.NextDepartureInWindow(dep)) {
      const Hop ride = Walks::HopOf(st_, dep);
      Relax(ride, st_.RideArrivalDay(dep, ride.next), st_.DepartureMember(dep));
    }
    firstPass_ = false;
    for (;;) {
      const RecordNo p = Walks::PickNextToSettle(st_);
      if (p.v == 0) break;
      // Station, course and arrival of p.
      const auto& s = Walks::Settling(st_, p);
      const Label label = Walks::LabelOf(st_, p);
      v.currentStation = s.station;
      currentArrival_ = label.bestArrival;
      currentWaitSum_ = label.waitSum;
      v.currentCourse = s.course;
      timeBase_ = s.arrival;
      referenceMinutes_ = MinutesOfDay(timeBase_);
      Walks::Settle(st_, p);
      st_.EnterStationOf(p);
      if (result_.bestArrival != 0 && result_.bestArrival <= currentArrival_) break;
      // After the first pass there is no upper bound; without "warten über
      // Mitternacht" nothing before the arrival time counts. Every later
      // departure of the station is relaxed.
      auto relax = [this](RecordNo, const Hop& h, std::int32_t day, std::uint16_t member) {
        Relax(h, day, member);
      };
      changeRow_ = ChangeRowOf(p, s.station);
      Walks::ForEachDepartureAfterSettling(st_, p, currentArrival_, currentWaitSum_, timeBase_,
                                           overnight_, relax);
    }
    return result_;
  }

 private:
  // `arrivalDay`: see SearchState::RideArrivalDay; `member`: the member stop
  // the departure leaves from (SearchState::DepartureMember).
  void Relax(const Hop& hop, std::int32_t arrivalDay, std::uint16_t member) {
    const std::uint16_t departureMinutes = hop.departureMinutes;
    // Each departure of the first pass starts its own clock: no wait before it.
    if (fastest_ && firstPass_) referenceMinutes_ = departureMinutes;
    std::uint16_t dayOffset = departureMinutes < referenceMinutes_ ? kMinutesPerDay : 0;
    const std::uint16_t wait = Sub16(Add16(dayOffset, departureMinutes), referenceMinutes_);
    const RecordNo next = hop.next;
    const RecordNo from{next.v - 1};
    const Label ns = Walks::LabelOf(st_, next);
    const std::uint16_t candidateWaitSum = Add16(currentWaitSum_, wait);
    const std::uint16_t arrivalMinutes = hop.arrivalMinutes;
    if (arrivalMinutes < departureMinutes) dayOffset = Add16(dayOffset, kMinutesPerDay);
    std::uint16_t candidate =
        Add16(Add16(Sub16(arrivalMinutes, referenceMinutes_), currentArrival_), dayOffset);
    const CourseNo course = st_.vars.currentCourse;
    if (hop.nextCourse != course && course.v != 0) {
      // At a joined station a change of course must leave time to get to
      // the departure's stop.
      if (changeRow_ != nullptr && !ChangeAllowed(changeRow_[member - 1u], wait)) {
        return;
      }
      candidate = Add16(candidate, kChangePenaltyMinutes);
    }
    // Of two ways with the same value the one with more waiting wins: it
    // leaves later or rides less.
    if (candidate < ns.bestArrival ||
        (candidate == ns.bestArrival && ns.waitSum < candidateWaitSum)) {
      if (hop.nextStation == st_.vars.destinationStation && candidate < result_.bestArrival) {
        result_.bestArrival = candidate;
        result_.bestCourse = hop.nextCourse;
      }
      Walks::SetBestArrival(st_, next, candidate, candidateWaitSum, hop.nextStation);
      st_.NoteArrivalDay(arrivalDay, next);
      Walks::SetPrevCourse(st_, from, course);
    }
  }

  // The change times from the member at which record p arrives at
  // `station`, one per member of the station; nullptr at a station without
  // members, where any change is possible.
  const std::uint16_t* ChangeRowOf(RecordNo p, StationNo station) const {
    if (members_ == nullptr || !st_.Members().Joined(station)) return nullptr;
    const std::uint16_t arrival = members_[p.v].arrival;
    if (arrival == kNoMember) return nullptr;
    const MemberChanges& c = st_.Members().Changes(station);
    return c.minutes + (arrival - 1u) * c.members;
  }

  State& st_;
  const Dataset& d_;
  const bool fastest_;
  const bool overnight_;
  const RecordMembers* const members_;  // per record; nullptr without joined stations
  const std::uint16_t* changeRow_ = nullptr;  // of the record settled last (ChangeRowOf)
  bool firstPass_ = true;
  std::uint16_t timeBase_ = 0;          // HHMM at which the traveller stands at the station
  std::uint16_t referenceMinutes_ = 0;  // minutes of the time base (fastest first pass: departure)
  std::uint16_t currentArrival_ = 0;
  std::uint16_t currentWaitSum_ = 0;
  SearchResult result_;
};

// Rebuilds the journey backwards through the prevCourse links. Reads the
// work words only: the carry-over rules are ApplyCarryOver's.
template <class State>
Journey BuildJourney(const State& st, const SearchResult& found) {
  const Dataset& d = st.Data();
  const SearchVariables& v = st.vars;
  Journey journey;
  StationNo station = v.destinationStation;
  CourseNo legCourse = found.bestCourse;
  std::uint16_t followingDeparture = kNone16;
  std::uint16_t followingArrival = 0;
  std::uint16_t dayCount = 0;
  std::uint16_t finalArrivalMinutes = 0;
  for (;;) {
    const RecordNo m = st.RecordOfCourseAt(d.Course(legCourse).firstStop, legCourse, station);
    const StopRecord& ms = d.Stop(m);
    Leg leg;
    leg.to = ms.station;
    leg.arrival = Clock{ms.arrival};
    leg.course = ms.course;
    if (ms.arrival > followingDeparture) ++dayCount;  // the wait for the next leg passes midnight
    followingArrival = ms.arrival;
    if (finalArrivalMinutes == 0) finalArrivalMinutes = MinutesOfDay(ms.arrival);
    RecordNo u = m;
    for (;;) {
      u = RecordNo{u.v - 1};
      const StopRecord& us = d.Stop(u);
      station = us.station;
      legCourse = st.PrevCourse(u);
      if (us.departure > followingArrival) ++dayCount;  // the hop from u passes midnight
      if (us.course == legCourse) {
        followingArrival = us.arrival;
        if (us.departure < us.arrival) ++dayCount;  // the stop at u spans midnight
      }
      followingDeparture = us.departure;
      if (us.daily == 0) {
        journey.allDaily = false;
        // The latest non-daily departure of the journey.
        if (journey.latestNonDaily.v == 0) journey.latestNonDaily = u;
      }
      if (us.course != legCourse || station == v.startStation || u.v == 1) break;
    }
    leg.from = station;
    leg.departure = Clock{d.Stop(u).departure};
    leg.boarding = u;
    leg.alighting = m;
    journey.legs.push_back(leg);
    if (station == v.startStation) break;
    // Only a journey that does not lead back to the start station could get
    // here without a course to follow; stop rather than read slot 0. Record 1
    // ends the walk only while it is still on the leg's course (nothing lies
    // below it); boarding there, the journey goes on with the earlier legs.
    if (legCourse.v == 0 || legCourse.v >= d.courses.size() ||
        (u.v == 1 && d.Stop(u).course == legCourse)) {
      break;
    }
  }
  std::reverse(journey.legs.begin(), journey.legs.end());
  journey.travelMinutes =
      Minutes{Add16(Sub16(finalArrivalMinutes, MinutesOfDay(followingDeparture)),
                    static_cast<std::uint32_t>(dayCount) * kMinutesPerDay)};
  return journey;
}

// One earliest-arrival search for `query`, from the preparation's step 8 on:
// the tables, the window, the reset. `windowStart` receives the window start
// as set (the search moves it when the window wraps).
template <class Walks>
SearchResult RunEarliestArrival(typename Walks::State& state, const Query& query,
                                Clock& windowStart) {
  SearchVariables& v = state.vars;
  v.startStation = query.start;
  v.destinationStation = query.destination;
  if (!state.TablesInitialised()) state.InitSearchTables();
  // "nächste Abfahrt" simply increments the clock value: 0759 gives 0760,
  // which admits departures from 08:00 on.
  const Clock typed =
      query.nextDeparture ? Clock{Add16(v.lastDepartureShown, 1)} : query.from;
  windowStart = WindowStartOf(typed);
  state.SetWindow(windowStart, query.to);
  state.ResetSearchState(!query.strikeNonDaily, query.start);
  return EarliestArrival<Walks>(state, query.fastest, query.overnight).Run();
}

// The travel date of `query`: "nächste Abfahrt" goes on after the departure
// shown last, on the day it left, past midnight the day after the queried
// date.
template <class State>
std::optional<DayNumber> SearchDateOf(const State& state, const Query& query) {
  std::optional<DayNumber> date = query.date;
  if (date && query.nextDeparture) *date = *date + state.vars.lastDepartureDays;
  return date;
}

template <class Walks>
std::optional<Journey> FindConnectionWith(typename Walks::State& state, const Query& query,
                                          OutputSink& out, JourneyAddendum* addendum) {
  const std::optional<DayNumber> date = SearchDateOf(state, query);
  state.SetTravelDate(date);
  if (!CheckStations(state.Timetable(), query, out)) return std::nullopt;
  out.BeginBusy();
  Clock windowStart;
  const SearchResult found = RunEarliestArrival<Walks>(state, query, windowStart);
  std::optional<Journey> journey;
  if (found.bestArrival == kNone16) {
    out.Message(kNoConnectionMessage);
  } else {
    journey = BuildJourney(state, found);
    if (date) {
      // The first leg leaves inside the window, so before its start only after midnight.
      journey->daysAfterRequestDate =
          *date - *query.date + (journey->legs.front().departure < windowStart ? 1 : 0);
    }
    PrintJourney(state.Data(), *journey, query.destination, out, addendum);
  }
  out.EndBusy();
  return journey;
}

}  // namespace pendlix::earliest
