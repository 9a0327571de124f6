// The country feed's random numbers: the tools' splitmix64, and independent
// streams per item.
#pragma once

#include <cstdint>

#include "tools/common/split_mix.hpp"

namespace pendlix::countryfeed {

using CountryRandom = tools::SplitMix64;

// An independent stream for item `k` of a draw, so that adding draws for one
// item does not shift the numbers of every later item.
inline std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k) {
  CountryRandom r(seed ^ (stream * 0xD1B54A32D192ED03ull) ^ (k * 0x8CB92BA72F3D8DD7ull));
  return r.Next();
}

}  // namespace pendlix::countryfeed
