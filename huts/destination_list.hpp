// The destination box that the hut search fills, as an interface, and a plain
// list that implements it for front ends without a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pendlix {

// The destination box as the hut search fills it. The window's box and the
// command-line tool's list both implement it.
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
