// A plain earliest-arrival Connection Scan (Dibbelt, Pajor, Strasser, Wagner)
// over the stop records of a data set: the floor that the connection search's
// times are measured against in the same run.
//
// Every pair of records r, r + 1 of one course is a connection. Times are
// minutes; along a course they never fall back: where a clock value is lower
// than the one before, the course has passed midnight and it and every later
// time of the course get 1440 more. Changing trains takes no time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

class ConnectionScan {
 public:
  // Builds the connections, sorted by departure; the only allocation.
  explicit ConnectionScan(const Dataset& data);

  // Earliest arrival (minutes after the midnight that starts the window; past
  // 1440 on the next day) at `destination` for a journey that leaves `start`
  // at a departure from `windowStart` to `windowEnd` minutes, both included.
  // `windowStart` when start and destination are the same station; nullopt
  // when no journey gets there.
  std::optional<std::uint32_t> EarliestArrival(StationNo start, StationNo destination,
                                               std::uint32_t windowStart, std::uint32_t windowEnd);

  std::size_t ConnectionCount() const { return connections_.size(); }

 private:
  struct Connection {
    std::uint32_t departure, arrival;  // minutes
    std::uint32_t from, to;            // station numbers
    std::uint32_t course;
  };
  void Reach(std::uint32_t station, std::uint32_t minutes);

  std::vector<Connection> connections_;
  std::vector<std::uint32_t> arrival_;     // per station, kUnreached where not reached
  std::vector<std::uint32_t> reached_;     // stations whose arrival_ this query set
  std::vector<std::uint8_t> boarded_;      // per course: reachable in this query
  std::vector<std::uint32_t> boardedList_;  // courses whose flag this query set
};

}  // namespace pendlix
