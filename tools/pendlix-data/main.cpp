// pendlix-data: the tool between the readable text form of a data set and the
// binary form that the program loads.
//
// Exit status: 0 success, 1 the check found failures (or stats --differ found
// differences) or an import was refused, 2 a usage error or a file that
// cannot be read or written.
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/binary_form.hpp"
#include "data/builtin.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/safe_output.hpp"
#include "data/stats.hpp"
#include "data/text_form.hpp"
#include "tools/gtfs/import_gtfs.hpp"
#include "tools/osm/osm_huts_command.hpp"
#include "tools/pendlix-data/extra_figures.hpp"

namespace {

namespace fs = std::filesystem;
using pendlix::Dataset;

constexpr int kOk = 0;
constexpr int kCheckFailed = 1;
// Also the status for a file that cannot be read and for standard output that fails, not for usage
// errors alone.
constexpr int kUsage = 2;

constexpr std::string_view kUsageText =
    "Usage: pendlix-data COMMAND ARGS...\n"
    "\n"
    "Commands:\n"
    "  compile TEXTDIR OUT      check a data set in the text form and write its binary form\n"
    "  dump FILE OUTDIR         write a binary data set in the text form\n"
    "  check FILE|TEXTDIR       check every structural rule; list each failure\n"
    "  stats [--differ] FILE|TEXTDIR\n"
    "                           print the figures of a data set, one per line, beside the\n"
    "                           figures of the built-in data set; with --differ only those\n"
    "                           that differ (exit status 1 when there are any)\n"
    "  import-gtfs ...          build a data set from GTFS feeds (see import-gtfs --help)\n"
    "  osm-huts ...             find huts and walks in an OpenStreetMap file and write\n"
    "                           them for import-gtfs --huts (see osm-huts --help)\n"
    "\n"
    "FILE is a data set in the binary form; TEXTDIR a folder in the text form.\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  check failures (check, compile; stats --differ: figures that differ), or\n"
    "     import-gtfs or osm-huts wrote nothing: a feed, map or selection refused\n"
    "     (such as days outside the feed's calendar) or an output not writable\n"
    "  2  usage error; for compile, dump, check and stats also a file that cannot\n"
    "     be read or written\n";

// Writes to standard error, so that a redirected standard output holds no usage complaint. The
// status is returned so that a command can leave with it in one statement.
int Usage(std::string_view problem) {
  std::cerr << "pendlix-data: " << problem << "\n\n" << kUsageText;
  return kUsage;
}

void PrintFailures(std::ostream& os, const std::vector<pendlix::CheckFailure>& failures) {
  for (const auto& f : failures) os << f.ToString() << '\n';
}

int Compile(const std::vector<std::string_view>& args) {
  if (args.size() != 2) return Usage("compile needs TEXTDIR and OUT");
  const Dataset d = pendlix::ReadTextForm(args[0]);
  // The check comes before any writing, so a data set with a failure leaves OUT as it was. The
  // failures go to standard error here, while Check prints them to standard output as its result.
  const auto failures = pendlix::CheckDataset(d);
  if (!failures.empty()) {
    PrintFailures(std::cerr, failures);
    std::cerr << "pendlix-data: " << args[0] << ": " << failures.size()
              << " check failure(s), nothing written\n";
    return kCheckFailed;
  }
  // The encoding is complete before ReplaceFile is entered, so an exception from EncodeBinary
  // leaves OUT untouched.
  pendlix::ReplaceFile(fs::path(args[1]), pendlix::EncodeBinary(d));
  return kOk;
}

int Dump(const std::vector<std::string_view>& args) {
  if (args.size() != 2) return Usage("dump needs FILE and OUTDIR");
  // Check hands either form to the same loader as the one below, so a folder has to be turned away
  // here.
  if (fs::is_directory(args[0])) return Usage("dump reads a binary file, not a folder");
  // Not checked, so that a broken file can be looked at and mended.
  const Dataset d = pendlix::LoadDatasetFileUnchecked(args[0]);
  // The text form is written under the temporary path and Commit comes last; an exception on the
  // way skips Commit and ends in main with status 2.
  pendlix::StagedOutput out(fs::path(args[1]), pendlix::StagedOutput::Kind::kFolder);
  pendlix::WriteTextForm(d, out.Temporary());
  out.Commit();
  return kOk;
}

int Check(const std::vector<std::string_view>& args) {
  if (args.size() != 1) return Usage("check needs one FILE or TEXTDIR");
  // Loaded unchecked, so that CheckDataset below gets to list the failures of a broken data set.
  const Dataset d = pendlix::LoadDatasetFileUnchecked(args[0]);
  const auto failures = pendlix::CheckDataset(d);
  PrintFailures(std::cout, failures);
  if (!failures.empty()) {
    std::cout << args[0] << ": " << failures.size() << " check failure(s)\n";
    return kCheckFailed;
  }
  std::cout << args[0] << ": ok\n";
  return kOk;
}

int Stats(const std::vector<std::string_view>& args) {
  bool differ = false;
  std::vector<std::string_view> paths;
  for (auto a : args) {
    if (a == "--differ") {
      // Options are recognised wherever they stand, and whatever else starts with a dash is
      // refused, so a path such as "-new" has to be given as "./-new".
      differ = true;
    } else if (a.starts_with("-")) {
      return Usage("stats: unknown option '" + std::string(a) + "'");
    } else {
      paths.push_back(a);
    }
  }
  if (paths.size() != 1) return Usage("stats needs one FILE or TEXTDIR");
  // The figures walk chains and courses, so the data set must pass the check.
  const Dataset d = pendlix::LoadDatasetFile(paths[0]);
  const auto extra = pendlix::ExtraFigureProviders();
  auto figures = pendlix::ComputeStats(d, extra);
  // Every data set is set beside the built-in one's stated figures.
  pendlix::ApplyStated(figures, pendlix::ParseStatedFigures(pendlix::BuiltinStatedFigures(),
                                                            "built-in stated figures"));
  const auto shown = differ ? pendlix::DifferingFigures(figures) : figures;
  for (const auto& f : shown) std::cout << pendlix::FormatFigure(f) << '\n';
  // Differences affect the status only when asked for: with three of them, --differ prints three
  // lines and returns 1, while plain stats prints the full list and returns 0.
  return differ && !shown.empty() ? kCheckFailed : kOk;
}

// args must not be empty; main sees to that by refusing a call without a command. A help option
// among the arguments wins over the command, so "compile a b --help" writes nothing.
int Run(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  const std::vector<std::string_view> rest(args.begin() + 1, args.end());
  for (auto a : rest) {
    if (a == "--help" || a == "-h") {
      std::cout << kUsageText;
      return kOk;
    }
  }
  if (command == "compile") return Compile(rest);
  if (command == "dump") return Dump(rest);
  if (command == "check") return Check(rest);
  if (command == "stats") return Stats(rest);
  return Usage("unknown command '" + std::string(command) + "'");
}

}  // namespace

// What a command printed must have reached its reader: `check > /dev/full`
// is a failure, not a passed check.
int Flushed(int status) {
  // Output may still sit in the buffer, so the state of the stream is tested after the flush. An
  // earlier failed write stays recorded there too. The result replaces that of the command: a
  // check that found failures returns 2, not 1, when its list is lost.
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "pendlix-data: cannot write to standard output\n";
  return kUsage;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsageText;
    return Flushed(kOk);
  }
  // Both importers are called before Run is reached, as Run would answer their --help with the
  // general text instead of passing it on.
  if (command == "import-gtfs") {
    // The GTFS importer parses its own arguments; argv[0] is "import-gtfs".
    return Flushed(pendlix::RunImportGtfs(argc - 1, argv + 1));
  }
  if (command == "osm-huts") return Flushed(pendlix::osm::RunOsmHuts(argc - 1, argv + 1));
  try {
    // The command runs to its end before Flushed is entered, since its status is the argument. The
    // views point into argv, which lasts as long as the program.
    return Flushed(Run(std::vector<std::string_view>(argv + 1, argv + argc)));
  } catch (const std::exception& e) {
    // Compile, Dump, Check and Stats catch nothing themselves, so a standard exception they let
    // through becomes one line and status 2 here.
    std::cerr << "pendlix-data: " << e.what() << '\n';
    return kUsage;
  }
}
