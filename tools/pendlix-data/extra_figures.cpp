#include "tools/pendlix-data/extra_figures.hpp"

#ifdef PENDLIX_WITH_HUT_FIGURES
#include "tools/generator/hut_figures.hpp"
#endif

namespace pendlix {

std::vector<FigureProvider> ExtraFigureProviders() {
  std::vector<FigureProvider> providers;
  // One line each; link what they need to pendlix-data in this folder's
  // CMakeLists.txt.
#ifdef PENDLIX_WITH_HUT_FIGURES
  providers.push_back(gen::AddHutSearchFigures);
#endif
  return providers;
}

}  // namespace pendlix
