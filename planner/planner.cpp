#include "planner/planner.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/clock.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
#include "data/lookup.hpp"
#include "huts/daylight.hpp"
#include "huts/walking_time.hpp"
#include "search/board.hpp"
#include "search/connection.hpp"

namespace pendlix {

namespace {

// Puts the travel day's line in front of the first text a dated search or
// board shows, so that every block says which day it is for; messages (no
// connection, bad input) get none.
class DayLineSink final : public OutputSink {
 public:
  DayLineSink(OutputSink& out, const std::optional<DayNumber>& day) : out_(out) {
    if (day) line_ = DayLine(*day);
  }
  void Line(std::string_view text) override {
    if (!line_.empty()) out_.Line(std::exchange(line_, std::string()));
    out_.Line(text);
  }
  void Block(std::string_view block) override {
    if (line_.empty()) return out_.Block(block);
    std::string whole = std::exchange(line_, std::string());
    whole += kBlockLineEnd;
    whole += block;
    out_.Block(whole);
  }
  void Message(std::string_view text) override { out_.Message(text); }
  void BeginBusy() override { out_.BeginBusy(); }
  void EndBusy() override { out_.EndBusy(); }

 private:
  OutputSink& out_;
  std::string line_;  // still to be shown; empty once shown or for an undated request
};

}  // namespace

std::string DayLine(DayNumber day) {
  return "Reisetag: " + FormatGermanDay(day);
}

class Planner::WalkToHut final : public JourneyAddendum {
 public:
  WalkToHut(const Planner& planner, const HutReach& reach, const SearchRequest& request)
      : planner_(planner), reach_(reach), walkTime_(request.walkTime), date_(request.date),
        hut_(request.hut) {}
  void Append(const Journey& journey, StationNo destination, OutputSink& out) override {
    const StationInReach* station = reach_.Find(destination);
    if (station == nullptr) return;
    // The walking time counts from the journey's arrival.
    const int legs = ListWalk(
        planner_.data_, station->walk, [&out](std::string_view line) { out.Line(line); },
        planner_.decimalSeparator_,
        walkTime_ ? std::optional(journey.legs.back().arrival.v) : std::nullopt);
    if (legs > 0) printed_ = station;
    if (legs > 0 && date_ && journey.daysAfterRequestDate) {
      const std::uint32_t walk = station->walk.Minutes(WalkDirection::Up);
      // The arrival at the hut, in minutes from 00:00 of the travel date.
      const std::int32_t atHut = *journey.daysAfterRequestDate * kMinutesPerDay +
                                 MinutesOfDay(journey.legs.front().departure).v +
                                 journey.travelMinutes.v + static_cast<std::int32_t>(walk);
      const std::string warning = ArrivalAfterSunsetWarning(
          HutSiteOf(planner_.data_, static_cast<std::uint32_t>(hut_)).at, *date_, atHut);
      if (!warning.empty()) out.Line(warning);
    }
  }
  // The walk printed; null while none was.
  const StationInReach* Printed() const { return printed_; }

 private:
  const Planner& planner_;
  const HutReach& reach_;
  bool walkTime_;  // "Gehzeit anzeigen"
  std::optional<DayNumber> date_;
  int hut_;
  const StationInReach* printed_ = nullptr;
};

Planner::Planner(Dataset data, std::string decimalSeparator)
    : decimalSeparator_(std::move(decimalSeparator)) {
  Open(std::move(data));
}

void Planner::Open(Dataset data) {
  if (search_) spareQueue_.emplace(std::move(*search_).TakeQueue());
  latest_.reset();
  huts_.reset();
  search_.reset();
  timetable_.reset();
  data_ = std::move(data);
  huts_.emplace(data_);
  reach_.reset();
  lastWalk_.reset();
}

const PreparedTimetable& Planner::Timetable() {
  if (!timetable_) timetable_.emplace(data_);
  return *timetable_;
}

SearchState& Planner::BuiltState() {
  if (!search_) {
    if (spareQueue_) {
      search_.emplace(Timetable(), std::move(*spareQueue_));
      spareQueue_.reset();
    } else {
      search_.emplace(Timetable());
    }
    search_->InitSearchTables();
  }
  return *search_;
}

void Planner::Restart() {
  // The timetable and the arrive-by search stay: they come from the static
  // tables, and each scan clears its own work before it starts.
  // A state not built yet has written nothing; it is built when first used.
  if (search_) search_->StartAfresh();
  huts_->ResetHutSearch();
  reach_.reset();
  lastWalk_.reset();
  InitialiseSearchTables();
}

void Planner::InitialiseSearchTables() {
  // A state not built yet is set up when it is.
  if (!search_) return;
  search_->InitSearchTables();
}

void Planner::Search(const SearchRequest& request, OutputSink& sink) {
  DayLineSink out(sink, request.date);
  const Query query = QueryOf(data_, request, DestinationStation(request));
  lastWalk_.reset();
  if (!request.hutMode || request.hut < 0) {
    Connect(query, out, nullptr);
    return;
  }
  // The walk is the one the hut search found for the hut the request names.
  WalkToHut walk(*this, ReachOf(request.hut), request);
  Connect(query, out, &walk);
  if (walk.Printed() && HasWalkGeometry(data_)) {
    GpxWalk track = WalkToHutGpx(data_, walk.Printed()->walk.legs);
    if (!track.points.empty()) lastWalk_ = std::move(track);
  }
}

void Planner::Submit(const SearchRequest& request, OutputSink& out) {
  if (IsWayBack(request)) {
    ReturnFromHut(request, std::nullopt, out);
  } else {
    Search(request, out);
  }
}

void Planner::Connect(const Query& query, OutputSink& out, JourneyAddendum* addendum) {
  const std::optional<Journey> shown =
      query.arriveBy ? FindArrivalConnection(BuiltState(), Latest(), query, out, addendum)
                     : FindConnection(BuiltState(), query, out, addendum);
  if (shown) ApplyCarryOver(BuiltState(), *shown);
}

LatestDepartureSearch& Planner::Latest() {
  if (!latest_) latest_.emplace(Timetable());
  return *latest_;
}

namespace {

// A station in walking reach of the hut, with its walk down and what the
// connection home from it gives.
struct WayDown {
  StationNo station;
  const HutWalk* down = nullptr;  // the walk, in the planner's hut search value
  std::uint32_t walk = 0;  // minutes down from the hut
  ScanMinutes rank = 0;    // the time compared: leaving the hut, or arriving home (less is better)
  Query connection;
  std::optional<LatestDeparture> latest;  // without a time to leave: the scan's answer
};

}  // namespace

void Planner::ReturnFromHut(const SearchRequest& request, std::optional<Clock> leave,
                            OutputSink& sink) {
  DayLineSink out(sink, request.date);
  lastWalk_.reset();
  const StationNo home = StationOfListPosition(data_, request.start);
  if (!CheckStart(Timetable(), home, out)) return;
  // Moving to "nur zur Hütte": the stations in walking reach.
  if (request.hut < 0 || !FindHutStations(request.hut, out).Found()) return;
  // Home as the request asks for it; from each station in turn the connection.
  const Query homeward = QueryOf(data_, request, home);
  // Leaving the hut at a given time: the minute of the day it stands for.
  const ScanMinutes leaveAt = leave ? MinutesOfDay(LeaveTimeOf(*leave)).v : 0;
  // Front ends keep the reserve in its range (IsStationReserve).
  const ScanMinutes reserve = request.stationReserve.v;
  std::vector<WayDown> ways;
  std::vector<StationNo> stations;
  // In the order of the destination box, which settles equal ranks.
  for (const StationInReach* station : InListOrder(data_, *reach_)) {
    WayDown w;
    w.station = station->station;
    if (w.station == home) continue;  // already home: no connection to search
    if (station->walk.legs.empty()) continue;
    w.walk = station->walk.Minutes(WalkDirection::Down);
    w.down = &station->walk;
    w.connection = homeward;
    w.connection.start = w.station;
    w.connection.arriveBy.reset();
    ways.push_back(w);
    stations.push_back(w.station);
  }
  out.BeginBusy();
  std::vector<WayDown> found;
  if (!leave) {
    // One scan back from the arrival home answers for every station at once.
    // A built state always has its tables set up.
    BuiltState().ResetSearchState(!request.strikeNonDaily, home);
    const auto latest = Latest().Run(ScanQueryOf(homeward), stations, BuiltState().Struck());
    for (std::size_t i = 0; i < ways.size(); ++i) {
      if (!latest[i]) continue;
      WayDown w = ways[i];
      // The hiker reaches the station the reserve before the departure.
      const ScanMinutes start = latest[i]->at - reserve - static_cast<ScanMinutes>(w.walk);
      // Without "warten über Mitternacht" the hiker leaves on the travel day.
      if (start < 0 && !request.overnight) continue;
      w.rank = -start;
      w.latest = latest[i];
      found.push_back(w);
    }
  } else {
    for (WayDown w : ways) {
      // The connection may leave once the reserve at the station has passed.
      // That may be after midnight: then the window opens on the next day.
      const ScanMinutes opens = leaveAt + static_cast<ScanMinutes>(w.walk) + reserve;
      w.connection.from = ClockOf(Minutes{opens});
      w.connection.to = kEndOfDay;
      ClearWindowOptions(w.connection);
      if (w.connection.date) *w.connection.date = *w.connection.date + opens / kMinutesPerDay;
      const auto value = EarliestArrivalValue(BuiltState(), w.connection);
      if (!value) continue;
      w.rank = opens + *value;  // the value counts from the window's opening
      found.push_back(w);
    }
  }
  out.EndBusy();
  const auto best =
      std::min_element(found.begin(), found.end(), [](const WayDown& a, const WayDown& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.walk < b.walk;
      });
  if (best == found.end()) {
    out.Message(kNoConnectionMessage);
    return;
  }
  const ScanMinutes setOff = leave ? leaveAt : -best->rank;
  if (!leave) {
    std::string line = "Abmarsch spätestens " + FormatClock(ClockOf(Minutes{setOff}));
    if (reserve > 0) line += " (" + std::to_string(reserve) + " Min Reserve an der Haltestelle)";
    out.Line(line);
  }
  // On a date, at the hut's place (where known): a start in the dark, and
  // after the walk down an arrival in the dark.
  const GeoPoint hutPlace = HutSiteOf(data_, static_cast<std::uint32_t>(request.hut)).at;
  const auto warn = [&out](const std::string& warning) {
    if (!warning.empty()) out.Line(warning);
  };
  if (request.date) warn(StartBeforeSunriseWarning(hutPlace, *request.date, setOff));
  ListWalk(
      data_, *best->down, [&out](std::string_view line) { out.Line(line); }, decimalSeparator_,
      ClockOf(Minutes{setOff}).v, WalkDirection::Down);
  if (request.date) {
    warn(ArrivalAfterSunsetWarning(hutPlace, *request.date,
                                   setOff + static_cast<ScanMinutes>(best->walk)));
  }
  std::optional<Journey> shown;
  if (best->latest) {
    // The scan's journey from the station, as an arrive-by search prints it.
    shown = Latest().JourneyFrom(best->station, *best->latest);
    if (shown) PrintJourney(data_, *shown, home, out, nullptr);
  } else {
    shown = FindConnection(BuiltState(), best->connection, out);
  }
  if (shown) ApplyCarryOver(BuiltState(), *shown);
}

std::optional<StationNo> Planner::StationOfBox(const SearchRequest& request,
                                               StationBox box) const {
  if (box == StationBox::Start) {
    if (request.start < 0) return std::nullopt;
    return StationOfListPosition(data_, request.start);
  }
  if (!HasDestination(request)) return std::nullopt;
  return DestinationStation(request);
}

void Planner::StationBoxKeyPressed(const SearchRequest& request, StationBox box) {
  if (const auto station = StationOfBox(request, box)) {
    EnterBoardWindow(BuiltState(), QueryOf(data_, request), *station);
  }
}

void Planner::DepartureBoard(const SearchRequest& request, StationBox box, OutputSink& sink) {
  const auto station = StationOfBox(request, box);
  if (!station) return;
  DayLineSink out(sink, request.date);
  ShowDepartureBoard(BuiltState(), QueryOf(data_, request), *station, out);
}

const HutReach& Planner::FindHutStations(int hut, OutputSink& out) {
  if (hut < 0) {
    // No hut chosen: nothing to search, nothing to say.
    reach_.emplace();
    return *reach_;
  }
  reach_ = huts_->Reach(HutNo{static_cast<std::uint32_t>(hut)});
  if (!reach_->Found()) out.Message(kNoPlaceFoundMessage);
  return *reach_;
}

const HutReach& Planner::ReachOf(int hut) {
  const HutNo h{static_cast<std::uint32_t>(hut)};
  if (!reach_ || reach_->hut != h) reach_ = huts_->Reach(h);
  return *reach_;
}

bool Planner::HasDestination(const SearchRequest& request) const {
  return request.hutMode ? !request.destinationName.empty() : request.destination >= 0;
}

StationNo Planner::DestinationStation(const SearchRequest& request) const {
  if (!request.hutMode) return StationOfListPosition(data_, request.destination);
  if (request.destinationName.empty()) return StationNo{0};
  return StationOfListedName(data_, request.destinationName);
}

}  // namespace pendlix
