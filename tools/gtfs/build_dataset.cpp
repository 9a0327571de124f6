#include "tools/gtfs/build_dataset.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/names.hpp"
#include "tools/gtfs/course_text.hpp"

namespace pendlix::gtfs {
namespace {

using std::chrono::days;

constexpr int kMinutesPerDay = 1440;
constexpr int kTextWindowDays = 400;  // dates further off do not shape a course text
constexpr std::size_t kMaxTextLength = 255;

// One call of a course: a station (index into the station groups) with times
// in minutes after midnight of the service day; -1 = none.
struct Call {
  int group = -1;
  int arrival = -1;
  int departure = -1;
};

struct CourseDraft {
  std::vector<Call> calls;
  std::string modeLine;            // "Zug IC2"
  std::vector<int> services;       // every service whose trip runs exactly like this
  std::vector<bool> selectedDays;  // runs on selected day k
  std::string firstTrip;           // for a stable course order
};

// HHMM of the day for a time of the service day. Times past midnight wrap to
// small values. A stop at exactly midnight cannot be stored (0 means no time),
// so 00:00 becomes 23:59: a traveller is there a minute early rather than
// late, and the order of a course's times stays intact.
std::uint16_t ClockOfMinutes(int minutes) {
  int m = minutes % kMinutesPerDay;
  if (m == 0) m = kMinutesPerDay - 1;
  return static_cast<std::uint16_t>((m / 60) * 100 + m % 60);
}

// Clock values along a run may fall back once, at midnight, and must then end
// before the clock time they started at; otherwise the run would read as a
// day or more. Only a run that starts at exactly midnight (stored as 23:59)
// and lasts nearly a day gets past the check on minutes and fails here.
bool FitsOneDay(const std::vector<Call>& run) {
  std::vector<std::uint16_t> clock;
  for (const Call& c : run) {
    if (c.arrival >= 0) clock.push_back(ClockOfMinutes(c.arrival));
    if (c.departure >= 0) clock.push_back(ClockOfMinutes(c.departure));
  }
  int wraps = 0;
  for (std::size_t i = 1; i < clock.size(); ++i) wraps += clock[i] < clock[i - 1] ? 1 : 0;
  return wraps == 0 || (wraps == 1 && clock.back() < clock.front());
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) {
      ++pos;
      continue;
    }
    out.push_back(*cp);
  }
  return out;
}

std::string Encode(std::u32string_view cps) {
  std::string out;
  for (char32_t cp : cps) AppendUtf8(out, cp);
  return out;
}

// Windows-1252 bytes of a course text; characters it cannot hold become '?'.
std::string Cp1252Lossy(std::string_view utf8) {
  std::string out;
  for (char32_t cp : Decode(utf8)) {
    std::string one;
    AppendUtf8(one, cp);
    const auto b = Utf8ToCp1252(one);
    out += b ? *b : std::string("?");
  }
  return out;
}

class Builder {
 public:
  Builder(const FeedSource& feed, const ImportOptions& options, const Progress& progress)
      : feed_(feed), options_(options), progress_(progress) {}

  ImportResult Run();

 private:
  std::string Require(std::string_view file) const {
    auto text = feed_.Read(file);
    if (!text) throw DataError("the feed has no " + std::string(file));
    return std::move(*text);
  }
  void Stage(std::string_view stage, double fraction) const {
    if (progress_) progress_(stage, fraction);
  }

  void GroupStations();
  std::vector<std::vector<Call>> TripCalls(int trip, std::vector<GtfsStopTime>::iterator begin,
                                           std::vector<GtfsStopTime>::iterator end);
  void CheckNumbering(std::size_t stations, std::size_t courses, std::size_t records) const;
  std::vector<std::string> NameStations(const std::vector<int>& groups);
  std::string ValidityText(const CourseDraft& c);

  const FeedSource& feed_;
  const ImportOptions& options_;
  const Progress& progress_;
  ImportResult result_;

  std::optional<ServiceCalendar> calendar_;
  StopList stops_;
  RouteList routes_;
  TripList trips_;
  std::vector<std::vector<bool>> serviceSelected_;  // per service: runs on selected day k
  std::vector<int> groupOfStop_;
  std::vector<std::string> groupNames_;
  std::vector<std::string> groupFirstStop_;
  Day textFrom_{}, textTo_{};
  std::map<int, DaySet> serviceDays_;
  std::vector<bool> holidays_;
};

void Builder::GroupStations() {
  std::unordered_map<std::string, int> isParent;
  for (const GtfsStop& s : stops_.stops) {
    if (!s.parent.empty()) isParent.emplace(s.parent, 0);
  }
  // A boarding area's parent is a platform whose parent is the station: the
  // group is the topmost parent (a few levels at most; a cycle stops there).
  auto topParent = [&](const GtfsStop& s) {
    std::string top = s.parent;
    for (int level = 0; level < 4; ++level) {
      const auto p = stops_.index.find(top);
      if (p == stops_.index.end()) break;
      const std::string& up = stops_.stops[static_cast<std::size_t>(p->second)].parent;
      if (up.empty()) break;
      top = up;
    }
    return top;
  };
  std::unordered_map<std::string, int> groupOfKey;
  std::vector<std::map<std::string, int>> memberNames;
  groupOfStop_.assign(stops_.stops.size(), -1);
  for (std::size_t i = 0; i < stops_.stops.size(); ++i) {
    const GtfsStop& s = stops_.stops[i];
    // Stops without a name are never grouped with each other.
    const std::string key = !s.parent.empty()         ? "p:" + topParent(s)
                            : isParent.contains(s.id) ? "p:" + s.id
                            : s.name.empty()          ? "i:" + s.id
                                                      : "n:" + s.name;
    auto [it, fresh] = groupOfKey.try_emplace(key, static_cast<int>(groupNames_.size()));
    if (fresh) {
      groupNames_.emplace_back();
      groupFirstStop_.push_back(s.id);
      memberNames.emplace_back();
    }
    groupOfStop_[i] = it->second;
    if (!s.name.empty()) ++memberNames[static_cast<std::size_t>(it->second)][s.name];
  }
  // A group is named after its parent station where the feed has it, else
  // after the name most of its stops carry.
  for (const auto& [key, g] : groupOfKey) {
    std::string& name = groupNames_[static_cast<std::size_t>(g)];
    if (key.starts_with("p:")) {
      const auto p = stops_.index.find(key.substr(2));
      if (p != stops_.index.end()) name = stops_.stops[static_cast<std::size_t>(p->second)].name;
    }
    if (name.empty()) {
      int best = 0;
      for (const auto& [n, count] : memberNames[static_cast<std::size_t>(g)]) {
        if (count > best) {
          best = count;
          name = n;
        }
      }
    }
    if (name.empty()) name = groupFirstStop_[static_cast<std::size_t>(g)];
  }
}

// The calls of one trip, cut into runs that call at each station only once.
// Returns nothing (and logs why) for a trip that cannot be imported.
std::vector<std::vector<Call>> Builder::TripCalls(int trip,
                                                  std::vector<GtfsStopTime>::iterator begin,
                                                  std::vector<GtfsStopTime>::iterator end) {
  RejectLog& rejects = result_.summary.rejects;
  const std::string& tripId = trips_.trips[static_cast<std::size_t>(trip)].id;
  auto where = [&](const GtfsStopTime& st) {
    return "stop_times.txt line " + std::to_string(st.line) + " (trip " + tripId + ")";
  };
  std::stable_sort(begin, end,
                   [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
  std::vector<GtfsStopTime> rows;
  for (auto it = begin; it != end; ++it) {
    if (it != begin && it->sequence == std::prev(it)->sequence) {
      rejects.Add("trip with a stop_sequence given twice", where(*it));
      return {};
    }
    if (!it->passOnly) rows.push_back(*it);
  }
  if (rows.size() < 2) {
    rejects.Add("trip with fewer than two stops", "trip " + tripId);
    return {};
  }
  for (GtfsStopTime& st : rows) {
    if (st.arrival < 0) st.arrival = st.departure;
    if (st.departure < 0) st.departure = st.arrival;
  }
  if (rows.front().departure < 0 || rows.back().arrival < 0) {
    rejects.Add("trip whose first or last stop has no time",
                where(rows.front().departure < 0 ? rows.front() : rows.back()));
    return {};
  }
  // Stops without times lie evenly between the timed stops around them.
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    if (rows[i].arrival >= 0) continue;
    std::size_t next = i + 1;
    while (rows[next].arrival < 0) ++next;
    const int from = rows[i - 1].departure, to = rows[next].arrival;
    for (std::size_t k = i; k < next; ++k) {
      rows[k].arrival = rows[k].departure =
          from + static_cast<int>(static_cast<long>(to - from) * static_cast<long>(k - i + 1) /
                                  static_cast<long>(next - i + 1));
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].departure < rows[i].arrival || (i > 0 && rows[i].arrival < rows[i - 1].departure)) {
      rejects.Add("trip whose times run backwards", where(rows[i]));
      return {};
    }
  }
  if (rows.back().arrival - rows.front().departure >= kMinutesPerDay) {
    rejects.Add("trip that runs 24 hours or longer", "trip " + tripId);
    return {};
  }

  std::vector<Call> calls;
  for (const GtfsStopTime& st : rows) {
    const GtfsStop& stop = stops_.stops[static_cast<std::size_t>(st.stop)];
    if (options_.box && !(stop.lat && stop.lon && options_.box->Contains(*stop.lat, *stop.lon)))
      continue;
    const int g = groupOfStop_[static_cast<std::size_t>(st.stop)];
    if (!calls.empty() && calls.back().group == g) {
      calls.back().departure = st.departure;  // two platforms of one station in a row
      continue;
    }
    calls.push_back({g, st.arrival, st.departure});
  }
  if (calls.size() < 2) {
    rejects.Add(options_.box ? "trip that calls at fewer than two stations inside the box"
                             : "trip that calls at fewer than two stations",
                "trip " + tripId);
    return {};
  }
  // A course calls at a station at most once: a trip that comes back to a
  // station is cut before it, and the next run starts where the last one ended.
  std::vector<std::vector<Call>> runs(1);
  std::set<int> seen;
  for (const Call& c : calls) {
    std::vector<Call>& run = runs.back();
    if (seen.contains(c.group)) {
      const Call joint = run.back();
      runs.push_back({joint, c});
      seen = {joint.group, c.group};
      continue;
    }
    seen.insert(c.group);
    run.push_back(c);
  }
  for (auto& run : runs) {
    run.front().arrival = -1;
    run.back().departure = -1;
    if (!FitsOneDay(run)) {
      rejects.Add("trip that runs 24 hours or longer", "trip " + tripId);
      return {};
    }
  }
  if (runs.size() > 1) ++result_.summary.tripsSplit;
  return runs;
}

void Builder::CheckNumbering(std::size_t stations, std::size_t courses, std::size_t records) const {
  struct Limit {
    const char* what;
    std::size_t needed, most;
  };
  const Limit limits[] = {
      {"stations", stations, kMaxStationSlots - 1},
      {"courses", courses, kMaxCourseSlots - 1},
      {"stop records", records, kMaxRecords - 1},
  };
  std::string over;
  for (const Limit& l : limits) {
    if (l.needed <= l.most) continue;
    over += "\n  " + std::string(l.what) + ": " + std::to_string(l.needed) + " needed, at most " +
            std::to_string(l.most) + " fit (over by " + std::to_string(l.needed - l.most) + ")";
  }
  if (over.empty()) return;
  throw DataError("the selection is too large for the numbering of a data set:" + over +
                  "\nNarrow it: fewer --days, a smaller --bbox, or a feed cut to the region.");
}

std::string Builder::ValidityText(const CourseDraft& c) {
  auto daysOf = [&](int service) -> const DaySet& {
    auto it = serviceDays_.find(service);
    if (it == serviceDays_.end()) {
      it = serviceDays_.emplace(service, calendar_->Days(service, textFrom_, textTo_)).first;
    }
    return it->second;
  };
  DaySet set = daysOf(c.services.front());
  for (std::size_t i = 1; i < c.services.size(); ++i) set.Unite(daysOf(c.services[i]));
  std::vector<Day> mustShow;
  for (std::size_t k = 0; k < c.selectedDays.size(); ++k) {
    if (c.selectedDays[k]) mustShow.push_back(options_.date + days{static_cast<int>(k)});
  }
  return DaysOfOperationText(set, holidays_, mustShow);
}

// The list names of the used station groups, in the same order as `groups`:
// at most kMaxStationNameLength characters, and no two equal under the name
// comparison (a later one of equal names gets " (2)", " (3)", ...).
std::vector<std::string> Builder::NameStations(const std::vector<int>& groups) {
  struct Entry {
    std::string name, key, firstStop;
    std::size_t at;
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto g = static_cast<std::size_t>(groups[i]);
    std::string name = groupNames_[g];
    std::string shortName = ShortenName(name, kMaxStationNameLength);
    if (shortName != name) {
      result_.summary.notes.push_back("station name shortened: '" + name + "' -> '" + shortName +
                                      "'");
    }
    entries.push_back({shortName, NameSortKey(shortName), groupFirstStop_[g], i});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.firstStop < b.firstStop;
  });
  std::set<std::string> taken;
  for (const Entry& e : entries) taken.insert(e.key);
  std::vector<std::string> names(groups.size());
  std::size_t firstOfKey = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string name = e.name;
    if (e.key != entries[firstOfKey].key) firstOfKey = i;
    if (i != firstOfKey) {
      for (int k = 2;; ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        std::string candidate = ShortenName(e.name, kMaxStationNameLength - suffix.size()) + suffix;
        if (taken.insert(NameSortKey(candidate)).second) {
          name = candidate;
          break;
        }
      }
      const Entry& first = entries[firstOfKey];
      result_.summary.notes.push_back("station '" + e.name + "' (stop " + e.firstStop +
                                      ") has the name of '" + first.name + "' (stop " +
                                      first.firstStop + "): listed as '" + name + "'");
    }
    names[e.at] = name;
  }
  return names;
}

ImportResult Builder::Run() {
  ImportSummary& summary = result_.summary;
  Stage("reading calendar", 0);
  calendar_.emplace(feed_.Read("calendar.txt"), feed_.Read("calendar_dates.txt"));
  const Day lastDay = options_.date + days{options_.days - 1};
  serviceSelected_.resize(static_cast<std::size_t>(calendar_->Count()));
  for (int s = 0; s < calendar_->Count(); ++s) {
    for (int k = 0; k < options_.days; ++k) {
      serviceSelected_[static_cast<std::size_t>(s)].push_back(
          calendar_->Runs(s, options_.date + days{k}));
    }
  }

  Stage("reading routes, trips and stops", 0);
  routes_ = ReadRoutes(Require("routes.txt"));
  trips_ = ReadTrips(
      Require("trips.txt"), routes_, [&](std::string_view id) { return calendar_->Find(id); },
      summary.rejects);
  stops_ = ReadStops(Require("stops.txt"));
  std::vector<bool> running(trips_.trips.size(), false);
  for (std::size_t t = 0; t < trips_.trips.size(); ++t) {
    const int s = trips_.trips[t].service;
    if (s < 0) continue;
    const auto& sel = serviceSelected_[static_cast<std::size_t>(s)];
    running[t] = std::find(sel.begin(), sel.end(), true) != sel.end();
    if (running[t]) ++summary.tripsRunning;
  }
  if (summary.tripsRunning == 0) {
    throw DataError("no trip runs on " + SelectedDaysText(options_.date, options_.days, "or") +
                    " (the feed's services run from " + IsoDateText(calendar_->PeriodStart()) +
                    " to " + IsoDateText(calendar_->PeriodEnd()) + ")");
  }

  std::vector<GtfsStopTime> times;
  {
    const std::string text = Require("stop_times.txt");
    times = ReadStopTimes(
        text, trips_, stops_, [&](int t) { return running[static_cast<std::size_t>(t)]; },
        summary.rejects, [&](double f) { Stage("reading stop_times.txt", f); });
  }

  Stage("building courses", 0);
  GroupStations();
  std::stable_sort(times.begin(), times.end(),
                   [](const auto& a, const auto& b) { return a.trip < b.trip; });
  std::vector<CourseDraft> courses;
  std::unordered_map<std::string, std::size_t> courseOfRun;
  for (auto begin = times.begin(); begin != times.end();) {
    const int trip = begin->trip;
    auto end = std::find_if(begin, times.end(), [&](const auto& st) { return st.trip != trip; });
    const GtfsTrip& t = trips_.trips[static_cast<std::size_t>(trip)];
    const GtfsRoute& route = routes_.routes[static_cast<std::size_t>(t.route)];
    const std::string modeLine = std::string(ModeWord(route.type)) + " " +
                                 LineDesignation(route.shortName, route.longName, t.shortName);
    const auto& selected = serviceSelected_[static_cast<std::size_t>(t.service)];
    const auto runs = TripCalls(trip, begin, end);
    if (!runs.empty()) ++summary.tripsImported;
    for (const auto& run : runs) {
      // Trips that call at the same stations at the same clock times under the
      // same line are one course, whatever their dates.
      std::string key = modeLine;
      for (const Call& c : run) {
        key += '\x1f' + std::to_string(c.group) + ':' +
               std::to_string(c.arrival < 0 ? 0 : ClockOfMinutes(c.arrival)) + ':' +
               std::to_string(c.departure < 0 ? 0 : ClockOfMinutes(c.departure));
      }
      auto [it, fresh] = courseOfRun.try_emplace(key, courses.size());
      if (fresh) {
        courses.push_back({run, modeLine, {t.service}, selected, t.id});
        continue;
      }
      CourseDraft& c = courses[it->second];
      if (runs.size() == 1) ++summary.tripsFolded;
      if (std::find(c.services.begin(), c.services.end(), t.service) == c.services.end()) {
        c.services.push_back(t.service);
      }
      for (std::size_t k = 0; k < selected.size(); ++k) {
        if (selected[k]) c.selectedDays[k] = true;
      }
    }
    begin = end;
  }
  if (courses.empty())
    throw DataError("none of the trips on the chosen days can be imported (see the reasons above)");

  std::vector<int> groupsUsed;
  std::vector<int> stationOfGroup(groupNames_.size(), 0);
  std::size_t recordCount = 0;
  for (const CourseDraft& c : courses) {
    recordCount += c.calls.size();
    for (const Call& call : c.calls) {
      int& s = stationOfGroup[static_cast<std::size_t>(call.group)];
      if (s == 0) {
        groupsUsed.push_back(call.group);
        s = -1;
      }
    }
  }
  CheckNumbering(groupsUsed.size(), courses.size(), recordCount);

  // Course order: by first departure, then by text, so that the output does
  // not depend on the order of the feed's files.
  std::sort(courses.begin(), courses.end(), [](const CourseDraft& a, const CourseDraft& b) {
    const int da = a.calls.front().departure, db = b.calls.front().departure;
    if (da != db) return da < db;
    if (a.modeLine != b.modeLine) return a.modeLine < b.modeLine;
    return a.firstTrip < b.firstTrip;
  });

  Stage("naming stations", 0);
  Dataset& d = result_.data;
  const std::vector<std::string> names = NameStations(groupsUsed);
  std::vector<std::size_t> order(groupsUsed.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return NameLess(names[a], names[b]); });
  // Station s stands at list position s - 1; slot 0 holds no station.
  d.stations.assign(groupsUsed.size() + 1, StationSlot{});
  // Hut nodes follow the station numbers; the built-in base where it is free.
  d.hutNodeBase = std::max<std::uint32_t>(kHutNodeBase, static_cast<std::uint32_t>(d.stations.size()));
  for (std::size_t pos = 0; pos < order.size(); ++pos) {
    const auto station = static_cast<std::uint32_t>(pos + 1);
    stationOfGroup[static_cast<std::size_t>(groupsUsed[order[pos]])] = static_cast<int>(station);
    d.stationNames.push_back(names[order[pos]]);
    d.stations[station].nameIndex = static_cast<std::uint32_t>(pos);
    d.stations[pos].stationOfName = StationNo{station};
  }

  Stage("writing course texts", 0);
  textFrom_ = std::max(calendar_->PeriodStart(), options_.date - days{kTextWindowDays});
  textTo_ = std::min(calendar_->PeriodEnd(), lastDay + days{kTextWindowDays});
  if (textTo_ < textFrom_) textTo_ = textFrom_;
  {
    std::vector<DaySet> all;
    for (int s = 0; s < calendar_->Count(); ++s)
      all.push_back(calendar_->Days(s, textFrom_, textTo_));
    holidays_ = GuessHolidays(all);
  }

  d.courses.assign(courses.size() + 1, CourseSlot{});
  d.stops.assign(1, StopRecord{});
  std::size_t rowFill =
      kTextRowBytes;  // next free byte of the last row; a full row forces a new one
  for (std::size_t ci = 0; ci < courses.size(); ++ci) {
    const CourseDraft& c = courses[ci];
    const auto course = static_cast<std::uint32_t>(ci + 1);
    const bool daily =
        std::find(c.selectedDays.begin(), c.selectedDays.end(), false) == c.selectedDays.end();
    d.courses[course].firstStop = RecordNo{static_cast<std::uint32_t>(d.stops.size())};
    for (std::size_t k = 0; k < c.calls.size(); ++k) {
      const Call& call = c.calls[k];
      StopRecord r{};
      r.course = CourseNo{course};
      r.station = StationNo{
          static_cast<std::uint32_t>(stationOfGroup[static_cast<std::size_t>(call.group)])};
      r.arrival = call.arrival < 0 ? 0 : ClockOfMinutes(call.arrival);
      r.departure = call.departure < 0 ? 0 : ClockOfMinutes(call.departure);
      r.daily = (daily && call.departure >= 0) ? 1 : 0;
      d.stops.push_back(r);
    }
    std::string text = Cp1252Lossy(ValidityText(c) + " " + c.modeLine);
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    // Texts stand back to back; one that does not fit runs on into the next row.
    CourseSlot& slot = d.courses[course];
    slot.textLength = static_cast<std::uint16_t>(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (rowFill == kTextRowBytes) {
        d.textPool.push_back(TextRow{});
        rowFill = 1;
      }
      if (k == 0) {
        slot.textRow = static_cast<std::uint32_t>(d.textPool.size() - 1);
        slot.textStart = static_cast<std::uint16_t>(rowFill);
      }
      TextRow& row = d.textPool.back();
      row[rowFill] = static_cast<std::uint8_t>(text[k]);
      row[0] = static_cast<std::uint8_t>(rowFill);
      ++rowFill;
    }
    if (d.textPool.size() > kMaxTextRows) {
      throw DataError(
          "the course texts need more rows of the text pool than the 16-bit numbering allows; "
          "narrow the selection");
    }
  }

  // Departure chains: every record with a departure, by clock value; equal
  // times keep record order.
  Stage("linking departures", 0);
  std::vector<std::vector<std::uint32_t>> chain(d.stations.size());
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    if (d.stops[r].departure != 0)
      chain[d.stops[r].station.v].push_back(static_cast<std::uint32_t>(r));
  }
  for (std::size_t s = 1; s < chain.size(); ++s) {
    auto& list = chain[s];
    std::stable_sort(list.begin(), list.end(), [&](std::uint32_t a, std::uint32_t b) {
      return d.stops[a].departure < d.stops[b].departure;
    });
    for (std::size_t k = 0; k < list.size(); ++k) {
      StopRecord& r = d.stops[list[k]];
      r.prevDeparture = RecordNo{k == 0 ? std::uint32_t{0} : list[k - 1]};
      r.nextDeparture = RecordNo{k + 1 == list.size() ? std::uint32_t{0} : list[k + 1]};
    }
    if (!list.empty()) d.stations[s].firstDeparture = RecordNo{list.front()};
  }
  Stage("done", 1);
  return std::move(result_);
}

}  // namespace

std::string ShortenName(std::string_view utf8, std::size_t limit) {
  const std::u32string cps = Decode(utf8);
  if (cps.size() <= limit) return std::string(utf8);
  auto isBreak = [](char32_t c) {
    return c == U' ' || c == U',' || c == U'/' || c == U'-' || c == U'(';
  };
  auto trimmed = [&](std::size_t n) {
    while (n > 0 && (isBreak(cps[n - 1]) || cps[n - 1] == U'.')) --n;
    return n;
  };
  // Keep whole words where that keeps at least two thirds of the room.
  for (std::size_t cut = limit; cut >= limit * 2 / 3 && cut > 0; --cut) {
    if (isBreak(cps[cut])) {
      const std::size_t n = trimmed(cut);
      if (n >= limit * 2 / 3) return Encode(std::u32string_view(cps).substr(0, n));
      break;
    }
  }
  const std::size_t n = trimmed(limit - 1);
  return Encode(std::u32string_view(cps).substr(0, n)) + ".";
}

ImportResult ImportFeed(const FeedSource& feed, const ImportOptions& options,
                        const Progress& progress) {
  return Builder(feed, options, progress).Run();
}

}  // namespace pendlix::gtfs
