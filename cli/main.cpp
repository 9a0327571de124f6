// pendlix-cli: the searches of the Pendlix window from a terminal and from
// scripts, as plain UTF-8 text.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.hpp"
#include "cli/command_line.hpp"
#include "cli/decimal_separator.hpp"
#include "cli/name_match.hpp"
#include "cli/session.hpp"
#include "data/binary_form.hpp"
#include "data/builtin.hpp"
#include "data/data_error.hpp"

#ifndef PENDLIX_VERSION
#define PENDLIX_VERSION "unknown"
#endif

namespace {

using namespace pendlix::cli;

constexpr int kExitMessage = 1;  // the search showed an information message
constexpr int kExitUsage = 2;    // wrong arguments or an unusable data file

// Outside batch: result lines on standard output, messages on standard error.
class TerminalOutput final : public pendlix::OutputSink {
 public:
  void Line(std::string_view text) override { std::cout << text << '\n'; }
  void Message(std::string_view text) override {
    // Sends out the result lines written so far, so that the message follows them when both
    // streams end on the same terminal.
    std::cout.flush();
    std::cerr << kProgramName << ": " << text << '\n';
    messages_ = true;
  }
  bool HadMessage() const { return messages_; }

 private:
  bool messages_ = false;
};

int UsageFailure(const UsageError& e) {
  std::cerr << kProgramName << ": " << e.message << '\n' << UsageLine(e.command);
  std::cerr << "Try '" << kProgramName << (e.command.empty() ? "" : " " + e.command)
            << " --help' for more information.\n";
  return kExitUsage;
}

struct GlobalOptions {
  std::optional<std::string> dataFile;
  bool version = false;
  std::vector<std::string> words;  // the command and its arguments
};

// --data may stand anywhere before a "--"; --version and --help only before
// the command (after it, --help belongs to the command).
std::variant<GlobalOptions, UsageError> ReadGlobalOptions(int argc, char** argv) {
  GlobalOptions g;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    // The "--" is not swallowed: after a command it goes on into words, where ReadCommandWords
    // needs it to end the options too. From here on --data is an ordinary word.
    if (!optionsEnded && w == "--") optionsEnded = true;
    if (!optionsEnded && (w == "--data" || w.starts_with("--data="))) {
      if (w == "--data") {
        if (i + 1 >= argc) return UsageError{"--data needs a file", ""};
        g.dataFile = argv[++i];
      } else {
        // 7 is the length of "--data=".
        g.dataFile = w.substr(7);
      }
      if (g.dataFile->empty()) return UsageError{"--data needs a file", ""};
      continue;
    }
    if (g.words.empty() && w == "--version") {
      g.version = true;
      continue;
    }
    // --help and -h may pass as the first word, because ParseCommand treats them like a command.
    if (g.words.empty() && w.size() > 1 && w[0] == '-' && w != "--help" && w != "-h") {
      return UsageError{"unknown option " + SafeUtf8(w), ""};
    }
    g.words.push_back(w);
  }
  return g;
}

int Main(int argc, char** argv) {
  auto read = ReadGlobalOptions(argc, argv);
  if (auto* e = std::get_if<UsageError>(&read)) return UsageFailure(*e);
  const GlobalOptions& g = std::get<GlobalOptions>(read);
  // Has to come before ParseCommand, which would refuse the empty word list of a lone --version as
  // a missing command.
  if (g.version) {
    std::cout << kProgramName << ' ' << PENDLIX_VERSION << '\n';
    return 0;
  }

  auto parsed = ParseCommand(g.words);
  if (auto* e = std::get_if<UsageError>(&parsed)) return UsageFailure(*e);
  const Command& command = std::get<Command>(parsed);
  if (const auto* help = std::get_if<ShowHelp>(&command)) {
    std::cout << help->text;
    return 0;
  }

  // Loaded only once the command has parsed, so help and syntax errors need no data set. The
  // optional lets it be filled inside the try and used after it.
  std::optional<pendlix::Dataset> data;
  try {
    data = g.dataFile ? pendlix::LoadDatasetFile(*g.dataFile) : pendlix::LoadBuiltinDataset();
  } catch (const pendlix::DataError& e) {
    std::cerr << kProgramName << ": " << e.what() << '\n';
    return kExitUsage;
  }
  const std::string locale = NumericLocaleName([](const char* n) { return std::getenv(n); });
  Session session(std::move(*data), std::string(1, DecimalSeparatorOf(locale)));

  if (std::holds_alternative<RunBatch>(command)) {
    // Faulty lines are answered in the output and do not change the exit status, so the returned
    // count is not needed.
    RunBatchLines(session, std::cin, std::cout);
  } else {
    TerminalOutput out;
    // Run can still return a usage error for a command that passed the syntax check; it ends the
    // program with the same status 2.
    if (auto e = session.Run(command, out)) return UsageFailure(*e);
    std::cout.flush();
    if (out.HadMessage()) return kExitMessage;
  }
  // A failed write leaves the stream in an error state, so this one test also notices failures of
  // earlier output, such as a full disk.
  if (!std::cout.flush()) {
    std::cerr << kProgramName << ": error writing standard output\n";
    return kExitUsage;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << kProgramName << ": " << e.what() << '\n';
    return kExitUsage;
  }
}
