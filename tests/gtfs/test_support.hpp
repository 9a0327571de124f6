// Helpers shared by the GTFS import tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/dataset.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix::test {

std::filesystem::path FeedDir(const std::string& name);  // under tests/gtfs/feeds

// ReadFile and TempDir come from the data tests' fixtures.

// Runs `pendlix-data import-gtfs ARGS...` in this process; returns the exit status.
int RunImport(const std::vector<std::string>& args);

// Runs pendlix-cli (the build's, PENDLIX_CLI_EXE) with `args`, standard
// input from `input` when given; returns what it wrote to stdout and stderr.
// Empty when this build has no pendlix-cli.
std::string RunCli(const std::vector<std::string>& args, const std::filesystem::path& input = {});
bool HaveCli();

// Station list, then every course with its text and calls: "Igls 06:20-06:21*"
// (arrival-departure, '*' = daily), one course a line.
std::string Render(const Dataset& d);

}  // namespace pendlix::test
