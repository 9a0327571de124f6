#include "bench/floor/connection_scan.hpp"

#include <algorithm>
#include <limits>

#include "data/clock.hpp"

namespace pendlix {
namespace {

constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

}  // namespace

ConnectionScan::ConnectionScan(const Dataset& data)
    : arrival_(data.stations.size(), kUnreached), boarded_(data.courses.size(), 0) {
  reached_.reserve(data.stations.size());
  boardedList_.reserve(data.courses.size());
  // Minutes along one course, lifted by a day each time its clock falls back.
  std::uint32_t offset = 0, last = 0;
  auto along = [&](std::uint16_t clock) {
    std::uint32_t m = MinutesOfDay(clock) + offset;
    if (m < last) {
      offset += kMinutesPerDay;
      m += kMinutesPerDay;
    }
    last = m;
    return m;
  };
  std::uint32_t departure = 0;  // of the record before, 0 when it has none
  for (std::size_t r = 1; r < data.stops.size(); ++r) {
    const StopRecord& s = data.stops[r];
    const bool sameCourse = r > 1 && data.stops[r - 1].course == s.course;
    if (!sameCourse) offset = last = departure = 0;
    if (s.arrival != 0) {
      const std::uint32_t arrival = along(s.arrival);
      if (sameCourse && departure != 0) {
        connections_.push_back(
            {departure, arrival, data.stops[r - 1].station.v, s.station.v, s.course.v});
      }
    }
    departure = s.departure != 0 ? along(s.departure) : 0;
  }
  // Equal departures keep the course order, so that a zero-minute ride is
  // followed by the course's next one.
  std::stable_sort(connections_.begin(), connections_.end(),
                   [](const Connection& x, const Connection& y) {
                     return x.departure != y.departure ? x.departure < y.departure
                                                       : x.arrival < y.arrival;
                   });
}

void ConnectionScan::Reach(std::uint32_t station, std::uint32_t minutes) {
  if (arrival_[station] == kUnreached) reached_.push_back(station);
  arrival_[station] = minutes;
}

std::optional<std::uint32_t> ConnectionScan::EarliestArrival(StationNo start,
                                                             StationNo destination,
                                                             std::uint32_t windowStart,
                                                             std::uint32_t windowEnd) {
  for (std::uint32_t s : reached_) arrival_[s] = kUnreached;
  reached_.clear();
  for (std::uint32_t c : boardedList_) boarded_[c] = 0;
  boardedList_.clear();
  if (start == destination) return windowStart;

  const std::uint32_t from = start.v, to = destination.v;
  Reach(from, windowStart);
  auto c = std::lower_bound(
      connections_.begin(), connections_.end(), windowStart,
      [](const Connection& x, std::uint32_t m) { return x.departure < m; });
  for (; c != connections_.end(); ++c) {
    // Sorted by departure: nothing later arrives earlier.
    if (arrival_[to] <= c->departure) break;
    if (boarded_[c->course] == 0) {
      // At the start only the window's departures count; elsewhere any
      // departure after one has got there.
      const bool board = c->from == from ? c->departure <= windowEnd
                                         : arrival_[c->from] <= c->departure;
      if (!board) continue;
      boarded_[c->course] = 1;
      boardedList_.push_back(c->course);
    }
    if (c->arrival < arrival_[c->to]) Reach(c->to, c->arrival);
  }
  if (arrival_[to] == kUnreached) return std::nullopt;
  return arrival_[to];
}

}  // namespace pendlix
