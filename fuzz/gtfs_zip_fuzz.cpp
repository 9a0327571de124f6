// A GTFS feed as a zip archive, as `pendlix-data import-gtfs FEED.zip` reads
// it: the archive, its members, the tables and the import for two service
// days. What the import gives must pass the check, since the tool writes it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/feed_source.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace {

using namespace pendlix;

// The zip feed of feed_source.cpp, over bytes in memory.
class MemoryZipFeed final : public gtfs::FeedSource {
 public:
  explicit MemoryZipFeed(std::string bytes) : zip_(std::move(bytes), "feed.zip") {}
  std::optional<std::string> Read(std::string_view file) const override {
    const gtfs::ZipArchive::Member* m = zip_.Find(file);
    if (m == nullptr) return std::nullopt;
    return zip_.Read(*m);
  }

 private:
  gtfs::ZipArchive zip_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gtfs::ImportOptions options;
  options.date = *gtfs::ParseIsoDate("2025-06-17");  // inside the seed feeds' calendars
  options.days = 2;
  gtfs::ImportResult result;
  try {
    const MemoryZipFeed feed(std::string(reinterpret_cast<const char*>(data), size));
    result = gtfs::ImportFeed(feed, options);
  } catch (const DataError&) {
    return 0;
  }
  const auto failures = CheckDataset(result.data);
  if (!failures.empty()) {
    std::fprintf(stderr, "the import built a data set that fails the check: %s\n",
                 failures.front().ToString().c_str());
    std::abort();
  }
  return 0;
}
