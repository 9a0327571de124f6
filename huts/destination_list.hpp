// The stations a hut search found as the destination box lists them: the
// box as an interface, how it is filled, the same order without a box, and
// a plain list that implements it. The search itself knows no box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "huts/hut_search.hpp"

namespace pendlix {

// The destination box as a hut search's stations fill it. The window's box
// implements it.
class DestinationCollector {
 public:
  virtual ~DestinationCollector() = default;
  // Called once per search, at the first station that counts: drop every
  // entry and keep the entries in name order (CompareNames) from then on.
  virtual void ClearAndSort() = 0;
  // Adds `name` unless an entry with the same text in any letter case
  // (SameTextIgnoringCase) is there already.
  virtual void AddUnlessPresent(std::string_view name) = 0;
};

// A plain destination list: unsorted until the first ClearAndSort, sorted by
// the name order ever after (a sorted box is never switched back).
// Fills `box` with the names of the stations `reach` found, in the order
// found: emptied and sorted at the first, nothing changed when there is none.
void FillDestinations(const Dataset& d, const HutReach& reach, DestinationCollector& box);

// The stations of `reach` in the order a box filled so lists them: by name
// (CompareNames; of equal names the one found first), a station whose name
// is the text of an earlier one in another letter case left out.
std::vector<const StationInReach*> InListOrder(const Dataset& d, const HutReach& reach);

class SortedNameList final : public DestinationCollector {
 public:
  void ClearAndSort() override;
  void AddUnlessPresent(std::string_view name) override;

  // Replaces all entries, e.g. by the full station list; keeps the sorted flag,
  // and when it is on the entries are put in name order.
  void Assign(std::vector<std::string> names);
  const std::vector<std::string>& Names() const { return names_; }
  bool IsSorted() const { return sorted_; }
  // Position of the entry with exactly this text, -1 when there is none.
  int IndexOf(std::string_view text) const;

 private:
  std::vector<std::string> names_;
  bool sorted_ = false;
};

}  // namespace pendlix
