// The commands of pendlix-cli as words (argv after the global options, or one
// batch line split like a shell does), checked for syntax only; names are
// looked up later against the data set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/quantities.hpp"
#include "planner/station_reserve.hpp"

namespace pendlix::cli {

inline constexpr std::string_view kProgramName = "pendlix-cli";

struct RouteArgs {
  std::string from;                      // start station name
  std::string to;                        // destination station name; empty with --hut
  std::optional<std::string> hut;        // --hut: reach this hut on foot from the destination
  std::optional<std::string> toStation;  // --to: one of the stations found for the hut
  std::uint16_t windowStart = 0;         // HHMM, like a fresh window's "Abfahrt zwischen"
  std::uint16_t windowEnd = 2400;        // HHMM, "und"
  bool fastest = false;                  // "den schnellsten suchen"
  bool overnight = false;                // "warten über Mitternacht"
  bool next = false;                     // "nächste Abfahrt"
  bool strike = false;                   // "nicht tgl"-Kurs streichen
  bool walkTime = false;                 // --walk-time: "Gehzeit anzeigen" after the walk
  std::optional<DayNumber> date;         // --date: the travel day
  std::optional<std::uint16_t> arriveBy;  // --arrive-by: HHMM, instead of the window
  std::optional<std::string> gpx;        // --gpx: file for the walk up to the hut as GPX
};

// The way back from a hut: down to a station in walking reach, then home.
struct BackArgs {
  std::string hut;
  std::string to;                      // --to: the station home
  std::optional<std::uint16_t> leave;  // --leave: HHMM leaving the hut
  std::uint16_t arriveBy = 2400;       // --arrive-by: HHMM at home (without --leave)
  Minutes margin = kDefaultStationReserve;  // --margin: the reserve at the station
  bool overnight = false;
  bool strike = false;
  std::optional<DayNumber> date;
};

struct BoardArgs {
  std::string station;
  std::uint16_t windowStart = 0;
  std::uint16_t windowEnd = 2400;
  std::optional<DayNumber> date;  // --date, as for route
};

struct HutArgs {
  std::string hut;
  bool walkTime = false;  // --walk-time: each station's walking time beside it
};

struct ListStations {};
struct ListHuts {};
struct ShowSources {};
struct RunBatch {};

// --help of a command: the text to print.
struct ShowHelp {
  std::string text;
};

using Command = std::variant<RouteArgs, BackArgs, BoardArgs, HutArgs, ListStations, ListHuts,
                             ShowSources, RunBatch, ShowHelp>;

struct UsageError {
  std::string message;
  std::string command;  // the command whose usage applies; empty for the program as a whole
};

// words[0] is the command name.
std::variant<Command, UsageError> ParseCommand(const std::vector<std::string>& words);

// Full help of the program (no command) or of one command.
std::string HelpText(std::string_view command);
// The one-line "Usage: ..." of a command, or of the program for "".
std::string UsageLine(std::string_view command);

}  // namespace pendlix::cli
