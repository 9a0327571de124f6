/*
 * Loads the data set from a folder fixed at build time and shares one copy among callers.
 */
#include "data/text_form.hpp"
#include "fuzz/fuzz_support.hpp"

#ifndef PENDLIX_FUZZ_FIXTURE
#error "PENDLIX_FUZZ_FIXTURE names the folder of the small data set"
#endif

namespace pendlix::fuzz {

const Dataset& FixtureDataset() {
  static const Dataset data = ReadTextForm(PENDLIX_FUZZ_FIXTURE);
  return data;
}

}  // namespace pendlix::fuzz
