/*
 * Drives the command-line data tool through the shell and judges it by exit status, captured text
 * and the files it leaves. Each test calls Run, which quotes the arguments, collects both output
 * streams and returns them with the status as a ToolRun. Files go into the fixture's temporary
 * folder, so later steps of a test can read what earlier ones wrote, while tests share nothing.
 * The tests expect status 1 when a check or comparison finds something, and 2 for wrong usage,
 * unusable input or output that cannot be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "data/text_form.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out, err;
};

// Nothing is special to the shell inside single quotes except the quote itself, so that one is
// written by closing the string, adding an escaped quote and reopening: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Tool : public ::testing::Test {
 protected:
  // `stdoutTo`, when given, takes standard output instead of the pipe.
  ToolRun Run(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
    std::string cmd = Quoted(PENDLIX_DATA_TOOL);
    for (const auto& a : args) cmd += " " + Quoted(a);
    // With this redirection the pipe carries nothing, so `run.out` stays empty and only the status
    // and `run.err` tell what happened.
    if (!stdoutTo.empty()) cmd += " >" + Quoted(stdoutTo);
    // popen hands back one stream only, so standard error takes the way over a file. Each call
    // truncates it, so `run.err` holds the text of the latest command alone.
    const fs::path errFile = tmp_.path() / "stderr.txt";
    cmd += " 2>" + Quoted(errFile.string());
    // Status -1 stands until the process has ended normally; no test expects it, so a failed popen
    // shows up as a wrong status.
    ToolRun run{-1, "", ""};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return run;
    // The pipe is drained to its end before pclose. Waiting first could block for good, with the
    // tool stuck on a full pipe.
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose has waited for the command, when the error text is complete.
    run.err = test::ReadFile(errFile);
    return run;
  }
  fs::path Path(const std::string& name) const { return tmp_.path() / name; }
  std::string Fixture(const std::string& name) const { return test::FixtureDir(name).string(); }

  // googletest builds a new fixture object for each test, so every test gets its own folder.
  test::TempDir tmp_;
};

TEST_F(Tool, UsageAndHelp) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* text;  // found in stdout (status 0) or stderr
  } cases[] = {
      {{"--help"}, 0, "Usage: pendlix-data COMMAND"},
      {{"check", "--help"}, 0, "Usage: pendlix-data COMMAND"},
      {{}, 2, "no command given"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"compile", "onlyone"}, 2, "compile needs TEXTDIR and OUT"},
      {{"check"}, 2, "check needs one FILE or TEXTDIR"},
      {{"stats", "--bogus", "x"}, 2, "unknown option '--bogus'"},
      {{"dump", Fixture("huts"), "out"}, 2, "dump reads a binary file"},
      {{"check", "/nonexistent/file.pdx"}, 2, "/nonexistent/file.pdx: cannot read file"},
  };
  for (const auto& c : cases) {
    const ToolRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.text;
    // Help belongs on standard output and complaints on standard error, so the expected status
    // also picks the stream to search.
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.text), std::string::npos)
        << "out: " << r.out << "\nerr: " << r.err;
  }
}

// Goes from text to binary, back to text and to binary again. Equal bytes at both ends show that
// the dump loses nothing the binary form stores.
TEST_F(Tool, CompileDumpCompileGivesTheSameBytes) {
  const std::string first = Path("first.pdx"), second = Path("second.pdx"), dumped = Path("dumped");
  ASSERT_EQ(Run({"compile", Fixture("textpool"), first}).status, 0);
  ASSERT_EQ(Run({"dump", first, dumped}).status, 0);
  ASSERT_EQ(Run({"compile", dumped, second}).status, 0);
  const std::string bytes = test::ReadFile(first);
  // Two empty strings would compare equal below, so an empty first file has to fail here.
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(test::ReadFile(second), bytes);
  // Also holds the dump against the fixture itself; a loss in the first compile would otherwise
  // repeat in the second and go unseen.
  EXPECT_EQ(test::ReadFile(Path("dumped") / "textpool.tsv"),
            test::ReadFile(test::FixtureDir("textpool") / "textpool.tsv"));

  const ToolRun ok = Run({"check", first});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, first + ": ok\n");

  std::string damaged = bytes;
  // XOR with 0x04 flips one bit, so the byte is sure to change whatever it was, and the file keeps
  // its length.
  damaged[damaged.size() / 2] ^= 0x04;
  // The unnamed stream is closed at the end of this statement, so the data is on disk before the
  // tool opens it.
  std::ofstream(Path("damaged.pdx"), std::ios::binary) << damaged;
  const ToolRun bad = Run({"check", Path("damaged.pdx")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("checksum mismatch"), std::string::npos) << bad.err;
}

TEST_F(Tool, CheckFailuresExitWith1AndCompileWritesNothing) {
  Dataset d = test::LoadFixture("equal_departures");
  // Breaks a single link: stop 5 is reached from stop 8, as the expected message says, but now
  // claims 0 as its predecessor.
  d.stops[5].prevDeparture = RecordNo{0};
  WriteTextForm(d, Path("broken"));

  const ToolRun check = Run({"check", Path("broken")});
  EXPECT_EQ(check.status, 1);
  // The finding is the result of `check` and so comes on standard output; for `compile` the same
  // finding is an error and comes on standard error.
  EXPECT_NE(check.out.find("StopTable 5: bad back link: prevDeparture 0, the chain comes from 8\n"),
            std::string::npos)
      << check.out;

  const ToolRun compile = Run({"compile", Path("broken"), Path("broken.pdx")});
  EXPECT_EQ(compile.status, 1);
  EXPECT_NE(compile.err.find("StopTable 5: bad back link"), std::string::npos) << compile.err;
  EXPECT_FALSE(fs::exists(Path("broken.pdx")));

  // The same data set gives 2 here, not 1: for `stats` it is unusable input, not a finding.
  const ToolRun stats = Run({"stats", Path("broken")});
  EXPECT_EQ(stats.status, 2);
  EXPECT_NE(stats.err.find("inconsistent data set"), std::string::npos) << stats.err;
}

TEST_F(Tool, Stats) {
  const ToolRun all = Run({"stats", Fixture("huts")});
  EXPECT_EQ(all.status, 0);
  // Counted 5 against stated 638 is a difference, yet plain `stats` still exits with 0.
  EXPECT_TRUE(all.out.starts_with("station slots: 5 (stated: 638)\n")) << all.out;
  EXPECT_NE(all.out.find("\nhut-to-hut edges without a counterpart: 0 (stated: 0)\n"),
            std::string::npos);

  const ToolRun differ = Run({"stats", "--differ", Fixture("huts")});
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("station slots: 5 (stated: 638)\n"), std::string::npos);
  EXPECT_EQ(differ.out.find("without a counterpart"), std::string::npos);
}

TEST_F(Tool, OutputThatCannotBeWrittenIsAFailure) {
  // /dev/full opens like a normal file but fails each write for lack of space, which gives a write
  // error without filling a disk. Systems without it skip the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", Fixture("huts")},
        std::vector<std::string>{"stats", Fixture("huts")}}) {
    const ToolRun run = Run(args, "/dev/full");
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
  }
}

// Whatever goes wrong, an earlier output stays byte for byte; only a
// complete new one takes its place.
TEST_F(Tool, FailedCompileOrDumpLeavesTheEarlierOutput) {
  const std::string bin = Path("out.pdx"), dir = Path("out");
  ASSERT_EQ(Run({"compile", Fixture("textpool"), bin}).status, 0);
  ASSERT_EQ(Run({"dump", bin, dir}).status, 0);
  // Taken before any failing run, as the reference for the comparisons further down.
  const std::string binBytes = test::ReadFile(bin);
  const std::string poolBytes = test::ReadFile(Path("out") / "textpool.tsv");

  // A data set that fails the check, and a file that is no data set.
  Dataset broken = test::LoadFixture("equal_departures");
  broken.stops[5].prevDeparture = RecordNo{0};
  WriteTextForm(broken, Path("broken"));
  std::ofstream(Path("junk.pdx"), std::ios::binary) << "not a data set";
  // Both commands aim at outputs that already exist, so a tool that opened its target before
  // checking the input would destroy them.
  EXPECT_EQ(Run({"compile", Path("broken"), bin}).status, 1);
  EXPECT_EQ(Run({"dump", Path("junk.pdx"), dir}).status, 2);
  EXPECT_EQ(test::ReadFile(bin), binBytes);
  EXPECT_EQ(test::ReadFile(Path("out") / "textpool.tsv"), poolBytes);

  // A folder that holds other things is not swapped out.
  std::ofstream(Path("out") / "notes.txt") << "mine";
  // The input is good this time; the added notes.txt alone causes the refusal.
  const ToolRun foreign = Run({"dump", bin, dir});
  EXPECT_EQ(foreign.status, 2);
  EXPECT_NE(foreign.err.find("holds other things than a data set (notes.txt)"), std::string::npos)
      << foreign.err;
  EXPECT_EQ(test::ReadFile(Path("out") / "notes.txt"), "mine");

  // A missing folder: nothing is created.
  EXPECT_EQ(Run({"compile", Fixture("textpool"), Path("missing/out.pdx")}).status, 2);
  EXPECT_FALSE(fs::exists(Path("missing")));

  // Temporaries have fresh names: a link planted where a fixed name would be
  // is never written through, and nothing is left beside the output.
  std::ofstream(Path("victim")) << "keep";
  fs::create_symlink(Path("victim"), Path("out.pdx.tmp"));
  // Compiles another fixture than before, so that the changed bytes below prove the output was
  // really replaced.
  ASSERT_EQ(Run({"compile", Fixture("huts"), bin}).status, 0);
  EXPECT_EQ(test::ReadFile(Path("victim")), "keep");
  EXPECT_NE(test::ReadFile(bin), binBytes);
  // Runs last, so it also catches leftovers of the failed runs above.
  for (const auto& e : fs::directory_iterator(tmp_.path())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace pendlix
