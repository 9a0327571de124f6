// Loading the hand-made data sets of tests/fixtures and temporary folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::test {

std::filesystem::path FixtureDir(const std::string& name);
Dataset LoadFixture(const std::string& name);
inline const std::vector<std::string> kFixtureNames = {"equal_departures", "past_midnight",
                                                       "textpool", "huts"};

// A fresh folder, removed again with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& p);

// The check's failures as "Table N: rule" lines, for messages and matching.
std::vector<std::string> CheckLines(const Dataset& d);

}  // namespace pendlix::test
