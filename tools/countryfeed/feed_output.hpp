// Where the country feed goes: the GTFS tables as files of a folder or as the
// members of one zip archive (deflated, the form the importer reads). A table
// is streamed in pieces, so that stop_times.txt is never held whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pendlix::countryfeed {

class TableSink {
 public:
  virtual ~TableSink() = default;
  virtual void Begin(std::string_view file) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void End() = 0;
  // Puts everything in place; before this, no existing file has been touched.
  virtual void Commit() = 0;
};

// A path ending in ".zip" gets an archive, anything else a folder (created
// when missing). Throws std::runtime_error naming the path when it cannot be written.
std::unique_ptr<TableSink> OpenOutput(const std::filesystem::path& out);

}  // namespace pendlix::countryfeed
