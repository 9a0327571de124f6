/*
 * Turns the words of one command into a typed Command, or into a UsageError that carries the
 * command whose usage applies, and builds the usage and help texts. ParseCommand is the way in: it
 * answers help requests, then passes the words to ParseRoute, ParseBack or ParseBoard, or handles
 * the simpler commands itself. Each of them first lets ReadCommandWords sort the words by the
 * options that command accepts, then converts values with the Read helpers and checks names and
 * combinations. The first failure ends the parse. The constant table kCommands supplies names and
 * texts, and nothing is remembered between calls.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "cli/name_match.hpp"
#include "cli/time_arg.hpp"
#include "data/date.hpp"

namespace pendlix::cli {
namespace {

// One row of the command table. The views point to string literals, so they stay valid for the
// whole run.
struct CommandInfo {
  std::string_view name;
  // May run over several lines, as for route and back. UsageLine prints all of it, while the
  // program's help shows just the part before the first newline.
  std::string_view usage;  // after "Usage: pendlix-cli "
  // Has to end with a newline, because HelpText returns it or appends the time options without
  // closing the last line itself.
  std::string_view help;   // the rest of --help
};

// Shared by route and board, to which HelpText appends it. The text of back describes its own
// times, since --leave and --arrive-by go through ReadClock and follow other rules than a window.
constexpr std::string_view kTimeHelp =
    "  --from T        start of the departure window (default 00:00)\n"
    "  --until T       end of the departure window (default 24:00)\n"
    "Times are HH:MM or the digits of a time field: 0530, 530, 2400. A window\n"
    "whose end is earlier than its start runs past midnight.\n"
    "  --date D        travel day YYYY-MM-DD (data sets imported with a calendar):\n"
    "                  only the courses running on the day of each leg; a window\n"
    "                  past midnight goes on with the next day's courses\n";

// The row order is the order of the list in the program's help. The size has to match the rows: a
// spare slot would have an empty name, FindCommand("") would find it, and the program's own usage
// and help could no longer be reached. A new row also needs its branch in ParseCommand, where
// whatever is left at the end is taken as batch.
constexpr std::array<CommandInfo, 8> kCommands = {{
    {"route",
     "route FROM TO [OPTIONS]\n"
     "   or: pendlix-cli route FROM --hut HUT [--to STATION] [OPTIONS]",
     "Searches the earliest connection from FROM to TO in the departure window\n"
     "and prints the itinerary, ended by \"------\".\n"
     "With --hut it first finds the stations in walking reach of HUT, travels to\n"
     "the nearest of them (or to --to STATION) and then lists the walk up to the hut.\n"
     "\n"
     "  --hut HUT       travel to a mountain hut instead of to a station\n"
     "  --to STATION    with --hut: the station to travel to (default: the nearest)\n"
     "  --fastest       the fastest connection leaving in the window (den schnellsten suchen)\n"
     "  --overnight     allow waiting past midnight (warten über Mitternacht)\n"
     "  --next          start after the departure shown last (nächste Abfahrt)\n"
     "  --strike        skip the non-daily departure struck out by the last search\n"
     "                  (\"nicht tgl\"-Kurs streichen)\n"
     "  --walk-time     with --hut: the walking time and the arrival at the hut after\n"
     "                  the walk (Gehzeit anzeigen)\n"
     "  --arrive-by T   instead of a departure window: the connection that leaves\n"
     "                  latest and still arrives by T (up to 24:00; 00:00 is 24:00) on\n"
     "                  the travel day, by the printed arrival; of the journeys\n"
     "                  leaving then, the one arriving earliest, then fewest changes.\n"
     "                  It leaves on that day, or with --overnight up to 24 hours\n"
     "                  before T. Not with --from, --until, --fastest or --next.\n"
     "  --gpx FILE      with --hut: also write the walk from the station up to the\n"
     "                  hut as a GPX 1.1 track with heights, the huts as waypoints\n"
     "                  (data sets imported with map data, --huts-osm); FILE is\n"
     "                  replaced only once the new track is complete\n"},
    {"back",
     "back --hut HUT --to STATION [--leave T | --arrive-by T] [--margin MIN]\n"
     "          [--date D] [--overnight] [--strike]",
     "The way back from a mountain hut: the walk down to one of the stations in\n"
     "walking reach of HUT, then the connection from there to STATION, ended by\n"
     "\"------\". The station is the one that lets you leave the hut latest (or,\n"
     "with --leave, arrive home earliest).\n"
     "\n"
     "  --hut HUT       the hut to walk down from\n"
     "  --to STATION    the station to travel home to\n"
     "  --arrive-by T   arrive home by T (default 24:00, the last connection of the\n"
     "                  day; 00:00 is 24:00); prints \"Abmarsch spätestens HH:MM\"\n"
     "                  first, the latest time to leave the hut\n"
     "  --leave T       leave the hut at T instead: the earliest arrival home\n"
     "  --margin MIN    be at the station MIN minutes before the connection leaves\n"
     "                  (0 to 240, default 15); the first line says the reserve\n"
     "  --overnight     allow waiting past midnight (warten über Mitternacht)\n"
     "  --strike        skip the non-daily departure struck out by the last search\n"
     "  --date D        travel day YYYY-MM-DD (data sets imported with a calendar)\n"
     "Times are HH:MM from 00:01 to 24:00. The walking time follows the rule of\n"
     "the Alpine clubs, walked downhill.\n"},
    {"board", "board STATION [--from T] [--until T] [--date D]",
     "Lists every departure of STATION in the departure window, with the terminus\n"
     "of each course and its arrival there.\n"},
    {"hut", "hut HUT [--walk-time]",
     "Lists the stations in walking reach of HUT in name order; the nearest one is\n"
     "marked \"* \", the others are indented by two blanks.\n"
     "\n"
     "  --walk-time     the walking time from each station up to the hut beside it\n"},
    {"stations", "stations", "Lists every station name in list order.\n"},
    {"huts", "huts", "Lists every hut name in list order.\n"},
    {"info", "info",
     "Where the data set comes from: one line per timetable feed it was imported\n"
     "from (name, validity, source), and the OpenStreetMap notice when it holds\n"
     "map data. Nothing for the built-in data set.\n"},
    {"batch", "batch",
     "Reads commands from standard input, one a line, written as on the command\n"
     "line without \"pendlix-cli\" (quote names with blanks as in a shell; a line\n"
     "starting with # is a comment). All lines share one search state, as one open\n"
     "window would. After each command come the lines it produced, every message\n"
     "as a line \"! \" + text, and then a line \"%%\". A faulty line gives \"! \" and\n"
     "the error, then \"%%\", and the run goes on.\n"},
}};

// Compares exactly, letter case included. Null is an ordinary answer: ParseCommand takes it as an
// unknown command, UsageLine and HelpText as a request for the program's own text, which is how ""
// works there.
const CommandInfo* FindCommand(std::string_view name) {
  for (const auto& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// A command's words after its name, sorted into options and the rest.
struct CommandWords {
  std::vector<std::string> names;                           // positional words
  // Repeated options are all kept. The readers go through them in this order, so for "--date A
  // --date B" the value B is the one that stays.
  std::vector<std::pair<std::string, std::string>> values;  // valued options, in order given
  std::vector<std::string> flags;
  // Only flags from the caller's list get into the vector, so asking for a flag that is missing
  // from that list just gives false, with no error.
  bool Has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }
};

// GNU style: "--opt VALUE" or "--opt=VALUE", options and names in any order,
// "--" ends the options.
std::variant<CommandWords, UsageError> ReadCommandWords(
    const std::vector<std::string>& words, std::string_view command,
    std::initializer_list<std::string_view> flags, std::initializer_list<std::string_view> valued) {
  // Ties each error of this function to the command, so that the usage printed with it is the
  // fitting one.
  const auto error = [&](std::string message) {
    return UsageError{std::move(message), std::string(command)};
  };
  CommandWords out;
  bool optionsEnded = false;
  // Starts at 1 because word 0 is the command name.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // An option needs a dash and at least one more character, so a lone "-" and an empty word are
    // names. After "--" every word is a name, which is how a name beginning with a dash can be
    // given.
    if (optionsEnded || w.size() < 2 || w[0] != '-') {
      out.names.push_back(w);
      continue;
    }
    if (w == "--") {
      optionsEnded = true;
      continue;
    }
    // Splits at the first '=', so "--gpx=a=b" gives the option "--gpx" and the value "a=b".
    // Without one, eq is npos and substr returns the whole word.
    const auto eq = w.find('=');
    const std::string name = w.substr(0, eq);
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      if (eq != std::string::npos) return error(name + " takes no value");
      out.flags.push_back(name);
    } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (eq != std::string::npos) {
        // The value may be empty here, as in "--gpx=". Refusing that is left to the check of the
        // single option.
        out.values.emplace_back(name, w.substr(eq + 1));
      } else if (i + 1 < words.size()) {
        // Takes the next word whatever it looks like and steps over it. "--margin -5" therefore
        // gives the value "-5", which ReadMargin refuses by its range, and not an unknown option
        // "-5".
        out.values.emplace_back(name, words[++i]);
      } else {
        return error(name + " needs a value");
      }
    } else {
      return error("unknown option " + SafeUtf8(w));
    }
  }
  return out;
}

// Looks through the words ahead of the real parse, so that "route --bogus --help" gives the help
// and not an error about --bogus. After "--" the same words are plain names, so the search stops
// there.
bool AskedForHelp(const std::vector<std::string>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--") return false;
    if (words[i] == "--help" || words[i] == "-h") return true;
  }
  return false;
}

// Sets `start`/`end` from --from/--until; the last one given counts.
std::optional<UsageError> ReadWindow(const CommandWords& cw, std::string_view command,
                                     std::uint16_t& start, std::uint16_t& end) {
  // Each value is checked, so a faulty one is an error even if a later one would replace it. An
  // option that is absent leaves the caller's default: with --from alone, end stays at 2400. An
  // end before the start is let through, as such a window runs past midnight.
  for (const auto& [option, value] : cw.values) {
    if (option != "--from" && option != "--until") continue;
    const auto t = ParseTimeArg(value);
    if (!t) {
      return UsageError{"invalid time \"" + SafeUtf8(value) + "\" for " + option +
                            " (use HH:MM or the digits HHMM, e.g. 05:30 or 0530)",
                        std::string(command)};
    }
    (option == "--from" ? start : end) = *t;
  }
  return std::nullopt;
}

// Sets `date` from --date; the last one given counts.
std::optional<UsageError> ReadDate(const CommandWords& cw, std::string_view command,
                                   std::optional<DayNumber>& date) {
  for (const auto& [option, value] : cw.values) {
    if (option != "--date") continue;
    date = ParseIsoDate(value);
    if (!date) {
      return UsageError{"invalid date \"" + SafeUtf8(value) + "\" for --date (use YYYY-MM-DD)",
                        std::string(command)};
    }
  }
  return std::nullopt;
}

// How a time option reads 00:00: refused, or as the end of the day (a time
// to arrive by, as "Ankunft bis" reads it).
enum class Midnight { Refused, EndOfDay };

// Sets `time` from the last `option` given; a clock value from 00:01 to 24:00
// (00:00 read as `midnight` says).
std::optional<UsageError> ReadClock(const CommandWords& cw, std::string_view command,
                                    std::string_view option, std::optional<std::uint16_t>& time,
                                    Midnight midnight = Midnight::Refused) {
  for (const auto& [name, value] : cw.values) {
    if (name != option) continue;
    auto t = ParseTimeArg(value);
    // Has to come before the range test, which refuses 0. With EndOfDay "00:00" becomes 2400 and
    // passes; with Refused it stays 0 and is turned away.
    if (t && *t == 0 && midnight == Midnight::EndOfDay) t = 2400;
    // The value is an HHMM number, so the remainder by 100 is the minutes: 1830 leaves 30 and
    // passes, 1860 leaves 60 and is refused, 2400 leaves 0 and is the highest value allowed. The
    // first test also keeps the others from reading an empty optional.
    if (!t || *t == 0 || *t > 2400 || *t % 100 >= 60) {
      return UsageError{"invalid time \"" + SafeUtf8(value) + "\" for " + std::string(option) +
                            " (use HH:MM from 00:01 to 24:00, e.g. 18:30)",
                        std::string(command)};
    }
    time = *t;
  }
  return std::nullopt;
}

// Sets `margin` from the last --margin given: whole minutes in the reserve's
// range.
std::optional<UsageError> ReadMargin(const CommandWords& cw, std::string_view command,
                                     Minutes& margin) {
  for (const auto& [option, value] : cw.values) {
    if (option != "--margin") continue;
    // Read into 64 bits, so that the range is checked on the number as typed and narrowing to 32
    // bits comes only afterwards.
    std::int64_t minutes = -1;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, minutes);
    // stop has to reach the end, or "15x" would pass as 15. from_chars accepts neither a leading
    // blank nor a plus sign, so "+15" is refused, and a number too large for 64 bits comes back as
    // an error code.
    if (value.empty() || error != std::errc() || stop != end || !IsStationReserve(minutes)) {
      return UsageError{"invalid margin \"" + SafeUtf8(value) +
                            "\" for --margin (use whole minutes from 0 to " +
                            std::to_string(kMaxStationReserve.v) + ", e.g. 15)",
                        std::string(command)};
    }
    margin = Minutes{static_cast<std::int32_t>(minutes)};
  }
  return std::nullopt;
}

// Tells whether an option was given at all. The parsed fields cannot show that: an explicit
// "--from 00:00" leaves the same 0 in RouteArgs as the default.
bool HasValue(const CommandWords& cw, std::string_view option) {
  return std::any_of(cw.values.begin(), cw.values.end(),
                     [option](const auto& v) { return v.first == option; });
}

// Too few or too many names for a command that takes exactly `wanted`.
std::optional<UsageError> CountNames(const CommandWords& cw, std::size_t wanted,
                                     std::string_view command, std::string_view missing) {
  // When this function returns no error, names has exactly `wanted` entries. The callers rely on
  // that and index names without a further check.
  if (cw.names.size() < wanted) return UsageError{std::string(missing), std::string(command)};
  if (cw.names.size() > wanted) {
    // names[wanted] is the first surplus name: with one wanted and A B C given, the message quotes
    // B.
    return UsageError{"unexpected argument \"" + SafeUtf8(cw.names[wanted]) + "\"",
                      std::string(command)};
  }
  return std::nullopt;
}

// The checks run from form to meaning: options, then times and date, then combinations, then the
// names. Only the first failure is reported, so moving a check changes the message for a line with
// two faults. "--from abc --arrive-by 18:00" complains about the time, not about the combination.
std::variant<Command, UsageError> ParseRoute(const std::vector<std::string>& words) {
  auto read = ReadCommandWords(words, "route",
                               {"--fastest", "--overnight", "--next", "--strike", "--walk-time"},
                               {"--from", "--until", "--hut", "--to", "--date", "--arrive-by", "--gpx"});
  if (auto* e = std::get_if<UsageError>(&read)) return *e;
  const CommandWords& cw = std::get<CommandWords>(read);
  RouteArgs a;
  a.fastest = cw.Has("--fastest");
  a.overnight = cw.Has("--overnight");
  a.next = cw.Has("--next");
  a.strike = cw.Has("--strike");
  a.walkTime = cw.Has("--walk-time");
  // --to goes to its own field and never fills a.to, which is for the second name alone.
  for (const auto& [option, value] : cw.values) {
    if (option == "--hut") a.hut = value;
    if (option == "--to") a.toStation = value;
    if (option == "--gpx") a.gpx = value;
  }
  if (auto e = ReadWindow(cw, "route", a.windowStart, a.windowEnd)) return *e;
  if (auto e = ReadDate(cw, "route", a.date)) return *e;
  if (auto e = ReadClock(cw, "route", "--arrive-by", a.arriveBy, Midnight::EndOfDay)) return *e;
  if (a.arriveBy) {
    // The window, the fastest search and "nächste Abfahrt" all choose among
    // departures by their time; arrive-by chooses by the arrival.
    for (std::string_view option : {"--from", "--until"}) {
      if (HasValue(cw, option)) {
        return UsageError{"--arrive-by cannot be combined with " + std::string(option) +
                              " (it searches back from the arrival, not in a departure window)",
                          "route"};
      }
    }
    for (std::string_view flag : {"--fastest", "--next"}) {
      if (cw.Has(flag)) {
        return UsageError{"--arrive-by cannot be combined with " + std::string(flag) +
                              " (it gives the connection that leaves latest)",
                          "route"};
      }
    }
  }
  // CountNames would refuse "route A B --hut H" as well, but as an unexpected argument. Testing it
  // first lets the message point to --to.
  if (a.hut && cw.names.size() > 1) {
    return UsageError{"a destination station cannot be given with --hut (use --to)", "route"};
  }
  // --hut stands in for the second name, so one name is enough with it. The text depends on what
  // is missing: "route" alone lacks the start, "route A" the destination.
  if (auto e = CountNames(cw, a.hut ? 1 : 2, "route",
                          cw.names.empty() ? "missing start station"
                                           : "missing destination station (or --hut HUT)")) {
    return *e;
  }
  // The number of names is right by now, so "route A B --to C" ends here, while "route A --to C"
  // was already refused for its missing destination.
  if (a.toStation && !a.hut) return UsageError{"--to needs --hut", "route"};
  if (a.walkTime && !a.hut) return UsageError{"--walk-time needs --hut", "route"};
  if (a.gpx && !a.hut) return UsageError{"--gpx needs --hut", "route"};
  if (a.gpx && a.gpx->empty()) return UsageError{"--gpx needs a file", "route"};
  // CountNames has made both indexes valid: one name with --hut, two without.
  a.from = cw.names[0];
  if (!a.hut) a.to = cw.names[1];
  return a;
}

// Both places come as options, so that hut and station cannot be mixed up by their order. The
// values are checked before the two required options, so a bad time is reported even when --hut is
// missing too.
std::variant<Command, UsageError> ParseBack(const std::vector<std::string>& words) {
  auto read = ReadCommandWords(words, "back", {"--overnight", "--strike"},
                               {"--hut", "--to", "--leave", "--arrive-by", "--margin", "--date"});
  if (auto* e = std::get_if<UsageError>(&read)) return *e;
  const CommandWords& cw = std::get<CommandWords>(read);
  BackArgs a;
  a.overnight = cw.Has("--overnight");
  a.strike = cw.Has("--strike");
  // Kept as optionals until the end, because the plain strings in BackArgs could not tell a
  // missing option from an empty value.
  std::optional<std::string> hut, to;
  for (const auto& [option, value] : cw.values) {
    if (option == "--hut") hut = value;
    if (option == "--to") to = value;
  }
  if (auto e = ReadDate(cw, "back", a.date)) return *e;
  // Uses the default for midnight, so 00:00 is refused for --leave, while --arrive-by below reads
  // it as 24:00.
  if (auto e = ReadClock(cw, "back", "--leave", a.leave)) return *e;
  if (auto e = ReadMargin(cw, "back", a.margin)) return *e;
  // a.arriveBy already holds 2400 and cannot show whether the option was given. With this local,
  // "--leave 08:00 --arrive-by 24:00" is still recognised as a forbidden pair.
  std::optional<std::uint16_t> arriveBy;
  if (auto e = ReadClock(cw, "back", "--arrive-by", arriveBy, Midnight::EndOfDay)) return *e;
  if (a.leave && arriveBy) {
    return UsageError{"--leave and --arrive-by cannot be combined (give one of them)", "back"};
  }
  if (arriveBy) a.arriveBy = *arriveBy;
  // There cannot be fewer than 0 names, so the empty text is never shown; the call is there to
  // refuse surplus names.
  if (auto e = CountNames(cw, 0, "back", "")) return *e;
  if (!hut) return UsageError{"missing --hut HUT", "back"};
  if (!to) return UsageError{"missing --to STATION (the station to travel home to)", "back"};
  a.hut = *hut;
  a.to = *to;
  return a;
}

// The same order of steps as for route, without combinations to test. With neither --from nor
// --until the window keeps 0 and 2400 from BoardArgs, the whole day.
std::variant<Command, UsageError> ParseBoard(const std::vector<std::string>& words) {
  auto read = ReadCommandWords(words, "board", {}, {"--from", "--until", "--date"});
  if (auto* e = std::get_if<UsageError>(&read)) return *e;
  const CommandWords& cw = std::get<CommandWords>(read);
  BoardArgs a;
  if (auto e = ReadWindow(cw, "board", a.windowStart, a.windowEnd)) return *e;
  if (auto e = ReadDate(cw, "board", a.date)) return *e;
  if (auto e = CountNames(cw, 1, "board", "missing station")) return *e;
  a.station = cw.names[0];
  return a;
}

}  // namespace

// The order of the tests matters. The help words come before the table lookup because they are not
// in kCommands, and --help after a command comes before that command's own syntax checks.
std::variant<Command, UsageError> ParseCommand(const std::vector<std::string>& words) {
  if (words.empty()) return UsageError{"missing command", ""};
  const std::string& name = words[0];
  if (name == "help" || name == "--help" || name == "-h") {
    // Only the word right after it counts. If that names no command, HelpText falls back to the
    // program's help, so "help xyz" is not an error.
    return ShowHelp{HelpText(words.size() > 1 ? words[1] : "")};
  }
  // The command is left empty in the error, which makes UsageLine print the usage of the whole
  // program.
  if (!FindCommand(name)) return UsageError{"unknown command \"" + SafeUtf8(name) + "\"", ""};
  if (AskedForHelp(words)) return ShowHelp{HelpText(name)};
  if (name == "route") return ParseRoute(words);
  if (name == "board") return ParseBoard(words);
  if (name == "back") return ParseBack(words);
  // hut, stations, huts, batch: a hut name and --walk-time for `hut` only.
  const bool hut = name == "hut";
  // info comes this way too. With empty lists every option is an unknown one, since --help has
  // been dealt with above.
  auto read = hut ? ReadCommandWords(words, name, {"--walk-time"}, {})
                  : ReadCommandWords(words, name, {}, {});
  if (auto* e = std::get_if<UsageError>(&read)) return *e;
  const CommandWords& cw = std::get<CommandWords>(read);
  if (auto e = CountNames(cw, hut ? 1 : 0, name, "missing hut name")) return *e;
  if (hut) return HutArgs{cw.names[0], cw.Has("--walk-time")};
  if (name == "stations") return ListStations{};
  if (name == "huts") return ListHuts{};
  if (name == "info") return ShowSources{};
  // FindCommand has accepted the name and the other commands have returned, so only batch is left.
  return RunBatch{};
}

std::string UsageLine(std::string_view command) {
  if (const CommandInfo* c = FindCommand(command)) {
    return "Usage: " + std::string(kProgramName) + " " + std::string(c->usage) + "\n";
  }
  return "Usage: " + std::string(kProgramName) +
         " [--data FILE] COMMAND [ARGUMENTS]   (COMMAND: route, back, board, hut, stations, "
         "huts, batch)\n";
}

std::string HelpText(std::string_view command) {
  if (const CommandInfo* c = FindCommand(command)) {
    std::string text = UsageLine(command) + "\n" + std::string(c->help);
    // The route options are a list already; the window options join it.
    if (command == "route") text += kTimeHelp;
    // The help of board is a sentence, so a blank line sets the options off from it.
    if (command == "board") text += "\n" + std::string(kTimeHelp);
    return text;
  }
  std::string text = "Usage: " + std::string(kProgramName) + " [--data FILE] COMMAND [ARGUMENTS]\n";
  text +=
      "\nJourney planner for trains and buses to mountain huts, offline, as plain text.\n"
      "\nCommands:\n";
  // Keeps one line per command: the usage of route is cut to "route FROM TO [OPTIONS]". Where
  // there is no newline, find gives npos and the whole usage is taken.
  for (const auto& c : kCommands)
    text += "  " + std::string(c.usage.substr(0, c.usage.find('\n'))) + "\n";
  text +=
      "\nOptions:\n"
      "  --data FILE     use the data set FILE (binary file or text-form folder)\n"
      "                  instead of the built-in one\n"
      "  --help          show help (also after a command: pendlix-cli route --help)\n"
      "  --version       show the version\n"
      "\nNames are the list names (see \"stations\" and \"huts\"), letter case\n"
      "disregarded. Messages of the search go to standard error with exit status 1;\n"
      "wrong arguments give exit status 2.\n";
  return text;
}

}  // namespace pendlix::cli
