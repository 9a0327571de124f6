// The hut network's random numbers: splitmix64, independent of the standard
// library's distributions, so that every platform draws the same network.
#pragma once

#include "data/types.hpp"

#include <cstdint>

namespace pendlix::gen {

// The generator writes the built-in data set, whose hut nodes start at 7000;
// as an int, so that node arithmetic with list positions stays signed.
inline constexpr int kGeneratedHutBase = static_cast<int>(kHutNodeBase);

class HutRandom {
 public:
  explicit HutRandom(std::uint64_t seed) : s_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1, n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // [0, 1)
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

 private:
  std::uint64_t s_;
};

}  // namespace pendlix::gen
