// Two small GTFS feeds imported as one set, as `pendlix-data import-gtfs A B`
// reads them: the shared stations, the joins across feeds, the courses both
// publish. The input holds both feeds as text: the feeds apart by a line
// "====", each feed's tables by a line "## NAME" (then the table's rows). What
// the import gives must pass the check, since the tool writes it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/check.hpp"
#include "data/data_error.hpp"
#include "tools/gtfs/build_dataset.hpp"
#include "tools/gtfs/feed_source.hpp"

namespace {

using namespace pendlix;

class TextFeed final : public gtfs::FeedSource {
 public:
  std::optional<std::string> Read(std::string_view file) const override {
    const auto it = files_.find(std::string(file));
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> files_;
};

// Splits the input into feeds and their tables; text before the first
// "## NAME" line of a feed is dropped.
std::vector<TextFeed> Feeds(std::string_view input) {
  std::vector<TextFeed> feeds(1);
  std::string* table = nullptr;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line == "====") {
      feeds.emplace_back();
      table = nullptr;
    } else if (line.starts_with("## ")) {
      table = &feeds.back().files_[std::string(line.substr(3))];
    } else if (table != nullptr) {
      table->append(line).push_back('\n');
    }
  }
  return feeds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<TextFeed> feeds =
      Feeds(std::string_view(reinterpret_cast<const char*>(data), size));
  if (feeds.size() > 4) return 0;  // a set of a few feeds is what the merge is about
  std::vector<gtfs::FeedInput> inputs;
  for (std::size_t i = 0; i < feeds.size(); ++i) inputs.push_back({"feed" + std::to_string(i), &feeds[i]});
  gtfs::ImportOptions options;
  options.date = *gtfs::ParseIsoDate("2025-06-17");  // inside the seed feeds' calendars
  options.days = 2;
  gtfs::ImportResult result;
  try {
    result = gtfs::ImportFeeds(inputs, options);
  } catch (const DataError&) {
    return 0;
  }
  const auto failures = CheckDataset(result.data);
  if (!failures.empty()) {
    std::fprintf(stderr, "the import of the set built a data set that fails the check: %s\n",
                 failures.front().ToString().c_str());
    std::abort();
  }
  return 0;
}
