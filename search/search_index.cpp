#include "search/search_index.hpp"

#include <algorithm>
#include <array>

#include "data/clock.hpp"
#include "data/large_tables.hpp"

namespace pendlix {

RecordNo RecordOfCourseAt(const Dataset& d, RecordNo from, CourseNo course, StationNo station) {
  for (std::size_t r = from.v; r < d.stops.size(); ++r) {
    const StopRecord& s = d.stops[r];
    if (s.course == course && s.station == station) return RecordNo{static_cast<std::uint32_t>(r)};
    if (s.course != course) return RecordNo{static_cast<std::uint32_t>(r)};
  }
  return RecordNo{0};
}

SearchIndex::SearchIndex(const Dataset& data) {
  const std::size_t records = data.stops.size();
  // Per record, the boarding record of its departure (the literal walk's
  // lookup from the course's firstStop), needed only while building.
  std::vector<RecordNo> boarding;
  ReserveLarge(boarding, records);
  for (const StopRecord& s : data.stops) {
    boarding.push_back(RecordOfCourseAt(data, data.Course(s.course).firstStop, s.course, s.station));
  }
  ListSettleRecords(data, boarding);
  departs_.assign(data.stations.size() / 64 + 1, 0);
  for (std::size_t st = 0; st < data.stations.size(); ++st) {
    if (data.stations[st].firstDeparture.v != 0) departs_[st >> 6] |= std::uint64_t{1} << (st & 63);
  }
  CopyChains(data);
  ListRecordsOfStations(data);
  ListArrivalPositions(data);
  if (!data.calendar.Empty()) ListDayShifts(data);
  pruneSafe_ = PruneSafeData(data, boarding);
}

bool SearchIndex::PruneSafeData(const Dataset& data, const std::vector<RecordNo>& boarding) {
  // The pruning compares minutes by their clock values and takes the ride of
  // a departure to be on its own course; a course calling twice at a station
  // would have two departures without change penalty there.
  auto valid = [](std::uint16_t t) { return t == 0 || (t % 100 < 60 && t < 2400); };
  std::size_t courseBegin = 1;
  for (std::size_t r = 1; r < data.stops.size(); ++r) {
    const StopRecord& s = data.stops[r];
    if (!valid(s.arrival) || !valid(s.departure)) return false;
    if (s.course != data.stops[courseBegin].course) courseBegin = r;
    for (std::size_t k = courseBegin; k < r; ++k) {
      if (data.stops[k].station == s.station) return false;
    }
    if (s.departure != 0 && (boarding[r].v != r || r + 1 >= data.stops.size() ||
                             data.stops[r + 1].course != s.course)) {
      return false;
    }
  }
  return true;
}

void SearchIndex::ListDayShifts(const Dataset& data) {
  // A course's records are consecutive from its firstStop; its clock values
  // only fall back when a midnight passes.
  arrivalShift_.assign(data.stops.size(), 0);
  departureShift_.assign(data.stops.size(), 0);
  std::uint8_t shift = 0;
  std::uint16_t last = 0;
  for (std::size_t r = 1; r < data.stops.size(); ++r) {
    const StopRecord& s = data.stops[r];
    if (s.course != data.stops[r - 1].course) {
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
    chainService_[i] = (data.Stop(r).course.v & kServiceCourseMask) |
                       static_cast<std::uint32_t>(departureShift_[r.v]) << 24;
    chainArrivalShift_[i] = arrivalShift_[chainHop_[i].next.v];
  }
}

void SearchIndex::CopyChains(const Dataset& data) {
  chainSorted_.assign(data.stations.size(), true);
  if (!CopySoundChains(data)) {
    chainRecord_.clear();
    chainDeparture_.clear();
    chainHop_.clear();
    chainSorted_.assign(data.stations.size(), true);
    CopyChainsOneByOne(data);
  }
  // A walk reads the member of each departure it tries from here, beside
  // the chain, rather than from a record anywhere in the member table.
  const std::vector<RecordMembers>& members = data.members.records;
  if (data.members.stations.empty() || members.size() != data.stops.size()) return;
  chainMember_.assign(chainRecord_.size(), kNoMember);
  for (std::size_t i = 0; i < chainRecord_.size(); ++i) {
    chainMember_[i] = members[chainRecord_[i].v].departure;
  }
}

bool SearchIndex::CopySoundChains(const Dataset& data) {
  // In a sound table the chain of station s holds exactly the records at s
  // that have a departure: counted first, every chain gets its place, and
  // many chains are walked at once, so that the loads of records lying
  // anywhere in the table overlap. Anything else: false, and the chains are
  // copied one by one as they stand.
  const std::size_t stations = data.stations.size();
  const std::size_t records = data.stops.size();
  chainBegin_.assign(stations + 1, 0);
  for (std::size_t r = 1; r < records; ++r) {
    const StopRecord& rec = data.stops[r];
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
      const std::uint32_t head = data.stations[nextStation].firstDeparture.v;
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
      const StopRecord& rec = data.stops[c.record];
      if (rec.station.v != c.station || rec.departure == 0) return false;
      if (c.pos > chainBegin_[c.station] && rec.departure < chainDeparture_[c.pos - 1]) {
        chainSorted_[c.station] = false;
      }
      chainRecord_[c.pos] = RecordNo{c.record};
      chainDeparture_[c.pos] = rec.departure;
      chainHop_[c.pos] = settle_[c.record].own;
      ++c.pos;
      c.record = rec.nextDeparture.v;
      if (c.record == 0) {
        if (c.pos != chainBegin_[c.station + 1]) return false;
        if (!start(c)) {
          c = ways[--active];
          continue;
        }
      }
      if (c.record < records) __builtin_prefetch(&data.stops[c.record]);
      ++k;
    }
  }
  // Stations left when the cursors ran out must have no departures.
  for (; nextStation < stations; ++nextStation) {
    if (data.stations[nextStation].firstDeparture.v != 0 ||
        chainBegin_[nextStation] != chainBegin_[nextStation + 1]) {
      return false;
    }
  }
  return true;
}

void SearchIndex::CopyChainsOneByOne(const Dataset& data) {
  const std::size_t stations = data.stations.size();
  chainBegin_.assign(stations + 1, 0);
  for (std::size_t s = 0; s < stations; ++s) {
    chainBegin_[s] = static_cast<std::uint32_t>(chainRecord_.size());
    // A chain holds every record at most once; the bound keeps a broken
    // table from looping here.
    std::size_t left = data.stops.size();
    for (RecordNo r = data.stations[s].firstDeparture;
         r.v != 0 && r.v < data.stops.size() && left > 0; r = data.Stop(r).nextDeparture, --left) {
      const std::uint16_t dep = data.Stop(r).departure;
      if (chainRecord_.size() > chainBegin_[s] && dep < chainDeparture_.back())
        chainSorted_[s] = false;
      chainRecord_.push_back(r);
      chainDeparture_.push_back(dep);
      chainHop_.push_back(settle_[r.v].own);
    }
  }
  chainBegin_[stations] = static_cast<std::uint32_t>(chainRecord_.size());
}

void SearchIndex::ListSettleRecords(const Dataset& data, const std::vector<RecordNo>& boarding) {
  const std::size_t records = data.stops.size();
  ReserveLarge(settle_, records);
  settle_.resize(records);
  for (std::size_t r = 0; r < records; ++r) {
    const StopRecord& s = data.stops[r];
    SettleRecord& x = settle_[r];
    x.station = s.station;
    x.course = s.course;
    x.arrival = s.arrival;
    x.departure = s.departure;
    // A sound table has a record after every departure, of the same course.
    const RecordNo next{boarding[r].v + 1};
    if (next.v < records) {
      const StopRecord& n = data.stops[next.v];
      x.own = {next, MinutesOfDay(s.departure), MinutesOfDay(n.arrival), n.course, n.station};
    }
  }
}

void SearchIndex::ListArrivalPositions(const Dataset& data) {
  const std::uint16_t* const deps = chainDeparture_.data();
  for (std::size_t s = 0; s + 1 < stationRecordBegin_.size(); ++s) {
    if (!chainSorted_[s]) continue;
    const std::uint16_t* const begin = deps + chainBegin_[s];
    const std::uint16_t* const end = deps + chainBegin_[s + 1];
    for (std::uint32_t i = stationRecordBegin_[s]; i < stationRecordBegin_[s + 1]; ++i) {
      const RecordNo r = stationRecord_[i];
      settle_[r.v].arrivalPosition =
          static_cast<std::uint32_t>(std::lower_bound(begin, end, data.Stop(r).arrival) - deps);
    }
  }
}

void SearchIndex::ListRecordsOfStations(const Dataset& data) {
  const std::size_t stations = data.stations.size();
  stationRecordBegin_.assign(stations + 1, 0);
  for (const StopRecord& s : data.stops) {
    if (s.station.v < stations) ++stationRecordBegin_[s.station.v + 1];
  }
  for (std::size_t s = 0; s < stations; ++s) stationRecordBegin_[s + 1] += stationRecordBegin_[s];
  ReserveLarge(stationRecord_, stationRecordBegin_[stations]);
  stationRecord_.assign(stationRecordBegin_[stations], RecordNo{0});
  std::vector<std::uint32_t> fill(stationRecordBegin_.begin(), stationRecordBegin_.end() - 1);
  for (std::size_t r = 0; r < data.stops.size(); ++r) {
    const std::uint32_t s = data.stops[r].station.v;
    if (s < stations) stationRecord_[fill[s]++] = RecordNo{static_cast<std::uint32_t>(r)};
  }
}

}  // namespace pendlix
