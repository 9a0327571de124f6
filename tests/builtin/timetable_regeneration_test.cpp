// The committed built-in data set is exactly what the generator writes: a
// fresh run into a temporary folder gives the same files, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/text_form.hpp"
#include "tests/support/golden.hpp"
#include "tools/generator/hut_network.hpp"
#include "tools/generator/timetable_build.hpp"
#include "tools/generator/timetable_network.hpp"

namespace pendlix {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BuiltinRegeneration, GeneratorReproducesTheCommittedFiles) {
  Dataset d;
  gen::AssembleTimetable(gen::BuildTimetableLayout(), d);
  gen::BuildHutNetwork(d);
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("pendlix-regeneration-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  WriteTextForm(d, dir);
  const std::filesystem::path committed = PENDLIX_BUILTIN_DIR;
  for (const char* file : {"stations.tsv", "station_names.txt", "courses.tsv", "stops.tsv",
                           "textpool.tsv", "hut_names.txt", "hut_edges.tsv"}) {
    SCOPED_TRACE(file);
    const std::string fresh = Slurp(dir / file);
    const std::string stored = Slurp(committed / file);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(test::SameText(stored, fresh));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pendlix
