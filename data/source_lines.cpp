#include "data/source_lines.hpp"

#include "data/geometry.hpp"

namespace pendlix {

std::vector<std::string> SourceLines(const Dataset& d) {
  std::vector<std::string> lines;
  for (const FeedInfo& f : d.info.feeds) {
    std::string line = "Fahrplan " + f.name;
    if (!f.validity.empty()) line += ", gültig " + f.validity;
    if (!f.source.empty()) line += ", Quelle: " + f.source;
    lines.push_back(std::move(line));
  }
  // Map data: walk paths and sites from OpenStreetMap, or huts found there
  // (the import credits them in the set's name).
  if (!d.geometry.Empty() || d.info.name.find(kOsmCredit) != std::string::npos) {
    lines.push_back("Kartendaten " + std::string(kOsmCredit));
  }
  return lines;
}

}  // namespace pendlix
