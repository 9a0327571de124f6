// The binary form of a data set, as `pendlix-cli --data FILE` and the window
// load it: decode, check, and on what the check accepts a round trip through
// the encoder and a few searches.
//
// Each input is loaded twice: as it stands, and with its size word and its
// checksum made to fit. Mutations almost always break the CRC-32, which the
// fuzzer cannot repair by itself; without the second load the tables would
// hardly ever be read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "fuzz/search_probe.hpp"

namespace {

using namespace pendlix;

// Offset of the size word: after the magic and the version word.
constexpr std::size_t kTotalSizeAt = kBinaryMagic.size() + 4;

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void LoadCheckAndSearch(std::span<const std::uint8_t> bytes) {
  Dataset d;
  try {
    d = DecodeBinaryUnchecked(bytes, "fuzz.pdx");
  } catch (const DataError&) {
    return;
  }
  // The check reads whatever the decoder let through; it must stay inside the tables.
  if (!CheckDataset(d).empty()) return;

  // What the check accepts, the checked loader accepts too, and encoding it
  // again gives the same bytes.
  std::vector<std::uint8_t> encoded;
  try {
    encoded = EncodeBinary(d);
  } catch (const DataError& e) {
    std::fprintf(stderr, "a checked data set does not encode: %s\n", e.what());
    std::abort();
  }
  try {
    if (EncodeBinary(DecodeBinary(encoded, "again.pdx")) != encoded) {
      std::fprintf(stderr, "encoding is not stable across a decode\n");
      std::abort();
    }
  } catch (const DataError& e) {
    std::fprintf(stderr, "a checked data set does not load again: %s\n", e.what());
    std::abort();
  }
  fuzz::ProbeSearches(std::move(d));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadCheckAndSearch({data, size});
  if (size < kTotalSizeAt + 4 + 4 || size > kMaxBinaryBytes) return 0;
  std::vector<std::uint8_t> fitted(data, data + size);
  PutU32(fitted, kTotalSizeAt, static_cast<std::uint32_t>(size));
  PutU32(fitted, size - 4, Crc32(std::span(fitted).first(size - 4)));
  if (!std::equal(fitted.begin(), fitted.end(), data)) LoadCheckAndSearch(fitted);
  return 0;
}
