#include "search/dominance_front.hpp"

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

void DominanceFront::Reserve(std::size_t records, std::size_t slots) {
  // Every record enters at most once a search, after the unused slot 0.
  ReserveLarge(label_, records + 1);
  label_.assign(1, Label{});
  head_.assign(slots, 0);
  slots_.reserve(slots);
}

void DominanceFront::Clear() {
  for (std::uint32_t s : slots_) head_[s] = 0;
  slots_.clear();
  if (!label_.empty()) label_.resize(1);
}

bool DominanceFront::Covers(const Label& q, const Label& x, bool dated) {
  if (dated && q.day != x.day) return false;
  const std::int32_t qk = q.value - q.arrivalMinutes, xk = x.value - x.arrivalMinutes;
  if (qk != xk) return qk < xk;
  return q.waitSum - q.arrivalMinutes >= x.waitSum - x.arrivalMinutes;
}

std::uint32_t DominanceFront::Enter(std::uint32_t slot, std::uint16_t slack,
                                    std::uint16_t arrival, std::uint16_t value,
                                    std::uint16_t waitSum, std::int32_t day, bool dated) {
  if (!Enabled() || value >= kPruneLimit || waitSum >= kPruneLimit) return kNoDominator;
  const std::uint32_t s = slot;
  Label x;
  x.day = day;
  x.value = value;
  x.waitSum = waitSum;
  x.arrival = arrival;
  x.arrivalMinutes = MinutesOfDay(arrival);
  std::uint32_t until = kNoDominator;
  for (std::uint32_t q = head_[s]; q != 0; q = label_[q].next) {
    const Label& l = label_[q];
    if (l.arrival >= until || !Covers(l, x, dated)) continue;
    std::uint32_t from = l.arrival;
    if (slack != 0 && l.arrival > x.arrival) {
      // Its changes are all allowed only from its arrival plus the slack on;
      // past midnight that is no departure of the day.
      const std::uint32_t minutes = l.arrivalMinutes + slack;
      if (minutes >= kMinutesPerDay) continue;
      from = minutes / 60 * 100 + minutes % 60;
    }
    if (from < until) {
      until = from;
      // Covered from the arrival on: the walk needs no more than that.
      if (until <= x.arrival) return until;
    }
  }
  // x covers more than the labels it dominates that arrived no earlier.
  std::uint32_t* link = &head_[s];
  if (*link == 0) slots_.push_back(slot);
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
