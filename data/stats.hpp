// The figures of a data set that can be compared with those stated for the
// built-in data set: counts, chain lengths, stops per course, daily figures,
// text pool and hut network figures. Imported data sets differ in them, so
// none of them is a rule (the rules are check.hpp's).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

struct Figure {
  std::string name;                   // "stop records"
  std::string value;                  // "21411", "2 to 25", "225 (Wien Meidling)"
  std::optional<std::string> stated;  // the built-in data set's figure, when one is stated

  bool Differs() const { return stated && *stated != value; }
};

// Adds figures of its own to the list; lets parts of the project that the data
// library cannot depend on (such as the hut search) contribute figures.
using FigureProvider = std::function<void(const Dataset&, std::vector<Figure>&)>;

// The data set must pass CheckDataset. The figures of this library come first,
// then those of each provider in order.
std::vector<Figure> ComputeStats(const Dataset& d, std::span<const FigureProvider> extra = {});

// The figures whose value is not the stated one.
std::vector<Figure> DifferingFigures(const std::vector<Figure>& figures);

// "name: value" and, when a figure is stated, " (stated: X)".
std::string FormatFigure(const Figure& f);

}  // namespace pendlix
