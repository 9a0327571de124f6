#include "huts/destination_list.hpp"

#include <algorithm>

#include "data/names.hpp"

namespace pendlix {

void SortedNameList::ClearAndSort() {
  names_.clear();
  sorted_ = true;
}

void SortedNameList::AddUnlessPresent(std::string_view name) {
  const bool present = std::any_of(names_.begin(), names_.end(), [&](const std::string& entry) {
    return SameTextIgnoringCase(entry, name);
  });
  if (present) return;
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

void SortedNameList::Assign(std::vector<std::string> names) {
  names_ = std::move(names);
  if (sorted_) {
    std::stable_sort(names_.begin(), names_.end(),
                     [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  }
}

int SortedNameList::IndexOf(std::string_view text) const {
  const auto at = std::find(names_.begin(), names_.end(), text);
  return at == names_.end() ? -1 : static_cast<int>(at - names_.begin());
}

}  // namespace pendlix
