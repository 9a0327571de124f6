/*
 * Gives the importer the files of a feed by name, whether the feed is a folder or a zip archive.
 * OpenFeed picks the variant: the folder goes to disk on each Read, while the zip is loaded whole
 * into memory when it is opened and serves its members from there. Both load files through
 * ReadWholeFile, which enforces a byte limit. OpenFeeds refuses duplicates first, then opens the
 * feeds in the order given, so positions in `inputs` and `sources` match the paths.
 */
#include "tools/gtfs/feed_source.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "data/data_error.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

// Offsets in a zip archive without zip64 have 32 bits.
constexpr std::size_t kMaxArchiveBytes = std::size_t{4} << 30;

// Reads at most `limit` bytes; a longer file is refused before it is read.
std::string ReadWholeFile(const fs::path& path, std::size_t limit, std::string_view what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot open file");
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // When the size cannot be determined, this check is skipped and the count in the loop below
  // enforces the limit alone.
  if (!ec && size > limit) {
    throw DataError(path.string() + ": " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(limit) + " " + std::string(what));
  }
  std::string text;
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char buf[1 << 16];
  // The last block is usually short: read() then fails although gcount() is above zero, so the
  // second condition keeps the tail. A file of 70000 bytes arrives as 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit)
      throw DataError(path.string() + ": more bytes than the " + std::to_string(limit) + " " +
                      std::string(what));
  }
  if (in.bad()) throw DataError(path.string() + ": read error");
  return text;
}

class FolderFeed final : public FeedSource {
 public:
  explicit FolderFeed(fs::path dir) : dir_(std::move(dir)) {}
  std::optional<std::string> Read(std::string_view file) const override {
    const fs::path path = dir_ / file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return ReadWholeFile(path, kMaxTableBytes, "a table may have");
  }

 private:
  fs::path dir_;
};

class ZipFeed final : public FeedSource {
 public:
  explicit ZipFeed(const fs::path& zip)
      : zip_(ReadWholeFile(zip, kMaxArchiveBytes, "a zip archive may have (4 GiB)"),
             zip.filename().string()) {}
  std::optional<std::string> Read(std::string_view file) const override {
    const ZipArchive::Member* m = zip_.Find(file);
    if (m == nullptr) return std::nullopt;
    return zip_.Read(*m);
  }

 private:
  ZipArchive zip_;
};

}  // namespace

std::unique_ptr<FeedSource> OpenFeed(const fs::path& feed) {
  std::error_code ec;
  if (fs::is_directory(feed, ec)) return std::make_unique<FolderFeed>(feed);
  if (!fs::exists(feed, ec)) throw DataError(feed.string() + ": no such file or folder");
  return std::make_unique<ZipFeed>(feed);
}

OpenedFeeds OpenFeeds(const std::vector<fs::path>& paths) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      std::error_code ec;
      // equivalent() also catches two spellings of one path. With `ec` it does not throw for a
      // path that does not exist; OpenFeed reports that one below.
      if (paths[i] == paths[j] || fs::equivalent(paths[i], paths[j], ec)) {
        throw DataError(paths[i].string() + ": the same feed is given twice");
      }
    }
  }
  OpenedFeeds out;
  for (const fs::path& p : paths) {
    std::size_t sameName = 0;
    // The count includes `p` itself, so 1 means the name is unique. a/gtfs.zip and b/gtfs.zip both
    // count 2 and are named by their full paths.
    for (const fs::path& q : paths) sameName += q.filename() == p.filename() ? 1u : 0u;
    out.sources.push_back(OpenFeed(p));
    // The raw pointer targets the heap object, not the unique_ptr, so it stays valid when
    // `sources` grows or the result is moved.
    out.inputs.push_back({sameName > 1 ? p.string() : p.filename().string(), out.sources.back().get()});
  }
  return out;
}

}  // namespace pendlix::gtfs
