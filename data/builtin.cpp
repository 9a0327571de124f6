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
  // The embedded bytes are part of this program and cannot change after the
  // build; the data tests run the full check on them, so every start need not
  // (it was a tenth of the window's start-up work).
  Dataset d = DecodeBinaryUnchecked(BuiltinDatasetBytes(), "built-in data set");
  // Its file stays in the first binary version, which has no room for a
  // description; the description belongs to this library instead.
  if (d.info == DatasetInfo{}) d.info = BuiltinDatasetInfo();
  return d;
}

DatasetInfo BuiltinDatasetInfo() {
  return {"Alpen (eingebauter Fahrplan)", "10.12.24-14.12.25", {}};
}

}  // namespace pendlix
