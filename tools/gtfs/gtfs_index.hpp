// Positions in the importer's own tables (the rows of stops.txt, routes.txt
// and trips.txt as read, and the services of the calendar files), kept apart
// from each other and from the numbers of the data set it writes. "None" is
// X::None() for each of them, never a valid position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/types.hpp"

namespace pendlix::gtfs {

using GtfsStopNo = Index<struct GtfsStopTag, kNone32>;    // row of stops.txt as read
using GtfsRouteNo = Index<struct GtfsRouteTag, kNone32>;  // row of routes.txt as read
using GtfsTripNo = Index<struct GtfsTripTag, kNone32>;    // row of trips.txt as read
using GtfsServiceNo = Index<struct GtfsServiceTag, kNone32>;  // service id, in order of first mention

// A vector that only its own index type reaches, so a stop position cannot
// pick a trip. Positions run 0 .. size() - 1 in the order rows were pushed.
template <class Idx, class T>
class IndexedVector {
 public:
  using Values = std::vector<T>;

  IndexedVector() = default;
  IndexedVector(std::size_t n, const T& value) : values_(n, value) {}

  typename Values::reference operator[](Idx i) { return values_[i.v]; }
  typename Values::const_reference operator[](Idx i) const { return values_[i.v]; }

  std::size_t size() const { return values_.size(); }
  void assign(std::size_t n, const T& value) { values_.assign(n, value); }
  // The position the next pushed value takes.
  Idx NextPosition() const { return Idx{static_cast<std::uint32_t>(values_.size())}; }
  void push_back(T value) { values_.push_back(std::move(value)); }

  auto begin() { return values_.begin(); }
  auto end() { return values_.end(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }

  // Every position in order: for (Idx i : v.Positions()) ...
  class PositionRange {
   public:
    struct Iterator {
      std::uint32_t at;
      Idx operator*() const { return Idx{at}; }
      Iterator& operator++() {
        ++at;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return at != o.at; }
    };
    explicit PositionRange(std::uint32_t n) : n_(n) {}
    Iterator begin() const { return {0}; }
    Iterator end() const { return {n_}; }

   private:
    std::uint32_t n_;
  };
  PositionRange Positions() const { return PositionRange(static_cast<std::uint32_t>(values_.size())); }

 private:
  Values values_;
};

}  // namespace pendlix::gtfs
