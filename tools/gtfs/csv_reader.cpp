#include "tools/gtfs/csv_reader.hpp"

#include <algorithm>

#include "data/data_error.hpp"

namespace pendlix::gtfs {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

CsvTable::CsvTable(std::string file, std::string_view text) : file_(std::move(file)), text_(text) {
  if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
  CsvRow head;
  if (!ReadRecord(head)) Fail(1, "empty file, expected a header line");
  for (std::size_t i = 0; i < head.fields_.size(); ++i) {
    std::string name(TrimBlanks(head.fields_[i]));
    if (name.empty()) Fail(1, "column " + std::to_string(i + 1) + " of the header has no name");
    for (const auto& seen : header_) {
      if (seen == name) Fail(1, "column '" + name + "' appears twice in the header");
    }
    header_.push_back(std::move(name));
  }
}

int CsvTable::Column(std::string_view name) const {
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (header_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int CsvTable::RequiredColumn(std::string_view name) const {
  const int c = Column(name);
  if (c < 0) Fail(1, "required column '" + std::string(name) + "' is missing");
  return c;
}

void CsvTable::Fail(std::size_t line, const std::string& why) const {
  throw DataError(file_ + " line " + std::to_string(line) + ": " + why);
}

// Reads one record starting at pos_. Quoted fields are unescaped into
// scratch_; their views are made only at the end, once scratch_ stops growing.
bool CsvTable::ReadRecord(CsvRow& row) {
  row.fields_.clear();
  scratch_.clear();
  // Skip blank lines (and the stray blank line at the end of many feeds).
  while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
    if (text_[pos_] == '\n' || pos_ + 1 == text_.size() || text_[pos_ + 1] != '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= text_.size()) return false;
  row.line = line_;
  const std::size_t rowStart = pos_;
  auto tooLong = [&](std::size_t fieldBytes) {
    if (fieldBytes > kMaxFieldBytes) {
      Fail(line_, "field " + std::to_string(row.fields_.size() + 1) + " is longer than " +
                      std::to_string(kMaxFieldBytes) + " bytes, the most a field may have");
    }
    if (pos_ - rowStart > kMaxLineBytes) {
      Fail(row.line, "the line is longer than " + std::to_string(kMaxLineBytes) +
                         " bytes, the most a line may have");
    }
  };
  std::vector<std::pair<std::size_t, std::size_t>> quoted;  // (field, offset in scratch_)
  std::vector<std::size_t> lengths;
  while (true) {
    // Blanks before an opening quote are not part of the field.
    std::size_t quote = pos_;
    while (quote < text_.size() && (text_[quote] == ' ' || text_[quote] == '\t')) ++quote;
    if (quote < text_.size() && text_[quote] == '"') {
      pos_ = quote;
      const std::size_t startLine = line_;
      ++pos_;
      const std::size_t offset = scratch_.size();
      while (true) {
        if (pos_ >= text_.size()) Fail(startLine, "quoted field is not closed");
        const char c = text_[pos_++];
        if (c == '"') {
          if (pos_ < text_.size() && text_[pos_] == '"') {
            scratch_.push_back('"');
            ++pos_;
            continue;
          }
          break;
        }
        if (c == '\n') ++line_;
        scratch_.push_back(c);
        tooLong(scratch_.size() - offset);
      }
      // Only blanks may stand between the closing quote and the separator.
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
      if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
        Fail(line_, "unexpected text after the closing quote of field " +
                        std::to_string(row.fields_.size() + 1));
      }
      quoted.emplace_back(row.fields_.size(), offset);
      lengths.push_back(scratch_.size() - offset);
      row.fields_.emplace_back();  // filled in below, once scratch_ no longer grows
    } else {
      const std::size_t start = pos_;
      // Stops one byte past the limit, so that a huge field costs no more.
      const std::size_t stop = std::min(text_.size(), start + kMaxFieldBytes + 1);
      while (pos_ < stop && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r')
        ++pos_;
      tooLong(pos_ - start);
      row.fields_.push_back(TrimBlanks(text_.substr(start, pos_ - start)));
    }
    if (pos_ >= text_.size()) break;
    const char sep = text_[pos_++];
    if (sep == ',') continue;
    if (sep == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    break;
  }
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    row.fields_[quoted[i].first] = std::string_view(scratch_).substr(quoted[i].second, lengths[i]);
  }
  return true;
}

void CsvTable::ForEachRow(const std::function<void(const CsvRow&)>& fn,
                          const std::function<void(double)>& progress) {
  CsvRow row;
  std::size_t rows = 0;
  while (ReadRecord(row)) {
    if (row.fields_.size() != header_.size()) {
      // A trailing comma too many or too few is the commonest fault; say which.
      Fail(row.line, "expected " + std::to_string(header_.size()) +
                         " fields as in the header, found " + std::to_string(row.fields_.size()));
    }
    fn(row);
    if (progress && (++rows & 0xFFFF) == 0) {
      progress(static_cast<double>(pos_) / static_cast<double>(text_.size()));
    }
  }
  if (progress) progress(1.0);
}

}  // namespace pendlix::gtfs
