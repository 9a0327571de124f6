// A pending output and the signals that end a program: the temporary goes,
// the program still dies of the signal, and the target stays as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "data/safe_output.hpp"

namespace pendlix {
namespace {

namespace fs = std::filesystem;

TEST(StagedOutput, EndingSignalsRemoveTheTemporary) {
  const fs::path dir = fs::temp_directory_path() / ("pendlix-signal-" + std::to_string(getpid()));
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const auto kind : {StagedOutput::Kind::kFile, StagedOutput::Kind::kFolder}) {
      fs::remove_all(dir);
      fs::create_directories(dir);
      std::ofstream(dir / "out.pdx") << "before";
      if (kind == StagedOutput::Kind::kFolder) fs::remove(dir / "out.pdx");
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        StagedOutput out(dir / "out.pdx", kind);
        if (kind == StagedOutput::Kind::kFile) {
          std::ofstream(out.Temporary()) << "half";
        } else {
          std::ofstream(out.Temporary() / "huts.csv") << "half";
        }
        kill(getpid(), sig);
        _exit(3);  // not reached: the signal ends the child
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
      const std::vector<std::string> expected =
          kind == StagedOutput::Kind::kFile ? std::vector<std::string>{"out.pdx"} : std::vector<std::string>{};
      EXPECT_EQ(left, expected) << "signal " << sig;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pendlix
