/*
 * Carries out parsed commands against one long-lived planner. Run dispatches on the command type;
 * the handlers check the date, turn names into list positions through the two name indexes, fill a
 * SearchRequest and hand it to the planner, which writes to the sink. Wrong input comes back as a
 * UsageError, whereas a search that finds nothing or a GPX file that cannot be written is no usage
 * error. The indexes must match the planner's current data set, so they are rebuilt whenever
 * another one is opened.
 */
#include "cli/session.hpp"

#include <type_traits>

#include "cli/name_match.hpp"
#include "data/data_error.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
#include "data/source_lines.hpp"
#include "data/lookup.hpp"
#include "huts/destination_list.hpp"
#include "huts/walk_gpx.hpp"
#include "huts/walking_time.hpp"

namespace pendlix::cli {
namespace {

// Looks `text` up in `names` (a station or hut list); on failure the error
// names the closest entries and `command` for its usage text.
std::optional<UsageError> Lookup(const NameIndex& names, std::string_view text,
                                 std::string_view what, std::string_view command, int& position) {
  const NameMatch m = MatchName(names, text);
  // Written on failure too, where it is -1; the callers return the error before using it.
  position = m.position;
  if (m.position >= 0) return std::nullopt;
  return UsageError{DescribeFailedMatch(m, what, text), std::string(command)};
}

// A travel date needs a data set with a calendar and must lie inside it.
std::optional<UsageError> CheckDate(const Dataset& d, const std::optional<DayNumber>& date,
                                    std::string_view command) {
  if (!date) return std::nullopt;
  const CourseCalendar& cal = d.calendar;
  // Tested first because the range message below quotes the calendar's first and last day, which
  // an empty calendar cannot supply.
  if (cal.Empty()) {
    return UsageError{"--date needs a data set imported with a calendar; this one has none "
                      "(its courses run alike on every day)",
                      std::string(command)};
  }
  if (!cal.Contains(cal.DayOf(*date))) {
    return UsageError{"--date " + FormatIsoDate(*date) + " lies outside the data set's days " +
                          FormatIsoDate(cal.firstDay) + " to " + FormatIsoDate(cal.LastDay()),
                      std::string(command)};
  }
  return std::nullopt;
}

}  // namespace

// The indexes read the planner's data, so planner_ has to be declared before them in the class:
// members are initialised in declaration order, whatever the order written here.
Session::Session(Dataset data, std::string decimalSeparator)
    : planner_(std::move(data), std::move(decimalSeparator)),
      stationNames_(planner_.Data().stationNames),
      hutNames_(planner_.Data().hutNames) {}

void Session::Reopen(Dataset data) {
  // The planner must take the new data first, since both indexes are then built from what it
  // holds; leaving them out would give positions belonging to the old lists.
  planner_.Open(std::move(data));
  stationNames_ = NameIndex(planner_.Data().stationNames);
  hutNames_ = NameIndex(planner_.Data().hutNames);
}

std::optional<UsageError> Session::Run(const Command& command, OutputSink& out) {
  const Dataset& data = planner_.Data();
  return std::visit(
      [&](const auto& c) -> std::optional<UsageError> {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, RouteArgs>) {
          return Route(c, out);
        } else if constexpr (std::is_same_v<T, BackArgs>) {
          return Back(c, out);
        } else if constexpr (std::is_same_v<T, BoardArgs>) {
          return Board(c, out);
        } else if constexpr (std::is_same_v<T, HutArgs>) {
          return Hut(c, out);
        } else if constexpr (std::is_same_v<T, ListStations>) {
          for (const auto& name : data.stationNames) out.Line(name);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, ListHuts>) {
          for (const auto& name : data.hutNames) out.Line(name);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, ShowSources>) {
          for (const auto& line : SourceLines(data)) out.Line(line);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, RunBatch>) {
          // Refused because a batch line goes through this same function.
          return UsageError{"batch cannot be nested", "batch"};
        } else {
          // A command type added to the variant without a branch above stops the build here
          // instead of being ignored at run time.
          static_assert(std::is_same_v<T, ShowHelp>);
          return UsageError{"help is not a search", ""};
        }
      },
      command);
}

// Names are resolved before the search starts, so a bad one returns without output. Without a hut
// the destination is a list position; with one it is a name chosen from the stations the hut
// search found.
std::optional<UsageError> Session::Route(const RouteArgs& a, OutputSink& out) {
  const Dataset& data = planner_.Data();
  if (auto e = CheckDate(data, a.date, "route")) return e;
  SearchRequest request;
  request.date = a.date;
  if (auto e = Lookup(stationNames_, a.from, "station", "route", request.start)) return e;
  request.from = Clock{a.windowStart};
  request.to = Clock{a.windowEnd};
  request.fastest = a.fastest;
  request.overnight = a.overnight;
  request.nextDeparture = a.next;
  request.strikeNonDaily = a.strike;
  request.walkTime = a.walkTime;
  if (a.arriveBy) request.arriveBy = Clock{*a.arriveBy};

  if (!a.hut) {
    if (auto e = Lookup(stationNames_, a.to, "station", "route", request.destination)) {
      return e;
    }
  } else {
    request.hutMode = true;
    if (auto e = Lookup(hutNames_, *a.hut, "hut", "route", request.hut)) return e;
    // Asked before the hut search, so that a data set lacking paths is refused before anything is
    // put out.
    if (a.gpx && !HasWalkGeometry(data)) {
      return UsageError{"--gpx needs a data set with the walks' paths (imported with --huts-osm); "
                        "this one has none, no GPX written",
                        "route"};
    }
    // A misspelt --to gets the closest station names before the hut search runs;
    // whether the hut search reaches it is checked after.
    if (a.toStation) {
      // The position is thrown away; this lookup is made for its error alone, because the match
      // that counts is made later against the stations in reach.
      int to = -1;
      if (auto e = Lookup(stationNames_, *a.toStation, "station", "route", to)) return e;
    }
    // Moving to "nur zur Hütte": the hut search fills the destination list.
    std::vector<const StationInReach*> list;
    const int nearest = ReachHut(request.hut, list, out);
    // No station in reach is an outcome of the search, not a mistake in the command, so no usage
    // text is returned.
    if (nearest < 0) return std::nullopt;
    std::vector<std::string> names;
    // Copied in the order of `list`, so an index into `names` is also one into `list`, and the
    // nearest station's entry can be used for both.
    for (const StationInReach* s : list) names.push_back(StationName(data, s->station));
    // The nearest station is the default, and --to replaces it.
    int entry = nearest;
    if (a.toStation) {
      // Matched against the reachable stations alone: a name that passed the full list can give -1
      // here. A short form that was unique there stays subject to the same rules in the smaller
      // list.
      entry = MatchName(names, *a.toStation).position;
      if (entry < 0) {
        std::string reachable;
        for (const auto& n : names) reachable += (reachable.empty() ? "" : ", ") + n;
        return UsageError{"station \"" + SafeUtf8(*a.toStation) + "\" is not in walking reach of " +
                              data.hutNames[static_cast<std::size_t>(request.hut)] +
                              "; stations found: " + reachable,
                          "route"};
      }
    }
    request.destinationName = names[static_cast<std::size_t>(entry)];
  }
  planner_.Search(request, out);
  if (a.gpx) {
    // Asked after Search, so that the walk belongs to the route just put out.
    const GpxWalk* walk = planner_.LastWalk();
    if (walk == nullptr) {
      out.Message("no walk up to the hut was listed, no GPX written");
    } else {
      try {
        WriteGpxFile(*a.gpx, *walk);
      } catch (const DataError& e) {
        // The route has already been written to the sink, so a failed file is reported as a
        // message and the command still counts as run.
        out.Message(std::string("GPX not written: ") + e.what());
      }
    }
  }
  return std::nullopt;
}

int Session::ReachHut(int hut, std::vector<const StationInReach*>& list, OutputSink& out) {
  // The entry is found by comparing station numbers, because InListOrder may place the nearest
  // station anywhere in the list.
  const HutReach& reach = planner_.FindHutStations(hut, out);
  if (!reach.Found()) return -1;
  list = InListOrder(planner_.Data(), reach);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->station == reach.nearest) return static_cast<int>(i);
  }
  return -1;
}

std::optional<UsageError> Session::Board(const BoardArgs& a, OutputSink& out) {
  if (auto e = CheckDate(planner_.Data(), a.date, "board")) return e;
  SearchRequest request;
  request.date = a.date;
  if (auto e = Lookup(stationNames_, a.station, "station", "board", request.start)) {
    return e;
  }
  request.from = Clock{a.windowStart};
  request.to = Clock{a.windowEnd};
  // The request holds the station in `start`, so StationBox::Start tells the planner which of the
  // request's stations to show.
  planner_.DepartureBoard(request, StationBox::Start, out);
  return std::nullopt;
}

std::optional<UsageError> Session::Back(const BackArgs& a, OutputSink& out) {
  const Dataset& data = planner_.Data();
  if (auto e = CheckDate(data, a.date, "back")) return e;
  SearchRequest request;
  request.date = a.date;
  if (auto e = Lookup(hutNames_, a.hut, "hut", "back", request.hut)) return e;
  // The station travelled to goes into `start`, not `destination`; the way back is asked for with
  // the same station field as the way out.
  if (auto e = Lookup(stationNames_, a.to, "station", "back", request.start)) return e;
  request.overnight = a.overnight;
  request.strikeNonDaily = a.strike;
  // Either a leaving time or an arrival limit is used: with a.leave set, arriveBy stays unset and
  // the time is passed as a separate argument below.
  if (!a.leave) request.arriveBy = Clock{a.arriveBy};
  request.stationReserve = a.margin;
  planner_.ReturnFromHut(request, a.leave ? std::optional(Clock{*a.leave}) : std::nullopt, out);
  return std::nullopt;
}

std::optional<UsageError> Session::Hut(const HutArgs& a, OutputSink& out) {
  int hut = -1;
  if (auto e = Lookup(hutNames_, a.hut, "hut", "hut", hut)) return e;
  std::vector<const StationInReach*> list;
  const int selected = ReachHut(hut, list, out);
  if (selected < 0) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Both prefixes are two characters wide, so the names line up and the star marks the nearest
    // station.
    std::string line = (static_cast<int>(i) == selected ? "* " : "  ") +
                       StationName(planner_.Data(), list[i]->station);
    // An entry without walking legs has no time to show and gets its name alone; the time given is
    // the one for the climb to the hut.
    if (a.walkTime && !list[i]->walk.legs.empty()) {
      line += " (Gehzeit " + FormatWalkingDuration(list[i]->walk.Minutes(WalkDirection::Up)) + ")";
    }
    out.Line(line);
  }
  return std::nullopt;
}

}  // namespace pendlix::cli
