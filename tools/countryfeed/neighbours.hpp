// Four synthetic countries side by side on a grid of two by two, for a set of
// feeds that crosses borders: each its own network (seed + its number), moved
// to its cell; between neighbours a railway line from a station of one
// through a border station to a station of the other, which both countries'
// feeds publish alike (the same stations by name and place, the same trains
// at the same times under the same line name).
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/countryfeed/country_model.hpp"

namespace pendlix::countryfeed {

inline constexpr int kNeighbourCountries = 4;

// The network of country `k` (0 to 3) of the four, with the border lines to
// its neighbours appended (Line::border set) and the places at their ends
// that lie abroad added.
CountryModel NeighbourCountry(std::uint64_t seed, double scale, int feedDays, int k);

// The prefix of country k's stop ids ("at", "ch", "de", "it").
std::string_view CountryIdPrefix(int k);

}  // namespace pendlix::countryfeed
