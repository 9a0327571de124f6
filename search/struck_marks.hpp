// The struck marks ("nicht tgl"-Kurs streichen): departures a search must
// not take. They carry over from one search to the next until a reset
// clears them, and the arrive-by scan reads them as the forward search
// leaves them.
#pragma once

#include <cstdint>
#include <vector>

#include "data/large_tables.hpp"
#include "data/types.hpp"

namespace pendlix {

class StruckMarks {
 public:
  // Room for `records` records, none struck.
  void Resize(std::size_t records) {
    if (mark_.capacity() < records) ReserveLarge(mark_, records);
    mark_.assign(records, 0);
    struck_.clear();
  }
  // Tests the list first: with nothing struck the walks need not read the marks.
  bool IsStruck(RecordNo r) const { return !struck_.empty() && mark_[r.v] != 0; }
  // 1 when struck, as the work words show it.
  std::uint16_t Mark(RecordNo r) const { return mark_[r.v]; }
  void Strike(RecordNo r) {
    if (mark_[r.v] != 0) return;
    struck_.push_back(r);
    mark_[r.v] = 1;
  }
  // Costs what was struck, not the table.
  void Clear() {
    for (RecordNo r : struck_) mark_[r.v] = 0;
    struck_.clear();
  }

 private:
  std::vector<std::uint8_t> mark_;  // per record, 1 = struck
  std::vector<RecordNo> struck_;    // the records marked, in the order struck
};

}  // namespace pendlix
