#include "cli/command_line.hpp"

#include <algorithm>
#include <array>

#include "cli/name_match.hpp"
#include "cli/time_arg.hpp"

namespace pendlix::cli {
namespace {

struct CommandInfo {
  std::string_view name;
  std::string_view usage;  // after "Usage: pendlix-cli "
  std::string_view help;   // the rest of --help
};

constexpr std::string_view kTimeHelp =
    "  --from T        start of the departure window (default 00:00)\n"
    "  --until T       end of the departure window (default 24:00)\n"
    "Times are HH:MM or the digits of a time field: 0530, 530, 2400. A window\n"
    "whose end is earlier than its start runs past midnight.\n";

constexpr std::array<CommandInfo, 6> kCommands = {{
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
     "                  (\"nicht tgl\"-Kurs streichen)\n"},
    {"board", "board STATION [--from T] [--until T]",
     "Lists every departure of STATION in the departure window, with the terminus\n"
     "of each course and its arrival there.\n"},
    {"hut", "hut HUT",
     "Lists the stations in walking reach of HUT in name order; the nearest one is\n"
     "marked \"* \", the others are indented by two blanks.\n"},
    {"stations", "stations", "Lists every station name in list order.\n"},
    {"huts", "huts", "Lists every hut name in list order.\n"},
    {"batch", "batch",
     "Reads commands from standard input, one a line, written as on the command\n"
     "line without \"pendlix-cli\" (quote names with blanks as in a shell; a line\n"
     "starting with # is a comment). All lines share one search state, as one open\n"
     "window would. After each command come the lines it produced, every message\n"
     "as a line \"! \" + text, and then a line \"%%\". A faulty line gives \"! \" and\n"
     "the error, then \"%%\", and the run goes on.\n"},
}};

const CommandInfo* FindCommand(std::string_view name) {
  for (const auto& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// One command's words after its name: positional words and options.
class OptionReader {
 public:
  OptionReader(const std::vector<std::string>& words, std::string_view command)
      : words_(words), command_(command) {}

  // Calls onFlag(name) / onValue(name, value) for options and onWord for the
  // rest; stops at the first error.
  template <class Flag, class Value, class Word>
  std::optional<UsageError> Read(Flag onFlag, Value onValue, Word onWord,
                                 std::initializer_list<std::string_view> flags,
                                 std::initializer_list<std::string_view> valued) const {
    bool optionsEnded = false;
    for (std::size_t i = 1; i < words_.size(); ++i) {
      const std::string& w = words_[i];
      if (optionsEnded || w.size() < 2 || w[0] != '-') {
        if (auto e = onWord(w)) return e;
        continue;
      }
      if (w == "--") {
        optionsEnded = true;
        continue;
      }
      const auto eq = w.find('=');
      const std::string name = w.substr(0, eq);
      if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        if (eq != std::string::npos) return Error(name + " takes no value");
        if (auto e = onFlag(name)) return e;
      } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
        std::string value;
        if (eq != std::string::npos) {
          value = w.substr(eq + 1);
        } else if (i + 1 < words_.size()) {
          value = words_[++i];
        } else {
          return Error(name + " needs a value");
        }
        if (auto e = onValue(name, value)) return e;
      } else {
        return Error("unknown option " + SafeUtf8(w));
      }
    }
    return std::nullopt;
  }

  UsageError Error(std::string message) const { return {std::move(message), command_}; }

 private:
  const std::vector<std::string>& words_;
  std::string command_;
};

bool AskedForHelp(const std::vector<std::string>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--") return false;
    if (words[i] == "--help" || words[i] == "-h") return true;
  }
  return false;
}

std::optional<UsageError> ReadTime(const OptionReader& r, const std::string& option,
                                   const std::string& value, std::uint16_t& out) {
  const auto t = ParseTimeArg(value);
  if (!t) {
    return r.Error("invalid time \"" + SafeUtf8(value) + "\" for " + option +
                   " (use HH:MM or the digits HHMM, e.g. 05:30 or 0530)");
  }
  out = *t;
  return std::nullopt;
}

std::variant<Command, UsageError> ParseRoute(const std::vector<std::string>& words) {
  const OptionReader r(words, "route");
  RouteArgs a;
  std::vector<std::string> names;
  auto err = r.Read(
      [&](const std::string& f) -> std::optional<UsageError> {
        if (f == "--fastest") a.fastest = true;
        if (f == "--overnight") a.overnight = true;
        if (f == "--next") a.next = true;
        if (f == "--strike") a.strike = true;
        return std::nullopt;
      },
      [&](const std::string& o, const std::string& v) -> std::optional<UsageError> {
        if (o == "--from") return ReadTime(r, o, v, a.windowStart);
        if (o == "--until") return ReadTime(r, o, v, a.windowEnd);
        if (o == "--hut") a.hut = v;
        if (o == "--to") a.toStation = v;
        return std::nullopt;
      },
      [&](const std::string& w) -> std::optional<UsageError> {
        names.push_back(w);
        return std::nullopt;
      },
      {"--fastest", "--overnight", "--next", "--strike"}, {"--from", "--until", "--hut", "--to"});
  if (err) return *err;
  const std::size_t wanted = a.hut ? 1 : 2;
  if (names.size() < wanted) {
    return r.Error(names.empty() ? "missing start station"
                                 : "missing destination station (or --hut HUT)");
  }
  if (names.size() > wanted) {
    return r.Error(a.hut ? "a destination station cannot be given with --hut (use --to)"
                         : "unexpected argument \"" + SafeUtf8(names[wanted]) + "\"");
  }
  if (a.toStation && !a.hut) return r.Error("--to needs --hut");
  a.from = names[0];
  if (!a.hut) a.to = names[1];
  return a;
}

std::variant<Command, UsageError> ParseBoard(const std::vector<std::string>& words) {
  const OptionReader r(words, "board");
  BoardArgs a;
  std::vector<std::string> names;
  auto err = r.Read([&](const std::string&) -> std::optional<UsageError> { return std::nullopt; },
                    [&](const std::string& o, const std::string& v) -> std::optional<UsageError> {
                      return ReadTime(r, o, v, o == "--from" ? a.windowStart : a.windowEnd);
                    },
                    [&](const std::string& w) -> std::optional<UsageError> {
                      names.push_back(w);
                      return std::nullopt;
                    },
                    {}, {"--from", "--until"});
  if (err) return *err;
  if (names.size() != 1) {
    return r.Error(names.empty() ? "missing station"
                                 : "unexpected argument \"" + SafeUtf8(names[1]) + "\"");
  }
  a.station = names[0];
  return a;
}

// Commands whose only words are `positional` names (0 or 1).
std::variant<std::vector<std::string>, UsageError> PlainWords(const std::vector<std::string>& words,
                                                              std::string_view command,
                                                              std::size_t positional,
                                                              std::string_view missing) {
  const OptionReader r(words, command);
  std::vector<std::string> names;
  auto err = r.Read([](const std::string&) -> std::optional<UsageError> { return std::nullopt; },
                    [](const std::string&, const std::string&) -> std::optional<UsageError> {
                      return std::nullopt;
                    },
                    [&](const std::string& w) -> std::optional<UsageError> {
                      names.push_back(w);
                      return std::nullopt;
                    },
                    {}, {});
  if (err) return *err;
  if (names.size() < positional) return r.Error(std::string(missing));
  if (names.size() > positional) {
    return r.Error("unexpected argument \"" + SafeUtf8(names[positional]) + "\"");
  }
  return names;
}

}  // namespace

std::variant<Command, UsageError> ParseCommand(const std::vector<std::string>& words) {
  if (words.empty()) return UsageError{"missing command", ""};
  const std::string& name = words[0];
  if (name == "help" || name == "--help" || name == "-h") {
    return ShowHelp{HelpText(words.size() > 1 ? words[1] : "")};
  }
  if (!FindCommand(name)) return UsageError{"unknown command \"" + SafeUtf8(name) + "\"", ""};
  if (AskedForHelp(words)) return ShowHelp{HelpText(name)};
  if (name == "route") return ParseRoute(words);
  if (name == "board") return ParseBoard(words);
  const bool hut = name == "hut";
  auto plain = PlainWords(words, name, hut ? 1 : 0, "missing hut name");
  if (auto* e = std::get_if<UsageError>(&plain)) return *e;
  if (hut) return HutArgs{std::get<std::vector<std::string>>(plain)[0]};
  if (name == "stations") return ListStations{};
  if (name == "huts") return ListHuts{};
  return RunBatch{};
}

std::string UsageLine(std::string_view command) {
  if (const CommandInfo* c = FindCommand(command)) {
    return "Usage: " + std::string(kProgramName) + " " + std::string(c->usage) + "\n";
  }
  return "Usage: " + std::string(kProgramName) +
         " [--data FILE] COMMAND [ARGUMENTS]   (COMMAND: route, board, hut, stations, huts, "
         "batch)\n";
}

std::string HelpText(std::string_view command) {
  if (const CommandInfo* c = FindCommand(command)) {
    std::string text = UsageLine(command) + "\n" + std::string(c->help);
    // The route options are a list already; the window options join it.
    if (command == "route") text += kTimeHelp;
    if (command == "board") text += "\n" + std::string(kTimeHelp);
    return text;
  }
  std::string text = "Usage: " + std::string(kProgramName) + " [--data FILE] COMMAND [ARGUMENTS]\n";
  text +=
      "\nJourney planner for trains and buses to mountain huts, offline, as plain text.\n"
      "\nCommands:\n";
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
