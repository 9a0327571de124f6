// Figures that `pendlix-data stats` prints after those of the data library,
// from parts of the project that the data library cannot depend on.
#pragma once

#include <vector>

#include "data/stats.hpp"

namespace pendlix {

std::vector<FigureProvider> ExtraFigureProviders();

}  // namespace pendlix
