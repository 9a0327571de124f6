#include "tools/gtfs/feed_source.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "data/data_error.hpp"
#include "tools/gtfs/zip_archive.hpp"

namespace pendlix::gtfs {
namespace {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot open file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    return ReadWholeFile(path);
  }

 private:
  fs::path dir_;
};

class ZipFeed final : public FeedSource {
 public:
  explicit ZipFeed(const fs::path& zip) : zip_(ReadWholeFile(zip), zip.filename().string()) {}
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

}  // namespace pendlix::gtfs
