// Comma-separated GTFS tables as real feeds write them: UTF-8 with or without
// a byte order mark, CRLF or LF line ends, any field quoted or not (quotes
// doubled inside), columns in any order, extra columns. Rows are handed to a
// callback one at a time so that a large stop_times.txt is never held twice.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pendlix::gtfs {

// Limits that keep a hostile table from costing unbounded time or memory:
// real fields are a few hundred bytes and real lines a few kilobytes.
inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;
inline constexpr std::size_t kMaxLineBytes = 1024 * 1024;  // one row, with its quoted line breaks

class CsvRow {
 public:
  // Field of column `column` (an index from CsvTable::Column), "" when the
  // file does not have that column.
  std::string_view operator[](int column) const {
    return column < 0 ? std::string_view() : fields_[static_cast<std::size_t>(column)];
  }
  std::size_t line = 0;  // line on which the row begins (1 = header)

 private:
  friend class CsvTable;
  std::vector<std::string_view> fields_;
};

class CsvTable {
 public:
  // `file` names the table in messages; `text` must outlive the table.
  // Reads the header; throws DataError when it is missing or empty.
  CsvTable(std::string file, std::string_view text);

  // Index of a column, -1 when absent.
  int Column(std::string_view name) const;
  // Index of a column the caller cannot do without; throws DataError.
  int RequiredColumn(std::string_view name) const;

  // Calls `fn` for every data row; blank lines are skipped. Throws DataError
  // with file, line and reason for a row that cannot be read. `progress`, when
  // given, is called now and then with the fraction of the text read.
  void ForEachRow(const std::function<void(const CsvRow&)>& fn,
                  const std::function<void(double)>& progress = {});

  // "stops.txt line 12: reason", for errors the caller finds in a row.
  [[noreturn]] void Fail(std::size_t line, const std::string& why) const;
  const std::string& File() const { return file_; }

 private:
  bool ReadRecord(CsvRow& row);  // false at end of text

  std::string file_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::vector<std::string> header_;
  std::string scratch_;  // unescaped text of quoted fields of the current row
};

}  // namespace pendlix::gtfs
