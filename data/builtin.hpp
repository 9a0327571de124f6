// The data set built into the program, compiled from the text form in
// data/builtin/ at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "data/dataset.hpp"

namespace pendlix {

// A fresh copy of the built-in data set, checked like any loaded file, with
// its description (BuiltinDatasetInfo) filled in.
Dataset LoadBuiltinDataset();

// The built-in data set's display name and validity.
DatasetInfo BuiltinDatasetInfo();

// Its bytes in the binary form (data/binary_form.hpp).
std::span<const std::uint8_t> BuiltinDatasetBytes();

// The figures stated for it: the text of data/builtin/stated_figures.tsv, for
// ParseStatedFigures (data/stats.hpp).
std::string_view BuiltinStatedFigures();

}  // namespace pendlix
