#include "tools/pendlix-data/extra_figures.hpp"

#include "tools/generator/hut_figures.hpp"

namespace pendlix {

std::vector<FigureProvider> ExtraFigureProviders() {
  std::vector<FigureProvider> providers;
  // One line each; link what they need to pendlix-data in this folder's
  // CMakeLists.txt.
  providers.push_back(gen::AddHutSearchFigures);
  return providers;
}

}  // namespace pendlix
