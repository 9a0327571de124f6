#include "data/builtin.hpp"

#include "data/binary_form.hpp"

namespace pendlix {

// Defined in the source file that the build generates from data/builtin/.
extern const std::uint8_t kBuiltinDatasetBytes[];
extern const std::size_t kBuiltinDatasetSize;
extern const char kBuiltinStatedFigures[];
extern const std::size_t kBuiltinStatedFiguresSize;

std::span<const std::uint8_t> BuiltinDatasetBytes() {
  return {kBuiltinDatasetBytes, kBuiltinDatasetSize};
}

std::string_view BuiltinStatedFigures() {
  return {kBuiltinStatedFigures, kBuiltinStatedFiguresSize};
}

Dataset LoadBuiltinDataset() {
  return DecodeBinary(BuiltinDatasetBytes(), "built-in data set");
}

}  // namespace pendlix
