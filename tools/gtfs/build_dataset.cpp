#include "tools/gtfs/build_dataset.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "data/names.hpp"
#include "tools/gtfs/course_text.hpp"
#include "tools/gtfs/csv_reader.hpp"

namespace pendlix::gtfs {
namespace {

using std::chrono::days;

constexpr int kMinutesPerDay = 1440;
constexpr int kTextWindowDays = 400;  // dates further off do not shape a course text
constexpr std::size_t kMaxTextLength = 255;

// A station group of the draft: the stops that become one station.
using GroupNo = Index<struct GroupTag, kNone32>;

// One call of a course: a station group with times in minutes after
// midnight of the service day; -1 = none.
struct Call {
  GroupNo group = GroupNo::None();
  int arrival = -1;
  int departure = -1;
  // The station groups as they were before the joins, where the course
  // arrives and where it departs: the member stops of a joined station.
  GroupNo arriveAt = GroupNo::None();
  GroupNo departFrom = GroupNo::None();
};

// A joined station of the draft: its member groups (the one that names it
// first) and the minutes of a change between them, row = arrival member.
struct JoinedDraft {
  GroupNo root = GroupNo::None();
  std::vector<GroupNo> groups;
  std::vector<std::string> names;  // of the groups, as listed
  std::vector<std::uint16_t> minutes;
};

struct CourseDraft {
  std::vector<Call> calls;
  std::string modeLine;            // "Zug IC2"
  std::vector<GtfsServiceNo> services;  // every service whose trip runs exactly like this
  std::vector<bool> selectedDays;  // runs on selected day k
  // Departs on selected day k: its first departure falls on that calendar
  // day. A run of service day k that starts past midnight departs on k + 1.
  std::vector<bool> departureDays;
  std::string firstTrip;           // for a stable course order
  std::size_t feed = 0;            // of the first trip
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

// "13.12.20", as validity texts give dates.
std::string ShortDateText(Day d) {
  const std::chrono::year_month_day ymd{d};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u.%02u.%02d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()) % 100);
  return buf;
}

// A text of the feed's as one line of a description: control characters
// blank, at most kMaxSourceLength characters.
constexpr std::size_t kMaxSourceLength = 120;
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return ShortenName(out, kMaxSourceLength);
}

// Who publishes the feed: feed_info.txt's publisher and its address, else
// the first agency of agency.txt; empty when the feed says neither. A
// malformed file here only costs the credit, not the import.
std::string Publisher(const FeedSource& feed) {
  auto first = [&](const char* file, const char* nameColumn, const char* urlColumn) -> std::string {
    const auto text = feed.Read(file);
    if (!text) return {};
    try {
      CsvTable t(file, *text);
      const int name = t.Column(nameColumn), url = t.Column(urlColumn);
      std::string found;
      t.ForEachRow([&](const CsvRow& row) {
        if (!found.empty() || row[name].empty()) return;
        found = std::string(row[name]);
        if (!row[url].empty()) found += ", " + std::string(row[url]);
      });
      return OneLine(found);
    } catch (const DataError&) {
      return {};
    }
  };
  std::string publisher = first("feed_info.txt", "feed_publisher_name", "feed_publisher_url");
  return publisher.empty() ? first("agency.txt", "agency_name", "agency_url") : publisher;
}

// Sets a table word or a strong table number from a count, whatever the
// width of the data set's numbering (the caller has checked the count fits).
template <class T>
T Number(std::size_t n) {
  return T{static_cast<decltype(T{}.v)>(n)};
}
template <class Word>
void SetWord(Word& word, std::size_t n) {
  word = static_cast<Word>(n);
}

// Union-find over station groups, for the joins of stations.
class Joins {
 public:
  explicit Joins(std::size_t n) : up_(n, GroupNo::None()) {
    for (const GroupNo g : up_.Positions()) up_[g] = g;
  }
  GroupNo Find(GroupNo g) {
    while (up_[g] != g) {
      GroupNo& up = up_[g];
      up = up_[up];
      g = up;
    }
    return g;
  }
  void Unite(GroupNo a, GroupNo b) { up_[Find(b)] = Find(a); }

 private:
  IndexedVector<GroupNo, GroupNo> up_;
};

// An area in metres east and north of a reference point.
struct Extent {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool empty = true;
  void Add(double x, double y) {
    if (empty) {
      minX = maxX = x;
      minY = maxY = y;
      empty = false;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  void Add(const Extent& o) {
    if (o.empty) return;
    Add(o.minX, o.minY);
    Add(o.maxX, o.maxY);
  }
  double Diagonal() const { return empty ? 0 : std::hypot(maxX - minX, maxY - minY); }
};

constexpr double kEarthRadiusMetres = 6371000;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
// Joins by distance may chain stops, but a joined station must not spread
// wider than this many times the join distance: a row of stops along a
// street stays a row of stations.
constexpr double kJoinSpanFactor = 2;

// One feed of the set while it is read: its calendar, and where its rows
// begin in the importer's tables (each feed's rows follow the last feed's).
struct FeedPart {
  FeedInput input;
  std::optional<ServiceCalendar> calendar;
  std::uint32_t firstService = 0, firstRoute = 0, firstTrip = 0, firstStop = 0, firstGroup = 0;
  std::unordered_map<std::string, GtfsStopNo> stopIndex;  // stop_id -> position in the feed's own stops.txt
};

// The station groups and their calls, as the joins see them.
struct ServedGroups {
  IndexedVector<GtfsStopNo, bool> used;  // stops that the selection serves
  IndexedVector<GroupNo, std::size_t> calls, railCalls;
  // The feed whose trips call at the group: feed k as k + 1, 0 none, kSeveralFeeds more than one.
  static constexpr std::size_t kSeveralFeeds = ~std::size_t{0};
  IndexedVector<GroupNo, std::size_t> servedBy;
};

// The joins made so far, and why each group was joined, for the summary.
struct JoinWork {
  Joins joins;
  IndexedVector<GroupNo, std::string> how;
  const IndexedVector<GroupNo, std::string>& names;

  JoinWork(std::size_t groups, const IndexedVector<GroupNo, std::string>& groupNames)
      : joins(groups), how(groups, {}), names(groupNames) {}
  bool Join(GroupNo a, GroupNo b, const std::string& why) {
    if (joins.Find(a) == joins.Find(b)) return false;
    joins.Unite(a, b);
    for (const GroupNo g : {a, b}) {
      std::string& h = how[g];
      if (h.empty()) h = why + " " + names[g == a ? b : a];
    }
    return true;
  }
};

class Builder {
 public:
  Builder(const std::vector<FeedInput>& feeds, const ImportOptions& options, const Progress& progress)
      : options_(options), progress_(progress) {
    for (const FeedInput& f : feeds) parts_.push_back({f, {}, 0, 0, 0, 0, 0, {}});
  }

  ImportResult Run();

 private:
  bool Several() const { return parts_.size() > 1; }
  std::string Require(const FeedPart& p, std::string_view file) const {
    auto text = p.input.source->Read(file);
    if (!text) throw DataError("the feed has no " + std::string(file));
    return std::move(*text);
  }
  void Stage(std::string_view stage, double fraction) const {
    if (progress_) progress_(stage, fraction);
  }
  // The feed whose rows hold position `at` of a table; `first` says where
  // each feed's rows of that table begin.
  std::size_t PartOf(std::uint32_t FeedPart::*first, std::uint32_t at) const {
    std::size_t k = parts_.size() - 1;
    while (k > 0 && at < parts_[k].*first) --k;
    return k;
  }

  // The sections of Run, in order.
  void ReadFeed(FeedPart& p);
  void ReadCalendar(FeedPart& p);
  void ReadTables(FeedPart& p, TripList& trips, StopList& stops);
  void ReadTimes(FeedPart& p, const TripList& trips, const StopList& stops);
  void GroupStations(FeedPart& p);
  void CheckRunning();
  void ShareStationsAcrossFeeds();
  // Metres between the nearest two stops of `a` and `b` (stops with a
  // position); -1 when either has none.
  double NearestMetres(const std::vector<GtfsStopNo>& a, const std::vector<GtfsStopNo>& b) const {
    double best = -1;
    for (const GtfsStopNo i : a) {
      for (const GtfsStopNo j : b) {
        const GtfsStop &p = stops_.stops[i], &q = stops_.stops[j];
        const double d = DistanceMetres(*p.lat, *p.lon, *q.lat, *q.lon);
        if (best < 0 || d < best) best = d;
      }
    }
    return best;
  }
  void JoinStations();
  void BuildCourses();
  void NumberStations();
  void WriteCourses();
  void SetTextWindow();
  void AppendText(CourseSlot& slot, const std::string& text, std::size_t& rowFill);
  void LinkDepartures();

  // The steps of JoinStations.
  ServedGroups CountCalls() const;
  void JoinByTransfers(JoinWork& work, const ServedGroups& served) const;
  void JoinByDistance(JoinWork& work, const ServedGroups& served) const;
  void ListJoinedStations(JoinWork& work, const ServedGroups& served);
  std::vector<std::string> ChangeLines(const JoinedDraft& j) const;

  void ChangeTimes(JoinedDraft& j, const IndexedVector<GtfsStopNo, bool>& used);
  void WriteMembers();
  bool InsideBox(const GtfsStop& stop) const {
    return !options_.box || (stop.lat && stop.lon && options_.box->Contains(*stop.lat, *stop.lon));
  }
  std::vector<std::vector<Call>> TripCalls(GtfsTripNo trip, std::vector<GtfsStopTime>::iterator begin,
                                           std::vector<GtfsStopTime>::iterator end,
                                           int& firstDeparture);
  std::vector<GtfsStopTime> TimedStops(GtfsTripNo trip, std::vector<GtfsStopTime>::iterator begin,
                                       std::vector<GtfsStopTime>::iterator end);
  std::vector<std::vector<Call>> CutIntoRuns(const std::vector<Call>& calls, const std::string& tripId);
  std::optional<std::size_t> AddRun(const std::vector<Call>& run, const std::string& modeLine,
                                    const GtfsTrip& t, std::size_t feed);
  void CheckNumbering(std::size_t stations, std::size_t courses, std::size_t records) const;
  [[noreturn]] void RefuseEmptySelection() const;
  std::vector<std::string> NameStations(const std::vector<GroupNo>& groups);
  std::string ValidityText(const CourseDraft& c);
  const DaySet& ServiceDays(GtfsServiceNo service);

  std::vector<FeedPart> parts_;
  const ImportOptions& options_;
  const Progress& progress_;
  ImportResult result_;

  StopList stops_;  // of every feed; the index is each feed's own (FeedPart::stopIndex)
  RouteList routes_;
  TripList trips_;
  IndexedVector<GtfsTripNo, bool> running_;
  IndexedVector<GtfsServiceNo, std::vector<bool>> serviceSelected_;  // runs on selected day k
  std::vector<GtfsStopTime> times_;                 // of running trips
  std::map<GtfsTripNo, std::vector<GtfsFrequency>> frequencies_;
  std::vector<GtfsTransfer> transfers_;  // each feed's rows, between its own stops
  IndexedVector<GtfsStopNo, GroupNo> groupOfStop_;
  IndexedVector<GtfsStopNo, GroupNo> memberOfStop_;             // the group of each stop before the joins
  IndexedVector<GroupNo, std::uint16_t> memberNumber_;  // per group: its member number, 0 = not joined
  std::vector<JoinedDraft> joined_;
  IndexedVector<GroupNo, std::string> groupNames_;
  IndexedVector<GroupNo, std::string> groupFirstStop_;
  IndexedVector<GroupNo, std::size_t> groupFirstStopFeed_;  // the feed of that stop
  IndexedVector<GroupNo, std::string> groupKeys_;  // how the feed grouped it; dropped once shared
  std::vector<CourseDraft> courses_;
  std::unordered_map<std::string, std::size_t> courseOfRun_;
  std::vector<GroupNo> groupsUsed_;  // in order of first use
  IndexedVector<GroupNo, std::size_t> stationOfGroup_;
  std::vector<std::string> stationNames_;  // of groupsUsed_, same order
  Day textFrom_{}, textTo_{};
  std::map<GtfsServiceNo, DaySet> serviceDays_;
  std::vector<bool> holidays_;
};

// Everything the import takes from one feed; errors name the feed when the
// set has several.
void Builder::ReadFeed(FeedPart& p) {
  RejectLog& rejects = result_.summary.rejects;
  rejects.SetSource(Several() ? p.input.name + ": " : "");
  try {
    ReadCalendar(p);
    TripList trips;
    StopList stops;
    ReadTables(p, trips, stops);
    ReadTimes(p, trips, stops);
    // The rows give the change times of every joined station, however joined.
    if (options_.joinTransfers || options_.joinMetres > 0) {
      if (const auto text = p.input.source->Read("transfers.txt")) {
        for (GtfsTransfer x : ReadTransfers(*text, stops, rejects)) {
          x.from = GtfsStopNo{x.from.v + p.firstStop};
          x.to = GtfsStopNo{x.to.v + p.firstStop};
          transfers_.push_back(x);
        }
      }
    }
    p.stopIndex = std::move(stops.index);
    GroupStations(p);
  } catch (const DataError& e) {
    if (!Several()) throw;
    throw DataError(p.input.name + ": " + e.what());
  }
  rejects.SetSource("");
}

void Builder::ReadCalendar(FeedPart& p) {
  Stage("reading calendar", 0);
  p.calendar.emplace(p.input.source->Read("calendar.txt"), p.input.source->Read("calendar_dates.txt"));
  p.firstService = static_cast<std::uint32_t>(serviceSelected_.size());
  for (const GtfsServiceNo s : p.calendar->Services()) {
    std::vector<bool> selected;
    for (int k = 0; k < options_.days; ++k) selected.push_back(p.calendar->Runs(s, options_.date + days{k}));
    serviceSelected_.push_back(std::move(selected));
  }
  auto& feeds = result_.summary.feeds;
  feeds.push_back({p.input.name, p.calendar->PeriodStart(), p.calendar->PeriodEnd(), 0, 0});
  result_.data.info.feeds.push_back(
      {OneLine(p.input.name), ShortDateText(p.calendar->PeriodStart()) + "-" + ShortDateText(p.calendar->PeriodEnd()),
       Publisher(*p.input.source)});
}

// The feed's rows, appended to the tables of the set: its own ids find its
// own rows only.
void Builder::ReadTables(FeedPart& p, TripList& trips, StopList& stops) {
  ImportSummary& summary = result_.summary;
  Stage("reading routes, trips and stops", 0);
  RouteList routes = ReadRoutes(Require(p, "routes.txt"));
  trips = ReadTrips(
      Require(p, "trips.txt"), routes,
      [&](std::string_view id) {
        const GtfsServiceNo s = p.calendar->Find(id);
        return s.IsNone() ? s : GtfsServiceNo{s.v + p.firstService};
      },
      summary.rejects);
  stops = ReadStops(Require(p, "stops.txt"));
  p.firstRoute = static_cast<std::uint32_t>(routes_.routes.size());
  p.firstTrip = static_cast<std::uint32_t>(trips_.trips.size());
  p.firstStop = static_cast<std::uint32_t>(stops_.stops.size());
  for (GtfsRoute& r : routes.routes) routes_.routes.push_back(std::move(r));
  for (const GtfsStop& s : stops.stops) stops_.stops.push_back(s);
  ImportSummary::Feed& report = summary.feeds.back();
  for (const GtfsTrip& local : trips.trips) {
    GtfsTrip t = local;
    if (!t.route.IsNone()) t.route = GtfsRouteNo{t.route.v + p.firstRoute};
    bool runs = false;
    if (!t.service.IsNone()) {
      const auto& sel = serviceSelected_[t.service];
      runs = std::find(sel.begin(), sel.end(), true) != sel.end();
    }
    running_.push_back(runs);
    if (runs) ++report.tripsRunning;
    trips_.trips.push_back(std::move(t));
  }
  summary.tripsRunning += report.tripsRunning;
}

void Builder::ReadTimes(FeedPart& p, const TripList& trips, const StopList& stops) {
  ImportSummary& summary = result_.summary;
  auto wanted = [&](GtfsTripNo t) { return static_cast<bool>(running_[GtfsTripNo{t.v + p.firstTrip}]); };
  std::vector<GtfsStopTime> times;
  {
    const std::string text = Require(p, "stop_times.txt");
    times = ReadStopTimes(text, trips, stops, wanted, summary.rejects,
                          [&](double f) { Stage("reading stop_times.txt", f); });
  }
  if (const auto text = p.input.source->Read("frequencies.txt")) {
    Stage("reading frequencies.txt", 0);
    for (GtfsFrequency f : ReadFrequencies(*text, trips, wanted, summary.rejects)) {
      f.trip = GtfsTripNo{f.trip.v + p.firstTrip};
      frequencies_[f.trip].push_back(f);
    }
  }
  // A running trip that no stop time serves would otherwise vanish unnoticed.
  IndexedVector<GtfsTripNo, bool> timed(trips.trips.size(), false);
  for (const GtfsStopTime& st : times) timed[st.trip] = true;
  for (const GtfsTripNo t : trips.trips.Positions()) {
    if (wanted(t) && !timed[t]) {
      summary.rejects.Add("trip without stop times at known stops", "trip " + trips.trips[t].id);
    }
  }
  times_.reserve(times_.size() + times.size());
  for (GtfsStopTime& st : times) {
    st.trip = GtfsTripNo{st.trip.v + p.firstTrip};
    st.stop = GtfsStopNo{st.stop.v + p.firstStop};
    times_.push_back(st);
  }
}

// A feed that runs no trip on the days is refused alone, and named in a set.
void Builder::CheckRunning() {
  const ImportSummary& summary = result_.summary;
  auto why = [&](const ImportSummary::Feed& f) {
    return "no trip runs on " + SelectedDaysText(options_.date, options_.days, "or") +
           " (the feed's services run from " + IsoDateText(f.periodStart) + " to " +
           IsoDateText(f.periodEnd) + ")";
  };
  if (!Several()) {
    if (summary.tripsRunning == 0) throw DataError(why(summary.feeds.front()));
    return;
  }
  std::vector<std::string> idle;
  for (const ImportSummary::Feed& f : summary.feeds) {
    if (f.tripsRunning == 0) idle.push_back(f.name + ": " + why(f));
  }
  if (summary.tripsRunning == 0) {
    std::string all = "no feed of the set runs a trip on the days:";
    for (const std::string& line : idle) all += "\n  " + line;
    throw DataError(all);
  }
  result_.summary.warnings = std::move(idle);
}

void Builder::GroupStations(FeedPart& p) {
  const std::uint32_t count = static_cast<std::uint32_t>(stops_.stops.size()) - p.firstStop;
  auto stopAt = [&](GtfsStopNo local) -> const GtfsStop& {
    return stops_.stops[GtfsStopNo{local.v + p.firstStop}];
  };
  std::unordered_map<std::string, int> isParent;
  for (std::uint32_t i = 0; i < count; ++i) {
    const GtfsStop& s = stopAt(GtfsStopNo{i});
    if (!s.parent.empty()) isParent.emplace(s.parent, 0);
  }
  // A boarding area's parent is a platform whose parent is the station: the
  // group is the topmost parent (a few levels at most; a cycle stops there).
  auto topParent = [&](const GtfsStop& s) {
    std::string top = s.parent;
    for (int level = 0; level < 4; ++level) {
      const auto up = p.stopIndex.find(top);
      if (up == p.stopIndex.end()) break;
      const std::string& above = stopAt(up->second).parent;
      if (above.empty()) break;
      top = above;
    }
    return top;
  };
  p.firstGroup = static_cast<std::uint32_t>(groupNames_.size());
  std::unordered_map<std::string, GroupNo> groupOfKey;
  std::map<GroupNo, std::map<std::string, int>> memberNames;
  for (std::uint32_t i = 0; i < count; ++i) {
    const GtfsStop& s = stopAt(GtfsStopNo{i});
    // Stops without a name are never grouped with each other.
    const std::string key = !s.parent.empty()         ? "p:" + topParent(s)
                            : isParent.contains(s.id) ? "p:" + s.id
                            : s.name.empty()          ? "i:" + s.id
                                                      : "n:" + s.name;
    auto [it, fresh] = groupOfKey.try_emplace(key, groupNames_.NextPosition());
    if (fresh) {
      groupNames_.push_back({});
      groupFirstStop_.push_back(s.id);
      groupFirstStopFeed_.push_back(static_cast<std::size_t>(&p - parts_.data()));
      groupKeys_.push_back(key);
    }
    groupOfStop_.push_back(it->second);  // the feed's stops follow the earlier feeds' stops
    if (!s.name.empty()) ++memberNames[it->second][s.name];
  }
  // A group is named after its parent station where the feed has it, else
  // after the name most of its stops carry.
  for (const auto& [key, g] : groupOfKey) {
    std::string& name = groupNames_[g];
    if (key.starts_with("p:")) {
      const auto parent = p.stopIndex.find(key.substr(2));
      if (parent != p.stopIndex.end()) name = stopAt(parent->second).name;
    }
    if (name.empty()) {
      int best = 0;
      for (const auto& [n, c] : memberNames[g]) {
        if (c > best) {
          best = c;
          name = n;
        }
      }
    }
    if (name.empty()) name = groupFirstStop_[g];
  }
}

// The same stop published by two feeds is one stop: a group of a later feed
// becomes the group of an earlier feed that has its name and a stop within
// the join distance of one of its stops (the same spot with --no-joins). Of
// several such groups it takes the one the feeds group under the same key
// (parent station or name), else the nearest. A group takes at most one
// group of each later feed, so that a feed's own stations stay apart.
void Builder::ShareStationsAcrossFeeds() {
  if (!Several()) return;
  const std::size_t groups = groupNames_.size();
  IndexedVector<GroupNo, std::vector<GtfsStopNo>> sited(groups, {});
  for (const GtfsStopNo i : stops_.stops.Positions()) {
    if (stops_.stops[i].lat && stops_.stops[i].lon) sited[groupOfStop_[i]].push_back(i);
  }
  auto nearest = [&](GroupNo a, GroupNo b) { return NearestMetres(sited[a], sited[b]); };
  IndexedVector<GroupNo, GroupNo> sharedAs(groups, GroupNo::None());
  IndexedVector<GroupNo, std::size_t> lastTaker(groups, 0);  // feed that last gave it a group
  std::unordered_map<std::string, std::vector<GroupNo>> byName;  // groups of the earlier feeds
  for (std::size_t k = 0; k < parts_.size(); ++k) {
    const std::uint32_t from = parts_[k].firstGroup;
    const std::uint32_t to = k + 1 < parts_.size() ? parts_[k + 1].firstGroup : static_cast<std::uint32_t>(groups);
    for (std::uint32_t v = from; v < to; ++v) {
      const GroupNo g{v};
      const auto named = byName.find(groupNames_[g]);
      if (named == byName.end()) continue;
      GroupNo pick = GroupNo::None();
      double pickMetres = 0;
      for (const GroupNo c : named->second) {
        if (lastTaker[c] == k) continue;
        const double metres = nearest(g, c);
        if (metres < 0 || metres > options_.joinMetres) continue;
        const bool sameKey = groupKeys_[c] == groupKeys_[g];
        const bool pickSameKey = !pick.IsNone() && groupKeys_[pick] == groupKeys_[g];
        if (pick.IsNone() || (sameKey && !pickSameKey) || (sameKey == pickSameKey && metres < pickMetres)) {
          pick = c;
          pickMetres = metres;
        }
      }
      if (pick.IsNone()) continue;
      sharedAs[g] = pick;
      lastTaker[pick] = k;
      ++result_.summary.stationsSharedAcrossFeeds;
    }
    for (std::uint32_t v = from; v < to; ++v) {
      if (sharedAs[GroupNo{v}].IsNone()) byName[groupNames_[GroupNo{v}]].push_back(GroupNo{v});
    }
  }
  for (GroupNo& g : groupOfStop_) {
    if (!sharedAs[g].IsNone()) g = sharedAs[g];
  }
}

ServedGroups Builder::CountCalls() const {
  const std::size_t groups = groupNames_.size();
  ServedGroups served{IndexedVector<GtfsStopNo, bool>(stops_.stops.size(), false),
                      IndexedVector<GroupNo, std::size_t>(groups, 0),
                      IndexedVector<GroupNo, std::size_t>(groups, 0),
                      IndexedVector<GroupNo, std::size_t>(groups, 0)};
  for (const GtfsStopTime& st : times_) {
    const GtfsStop& stop = stops_.stops[st.stop];
    if (!InsideBox(stop)) continue;
    served.used[st.stop] = true;
    const GroupNo g = groupOfStop_[st.stop];
    ++served.calls[g];
    const GtfsTrip& t = trips_.trips[st.trip];
    if (ModeWord(routes_.routes[t.route].type) == "Zug") ++served.railCalls[g];
    const std::size_t feed = PartOf(&FeedPart::firstTrip, st.trip.v) + 1;
    std::size_t& by = served.servedBy[g];
    by = by == 0 || by == feed ? feed : ServedGroups::kSeveralFeeds;
  }
  return served;
}

void Builder::JoinByTransfers(JoinWork& work, const ServedGroups& served) const {
  for (const GtfsTransfer& x : transfers_) {
    const bool changeable = x.type == 0 || x.type == 1 || x.type == 2;
    if (!changeable || x.minSeconds > kMaxJoinTransferSeconds) continue;
    if (!served.used[x.from] || !served.used[x.to]) continue;
    const std::string why =
        x.minSeconds < 0 ? std::string("transfer to")
                         : "transfer of " + std::to_string((x.minSeconds + 59) / 60) + " min to";
    work.Join(groupOfStop_[x.from], groupOfStop_[x.to], why);
  }
}

void Builder::JoinByDistance(JoinWork& work, const ServedGroups& served) const {
  const double limit = options_.joinMetres;
  // Stops on a grid of cells as wide as the join distance, in metres east
  // and north of the first served stop; neighbours lie at most two cells off.
  std::vector<GtfsStopNo> placed;
  double refLat = 0, refCos = 1;
  for (const GtfsStopNo i : stops_.stops.Positions()) {
    if (!served.used[i] || !stops_.stops[i].lat || !stops_.stops[i].lon) continue;
    if (placed.empty()) {
      refLat = *stops_.stops[i].lat;
      refCos = std::cos(refLat * kRadiansPerDegree);
    }
    placed.push_back(i);
  }
  auto xOf = [&](const GtfsStop& s) { return *s.lon * kRadiansPerDegree * refCos * kEarthRadiusMetres; };
  auto yOf = [&](const GtfsStop& s) { return (*s.lat - refLat) * kRadiansPerDegree * kEarthRadiusMetres; };
  auto cellKey = [](long long cx, long long cy) {
    return (static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cy) & 0xFFFFFFFFu);
  };
  std::unordered_map<std::uint64_t, std::vector<GtfsStopNo>> cells;
  IndexedVector<GroupNo, Extent> extent(groupNames_.size(), Extent{});
  for (const GtfsStopNo i : placed) {
    const GtfsStop& s = stops_.stops[i];
    cells[cellKey(std::llround(std::floor(xOf(s) / limit)), std::llround(std::floor(yOf(s) / limit)))]
        .push_back(i);
    extent[groupOfStop_[i]].Add(xOf(s), yOf(s));
  }
  // The extents follow the joins made by transfers.
  Joins& joins = work.joins;
  for (const GroupNo g : extent.Positions()) {
    const GroupNo root = joins.Find(g);
    if (root != g) extent[root].Add(extent[g]);
  }
  for (const GtfsStopNo i : placed) {
    const GtfsStop& a = stops_.stops[i];
    const auto cx = std::llround(std::floor(xOf(a) / limit));
    const auto cy = std::llround(std::floor(yOf(a) / limit));
    for (long long dx = -2; dx <= 2; ++dx) {
      for (long long dy = -2; dy <= 2; ++dy) {
        const auto cell = cells.find(cellKey(cx + dx, cy + dy));
        if (cell == cells.end()) continue;
        for (const GtfsStopNo j : cell->second) {
          if (j <= i) continue;
          const GtfsStop& b = stops_.stops[j];
          const GroupNo ga = groupOfStop_[i], gb = groupOfStop_[j];
          const GroupNo ra = joins.Find(ga), rb = joins.Find(gb);
          if (ra == rb) continue;
          const double metres = DistanceMetres(*a.lat, *a.lon, *b.lat, *b.lon);
          if (metres > limit) continue;
          Extent both = extent[ra];
          both.Add(extent[rb]);
          const double wider = std::max(extent[ra].Diagonal(), extent[rb].Diagonal());
          if (both.Diagonal() > std::max(kJoinSpanFactor * limit, wider)) continue;
          work.Join(ga, gb, std::to_string(std::lround(metres)) + " m from");
          extent[joins.Find(ga)] = both;
        }
      }
    }
  }
}

// One line per member of a joined station: the minutes of a change from it
// to each other member.
std::vector<std::string> Builder::ChangeLines(const JoinedDraft& j) const {
  std::vector<std::string> changes;
  const std::size_t k = j.groups.size();
  for (std::size_t a = 0; a < k; ++a) {
    std::string text = "from '" + j.names[a] + "':";
    for (std::size_t b = 0; b < k; ++b) {
      const std::uint16_t minutes = j.minutes[a * k + b];
      if (a == b && minutes == 0) continue;
      text += minutes == kChangeForbidden ? " no change" : " " + std::to_string(minutes) + " min";
      text += a == b ? " within itself," : " to '" + j.names[b] + "',";
    }
    text.pop_back();
    changes.push_back(std::move(text));
  }
  return changes;
}

// Names each joined station after a member that trains serve, else after
// the busiest member, works out its change times and lists it in the summary.
void Builder::ListJoinedStations(JoinWork& work, const ServedGroups& served) {
  const std::size_t groups = groupNames_.size();
  const auto& calls = served.calls;
  const auto& railCalls = served.railCalls;
  std::map<GroupNo, std::vector<GroupNo>> members;  // root -> member groups the selection serves
  for (const GroupNo g : calls.Positions()) {
    if (calls[g] > 0) members[work.joins.Find(g)].push_back(g);
  }
  memberNumber_.assign(groups, 0);
  std::vector<std::pair<std::string, std::vector<std::string>>> lines;
  for (const auto& [root, list] : members) {
    GroupNo named = list.front();
    for (const GroupNo g : list) {
      if (std::pair(railCalls[g], calls[g]) > std::pair(railCalls[named], calls[named])) named = g;
    }
    if (list.size() < 2) continue;
    if (list.size() > kMaxStationMembers) {
      throw DataError("the station '" + groupNames_[named] + "' joins " + std::to_string(list.size()) +
                      " stops, more than the " + std::to_string(kMaxStationMembers) +
                      " a data set can hold; lower --join-distance or use --no-joins");
    }
    std::string line = "'" + groupNames_[named] + "' joins";
    for (const GroupNo g : list) {
      if (g != named) line += " '" + groupNames_[g] + "' (" + work.how[g] + "),";
    }
    line.pop_back();
    // Members: the one that names the station first, then the others in
    // the order of stops.txt.
    JoinedDraft& j = joined_.emplace_back();
    j.root = root;
    j.groups.push_back(named);
    for (const GroupNo g : list) {
      if (g != named) j.groups.push_back(g);
    }
    bool acrossFeeds = false;
    for (std::size_t m = 0; m < j.groups.size(); ++m) {
      memberNumber_[j.groups[m]] = static_cast<std::uint16_t>(m + 1);
      j.names.push_back(ShortenName(groupNames_[j.groups[m]], kMaxImportedStationNameLength));
      const std::size_t by = served.servedBy[j.groups[m]];
      acrossFeeds = acrossFeeds || by == ServedGroups::kSeveralFeeds || by != served.servedBy[named];
    }
    if (acrossFeeds) ++result_.summary.stationsJoinedAcrossFeeds;
    ChangeTimes(j, served.used);
    lines.emplace_back(std::move(line), ChangeLines(j));
    // The named member stands for the station.
    groupNames_[root] = groupNames_[named];
    groupFirstStop_[root] = groupFirstStop_[named];
    groupFirstStopFeed_[root] = groupFirstStopFeed_[named];
  }
  std::sort(lines.begin(), lines.end());
  for (auto& [line, changes] : lines) {
    result_.summary.joins.push_back(std::move(line));
    result_.summary.changeTimes.push_back(std::move(changes));
  }
}

// Joins the groups a traveller can change between into one station: those
// that transfers.txt links by a short transfer, and those with stops within
// the join distance of each other. Only stops that the selection serves take
// part, so an unserved stop never links two stations.
void Builder::JoinStations() {
  Stage("joining nearby stops", 0);
  const ServedGroups served = CountCalls();
  JoinWork work(groupNames_.size(), groupNames_);
  if (options_.joinTransfers) JoinByTransfers(work, served);
  if (options_.joinMetres > 0) JoinByDistance(work, served);
  ListJoinedStations(work, served);
  memberOfStop_ = groupOfStop_;
  for (GroupNo& g : groupOfStop_) g = work.joins.Find(g);
}
// The minutes of a change between two member groups a and b of a joined
// station, row a = the member arrived at:
// - the rows of transfers.txt from a stop of a to a stop of b, rounded up to
//   whole minutes, the longest where several platforms give several; type 3
//   alone forbids the change;
// - else the allowed rows from b to a (the same walk, the other way);
// - else the walk between their nearest stops at 4 km/h, rounded up;
// - else the shortest way over other members; else no change at all;
// - within one member the longest of its own rows, else no minimum.
// Only rows of stops that the selection serves count.
void Builder::ChangeTimes(JoinedDraft& j, const IndexedVector<GtfsStopNo, bool>& used) {
  const std::size_t k = j.groups.size();
  std::map<GroupNo, std::size_t> memberOf;
  for (std::size_t m = 0; m < k; ++m) memberOf.emplace(j.groups[m], m);
  constexpr int kNone = -1;
  constexpr int kForbidden = -2;
  // Per ordered pair: the longest allowed row in minutes, kForbidden when
  // only type 3 rows, kNone when no row.
  std::vector<int> row(k * k, kNone);
  for (const GtfsTransfer& x : transfers_) {
    if (!used[x.from] || !used[x.to]) continue;
    const auto a = memberOf.find(groupOfStop_[x.from]);
    const auto b = memberOf.find(groupOfStop_[x.to]);
    if (a == memberOf.end() || b == memberOf.end()) continue;
    int& cell = row[a->second * k + b->second];
    if (x.type == 3) {
      if (cell == kNone) cell = kForbidden;
      continue;
    }
    if (x.type < 0 || x.type > 2) continue;  // in-seat transfers say nothing of a walk
    const int minutes = x.minSeconds < 0 ? 0 : (x.minSeconds + 59) / 60;
    cell = std::max(cell == kForbidden ? kNone : cell, minutes);
  }
  std::vector<std::vector<GtfsStopNo>> sited(k);  // served stops with a position
  for (const GtfsStopNo i : stops_.stops.Positions()) {
    if (!used[i] || !stops_.stops[i].lat || !stops_.stops[i].lon) continue;
    const auto m = memberOf.find(groupOfStop_[i]);
    if (m != memberOf.end()) sited[m->second].push_back(i);
  }
  auto walk = [&](std::size_t a, std::size_t b) {
    const double metres = NearestMetres(sited[a], sited[b]);
    return metres < 0 ? kNone : static_cast<int>(std::ceil(metres / kWalkMetresPerMinute - 1e-9));
  };
  std::vector<int> minutes(k * k, kNone);
  for (std::size_t a = 0; a < k; ++a) {
    for (std::size_t b = 0; b < k; ++b) {
      const int own = row[a * k + b];
      int& m = minutes[a * k + b];
      if (a == b) {
        m = own >= 0 ? own : 0;
      } else if (own != kNone) {
        m = own;
      } else if (row[b * k + a] >= 0) {
        m = row[b * k + a];  // the feed knows the walk better than a straight line
      } else if (const int w = walk(a, b); w != kNone) {
        m = w;
      }
    }
  }
  // What is still unknown: the shortest way over the other members.
  std::vector<int> way = minutes;
  for (std::size_t via = 0; via < k; ++via) {
    for (std::size_t a = 0; a < k; ++a) {
      for (std::size_t b = 0; b < k; ++b) {
        const int first = way[a * k + via], second = way[via * k + b];
        if (a == b || first < 0 || second < 0) continue;
        int& m = way[a * k + b];
        if (m == kNone || first + second < m) m = first + second;
      }
    }
  }
  j.minutes.resize(k * k);
  for (std::size_t i = 0; i < k * k; ++i) {
    const int m = minutes[i] != kNone ? minutes[i] : way[i];
    j.minutes[i] = m < 0 ? kChangeForbidden
                         : static_cast<std::uint16_t>(std::min<int>(m, kMaxChangeMinutes));
  }
}

// The stop times of one trip where it lets travellers on or off, in order,
// every one with both times; nothing (and logged why) for a trip whose
// times cannot be used.
std::vector<GtfsStopTime> Builder::TimedStops(GtfsTripNo trip, std::vector<GtfsStopTime>::iterator begin,
                                              std::vector<GtfsStopTime>::iterator end) {
  RejectLog& rejects = result_.summary.rejects;
  const std::string& tripId = trips_.trips[trip].id;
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
  return rows;
}

// The calls of one trip, cut into runs that call at each station only once.
// Returns nothing (and logs why) for a trip that cannot be imported.
// `firstDeparture` is the trip's first departure, from which a trip given by
// headway counts its times.
std::vector<std::vector<Call>> Builder::TripCalls(GtfsTripNo trip,
                                                  std::vector<GtfsStopTime>::iterator begin,
                                                  std::vector<GtfsStopTime>::iterator end,
                                                  int& firstDeparture) {
  const std::vector<GtfsStopTime> rows = TimedStops(trip, begin, end);
  if (rows.empty()) return {};
  firstDeparture = rows.front().departure;
  RejectLog& rejects = result_.summary.rejects;
  const std::string& tripId = trips_.trips[trip].id;
  std::vector<Call> calls;
  for (const GtfsStopTime& st : rows) {
    if (!InsideBox(stops_.stops[st.stop])) continue;
    const GroupNo g = groupOfStop_[st.stop];
    const GroupNo member = memberOfStop_[st.stop];
    if (!calls.empty() && calls.back().group == g) {
      // Two stops of one station in a row: it leaves from the second.
      calls.back().departure = st.departure;
      calls.back().departFrom = member;
      continue;
    }
    calls.push_back({g, st.arrival, st.departure, member, member});
  }
  if (calls.size() < 2) {
    rejects.Add(options_.box ? "trip that calls at fewer than two stations inside the box"
                             : "trip that calls at fewer than two stations",
                "trip " + tripId);
    return {};
  }
  return CutIntoRuns(calls, tripId);
}

std::vector<std::vector<Call>> Builder::CutIntoRuns(const std::vector<Call>& calls, const std::string& tripId) {
  // A course calls at a station at most once: a trip that comes back to a
  // station is cut before it, and the next run starts where the last one ended.
  std::vector<std::vector<Call>> runs(1);
  std::set<GroupNo> seen;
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
      result_.summary.rejects.Add("trip that runs 24 hours or longer", "trip " + tripId);
      return {};
    }
  }
  if (runs.size() > 1) ++result_.summary.tripsSplit;
  return runs;
}

// Adds one run as a course, or to the course of an equal run; when the run
// shares a course that another run made, the feed of that course.
std::optional<std::size_t> Builder::AddRun(const std::vector<Call>& run, const std::string& modeLine,
                                           const GtfsTrip& t, std::size_t feed) {
  const auto& selected = serviceSelected_[t.service];
  // Runs that call at the same stations at the same clock times under the
  // same line are one course, whatever their dates.
  std::string key = modeLine;
  for (const Call& c : run) {
    key += '\x1f' + std::to_string(c.group.v) + ':' +
           std::to_string(c.arrival < 0 ? 0 : ClockOfMinutes(c.arrival)) + ':' +
           std::to_string(c.departure < 0 ? 0 : ClockOfMinutes(c.departure));
    // Runs that use other stops of a joined station are other courses.
    if (!joined_.empty()) {
      key += ':' + std::to_string(c.arriveAt.v) + ':' + std::to_string(c.departFrom.v);
    }
  }
  auto [it, fresh] = courseOfRun_.try_emplace(key, courses_.size());
  if (fresh) {
    courses_.push_back(
        {run, modeLine, {t.service}, selected, std::vector<bool>(selected.size(), false), t.id, feed});
  }
  CourseDraft& c = courses_[it->second];
  // Runs of one clock pattern from different service days are one course;
  // it departs on the union of their days.
  // Its stored clock value is minutes % 1440, exactly midnight 23:59 of
  // the day before (ClockOfMinutes); the day follows the clock value.
  const int shift = run.front().departure > 0 ? (run.front().departure - 1) / kMinutesPerDay : -1;
  for (std::size_t k = 0; k < selected.size(); ++k) {
    const auto day = static_cast<std::ptrdiff_t>(k) + shift;
    if (selected[k] && day >= 0 && static_cast<std::size_t>(day) < selected.size()) {
      c.departureDays[static_cast<std::size_t>(day)] = true;
    }
  }
  if (fresh) return std::nullopt;
  if (std::find(c.services.begin(), c.services.end(), t.service) == c.services.end()) {
    c.services.push_back(t.service);
  }
  for (std::size_t k = 0; k < selected.size(); ++k) {
    if (selected[k]) c.selectedDays[k] = true;
  }
  return c.feed;
}

void Builder::BuildCourses() {
  ImportSummary& summary = result_.summary;
  Stage("building courses", 0);
  for (auto begin = times_.begin(); begin != times_.end();) {
    const GtfsTripNo trip = begin->trip;
    auto end = std::find_if(begin, times_.end(), [&](const auto& st) { return st.trip != trip; });
    const GtfsTrip& t = trips_.trips[trip];
    const GtfsRoute& route = routes_.routes[t.route];
    const std::string modeLine = std::string(ModeWord(route.type)) + " " +
                                 LineDesignation(route.shortName, route.longName, t.shortName);
    const std::size_t feed = PartOf(&FeedPart::firstTrip, trip.v);
    if (Several()) summary.rejects.SetSource(parts_[feed].input.name + ": ");
    int firstDeparture = 0;
    const auto runs = TripCalls(trip, begin, end, firstDeparture);
    begin = end;
    if (runs.empty()) continue;
    ++summary.tripsImported;
    ++summary.feeds[feed].tripsImported;
    bool shared = false;
    std::optional<std::size_t> otherFeed;  // a run became a course of another feed's trip
    auto add = [&](const std::vector<Call>& run) {
      const auto sharedWith = AddRun(run, modeLine, t, feed);
      shared = shared || sharedWith.has_value();
      if (sharedWith && *sharedWith != feed) otherFeed = sharedWith;
    };
    const auto headways = frequencies_.find(trip);
    if (headways == frequencies_.end()) {
      for (const auto& run : runs) add(run);
    } else {
      // The stop times of a trip given by headway only give the times
      // relative to its first departure; each run starts at a headway.
      ++summary.tripsByHeadway;
      for (const GtfsFrequency& f : headways->second) {
        for (int start = f.startSeconds; start < f.endSeconds; start += f.headwaySeconds) {
          const int shift = start / 60 - firstDeparture;
          ++summary.headwayRuns;
          for (auto run : runs) {
            for (Call& c : run) {
              if (c.arrival >= 0) c.arrival += shift;
              if (c.departure >= 0) c.departure += shift;
            }
            add(run);
          }
        }
      }
    }
    if (shared) ++summary.tripsFolded;
    if (otherFeed) ++summary.tripsSharedAcrossFeeds[{std::min(*otherFeed, feed), std::max(*otherFeed, feed)}];
  }
  summary.rejects.SetSource("");
  if (courses_.empty()) RefuseEmptySelection();
}

void Builder::RefuseEmptySelection() const {
  std::string why = "none of the " + std::to_string(result_.summary.tripsRunning) +
                    " trips running on " + SelectedDaysText(options_.date, options_.days, "or") +
                    " can be imported:";
  for (const auto& [reason, e] : result_.summary.rejects.Entries()) {
    why += "\n  " + std::to_string(e.count) + " x " + reason + " (first: " + e.firstExample + ")";
  }
  throw DataError(why);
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
                  "\nNarrow it: fewer --days, a smaller --bbox, fewer feeds, or a feed cut to the region.");
}

// The days a service runs within the window of the course texts, from its
// own feed's calendar.
const DaySet& Builder::ServiceDays(GtfsServiceNo service) {
  auto it = serviceDays_.find(service);
  if (it == serviceDays_.end()) {
    const FeedPart& p = parts_[PartOf(&FeedPart::firstService, service.v)];
    const GtfsServiceNo own{service.v - p.firstService};
    it = serviceDays_.emplace(service, p.calendar->Days(own, textFrom_, textTo_)).first;
  }
  return it->second;
}

std::string Builder::ValidityText(const CourseDraft& c) {
  DaySet set = ServiceDays(c.services.front());
  for (std::size_t i = 1; i < c.services.size(); ++i) set.Unite(ServiceDays(c.services[i]));
  std::vector<Day> mustShow;
  for (std::size_t k = 0; k < c.selectedDays.size(); ++k) {
    if (c.selectedDays[k]) mustShow.push_back(options_.date + days{static_cast<int>(k)});
  }
  return DaysOfOperationText(set, holidays_, mustShow);
}

// The list names of the used station groups, in the same order as `groups`:
// at most kMaxImportedStationNameLength characters, and no two equal under
// the name comparison (a later one of equal names gets " (2)", " (3)", ...).
std::vector<std::string> Builder::NameStations(const std::vector<GroupNo>& groups) {
  struct Entry {
    std::string name, key, firstStop;
    std::size_t feed, at;
    // "stop 7", in a set of several feeds "stop 7 of FEED".
    std::string StopText(const std::vector<FeedPart>& parts) const {
      return "stop " + firstStop + (parts.size() > 1 ? " of " + parts[feed].input.name : "");
    }
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const GroupNo g = groups[i];
    std::string name = groupNames_[g];
    std::string shortName = ShortenName(name, kMaxImportedStationNameLength);
    if (shortName != name) {
      result_.summary.notes.push_back("station name shortened: '" + name + "' -> '" + shortName +
                                      "'");
    }
    entries.push_back({shortName, NameSortKey(shortName), groupFirstStop_[g], groupFirstStopFeed_[g], i});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.key, a.firstStop, a.feed) < std::tie(b.key, b.firstStop, b.feed);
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
        std::string candidate =
            ShortenName(e.name, kMaxImportedStationNameLength - suffix.size()) + suffix;
        if (taken.insert(NameSortKey(candidate)).second) {
          name = candidate;
          break;
        }
      }
      const Entry& first = entries[firstOfKey];
      result_.summary.notes.push_back("station '" + e.name + "' (" + e.StopText(parts_) +
                                      ") has the name of '" + first.name + "' (" +
                                      first.StopText(parts_) + "): listed as '" + name + "'");
    }
    names[e.at] = name;
  }
  return names;
}

// Station numbers in list order: station s stands at list position s - 1;
// slot 0 holds no station.
void Builder::NumberStations() {
  stationOfGroup_.assign(groupNames_.size(), 0);
  IndexedVector<GroupNo, bool> seen(groupNames_.size(), false);
  std::size_t recordCount = 0;
  for (const CourseDraft& c : courses_) {
    recordCount += c.calls.size();
    for (const Call& call : c.calls) {
      if (!seen[call.group]) {
        seen[call.group] = true;
        groupsUsed_.push_back(call.group);
      }
    }
  }
  CheckNumbering(groupsUsed_.size(), courses_.size(), recordCount);

  Stage("naming stations", 0);
  Dataset& d = result_.data;
  const std::vector<std::string> names = NameStations(groupsUsed_);
  std::vector<std::size_t> order(groupsUsed_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return NameLess(names[a], names[b]); });
  d.stations.assign(groupsUsed_.size() + 1, StationSlot{});
  // Hut nodes follow the station numbers; the built-in base where it is free.
  d.hutNodeBase = std::max<std::uint32_t>(kHutNodeBase, static_cast<std::uint32_t>(d.stations.size()));
  for (std::size_t pos = 0; pos < order.size(); ++pos) {
    const std::size_t station = pos + 1;
    stationOfGroup_[groupsUsed_[order[pos]]] = station;
    d.stationNames.push_back(names[order[pos]]);
    SetWord(d.stations[station].nameIndex, pos);
    d.stations[pos].stationOfName = Number<StationNo>(station);
  }
}

// The days a course text looks at (the feeds' periods, at most
// kTextWindowDays around the imported days) and the holidays in them.
void Builder::SetTextWindow() {
  const Day lastDay = options_.date + days{options_.days - 1};
  Day periodStart = parts_.front().calendar->PeriodStart();
  Day periodEnd = parts_.front().calendar->PeriodEnd();
  for (const FeedPart& p : parts_) {
    periodStart = std::min(periodStart, p.calendar->PeriodStart());
    periodEnd = std::max(periodEnd, p.calendar->PeriodEnd());
  }
  textFrom_ = std::max(periodStart, options_.date - days{kTextWindowDays});
  textTo_ = std::min(periodEnd, lastDay + days{kTextWindowDays});
  if (textTo_ < textFrom_) textTo_ = textFrom_;
  {
    // Holidays as every feed's services show them.
    std::vector<DaySet> all;
    for (const FeedPart& p : parts_) {
      for (const GtfsServiceNo s : p.calendar->Services()) all.push_back(p.calendar->Days(s, textFrom_, textTo_));
    }
    holidays_ = GuessHolidays(all);
  }
}

// Appends a course text to the text pool: texts stand back to back; one
// that does not fit runs on into the next row. `rowFill` is the next free
// byte of the last row; a full row forces a new one.
void Builder::AppendText(CourseSlot& slot, const std::string& text, std::size_t& rowFill) {
  Dataset& d = result_.data;
  SetWord(slot.textLength, text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (rowFill == kTextRowBytes) {
      d.textPool.push_back(TextRow{});
      rowFill = 1;
    }
    if (k == 0) {
      SetWord(slot.textRow, d.textPool.size() - 1);
      SetWord(slot.textStart, rowFill);
    }
    TextRow& row = d.textPool.back();
    row[rowFill] = static_cast<std::uint8_t>(text[k]);
    row[0] = static_cast<std::uint8_t>(rowFill);
    ++rowFill;
  }
  if (d.textPool.size() > kMaxTextRows) {
    throw DataError(
        "the course texts need more rows of the text pool than a data set can number; "
        "narrow the selection");
  }
}

void Builder::WriteCourses() {
  Stage("writing course texts", 0);
  SetTextWindow();
  Dataset& d = result_.data;
  d.courses.assign(courses_.size() + 1, CourseSlot{});
  d.stops.assign(1, StopRecord{});
  if (!joined_.empty()) d.members.records.assign(1, RecordMembers{});
  // The imported days, and per course slot the days it departs on (slot 0 runs on none).
  d.calendar.firstDay = DayNumber{static_cast<std::int32_t>(options_.date.time_since_epoch().count())};
  d.calendar.dayCount = static_cast<std::uint32_t>(options_.days);
  d.calendar.runs.assign(d.courses.size() * d.calendar.BytesPerCourse(), 0);
  std::size_t rowFill = kTextRowBytes;  // no row yet
  for (std::size_t ci = 0; ci < courses_.size(); ++ci) {
    const CourseDraft& c = courses_[ci];
    const std::size_t course = ci + 1;
    const bool daily =
        std::find(c.selectedDays.begin(), c.selectedDays.end(), false) == c.selectedDays.end();
    d.courses[course].firstStop = Number<RecordNo>(d.stops.size());
    for (std::size_t k = 0; k < c.departureDays.size(); ++k) {
      if (c.departureDays[k]) d.calendar.SetRuns(Number<CourseNo>(course), CalendarDay{static_cast<std::int32_t>(k)});
    }
    for (const Call& call : c.calls) {
      StopRecord r{};
      r.course = Number<CourseNo>(course);
      r.station = Number<StationNo>(stationOfGroup_[call.group]);
      r.arrival = call.arrival < 0 ? 0 : ClockOfMinutes(call.arrival);
      r.departure = call.departure < 0 ? 0 : ClockOfMinutes(call.departure);
      r.daily = (daily && call.departure >= 0) ? 1 : 0;
      d.stops.push_back(r);
      if (!joined_.empty()) {
        d.members.records.push_back(
            {memberNumber_[call.arriveAt],
             memberNumber_[call.departFrom]});
      }
    }
    std::string text = CourseTextBytes(ValidityText(c) + " " + c.modeLine);
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    AppendText(d.courses[course], text, rowFill);
  }
}

// The joined stations that made it into the data set, by station number.
void Builder::WriteMembers() {
  Dataset& d = result_.data;
  for (const JoinedDraft& j : joined_) {
    const std::size_t station = stationOfGroup_[j.root];
    if (station == 0) continue;  // none of its trips could be imported
    JoinedStation& out = d.members.stations.emplace_back();
    out.station = Number<StationNo>(station);
    out.members = j.names;
    out.changeMinutes = j.minutes;
  }
  std::sort(d.members.stations.begin(), d.members.stations.end(),
            [](const JoinedStation& a, const JoinedStation& b) { return a.station < b.station; });
  // Without any joined station left, no record names a member either.
  if (d.members.stations.empty()) d.members.records.clear();
}

// Departure chains: every record with a departure, by clock value; equal
// times keep record order.
void Builder::LinkDepartures() {
  Stage("linking departures", 0);
  Dataset& d = result_.data;
  std::vector<std::vector<std::size_t>> chain(d.stations.size());
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    if (d.stops[r].departure != 0) chain[d.stops[r].station.v].push_back(r);
  }
  for (std::size_t s = 1; s < chain.size(); ++s) {
    auto& list = chain[s];
    std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
      return d.stops[a].departure < d.stops[b].departure;
    });
    for (std::size_t k = 0; k < list.size(); ++k) {
      StopRecord& r = d.stops[list[k]];
      r.prevDeparture = Number<RecordNo>(k == 0 ? 0 : list[k - 1]);
      r.nextDeparture = Number<RecordNo>(k + 1 == list.size() ? 0 : list[k + 1]);
    }
    if (!list.empty()) d.stations[s].firstDeparture = Number<RecordNo>(list.front());
  }
}

ImportResult Builder::Run() {
  if (parts_.empty()) throw DataError("no feed given");
  for (FeedPart& p : parts_) ReadFeed(p);
  CheckRunning();
  std::stable_sort(times_.begin(), times_.end(),
                   [](const auto& a, const auto& b) { return a.trip < b.trip; });
  ShareStationsAcrossFeeds();
  groupKeys_ = {};
  JoinStations();
  BuildCourses();
  // Course order: by first departure, then by text, so that the output does
  // not depend on the order of the feed's files.
  std::sort(courses_.begin(), courses_.end(), [](const CourseDraft& a, const CourseDraft& b) {
    const int da = a.calls.front().departure, db = b.calls.front().departure;
    if (da != db) return da < db;
    if (a.modeLine != b.modeLine) return a.modeLine < b.modeLine;
    if (a.firstTrip != b.firstTrip) return a.firstTrip < b.firstTrip;
    return a.feed < b.feed;
  });
  NumberStations();
  WriteCourses();
  WriteMembers();
  LinkDepartures();
  for (const GtfsStopNo i : stops_.stops.Positions()) {
    const GtfsStop& s = stops_.stops[i];
    const GroupNo g = groupOfStop_[i];
    if (g.IsNone() || !s.lat || !s.lon) continue;
    const std::size_t station = stationOfGroup_[g];
    if (station == 0) continue;
    result_.stationStops.push_back({StationNo{static_cast<std::uint32_t>(station)},
                                    GeoPoint::FromDegrees(*s.lat, *s.lon)});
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
    while (n > 0 && (isBreak(cps[n - 1]) || cps[n - 1] == U'.' || cps[n - 1] == U')')) --n;
    return n;
  };
  // The last word boundary that fits and stands outside parentheses: a cut
  // inside them would leave "Santiago (C/. Marqués de" half a phrase.
  std::size_t best = 0;
  int depth = 0;
  for (std::size_t i = 0; i <= limit && i < cps.size(); ++i) {
    if (depth == 0 && isBreak(cps[i])) {
      const std::size_t n = trimmed(i);
      if (n > 0) best = n;
    }
    if (cps[i] == U'(') ++depth;
    if (cps[i] == U')' && depth > 0) --depth;
  }
  if (best > 0) return Encode(std::u32string_view(cps).substr(0, best));
  const std::size_t n = trimmed(limit - 1);
  return Encode(std::u32string_view(cps).substr(0, n)) + ".";
}

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
  const double meanLat = (lat1 + lat2) / 2 * kRadiansPerDegree;
  const double dx = (lon2 - lon1) * kRadiansPerDegree * std::cos(meanLat);
  const double dy = (lat2 - lat1) * kRadiansPerDegree;
  return std::hypot(dx, dy) * kEarthRadiusMetres;
}

ImportResult ImportFeed(const FeedSource& feed, const ImportOptions& options,
                        const Progress& progress) {
  return ImportFeeds({{"", &feed}}, options, progress);
}

ImportResult ImportFeeds(const std::vector<FeedInput>& feeds, const ImportOptions& options,
                         const Progress& progress) {
  return Builder(feeds, options, progress).Run();
}

}  // namespace pendlix::gtfs
