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
  Dataset tables = loaded;
  tables.info = {};  // the description comes from the library, not the file
  EXPECT_EQ(EncodeBinary(tables), EncodeBinary(source));
  ASSERT_GE(bytes.size(), kBinaryMagic.size() + 4);
  EXPECT_EQ(bytes[kBinaryMagic.size()], 1) << "the embedded file stays in binary version 1";
}

TEST(BuiltinDataset, DescribesItself) {
  const Dataset d = LoadBuiltinDataset();
  EXPECT_EQ(d.info.name, "Alpen (eingebauter Fahrplan)");
  EXPECT_EQ(d.info.validity, "10.12.24-14.12.25");
}

}  // namespace
}  // namespace pendlix
