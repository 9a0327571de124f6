#include "data/builtin.hpp"

#include <gtest/gtest.h>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/text_form.hpp"

namespace pendlix {
namespace {

// Whatever data/builtin/ holds: the embedded bytes are exactly its text form,
// compiled, and load as a sound data set.
TEST(BuiltinDataset, EmbedsTheTextFormOfDataBuiltin) {
  const Dataset loaded = LoadBuiltinDataset();
  EXPECT_TRUE(CheckDataset(loaded).empty());
  const Dataset source = ReadTextForm(PENDLIX_BUILTIN_TEXT_DIR);
  const auto bytes = BuiltinDatasetBytes();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), EncodeBinary(source));
  EXPECT_EQ(EncodeBinary(loaded), EncodeBinary(source));
}

}  // namespace
}  // namespace pendlix
