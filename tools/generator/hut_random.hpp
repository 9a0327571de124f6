// The hut network's random numbers: the tools' splitmix64, so that every
// platform draws the same network.
#pragma once

#include "data/types.hpp"
#include "tools/common/split_mix.hpp"

namespace pendlix::gen {

// The generator writes the built-in data set, whose hut nodes start at 7000;
// as an int, so that node arithmetic with list positions stays signed.
inline constexpr int kGeneratedHutBase = static_cast<int>(kHutNodeBase);

using HutRandom = tools::SplitMix64;

}  // namespace pendlix::gen
