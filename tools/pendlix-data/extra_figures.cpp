#include "tools/pendlix-data/extra_figures.hpp"

namespace pendlix {

std::vector<FigureProvider> ExtraFigureProviders() {
  std::vector<FigureProvider> providers;
  // Add providers here, one line each (and link their library to pendlix-data
  // in this folder's CMakeLists.txt), e.g.
  //   providers.push_back(HutSearchFigures);
  return providers;
}

}  // namespace pendlix
