// The binary form of a data set, as `pendlix-cli --data FILE` and the window
// load it: decode, check, and on what the check accepts a round trip through
// the encoder and a few searches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "fuzz/search_probe.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  const std::span<const std::uint8_t> bytes(data, size);
  Dataset d;
  try {
    d = DecodeBinaryUnchecked(bytes, "fuzz.pdx");
  } catch (const DataError&) {
    return 0;
  }
  // The check reads whatever the decoder let through; it must stay inside the tables.
  if (!CheckDataset(d).empty()) return 0;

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
  return 0;
}
