/*
 * Turns the stations of a hut search into a list by name, either fed to a DestinationCollector or
 * returned as pointers into the result. SortedNameList is a collector that keeps its own strings
 * and, once sorted, finds the place of each new name by binary search.
 */
#include "huts/destination_list.hpp"

#include <algorithm>

#include "data/lookup.hpp"
#include "data/names.hpp"

namespace pendlix {

void FillDestinations(const Dataset& d, const HutReach& reach, DestinationCollector& box) {
  if (reach.stations.empty()) return;
  box.ClearAndSort();
  for (const StationInReach& s : reach.stations) box.AddUnlessPresent(StationNameView(d, s.station));
}

// The pointers lead into reach.stations, so `reach` must outlive the list and its stations must
// not change meanwhile.
std::vector<const StationInReach*> InListOrder(const Dataset& d, const HutReach& reach) {
  std::vector<const StationInReach*> list;
  for (const StationInReach& s : reach.stations) {
    const std::string_view name = StationNameView(d, s.station);
    // Checked before sorting, so the station found first wins: after "Imst", a later "IMST" is
    // left out.
    const bool present = std::any_of(list.begin(), list.end(), [&](const StationInReach* e) {
      return SameTextIgnoringCase(StationNameView(d, e->station), name);
    });
    if (!present) list.push_back(&s);
  }
  std::stable_sort(list.begin(), list.end(), [&](const StationInReach* a, const StationInReach* b) {
    return NameLess(StationNameView(d, a->station), StationNameView(d, b->station));
  });
  return list;
}

void SortedNameList::ClearAndSort() {
  names_.clear();
  sorted_ = true;
}

void SortedNameList::AddUnlessPresent(std::string_view name) {
  const bool present = std::any_of(names_.begin(), names_.end(), [&](const std::string& entry) {
    return SameTextIgnoringCase(entry, name);
  });
  if (present) return;
  // Until the first ClearAndSort names stay in order of arrival; the binary search below needs
  // sorted entries.
  if (!sorted_) {
    names_.emplace_back(name);
    return;
  }
  // After the entries that compare equal, so that equal names keep the order
  // in which they came.
  const auto at =
      std::upper_bound(names_.begin(), names_.end(), name,
                       [](std::string_view a, const std::string& b) { return NameLess(a, b); });
  names_.emplace(at, name);
}

// Duplicates in `names` are kept, since only AddUnlessPresent compares entries.
void SortedNameList::Assign(std::vector<std::string> names) {
  names_ = std::move(names);
  if (sorted_) {
    std::stable_sort(names_.begin(), names_.end(),
                     [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  }
}

int SortedNameList::IndexOf(std::string_view text) const {
  // A linear search works on an unsorted list too; letter case counts here, unlike in
  // AddUnlessPresent.
  const auto at = std::find(names_.begin(), names_.end(), text);
  return at == names_.end() ? -1 : static_cast<int>(at - names_.begin());
}

}  // namespace pendlix
