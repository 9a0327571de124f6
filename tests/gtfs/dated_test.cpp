// Searches and boards on a travel date, end to end: the small feed "dated"
// imported for Monday 16 to Sunday 22 June 2025 and asked through
// pendlix-cli. Weekday buses 402 (00:10) and 404/405 (past midnight of the
// weekday's service), weekend bus 403 (00:20), train S1 at 23:30 on weekdays;
// by day bus 406 on weekends and 407 on weekdays.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "tests/gtfs/test_support.hpp"
#include "tests/support/golden.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int status = -1;
  std::string output;  // standard output and error
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CliRun RunCli(const std::vector<std::string>& args) {
  std::string cmd = Quote(PENDLIX_CLI_EXE);
  for (const auto& a : args) cmd += " " + Quote(a);
  CliRun run;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (p == nullptr) return run;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
  const int st = pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

class DatedSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test::RunImport({test::FeedDir("dated").string(), "--date", "2025-06-16", "--days",
                               "7", "--out-binary", data_.string()}),
              0);
  }
  CliRun Ask(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data_.string()});
    return RunCli(args);
  }
  std::string Output(std::vector<std::string> args) {
    const CliRun run = Ask(std::move(args));
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
  }

  test::TempDir tmp_;
  fs::path data_ = tmp_.path() / "dated.pdx";
};

// Friday night the journey goes on with Saturday's bus 403; Tuesday night
// with Wednesday's 402, which does not run on Saturdays.
TEST_F(DatedSearch, NightJourneyContinuesOnTheNextDaysServices) {
  const std::vector<std::string> route = {"route", "Telfs", "Kematen", "--from", "23:00",
                                          "--until", "23:59", "--overnight"};
  auto on = [&](const char* date) {
    auto args = route;
    args.insert(args.end(), {"--date", date});
    return Output(args);
  };
  const std::string friday = on("2025-06-20");
  EXPECT_NE(friday.find("Zirl ab 00:20 Sa/So Bus 403"), std::string::npos) << friday;
  EXPECT_NE(friday.find("Kematen an 00:50"), std::string::npos) << friday;
  const std::string tuesday = on("2025-06-17");
  EXPECT_NE(tuesday.find("Zirl ab 00:10 Mo-Fr Bus 402"), std::string::npos) << tuesday;
  EXPECT_NE(tuesday.find("Kematen an 00:40"), std::string::npos) << tuesday;
  // Saturday night S1 and 404 do not run: nothing leaves Telfs.
  auto saturday = route;
  saturday.insert(saturday.end(), {"--date", "2025-06-21"});
  EXPECT_EQ(Ask(saturday).output, "pendlix-cli: Es existiert keine (weitere) Verbindung!\n");
}

// The weekend bus 406 is faster but never offered on a Tuesday, neither on
// the board nor in a route; on Saturday the weekday 407 is not.
TEST_F(DatedSearch, CourseNotRunningOnTheDateIsNeverUsed) {
  EXPECT_TRUE(test::SameText(
      "Reisetag: Dienstag, 17.06.2025\n"
      "Telfs, ab\n"
      "10:05 nach Kematen (10:40) Mo-Fr Bus 407\n"
      "------\n",
      Output({"board", "Telfs", "--from", "09:00", "--until", "12:00", "--date", "2025-06-17"})));
  EXPECT_TRUE(test::SameText(
      "Reisetag: Samstag, 21.06.2025\n"
      "Telfs, ab\n"
      "10:00 nach Kematen (10:30) Sa/So Bus 406\n"
      "------\n",
      Output({"board", "Telfs", "--from", "09:00", "--until", "12:00", "--date", "2025-06-21"})));
  const std::string tuesday =
      Output({"route", "Telfs", "Kematen", "--from", "09:00", "--date", "2025-06-17"});
  EXPECT_EQ(tuesday.rfind("Reisetag: Dienstag, 17.06.2025\nTelfs ab 10:05", 0), 0u) << tuesday;
  const CliRun saturday =
      Ask({"route", "Telfs", "Kematen", "--from", "10:01", "--date", "2025-06-21"});
  EXPECT_EQ(saturday.output, "pendlix-cli: Es existiert keine (weitere) Verbindung!\n");
  const std::string undated = Output({"route", "Telfs", "Kematen", "--from", "10:01"});
  EXPECT_EQ(undated.rfind("Telfs ab 10:05", 0), 0u) << "without a date every course runs, "
                                                       "and no day is named";
}

// From Friday 23:00 to 01:00 the board of Zirl shows Saturday's 403 and
// Friday's 404 and 405, which run past midnight, but not 402 (Mo-Fr mornings).
// Monday 00:00 to 01:00 has 402 and nothing of Sunday's services.
TEST_F(DatedSearch, BoardAcrossMidnight) {
  EXPECT_TRUE(test::SameText(
      "Reisetag: Freitag, 20.06.2025\n"
      "Zirl, ab\n"
      "00:20 nach Kematen (00:50) Sa/So Bus 403\n"
      "00:30 nach Kematen (01:00) Mo-Fr Bus 404\n"
      "00:45 nach Kematen (01:15) Mo-Fr Bus 405\n"
      "------\n",
      Output({"board", "Zirl", "--from", "23:00", "--until", "01:00", "--date", "2025-06-20"})));
  EXPECT_TRUE(test::SameText(
      "Reisetag: Montag, 16.06.2025\n"
      "Zirl, ab\n"
      "00:10 nach Kematen (00:40) Mo-Fr Bus 402\n"
      "------\n",
      Output({"board", "Zirl", "--from", "00:00", "--until", "01:00", "--date", "2025-06-16"})));
}

TEST_F(DatedSearch, DateOutsideTheDaysOrWithoutCalendarIsRefused) {
  const CliRun outside = Ask({"board", "Zirl", "--date", "2025-06-23"});
  EXPECT_EQ(outside.status, 2);
  EXPECT_NE(outside.output.find("lies outside the data set's days 2025-06-16 to 2025-06-22"),
            std::string::npos)
      << outside.output;
  // The built-in data set has no calendar.
  const CliRun builtin = RunCli({"board", "Innsbruck Hbf", "--date", "2025-06-17"});
  EXPECT_EQ(builtin.status, 2);
  EXPECT_NE(builtin.output.find("--date needs a data set imported with a calendar"),
            std::string::npos)
      << builtin.output;
  const CliRun malformed = Ask({"route", "Telfs", "Zirl", "--date", "2025-02-30"});
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.output.find("invalid date \"2025-02-30\""), std::string::npos);
}

}  // namespace
}  // namespace pendlix::gtfs
