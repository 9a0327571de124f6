// pendlix-gen: prints the station catalogue summary until the timetable
// generator lands.
#include <cstdio>

#include "tools/generator/station_catalogue.hpp"

int main() {
  std::printf("%zu listed stations\n", pendlix::gen::StationCatalogue().size());
  return 0;
}
