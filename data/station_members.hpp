// The stops a joined station is made of, and how long a change between two of
// them takes. An imported timetable joins the stops a traveller changes
// between on foot (a railway station and the bus stops in front of it) into
// one station; this keeps what the join would otherwise lose: at which of
// them each course calls, and the minutes from one to the other.
//
// Shape (both vectors empty in a data set without joined stations, such as
// the built-in one):
//   stations  one JoinedStation per joined station, ascending station number,
//             each with 2..kMaxStationMembers members
//   records   one RecordMembers per stop record (record 0 included, 0/0): the
//             member at which the record arrives and the one it departs from,
//             both 1..members at a joined station, both 0 at any other
// A station that is not listed has no members: every change there takes no
// minimum time, as always.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "data/types.hpp"

namespace pendlix {

struct Dataset;
struct CheckFailure;

// Member numbers count from 1 inside their station; 0 = none.
inline constexpr std::uint16_t kNoMember = 0;
// A change time that forbids the change (transfers.txt type 3).
inline constexpr std::uint16_t kChangeForbidden = kNone16;
// Members of one station: its change times grow with the square.
inline constexpr std::size_t kMaxStationMembers = 1024;
// Longest change time a data set may state, in minutes (a day).
inline constexpr std::uint16_t kMaxChangeMinutes = 1440;

struct JoinedStation {
  StationNo station;
  std::vector<std::string> members;  // UTF-8 stop names; member m is members[m - 1]
  // members² entries, row = the member arrived at, column = the member left
  // from: whole minutes from the arrival to the earliest departure another
  // course may be boarded at, or kChangeForbidden.
  std::vector<std::uint16_t> changeMinutes;

  std::size_t MemberCount() const { return members.size(); }
  std::uint16_t ChangeMinutes(std::uint16_t from, std::uint16_t to) const {
    return changeMinutes[(from - 1u) * members.size() + (to - 1u)];
  }
  const std::string& MemberName(std::uint16_t m) const { return members[m - 1u]; }
  friend bool operator==(const JoinedStation&, const JoinedStation&) = default;
};

struct RecordMembers {
  std::uint16_t arrival = kNoMember;    // member the course arrives at
  std::uint16_t departure = kNoMember;  // member it departs from
  friend bool operator==(const RecordMembers&, const RecordMembers&) = default;
};
static_assert(std::is_standard_layout_v<RecordMembers> && sizeof(RecordMembers) == 4);

struct StationMembers {
  std::vector<JoinedStation> stations;
  std::vector<RecordMembers> records;
  bool Empty() const { return stations.empty() && records.empty(); }
  friend bool operator==(const StationMembers&, const StationMembers&) = default;
};

// The joined station s, or nullptr for a station without members.
const JoinedStation* JoinedStationOf(const Dataset& d, StationNo s);

// The one rule of a change of course inside a joined station: a traveller
// may board another course `waited` minutes after the arrival when the
// change time between the two members (ChangeMinutes) allows it, that is
// when the wait is at least ShortestChangeWait, which is kNoChangeWait for a
// forbidden change.
inline constexpr std::uint32_t kNoChangeWait = 0xFFFFFFFF;
constexpr std::uint32_t ShortestChangeWait(std::uint16_t changeMinutes) {
  return changeMinutes == kChangeForbidden ? kNoChangeWait : changeMinutes;
}
constexpr bool ChangeAllowed(std::uint16_t changeMinutes, std::uint32_t waited) {
  return waited >= ShortestChangeWait(changeMinutes);
}

// The name of the member stop at which record r arrives (departure false)
// or departs (departure true), when the record names a member whose name
// differs from the name of its station; empty otherwise.
std::string OtherStopName(const Dataset& d, RecordNo r, bool departure);

// The structural rules, appended to `out` (called by CheckDataset): sizes,
// station order, names, change times within range, record members within
// their station's members.
void CheckStationMembers(const Dataset& d, std::vector<CheckFailure>& out);

}  // namespace pendlix
