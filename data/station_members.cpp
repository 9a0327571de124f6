/*
 * Finds the member stop behind a stop record and checks the tables that make this possible. A
 * lookup goes from a record to its member number, then by binary search to the joined station,
 * then to the member's name. That search relies on the ascending station order that
 * CheckStationMembers enforces. The check adds each broken rule to the caller's list instead of
 * throwing, so one run can report several.
 */
#include "data/station_members.hpp"

#include <algorithm>

#include "data/check.hpp"
#include "data/cp1252.hpp"
#include "data/dataset.hpp"
#include "data/lookup.hpp"

namespace pendlix {
namespace {

constexpr const char* kTable = "StationMembers";

std::string N(std::size_t v) { return std::to_string(v); }

}  // namespace

const JoinedStation* JoinedStationOf(const Dataset& d, StationNo s) {
  const auto& list = d.members.stations;
  // For a station that is not listed, lower_bound stops at the next larger one or at the end, so
  // the number found must be compared with s again.
  const auto it = std::lower_bound(list.begin(), list.end(), s,
                                   [](const JoinedStation& j, StationNo v) { return j.station < v; });
  return it != list.end() && it->station == s ? &*it : nullptr;
}

std::string OtherStopName(const Dataset& d, RecordNo r, bool departure) {
  // The record table is empty in a data set without joined stations, so this test answers that
  // case too.
  if (r.v >= d.members.records.size()) return {};
  const RecordMembers& rm = d.members.records[r.v];
  const std::uint16_t m = departure ? rm.departure : rm.arrival;
  if (m == kNoMember) return {};
  const JoinedStation* j = JoinedStationOf(d, d.Stop(r).station);
  // Members count from 1 and 0 has already returned, so m may equal the member count but not
  // exceed it.
  if (j == nullptr || m > j->MemberCount()) return {};
  const std::string& name = j->MemberName(m);
  return name == StationName(d, j->station) ? std::string() : name;
}

void CheckStationMembers(const Dataset& d, std::vector<CheckFailure>& out) {
  const StationMembers& m = d.members;
  if (m.Empty()) return;
  auto fail = [&](std::size_t number, std::string rule) {
    out.push_back({kTable, number, std::move(rule)});
  };
  // The record loop below indexes both tables with the same number, so a size mismatch ends the
  // check here.
  if (m.stations.empty() || m.records.size() != d.stops.size()) {
    fail(0, N(m.stations.size()) + " joined stations and " + N(m.records.size()) +
                " record members for " + N(d.stops.size()) +
                " records: both or neither, one member pair per record");
    return;
  }
  // Per station slot: its members, 0 for a station without.
  std::vector<std::size_t> membersOf(d.stations.size(), 0);
  // A station that fails one of the tests ending in continue keeps 0 in membersOf, so records
  // naming its members are reported below as well. A bad name or change time leaves the count
  // usable and is reported once per station.
  for (std::size_t i = 0; i < m.stations.size(); ++i) {
    const JoinedStation& j = m.stations[i];
    const std::uint32_t s = j.station.v;
    if (s == 0 || s >= d.stations.size()) {
      fail(i, "station " + N(s) + " is not a station number");
      continue;
    }
    // Equal numbers fail too, which rules out listing a station twice.
    if (i > 0 && m.stations[i - 1].station.v >= s) {
      fail(i, "station " + N(s) + " does not follow station " + N(m.stations[i - 1].station.v) +
                  " in ascending order");
      continue;
    }
    const std::size_t k = j.members.size();
    if (k < 2 || k > kMaxStationMembers) {
      fail(i, "station " + N(s) + " has " + N(k) + " members, not 2 to " + N(kMaxStationMembers));
      continue;
    }
    // ChangeMinutes computes its index from the member count: with 3 members, the change from 3 to
    // 3 reads entry 8, so 9 entries must exist.
    if (j.changeMinutes.size() != k * k) {
      fail(i, "station " + N(s) + " has " + N(j.changeMinutes.size()) + " change times, not " +
                  N(k * k) + " for its " + N(k) + " members");
      continue;
    }
    for (const std::string& name : j.members) {
      const auto length = Utf8Length(name);
      if (!length || name.empty() || *length > kMaxImportedStationNameLength ||
          name.find_first_of("\r\n\t") != std::string::npos) {
        fail(i, "station " + N(s) + ": member name \"" + name +
                    "\" is not a one-line UTF-8 name of 1 to " +
                    N(kMaxImportedStationNameLength) + " characters");
        break;
      }
    }
    for (const std::uint16_t minutes : j.changeMinutes) {
      if (minutes != kChangeForbidden && minutes > kMaxChangeMinutes) {
        fail(i, "station " + N(s) + ": change time " + N(minutes) + " minutes, at most " +
                    N(kMaxChangeMinutes));
        break;
      }
    }
    membersOf[s] = k;
  }
  if (m.records[0] != RecordMembers{}) fail(0, "sentinel record 0 must have no members");
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    const std::uint32_t s = d.stops[r].station.v;
    // A station number beyond the slots counts as a station without members instead of indexing
    // past the end.
    const std::size_t k = s < membersOf.size() ? membersOf[s] : 0;
    const RecordMembers& rm = m.records[r];
    // With 3 members, 3/1 is sound and 0/2 is not; at a station without members only 0/0 is.
    const bool sound = k == 0 ? rm == RecordMembers{}
                              : rm.arrival >= 1 && rm.arrival <= k && rm.departure >= 1 &&
                                    rm.departure <= k;
    if (!sound) {
      fail(r, "record " + N(r) + " at station " + N(s) + " names members " + N(rm.arrival) +
                  "/" + N(rm.departure) +
                  (k == 0 ? ", but the station has none" : ", not 1 to " + N(k)));
    }
  }
}

}  // namespace pendlix
