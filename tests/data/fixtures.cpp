/*
 * Ties the tests to the fixture folder fixed at compile time by PENDLIX_FIXTURES_DIR, and gives
 * them scratch folders, raw file bytes and check results as text.
 */
#include "tests/data/fixtures.hpp"

#include <fstream>
#include <random>
#include <sstream>

#include "data/check.hpp"
#include "data/text_form.hpp"

namespace pendlix::test {

std::filesystem::path FixtureDir(const std::string& name) {
  return std::filesystem::path(PENDLIX_FIXTURES_DIR) / name;
}

Dataset LoadFixture(const std::string& name) {
  return ReadTextForm(FixtureDir(name));
}

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("pendlix-data-test-" + std::to_string(rd()));
    // False means the folder already exists, so another number is tried; other failures throw.
    if (std::filesystem::create_directory(path_)) return;
  }
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> CheckLines(const Dataset& d) {
  std::vector<std::string> lines;
  for (const auto& f : CheckDataset(d)) lines.push_back(f.ToString());
  return lines;
}

}  // namespace pendlix::test
