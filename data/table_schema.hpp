// The stored columns of the four number tables (station slots, course slots,
// stop records, walking edges), declared once for both stored forms. The
// binary form writes a table's rows column by column in this order; the text
// form writes a file whose header names the row number and then these
// columns, in this order. Adding a column here adds it to both forms (and
// changes both, so it needs a new binary version).
//
// A column is a member of the row struct. A 16-bit word (clock value, count,
// distance, flag) is stored in two bytes and read back range-checked to 16
// bits; every other column is a table number (a strong index or a 32-bit
// number), stored at the binary layout's index width.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::schema {

template <class Row, class T>
struct Column {
  const char* name;  // in the text form's header
  T Row::*field;

  using Value = T;
  static constexpr bool kWord = std::is_same_v<T, std::uint16_t>;
};

// Spelt out for compilers without deduction for aggregates.
template <class Row, class T>
Column(const char*, T Row::*) -> Column<Row, T>;

template <class Row, class... Columns>
struct Table {
  using RowType = Row;
  const char* file;     // of the text form
  const char* rowName;  // the text form's first column, the row number
  std::vector<Row> Dataset::*rows;
  std::tuple<Columns...> columns;
};

template <class Row, class... Columns>
Table(const char*, const char*, std::vector<Row> Dataset::*, std::tuple<Columns...>)
    -> Table<Row, Columns...>;

// The stored value of a column: a table number's integer, a word as it is.
template <class T>
constexpr std::uint32_t Stored(const T& value) {
  if constexpr (std::is_integral_v<T>) {
    return value;
  } else {
    return value.v;
  }
}

// Sets a column from a stored value the reader has already range-checked.
template <class T>
constexpr void Restore(T& field, std::uint32_t value) {
  if constexpr (std::is_same_v<T, std::uint16_t>) {
    field = static_cast<std::uint16_t>(value);
  } else if constexpr (std::is_integral_v<T>) {
    field = value;
  } else {
    field = T{value};
  }
}

// Calls f(column) for each column of `table`, in order.
template <class TableT, class F>
constexpr void ForEachColumn(const TableT& table, F&& f) {
  std::apply([&f](const auto&... column) { (f(column), ...); }, table.columns);
}

template <class C>
inline constexpr bool kIsWord = std::remove_cvref_t<C>::kWord;

inline constexpr Table kStations{
    "stations.tsv", "station", &Dataset::stations,
    std::tuple{Column{"firstDeparture", &StationSlot::firstDeparture},
               Column{"nameIndex", &StationSlot::nameIndex},
               Column{"stationOfName", &StationSlot::stationOfName}}};

inline constexpr Table kCourses{
    "courses.tsv", "course", &Dataset::courses,
    std::tuple{Column{"firstStop", &CourseSlot::firstStop},
               Column{"textLength", &CourseSlot::textLength},
               Column{"textRow", &CourseSlot::textRow},
               Column{"textStart", &CourseSlot::textStart}}};

inline constexpr Table kStops{
    "stops.tsv", "record", &Dataset::stops,
    std::tuple{Column{"course", &StopRecord::course}, Column{"station", &StopRecord::station},
               Column{"arrival", &StopRecord::arrival},
               Column{"departure", &StopRecord::departure},
               Column{"nextDeparture", &StopRecord::nextDeparture},
               Column{"prevDeparture", &StopRecord::prevDeparture},
               Column{"daily", &StopRecord::daily}}};

inline constexpr Table kEdges{
    "hut_edges.tsv", "edge", &Dataset::hutEdges,
    std::tuple{Column{"from", &HutEdge::from}, Column{"to", &HutEdge::to},
               Column{"distance", &HutEdge::distance}, Column{"descent", &HutEdge::descent},
               Column{"ascent", &HutEdge::ascent},
               Column{"firstEdgeOfHut", &HutEdge::firstEdgeOfHut}}};

// Bytes of one row in the binary form with table numbers `indexBytes` wide.
template <class TableT>
constexpr std::size_t RowBytes(const TableT& table, std::size_t indexBytes) {
  std::size_t bytes = 0;
  ForEachColumn(table, [&](const auto& c) { bytes += kIsWord<decltype(c)> ? 2 : indexBytes; });
  return bytes;
}

}  // namespace pendlix::schema
