// The hut groups of the built-in hut network: for each region the names of the
// valley stations at its foot and of its huts, as written in the catalogue.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pendlix::gen {

struct HutRegion {
  std::string name;
  std::vector<std::string> stations;  // station names as listed in the station catalogue
  std::vector<std::string> huts;      // hut names, UTF-8
};

// Every region of the catalogue in its written order.
std::vector<HutRegion> ReadHutRegions();

// Hut name -> the name of the valley station below it, for the huts whose
// station the catalogue knows.
std::map<std::string, std::string> ReadHutAnchors();

}  // namespace pendlix::gen
