// The tools' random numbers: splitmix64 with its own integer and real draws,
// independent of the standard library's distributions, so that a seed gives
// the same output byte for byte on every platform. The generator draws the
// built-in data set's hut network with it and the country feed its places and
// lines; changing a draw changes their files.
#pragma once

#include <cstdint>

namespace pendlix::tools {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : s_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1, n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi, both included.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // [0, 1)
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t s_;
};

}  // namespace pendlix::tools
