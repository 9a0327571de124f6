// The country feed's random numbers: splitmix64 with its own integer and
// real draws, independent of the standard library's distributions, so that a
// seed gives the same feed byte for byte on every platform.
#pragma once

#include <cstdint>

namespace pendlix::countryfeed {

class CountryRandom {
 public:
  explicit CountryRandom(std::uint64_t seed) : s_(seed) {}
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

// An independent stream for item `k` of a draw, so that adding draws for one
// item does not shift the numbers of every later item.
inline std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t k) {
  CountryRandom r(seed ^ (stream * 0xD1B54A32D192ED03ull) ^ (k * 0x8CB92BA72F3D8DD7ull));
  return r.Next();
}

}  // namespace pendlix::countryfeed
