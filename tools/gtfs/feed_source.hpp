// Where a feed's files come from: a folder or a .zip archive.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pendlix::gtfs {

class FeedSource {
 public:
  virtual ~FeedSource() = default;
  // The whole text of one file of the feed (e.g. "stops.txt"); nullopt when
  // the feed does not have it. Throws DataError when it exists but cannot be read.
  virtual std::optional<std::string> Read(std::string_view file) const = 0;
};

// A folder is read directly, anything else is taken for a zip archive.
// Throws DataError when `feed` does not exist or is not a readable archive.
std::unique_ptr<FeedSource> OpenFeed(const std::filesystem::path& feed);

}  // namespace pendlix::gtfs
