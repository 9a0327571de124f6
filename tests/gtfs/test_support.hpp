// Helpers shared by the GTFS import tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::gtfs::test {

std::filesystem::path FeedDir(const std::string& name);  // under tests/gtfs/feeds
std::string ReadFile(const std::filesystem::path& path);

// A fresh empty folder for one test, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `pendlix-data import-gtfs ARGS...` in this process; returns the exit status.
int RunImport(const std::vector<std::string>& args);

// Station list, then every course with its text and calls: "Igls 06:20-06:21*"
// (arrival-departure, '*' = daily), one course a line.
std::string Render(const Dataset& d);

}  // namespace pendlix::gtfs::test
