// pendlix-cli run as a program on a small data set: output, exit status and
// the batch protocol.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.hpp"
#include "cli/session.hpp"
#include "data/binary_form.hpp"
#include "tests/support/golden.hpp"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs pendlix-cli with `args`, `input` on standard input and `env` (e.g.
// "LANG=de_AT.UTF-8") set after the locale variables have been cleared.
Result RunCli(const std::vector<std::string>& args, const std::string& input = "",
              const std::string& env = "LANG=C") {
  static int counter = 0;
  const fs::path dir = fs::path(testing::TempDir()) / ("pendlix-cli-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(counter++));
  fs::create_directories(dir);
  std::ofstream(dir / "in", std::ios::binary) << input;
  std::string cmd = "env -u LC_ALL -u LC_NUMERIC -u LANG " + env + " " + Quote(PENDLIX_CLI_EXE);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " <" + Quote((dir / "in").string()) + " >" + Quote((dir / "out").string()) + " 2>" +
         Quote((dir / "err").string());
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(dir / "out");
  r.err = ReadFile(dir / "err");
  fs::remove_all(dir);
  return r;
}

std::vector<std::string> WithData(std::vector<std::string> args) {
  args.insert(args.begin(), {"--data", PENDLIX_CLI_DATA});
  return args;
}

// One batch run of many commands in one search state: each command once, a
// struck departure honoured by the next line and then cleared, "nächste
// Abfahrt" after a result and after a bad line, the hut mode with a decimal
// comma, and faulty lines that do not end the run.
TEST(CliBatch, WholeSessionMatchesGoldenText) {
  const std::string golden = PENDLIX_CLI_GOLDEN;
  const Result r =
      RunCli(WithData({"batch"}), ReadFile(golden + "/session.batch"), "LANG=de_AT.UTF-8");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(pendlix::test::SameText(ReadFile(golden + "/session.expected"), r.out));
}

TEST(CliBatch, CrLfLinesAndMissingFinalNewline) {
  const Result r = RunCli(WithData({"batch"}), "hut Gamskogelhütte\r\n\r\nhut Kreuzjochhütte");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "* Alpbach\n  Brixlegg\n%%\n* Brixlegg\n%%\n");
}

// A session reopened on its data set answers as a new one: the struck marks,
// the last departure shown and the last hut search of the run before are
// gone, whether it is given the data set again or keeps the one it has open
// with its index (the fuzz targets reuse one session this way).
TEST(CliBatch, ReopenedSessionAnswersAsANewOne) {
  const pendlix::Dataset data = pendlix::LoadDatasetFile(PENDLIX_CLI_DATA);
  const auto run = [](pendlix::cli::Session& session, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    pendlix::cli::RunBatchLines(session, in, out);
    return out.str();
  };
  const std::string before = ReadFile(std::string(PENDLIX_CLI_GOLDEN) + "/session.batch") +
                             "route Innsbruck Kufstein --strike\n"
                             "route Innsbruck Kufstein\n"
                             "hut Gamskogelhütte\n"
                             "route Innsbruck Brixlegg --arrive-by 12:00\n"
                             "back --hut Kreuzjochhütte --to Kufstein\n";
  const std::string probe =
      "route Innsbruck Kufstein --next\n"
      "route Innsbruck Kufstein\n"
      "route Innsbruck --hut Gamskogelhütte --to Brixlegg\n"
      "back --hut Gamskogelhütte --to Kufstein\n"
      "route Innsbruck Kufstein --arrive-by 12:00\n";
  pendlix::cli::Session fresh(data, ",");
  const std::string expected = run(fresh, probe);
  pendlix::cli::Session used(data, ",");
  run(used, before);
  pendlix::cli::Session kept(data, ",");
  run(kept, before);
  EXPECT_NE(run(kept, probe), expected);  // what carries over shows in the probe
  used.Reopen(data);
  EXPECT_EQ(run(used, probe), expected);
  run(used, before);
  used.Reopen();
  EXPECT_EQ(run(used, probe), expected);
  pendlix::cli::Session listed(data, ",");  // no search yet, so no search state
  run(listed, "stations\n");
  listed.Reopen();
  EXPECT_EQ(run(listed, probe), expected);
}

// A session reopened on another data set looks names up in that one's lists.
TEST(CliBatch, ReopenedOnAnotherDataSetFindsItsNames) {
  const pendlix::Dataset data = pendlix::LoadDatasetFile(PENDLIX_CLI_DATA);
  pendlix::Dataset renamed = data;
  renamed.hutNames[0] += " Neu";
  renamed.stationNames[0] += " Ort";
  const std::string script = "hut \"" + renamed.hutNames[0] + "\"\nboard \"" +
                             renamed.stationNames[0] + "\"\nhut \"" + data.hutNames[0] + "\"\n";
  const auto run = [&script](pendlix::cli::Session& s) {
    std::istringstream in(script);
    std::ostringstream out;
    pendlix::cli::RunBatchLines(s, in, out);
    return out.str();
  };
  pendlix::cli::Session session(data, ",");
  pendlix::cli::Session fresh(renamed, ",");
  session.Reopen(renamed);
  const std::string answers = run(session);
  EXPECT_EQ(answers, run(fresh));
  EXPECT_NE(answers.find("unknown hut"), std::string::npos) << answers;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string env;
  int status;
  std::string out;
  std::string err;  // expected standard error, or its beginning when it ends with "..."
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CliCommand : public testing::TestWithParam<Case> {};

TEST_P(CliCommand, OutputAndExitStatus) {
  const Case& c = GetParam();
  const Result r = RunCli(WithData(c.args), "", c.env.empty() ? "LANG=C" : c.env);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  if (c.err.ends_with("...")) {
    EXPECT_EQ(r.err.substr(0, c.err.size() - 3), c.err.substr(0, c.err.size() - 3));
  } else {
    EXPECT_EQ(r.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, CliCommand,
    testing::Values(
        Case{"route",
             {"route", "innsbruck", "KUFSTEIN", "--from", "0630"},
             "",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nKufstein an 08:00\n"
             "Fahrzeit: 1 Std 0 Min. Alle Kurse täglich\n------\n",
             ""},
        // LC_NUMERIC outranks LANG, LC_ALL outranks both.
        Case{"route_hut_point",
             {"route", "Innsbruck", "--hut", "Gamskogelhütte", "--fastest"},
             "LANG=de_AT.UTF-8 LC_NUMERIC=en_US.UTF-8",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\nBrixlegg ab 07:35 tgl Bus 310\n"
             "Alpbach an 08:00\nFahrzeit: 1 Std 0 Min. Alle Kurse täglich\n"
             "Gamskogelhütte, 3.5 km, 800 hm auf \n------\n",
             ""},
        Case{"route_hut_comma",
             {"route", "Innsbruck", "--hut", "Gamskogelhütte", "--to", "Brixlegg"},
             "LANG=C LC_ALL=de_AT.UTF-8",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\n"
             "Fahrzeit: 0 Std 28 Min. Alle Kurse täglich\n"
             "Kreuzjochhütte, 7,5 km, 1100 hm auf \n"
             "Gamskogelhütte, 2 km, 250 hm auf , 100 hm ab \n"
             "Gehstrecke: 9,5 km , 1350 hm auf , 100 hm ab \n------\n",
             ""},
        // 9,5 km: 142.5 min; 1350 m up, 100 m down: 270 + 12 min; 282 + 71.25.
        Case{"route_hut_walk_time",
             {"route", "Innsbruck", "--hut", "Gamskogelhütte", "--to", "Brixlegg", "--walk-time"},
             "LANG=de_AT.UTF-8",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\n"
             "Fahrzeit: 0 Std 28 Min. Alle Kurse täglich\n"
             "Kreuzjochhütte, 7,5 km, 1100 hm auf \n"
             "Gamskogelhütte, 2 km, 250 hm auf , 100 hm ab \n"
             "Gehstrecke: 9,5 km , 1350 hm auf , 100 hm ab \n"
             "Gehzeit: ca. 5 Std 55 Min, Ankunft ca. 13:23\n------\n",
             ""},
        // One leg: the walking time follows it directly.
        Case{"route_hut_walk_time_one_leg",
             {"route", "Innsbruck", "--walk-time", "--hut", "Gamskogelhütte"},
             "",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nBrixlegg an 07:28\nBrixlegg ab 07:35 tgl Bus 310\n"
             "Alpbach an 08:00\nFahrzeit: 1 Std 0 Min. Alle Kurse täglich\n"
             "Gamskogelhütte, 3.5 km, 800 hm auf \n"
             "Gehzeit: ca. 3 Std 5 Min, Ankunft ca. 11:05\n------\n",
             ""},
        Case{"walk_time_without_hut",
             {"route", "Innsbruck", "Wörgl", "--walk-time"},
             "",
             2,
             "",
             "pendlix-cli: --walk-time needs --hut\n..."},
        Case{"gpx_without_hut",
             {"route", "Innsbruck", "Wörgl", "--gpx", "weg.gpx"},
             "",
             2,
             "",
             "pendlix-cli: --gpx needs --hut\n..."},
        Case{"board_past_midnight",
             {"board", "Kufstein", "--from", "23:00", "--until", "01:00"},
             "",
             0,
             "Kufstein, ab\n23:30 nach Wien HauptBf (04:15) tgl Zug NJ446\n------\n",
             ""},
        Case{"hut", {"hut", "gamskogelhütte"}, "", 0, "* Alpbach\n  Brixlegg\n", ""},
        Case{"hut_walk_time",
             {"hut", "--walk-time", "gamskogelhütte"},
             "",
             0,
             "* Alpbach (Gehzeit ca. 3 Std 5 Min)\n  Brixlegg (Gehzeit ca. 5 Std 55 Min)\n",
             ""},
        Case{"huts",
             {"huts"},
             "",
             0,
             "Gamskogelhütte\nKreuzjochhütte\nLamsenjochhütte\nZireiner Alm\n",
             ""},
        Case{"hut_without_station",
             {"hut", "Lamsenjochhütte"},
             "",
             1,
             "",
             "pendlix-cli: Kein Ort gefunden!\n"},
        Case{"route_hut_without_station",
             {"route", "Innsbruck", "--hut", "Zireiner Alm"},
             "",
             1,
             "",
             "pendlix-cli: Kein Ort gefunden!\n"},
        Case{"no_connection",
             {"route", "Alpbach", "Wien HauptBf", "--until", "10:00"},
             "",
             1,
             "",
             "pendlix-cli: Es existiert keine (weitere) Verbindung!\n"},
        Case{"same_station",
             {"route", "Wörgl", "wörgl"},
             "",
             1,
             "",
             "pendlix-cli: Ungültige Eingabe: Startort=Zielort!\n"},
        Case{"unknown_name",
             {"route", "Innsbruck", "Worgel"},
             "",
             2,
             "",
             "pendlix-cli: unknown station \"Worgel\"; closest: Wörgl\n"
             "Usage: pendlix-cli route FROM TO [OPTIONS]\n..."},
        Case{"name_without_accents",
             {"route", "INNSBRUCK", "Worgl", "--from", "7:00"},
             "",
             0,
             "Innsbruck ab 07:00 tgl Zug S2\nWörgl an 07:40\nFahrzeit: 0 Std 40 Min. Alle Kurse "
             "täglich\n------\n",
             ""},
        Case{"unknown_hut",
             {"hut", "Kreuzjoch"},
             "",
             2,
             "",
             "pendlix-cli: unknown hut \"Kreuzjoch\"; closest: Kreuzjochhütte\n..."},
        Case{"bad_time",
             {"board", "Innsbruck", "--until", "7:5"},
             "",
             2,
             "",
             "pendlix-cli: invalid time \"7:5\" for --until (use HH:MM or the digits HHMM, e.g. "
             "05:30 or 0530)\nUsage: pendlix-cli board STATION [--from T] [--until T] [--date D]\n"
             "Try 'pendlix-cli board --help' for more information.\n"},
        Case{"to_not_in_reach",
             {"route", "Innsbruck", "--hut", "Gamskogelhütte", "--to", "Kufstein"},
             "",
             2,
             "",
             "pendlix-cli: station \"Kufstein\" is not in walking reach of Gamskogelhütte; "
             "stations found: Alpbach, Brixlegg\n..."},
        Case{"missing_destination",
             {"route", "Innsbruck"},
             "",
             2,
             "",
             "pendlix-cli: missing destination station (or --hut HUT)\n..."},
        Case{"to_without_hut",
             {"route", "Innsbruck", "Wörgl", "--to", "Wörgl"},
             "",
             2,
             "",
             "pendlix-cli: --to needs --hut\n..."},
        Case{"unknown_option",
             {"stations", "--fast"},
             "",
             2,
             "",
             "pendlix-cli: unknown option --fast\nUsage: pendlix-cli stations\n..."},
        Case{"help",
             {"hut", "--help"},
             "",
             0,
             "Usage: pendlix-cli hut HUT [--walk-time]\n\nLists the stations in walking reach "
             "of HUT in name order; the nearest one is\nmarked \"* \", the others are indented "
             "by two blanks.\n\n  --walk-time     the walking time from each station up to the "
             "hut beside it\n",
             ""}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(CliData, TextFormFolderIsAccepted) {
  const Result r = RunCli({"stations", "--data", PENDLIX_CLI_TEXT_DATA});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Alpbach\nBrixlegg\nInnsbruck\nJenbach\nKufstein\nWien HauptBf\nWörgl\n");
}

TEST(CliData, UnusableFileIsRefusedWithTheLoadersMessage) {
  const fs::path bad = fs::path(testing::TempDir()) / "pendlix-cli-not-a-data-set.pdx";
  std::ofstream(bad, std::ios::binary) << "PNDLXDAT but nothing else";
  for (const fs::path& file : {bad, bad.parent_path() / "pendlix-cli-missing.pdx"}) {
    const Result r = RunCli({"--data", file.string(), "stations"});
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_EQ(r.out, "");
    // "pendlix-cli: <file>: <what is wrong>", one message and no usage text.
    EXPECT_TRUE(r.err.starts_with("pendlix-cli: " + file.string() + ":")) << r.err;
    EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << r.err;
  }
  fs::remove(bad);
}

// Without --data: the built-in data set, through the same batch protocol.
TEST(CliBuiltIn, WorkedExamplesMatchGoldenText) {
  const std::string golden = PENDLIX_CLI_GOLDEN;
  const Result r = RunCli({"batch"}, ReadFile(golden + "/worked_examples.batch"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(pendlix::test::SameText(ReadFile(golden + "/worked_examples.expected"), r.out));
}

// Arrive-by on the built-in data set: the latest connection home, the rules
// for changes, midnight and struck departures, and the refused combinations.
TEST(CliBuiltIn, ArriveByMatchesGoldenText) {
  const std::string golden = PENDLIX_CLI_GOLDEN;
  const Result r = RunCli({"batch"}, ReadFile(golden + "/arrive_by.batch"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(pendlix::test::SameText(ReadFile(golden + "/arrive_by.expected"), r.out));
}

// In hut mode the walk up to the hut stands between the travel time and
// "------", whichever station is the destination.
TEST(CliBuiltIn, WalkFollowsTheTravelTimeInHutMode) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"route", "Salzburg", "--hut", "Gößnitzkopf-Biwak"},
       "Elberfelder Hütte, 15 km, 1250 hm auf , 200 hm ab \n"
       "Gößnitzkopf-Biwak, 3,5 km, 460 hm auf \n"
       "Gehstrecke: 18,5 km , 1710 hm auf , 200 hm ab \n------\n"},
      {{"route", "Salzburg", "--hut", "Ackerlhütte", "--to", "kufstein"},
       "Gaudeamushütte, 0 km, 1965 hm auf , 1200 hm ab \n"
       "Ackerlhütte, 4 km, 295 hm auf , 100 hm ab \n"
       "Gehstrecke: 4 km , 2260 hm auf , 1300 hm ab \n------\n"},
      {{"route", "Salzburg", "--hut", "Arthurhaus", "--to", "Werfen"},
       "Arthurhaus, 12 km, 955 hm auf \n------\n"},
  };
  for (const auto& [args, walk] : cases) {
    const Result r = RunCli(args, "", "LANG=de_AT.UTF-8");
    EXPECT_EQ(r.status, 0) << args.back() << r.err;
    ASSERT_TRUE(r.out.ends_with(walk)) << r.out;
    const std::string before = r.out.substr(0, r.out.size() - walk.size());
    const std::size_t lastLine = before.rfind('\n', before.size() - 2);
    EXPECT_TRUE(before.compare(lastLine + 1, 10, "Fahrzeit: ") == 0) << r.out;
  }
}

// The built-in set stores no paths: --gpx is refused before anything is
// searched or written, on the command line (status 2) and in a batch line.
TEST(CliBuiltIn, GpxIsRefusedWithoutPaths) {
  const fs::path target = fs::path(testing::TempDir()) / ("pendlix-no-" + std::to_string(::getpid()) + ".gpx");
  const std::vector<std::string> args = {"route", "Salzburg", "--hut", "Arthurhaus", "--gpx",
                                         target.string()};
  const Result r = RunCli(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("pendlix-cli: --gpx needs a data set with the walks' paths "
                                "(imported with --huts-osm); this one has none, no GPX written\n"))
      << r.err;
  const Result batch = RunCli({"batch"}, "route Salzburg --hut Arthurhaus --gpx " + target.string() + "\n");
  EXPECT_EQ(batch.status, 0);
  EXPECT_TRUE(batch.out.starts_with("! --gpx needs a data set")) << batch.out;
  EXPECT_FALSE(fs::exists(target));
}

// "Gehzeit anzeigen" on the built-in data, in a batch run: the walking time
// follows the walk's totals and the arrival at the hut is the arrival at the
// station plus the walk; without the option the same search prints no such line.
TEST(CliBuiltIn, WalkingTimeAndArrivalAtTheHut) {
  const Result r = RunCli({"batch"},
                          "route Salzburg --hut Gößnitzkopf-Biwak --walk-time\n"
                          "route Salzburg --hut Gößnitzkopf-Biwak\n",
                          "LANG=de_AT.UTF-8");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string walk =
      "Heiligenblut an 08:53\n"
      "Fahrzeit: 3 Std 23 Min. Nicht alle Kurse täglich\n"
      "Elberfelder Hütte, 15 km, 1250 hm auf , 200 hm ab \n"
      "Gößnitzkopf-Biwak, 3,5 km, 460 hm auf \n"
      "Gehstrecke: 18,5 km , 1710 hm auf , 200 hm ab \n";
  // 18,5 km: 277.5 min; 1710 m up, 200 m down: 342 + 24 min; 366 + 138.75 = 504.75.
  const std::string withTime =
      walk + "Gehzeit: ca. 8 Std 25 Min, Ankunft ca. 17:18\n------\n%%\n";
  const std::size_t first = r.out.find("%%\n") + 3;
  ASSERT_NE(first, std::string::npos + 3) << r.out;
  EXPECT_TRUE(r.out.substr(0, first).ends_with(withTime)) << r.out;
  EXPECT_TRUE(r.out.ends_with(walk + "------\n%%\n")) << r.out;
}

TEST(CliUsage, NoCommandGivesUsageAndStatusTwo) {
  const Result r = RunCli({});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("pendlix-cli: missing command\nUsage: pendlix-cli ")) << r.err;
}

}  // namespace
