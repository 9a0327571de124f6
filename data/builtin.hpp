// The data set built into the program, compiled from the text form in
// data/builtin/ at build time.
#pragma once

#include <cstdint>
#include <span>

#include "data/dataset.hpp"

namespace pendlix {

// A fresh copy of the built-in data set, checked like any loaded file, with
// its description (BuiltinDatasetInfo) filled in.
Dataset LoadBuiltinDataset();

// The built-in data set's display name and validity.
DatasetInfo BuiltinDatasetInfo();

// Its bytes in the binary form (data/binary_form.hpp).
std::span<const std::uint8_t> BuiltinDatasetBytes();

}  // namespace pendlix
