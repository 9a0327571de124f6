// Room for the tables of a country-scale data set. A table of a million
// records takes tens of megabytes; asked for in 4 KiB pages, filling it costs
// a page fault every 4 KiB, and the searches' jumps across it miss the TLB.
// ReserveLarge takes the room at once and, on Linux, asks for transparent
// huge pages where the system leaves that to the program; elsewhere, or for
// small tables, it is a plain reserve.
#pragma once

#include <cstddef>
#include <vector>

namespace pendlix {

// Advice only: nothing changes when the system declines it.
void AdviseHugePages(const void* data, std::size_t bytes);

template <class T, class A>
void ReserveLarge(std::vector<T, A>& v, std::size_t count) {
  v.reserve(count);
  AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace pendlix
