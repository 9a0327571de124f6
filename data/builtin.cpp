#include "data/builtin.hpp"

#include "data/binary_form.hpp"

namespace pendlix {

// Defined in the source file that the build generates from data/builtin/.
extern const std::uint8_t kBuiltinDatasetBytes[];
extern const std::size_t kBuiltinDatasetSize;

std::span<const std::uint8_t> BuiltinDatasetBytes() {
  return {kBuiltinDatasetBytes, kBuiltinDatasetSize};
}

Dataset LoadBuiltinDataset() {
  return DecodeBinary(BuiltinDatasetBytes(), "built-in data set");
}

}  // namespace pendlix
