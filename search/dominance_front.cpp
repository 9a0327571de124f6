#include "search/dominance_front.hpp"

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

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

std::uint32_t DominanceFront::Enter(StationNo station, std::uint16_t arrival, std::uint16_t value,
                                    std::uint16_t waitSum, std::int32_t day, bool dated) {
  if (!Enabled() || value >= kPruneLimit || waitSum >= kPruneLimit) return kNoDominator;
  const std::uint32_t s = station.v;
  Label x;
  x.day = day;
  x.value = value;
  x.waitSum = waitSum;
  x.arrival = arrival;
  x.arrivalMinutes = MinutesOfDay(arrival);
  std::uint32_t until = kNoDominator;
  for (std::uint32_t q = head_[s]; q != 0; q = label_[q].next) {
    if (label_[q].arrival < until && Covers(label_[q], x, dated)) {
      until = label_[q].arrival;
      // Covered from the arrival on: the walk needs no more than that.
      if (until <= x.arrival) return until;
    }
  }
  // x covers more than the labels it dominates that arrived no earlier.
  std::uint32_t* link = &head_[s];
  if (*link == 0) stations_.push_back(station);
  while (*link != 0) {
    Label& q = label_[*link];
    if (q.arrival >= x.arrival && Covers(x, q, dated)) {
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
