#include "cli/session.hpp"

#include <algorithm>
#include <type_traits>

#include "cli/name_match.hpp"
#include "data/date.hpp"
#include "data/lookup.hpp"
#include "huts/destination_list.hpp"
#include "search/board.hpp"
#include "search/connection.hpp"
#include "search/front_end.hpp"

namespace pendlix::cli {
namespace {

// What the window would hold when "Suchen" is pressed or F6 is hit.
struct WindowInputs {
  int startSelection = -1;  // list position of the start station
  StationNo destination{0};
  bool hasDestination = false;
  std::uint16_t windowStart = 0;
  std::uint16_t windowEnd = 2400;
  bool fastest = false;
  bool overnight = false;
  bool next = false;
  bool strike = false;
  bool hutMode = false;  // "nur zur Hütte" with a hut chosen
};

// The window as the search sees it, with the result box and the message boxes
// mapped onto an Output.
class CommandFrontEnd final : public ConnectionFrontEnd {
 public:
  CommandFrontEnd(const WindowInputs& in, Output& out, const HutSearch& huts,
                  std::string_view decimalSeparator)
      : in_(in), out_(out), huts_(huts), decimalSeparator_(decimalSeparator) {}

  int StartSelection() const override { return in_.startSelection; }
  bool HasDestination() const override { return in_.hasDestination; }
  StationNo DestinationStation() const override { return in_.destination; }
  std::uint16_t FromValue() const override { return in_.windowStart; }
  std::uint16_t ToValue() const override { return in_.windowEnd; }
  bool Fastest() const override { return in_.fastest; }
  bool Overnight() const override { return in_.overnight; }
  bool NextDeparture() const override { return in_.next; }
  bool StrikeNonDaily() const override { return in_.strike; }
  bool HutModeWithHut() const override { return in_.hutMode; }

  void AppendResultLine(std::string_view line) override { out_.Line(line); }
  void AppendResultBlock(std::string_view block) override {
    // The block's lines are separated by CR LF; each becomes a line of output.
    std::size_t start = 0;
    while (true) {
      const std::size_t end = block.find("\r\n", start);
      out_.Line(block.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) return;
      start = end + 2;
    }
  }
  void ShowInformation(std::string_view message) override { out_.Message(message); }
  void BeginBusy() override {}
  void EndBusy() override {}
  void AppendWalkingRoute(StationNo destination) override {
    huts_.ListRouteToStation(
        destination, [this](std::string_view line) { out_.Line(line); }, decimalSeparator_);
  }

 private:
  const WindowInputs& in_;
  Output& out_;
  const HutSearch& huts_;
  std::string_view decimalSeparator_;
};

// Looks `text` up in `names` (a station or hut list); on failure the error
// names the closest entries and `command` for its usage text.
std::optional<UsageError> Lookup(const std::vector<std::string>& names, std::string_view text,
                                 std::string_view what, std::string_view command, int& position) {
  const NameMatch m = MatchName(names, text);
  position = m.position;
  if (m.position >= 0) return std::nullopt;
  return UsageError{DescribeFailedMatch(m, what, text), std::string(command)};
}

// A travel date needs a data set with a calendar and must lie inside it.
std::optional<UsageError> CheckDate(const Dataset& d, const std::optional<std::int32_t>& date,
                                    std::string_view command) {
  if (!date) return std::nullopt;
  const CourseCalendar& cal = d.calendar;
  if (cal.Empty()) {
    return UsageError{"--date needs a data set imported with a calendar; this one has none "
                      "(its courses run alike on every day)",
                      std::string(command)};
  }
  if (*date < cal.firstDay || *date - cal.firstDay >= static_cast<std::int64_t>(cal.dayCount)) {
    return UsageError{"--date " + FormatIsoDate(*date) + " lies outside the data set's days " +
                          FormatIsoDate(cal.firstDay) + " to " +
                          FormatIsoDate(cal.firstDay + static_cast<std::int32_t>(cal.dayCount) - 1),
                      std::string(command)};
  }
  return std::nullopt;
}

int PositionOf(const std::vector<std::string>& names, std::string_view text) {
  const auto at = std::find(names.begin(), names.end(), text);
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

}  // namespace

Session::Session(Dataset data, std::string decimalSeparator)
    : data_(std::move(data)),
      search_(data_),
      huts_(data_),
      decimalSeparator_(std::move(decimalSeparator)) {
  // What the window's first activation does before any search.
  search_.InitSearchTables();
  search_.MarkTablesInitialised();
}

std::optional<UsageError> Session::Run(const Command& command, Output& out) {
  return std::visit(
      [&](const auto& c) -> std::optional<UsageError> {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, RouteArgs>) {
          return Route(c, out);
        } else if constexpr (std::is_same_v<T, BoardArgs>) {
          return Board(c, out);
        } else if constexpr (std::is_same_v<T, HutArgs>) {
          return Hut(c, out);
        } else if constexpr (std::is_same_v<T, ListStations>) {
          for (const auto& name : data_.stationNames) out.Line(name);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, ListHuts>) {
          for (const auto& name : data_.hutNames) out.Line(name);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, RunBatch>) {
          return UsageError{"batch cannot be nested", "batch"};
        } else {
          static_assert(std::is_same_v<T, ShowHelp>);
          return UsageError{"help is not a search", ""};
        }
      },
      command);
}

std::optional<UsageError> Session::Route(const RouteArgs& a, Output& out) {
  if (auto e = CheckDate(data_, a.date, "route")) return e;
  int from = -1;
  if (auto e = Lookup(data_.stationNames, a.from, "station", "route", from)) return e;

  WindowInputs in;
  in.startSelection = from;
  in.windowStart = a.windowStart;
  in.windowEnd = a.windowEnd;
  in.fastest = a.fastest;
  in.overnight = a.overnight;
  in.next = a.next;
  in.strike = a.strike;
  in.hasDestination = true;

  if (!a.hut) {
    int to = -1;
    if (auto e = Lookup(data_.stationNames, a.to, "station", "route", to)) return e;
    in.destination = StationOfListPosition(data_, to);
  } else {
    int hut = -1, to = -1;
    if (auto e = Lookup(data_.hutNames, *a.hut, "hut", "route", hut)) return e;
    // A misspelt --to gets the closest station names before the hut search runs;
    // whether the hut search reaches it is checked after.
    if (a.toStation) {
      if (auto e = Lookup(data_.stationNames, *a.toStation, "station", "route", to)) return e;
    }
    // Moving to "nur zur Hütte": the hut search fills the destination list.
    SortedNameList box;
    const int nearest = ReachHut(hut, box);
    if (nearest < 0) {
      out.Message(kNoPlaceFoundMessage);
      return std::nullopt;
    }
    int entry = nearest;
    if (a.toStation) {
      entry = MatchName(box.Names(), *a.toStation).position;
      if (entry < 0) {
        std::string reachable;
        for (const auto& n : box.Names()) reachable += (reachable.empty() ? "" : ", ") + n;
        return UsageError{"station \"" + SafeUtf8(*a.toStation) + "\" is not in walking reach of " +
                              data_.hutNames[static_cast<std::size_t>(hut)] +
                              "; stations found: " + reachable,
                          "route"};
      }
    }
    // In hut mode the window reads the destination by its text, looked up in the
    // full station list.
    const int position =
        entry < 0 ? -1
                  : PositionOf(data_.stationNames, box.Names()[static_cast<std::size_t>(entry)]);
    in.hasDestination = position >= 0;
    in.destination = StationOfListPosition(data_, position);
    in.hutMode = true;
  }

  CommandFrontEnd ui(in, out, huts_, decimalSeparator_);
  search_.SetTravelDate(a.date);
  FindConnection(search_, ui);
  return std::nullopt;
}

int Session::ReachHut(int hut, SortedNameList& box) {
  const NearestResult& found = huts_.FindNearestStation(static_cast<std::uint16_t>(hut), box);
  return found.Found() ? box.IndexOf(StationName(data_, found.nearestStation)) : -1;
}

std::optional<UsageError> Session::Board(const BoardArgs& a, Output& out) {
  if (auto e = CheckDate(data_, a.date, "board")) return e;
  int station = -1;
  if (auto e = Lookup(data_.stationNames, a.station, "station", "board", station)) return e;
  WindowInputs in;
  in.windowStart = a.windowStart;
  in.windowEnd = a.windowEnd;
  CommandFrontEnd ui(in, out, huts_, decimalSeparator_);
  search_.SetTravelDate(a.date);
  ShowDepartureBoard(search_, ui, kDepartureBoardKey, StationOfListPosition(data_, station));
  return std::nullopt;
}

std::optional<UsageError> Session::Hut(const HutArgs& a, Output& out) {
  int hut = -1;
  if (auto e = Lookup(data_.hutNames, a.hut, "hut", "hut", hut)) return e;
  SortedNameList box;
  const int selected = ReachHut(hut, box);
  if (selected < 0) {
    out.Message(kNoPlaceFoundMessage);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < box.Names().size(); ++i) {
    out.Line((static_cast<int>(i) == selected ? "* " : "  ") + box.Names()[i]);
  }
  return std::nullopt;
}

}  // namespace pendlix::cli
