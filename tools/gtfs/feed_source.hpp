// Where a feed's files come from: a folder or a .zip archive.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// One feed of a set: the name reports and messages give it, and its files.
struct FeedInput {
  std::string name;
  const FeedSource* source = nullptr;
};

// Feeds opened from paths, named by file name (by the path as given where
// two share a file name). Throws DataError naming the feed that cannot be
// opened, and for a feed given twice.
struct OpenedFeeds {
  std::vector<std::unique_ptr<FeedSource>> sources;
  std::vector<FeedInput> inputs;  // refer to `sources`
};
OpenedFeeds OpenFeeds(const std::vector<std::filesystem::path>& paths);

}  // namespace pendlix::gtfs
