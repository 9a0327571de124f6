#include "search/dominance_front.hpp"

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

namespace {

// The change time from member a to member c as the shortest wait that
// allows it (kNoChangeWait where forbidden).
std::uint32_t Wait(const MemberChanges& c, std::uint16_t a, std::uint16_t to) {
  return ShortestChangeWait(c.minutes[(a - 1u) * c.members + (to - 1u)]);
}

}  // namespace

void DominanceFront::Reserve(std::size_t records, std::size_t stations) {
  // Every record enters at most once a search, after the unused slot 0.
  ReserveLarge(label_, records + 1);
  label_.assign(1, Label{});
  head_.assign(stations, 0);
  stations_.reserve(stations);
}

void DominanceFront::Clear() {
  for (StationNo s : stations_) head_[s.v] = 0;
  stations_.clear();
  if (!label_.empty()) label_.resize(1);
}

bool DominanceFront::Covers(const Label& q, const Label& x, bool dated) {
  if (dated && q.day != x.day) return false;
  const std::int32_t qk = q.value - q.arrivalMinutes, xk = x.value - x.arrivalMinutes;
  if (qk != xk) return qk < xk;
  return q.waitSum - q.arrivalMinutes >= x.waitSum - x.arrivalMinutes;
}

bool DominanceFront::Earlier(const Label& q, const Label& x, const MemberChanges& c) {
  for (std::uint16_t to = 1; to <= c.members; ++to) {
    const std::uint32_t xw = Wait(c, x.member, to);
    if (xw == kNoChangeWait) continue;
    const std::uint32_t qw = Wait(c, q.member, to);
    if (qw == kNoChangeWait || q.arrivalMinutes + qw > x.arrivalMinutes + xw) return false;
  }
  return true;
}

std::uint32_t DominanceFront::CoverStart(const Label& q, const Label& x, const MemberChanges& c) {
  if (Earlier(q, x, c)) return q.arrival;
  for (std::uint16_t to = 1; to <= c.members; ++to) {
    if (Wait(c, x.member, to) != kNoChangeWait && Wait(c, q.member, to) == kNoChangeWait) {
      return kNoDominator;
    }
  }
  // Past midnight that is no departure of the day: no clock value, where
  // ClockOf would wrap round to the next day.
  const std::uint32_t minutes = q.arrivalMinutes + c.slack[q.member - 1u];
  return minutes < kMinutesPerDay ? ClockOf(Minutes{static_cast<std::int32_t>(minutes)}).v
                                  : kNoDominator;
}

bool DominanceFront::StandsIn(const Label& q, const Label& x, bool dated, const MemberChanges* c) {
  if (q.arrival > x.arrival || !Covers(q, x, dated)) return false;
  if (c == nullptr || q.member == x.member) return true;
  return Earlier(q, x, *c) && q.arrivalMinutes + c->slack[q.member - 1u] <=
                                  x.arrivalMinutes + c->slack[x.member - 1u];
}

std::uint32_t DominanceFront::Enter(StationNo station, std::uint16_t member,
                                    const MemberChanges* changes, std::uint16_t arrival,
                                    std::uint16_t value, std::uint16_t waitSum, std::int32_t day,
                                    bool dated) {
  if (!Enabled() || value >= kPruneLimit || waitSum >= kPruneLimit) return kNoDominator;
  const std::uint32_t s = station.v;
  Label x;
  x.day = day;
  x.value = value;
  x.waitSum = waitSum;
  x.arrival = arrival;
  x.arrivalMinutes = MinutesOfDay(arrival);
  x.member = changes != nullptr ? member : kNoMember;
  std::uint32_t until = kNoDominator;
  for (std::uint32_t q = head_[s]; q != 0; q = label_[q].next) {
    const Label& l = label_[q];
    if (l.arrival >= until || !Covers(l, x, dated)) continue;
    const std::uint32_t from = changes == nullptr ? l.arrival : CoverStart(l, x, *changes);
    if (from >= until) continue;
    until = from;
    if (until <= x.arrival) {
      // Covered from the arrival on: the walk needs no more than that, and
      // x need not be kept where l stands in for it.
      if (StandsIn(l, x, dated, changes)) return until;
      break;
    }
  }
  // x stands in for the labels it covers that arrived no earlier.
  std::uint32_t* link = &head_[s];
  if (*link == 0) stations_.push_back(station);
  while (*link != 0) {
    Label& q = label_[*link];
    if (q.arrival >= x.arrival && StandsIn(x, q, dated, changes)) {
      *link = q.next;
    } else {
      link = &q.next;
    }
  }
  x.next = head_[s];
  head_[s] = static_cast<std::uint32_t>(label_.size());
  label_.push_back(x);
  return until;
}

}  // namespace pendlix
