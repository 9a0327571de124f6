// German-like synthetic names: towns unique over the whole country, streets
// unique within one city, and the stop words of a village.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "tools/countryfeed/country_random.hpp"

namespace pendlix::countryfeed {

// Characters (code points) of UTF-8 text.
std::size_t Utf8Chars(std::string_view utf8);

class NameMaker {
 public:
  // A town name of at most `maxChars` characters that no earlier call gave.
  // `plain` leaves out the two-word forms ("St. ...", "... am See").
  std::string Town(CountryRandom& rng, std::size_t maxChars, bool plain);

  // A street or square name not yet in `taken` (which it joins), at most `maxChars`.
  static std::string Street(CountryRandom& rng, std::set<std::string>& taken,
                            std::size_t maxChars);

  // The word after a village's name for its k-th stop ("Ortsmitte", "Kirche", ...);
  // k below VillageStopWords() gives distinct words.
  static std::string_view VillageStopWord(std::size_t k);
  static std::size_t VillageStopWords();

 private:
  std::set<std::string> towns_;
};

}  // namespace pendlix::countryfeed
