// The figures of a data set: counts, chain lengths, stops per course, daily
// figures, text pool and hut network figures. Imported data sets differ in
// them, so none of them is a rule (the rules are check.hpp's). A list of
// stated figures (for the built-in data set, data/builtin/stated_figures.tsv)
// can be set beside them for comparison; this library knows no stated values.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix {

struct Figure {
  std::string name;                   // "stop records"
  std::string value;                  // "21411", "2 to 25", "225 (Wien Meidling)"
  std::optional<std::string> stated;  // the figure stated for it, when there is one

  bool Differs() const { return stated && *stated != value; }
};

// Adds figures of its own to the list; lets parts of the project that the data
// library cannot depend on (such as the hut search) contribute figures.
using FigureProvider = std::function<void(const Dataset&, std::vector<Figure>&)>;

// The data set must pass CheckDataset. The figures of this library come first,
// then those of each provider in order. A provider may fill in `stated`.
std::vector<Figure> ComputeStats(const Dataset& d, std::span<const FigureProvider> extra = {});

// Stated figures as (name, value), in the order of their file.
using StatedFigures = std::vector<std::pair<std::string, std::string>>;

// Reads a list of stated figures: one "name<TAB>value" a line; empty lines and
// lines starting with '#' are skipped. Throws DataError naming `source` and
// the line for a line without a tab, an empty name or a name given twice.
StatedFigures ParseStatedFigures(std::string_view text, std::string_view source);

// Sets `stated` of every figure named in `stated`; returns the names that
// name no figure, so a caller can tell a stale list.
std::vector<std::string> ApplyStated(std::vector<Figure>& figures, const StatedFigures& stated);

// The figures whose value is not the stated one.
std::vector<Figure> DifferingFigures(const std::vector<Figure>& figures);

// "name: value" and, when a figure is stated, " (stated: X)".
std::string FormatFigure(const Figure& f);

}  // namespace pendlix
