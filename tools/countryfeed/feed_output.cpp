/*
 * Streams tables into temporary files and renames them over their targets only at the final
 * commit, so an interrupted run leaves the old output as it was. A caller runs Begin, any number
 * of Writes and End for one table at a time, then Commit once. The folder sink gives each table
 * its own temporary file, while the zip sink runs all tables through one file and one deflate
 * stream. Sinks destroyed without Commit take their temporary files with them.
 */
#include "tools/countryfeed/feed_output.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace pendlix::countryfeed {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, const std::string& what) {
  throw std::runtime_error(path.string() + ": " + what);
}

// A new file beside `target` under a name nobody else holds (created
// exclusively, so a planted link is never followed); Commit() renames it
// over `target`, and a file never committed is removed.
class SiblingFile {
 public:
  // Tries the suffixes 0, 1, 2 and so on after the process id. Only a name already taken leads to
  // another try, and after suffix 101 even that is an error.
  explicit SiblingFile(fs::path target) : target_(std::move(target)) {
    for (int k = 0;; ++k) {
      temp_ = target_;
      temp_ += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(k);
      const int fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
          close(fd);
          Fail(temp_, "cannot open");
        }
        return;
      }
      if (errno != EEXIST || k > 100) Fail(temp_, std::strerror(errno));
    }
  }
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;
  // A non-null file_ means Commit never got as far as closing it, so the half-written file is
  // dropped. The error code overload keeps remove from throwing inside a destructor.
  ~SiblingFile() {
    if (file_ != nullptr) {
      std::fclose(file_);
      std::error_code ec;
      fs::remove(temp_, ec);
    }
  }

  std::FILE* Get() const { return file_; }
  void Put(const void* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) Fail(temp_, "write error");
  }
  // Flushes and syncs before the rename, so that the target name never points at data still
  // waiting to reach the disk. Call it once, after the last Put: it closes the file.
  void Commit() {
    const bool ok = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Cleared before anything below can throw, otherwise the destructor would close the same
    // handle again.
    file_ = nullptr;
    std::error_code ec;
    if (!ok || !closed) {
      fs::remove(temp_, ec);
      Fail(temp_, "write error");
    }
    fs::rename(temp_, target_, ec);
    if (ec) {
      fs::remove(temp_, ec);
      Fail(target_, "cannot put the new file in place: " + ec.message());
    }
  }

 private:
  fs::path target_, temp_;
  std::FILE* file_ = nullptr;
};

class FolderSink final : public TableSink {
 public:
  // The result of create_directories is not looked at. Whether a folder is there afterwards
  // decides, which also accepts one that existed before.
  explicit FolderSink(fs::path dir) : dir_(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (!fs::is_directory(dir_)) Fail(dir_, "cannot create the folder");
  }
  void Begin(std::string_view file) override { current_ = std::make_unique<SiblingFile>(dir_ / file); }
  void Write(std::string_view text) override { current_->Put(text.data(), text.size()); }
  // Each table replaces its old file once it is complete.
  void End() override { done_.push_back(std::move(current_)); }
  // The renames happen here, in the order the tables were ended. Until then each finished table
  // waits in done_ with its handle open.
  void Commit() override {
    for (auto& f : done_) f->Commit();
    done_.clear();
  }

 private:
  fs::path dir_;
  std::unique_ptr<SiblingFile> current_;
  std::vector<std::unique_ptr<SiblingFile>> done_;
};

// Little-endian fields of the zip headers.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Every member carries the feed's first day as its date, so that the same
// seed gives the same bytes whenever it runs.
constexpr std::uint32_t kDosTime = 0;
// Packed as years since 1980 from bit 9, month from bit 5 and day in the low five bits: 45 * 512 +
// 12 * 32 + 14 = 23438, which is 14 December 2025.
constexpr std::uint32_t kDosDate = ((2025 - 1980) << 9) | (12 << 5) | 14;
constexpr std::uint64_t kZipLimit = 0xFFFFFFFFull;  // beyond it a zip needs zip64

class ZipSink final : public TableSink {
 public:
  explicit ZipSink(const fs::path& path) : path_(path), file_(path) {
    // zlib reads zalloc, zfree and opaque during deflateInit2, and null there selects its own
    // allocator.
    std::memset(&z_, 0, sizeof z_);
  }
  ~ZipSink() override {
    if (open_) deflateEnd(&z_);
  }

  void Begin(std::string_view file) override {
    Member m;
    m.name = std::string(file);
    m.offset = Offset();
    members_.push_back(m);
    std::vector<std::uint8_t> h;
    // Written with zero checksum and sizes to reserve the space. End overwrites it with a header
    // of the same length, 30 bytes plus the name, so 39 for stops.txt.
    LocalHeader(h, members_.back());
    file_.Put(h.data(), h.size());
    // The negative window size asks for raw deflate data without zlib's own header and trailer, as
    // zip members require.
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      Fail(path_, "cannot start deflating");
    open_ = true;
  }
  void Write(std::string_view text) override {
    Member& m = members_.back();
    // The checksum and size cover the text before compression, while Deflate counts the packed
    // bytes.
    m.crc = crc32_z(m.crc, reinterpret_cast<const Bytef*>(text.data()), text.size());
    m.size += text.size();
    Deflate(text, Z_NO_FLUSH);
  }
  void End() override {
    Deflate({}, Z_FINISH);
    deflateEnd(&z_);
    open_ = false;
    Member& m = members_.back();
    // Checked before the header is rewritten, since its 32-bit fields would cut larger values
    // short.
    if (m.size > kZipLimit || m.packed > kZipLimit) Fail(path_, m.name + " is too large for a zip without zip64");
    // Now that sizes and checksum are known, the local header gets them.
    const auto end = Offset();
    std::vector<std::uint8_t> h;
    LocalHeader(h, m);
    if (fseeko(file_.Get(), static_cast<off_t>(m.offset), SEEK_SET) != 0) Fail(path_, "seek error");
    file_.Put(h.data(), h.size());
    // Back to the end of the packed data, where the next member or the directory has to start.
    if (fseeko(file_.Get(), static_cast<off_t>(end), SEEK_SET) != 0) Fail(path_, "seek error");
  }
  void Commit() override {
    const std::uint64_t directory = Offset();
    std::vector<std::uint8_t> b;
    for (const Member& m : members_) {
      Put32(b, 0x02014b50);
      Put16(b, 20);  // made by
      Put16(b, 20);  // needed to extract
      Put16(b, 0x0800);  // names are UTF-8
      Put16(b, 8);
      Put16(b, kDosTime);
      Put16(b, kDosDate);
      Put32(b, static_cast<std::uint32_t>(m.crc));
      Put32(b, static_cast<std::uint32_t>(m.packed));
      Put32(b, static_cast<std::uint32_t>(m.size));
      Put16(b, static_cast<std::uint32_t>(m.name.size()));
      Put16(b, 0);  // extra
      Put16(b, 0);  // comment
      Put16(b, 0);  // disk
      Put16(b, 0);  // internal attributes
      Put32(b, 0);  // external attributes
      Put32(b, static_cast<std::uint32_t>(m.offset));
      b.insert(b.end(), m.name.begin(), m.name.end());
    }
    // Taken before the closing record is appended to the same buffer, because that record states
    // the size of the directory alone.
    const std::uint64_t size = b.size();
    // Every member starts before the directory, so this check also covers the offsets narrowed to
    // 32 bits above.
    if (directory + size > kZipLimit) Fail(path_, "the feed is too large for a zip without zip64");
    Put32(b, 0x06054b50);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, static_cast<std::uint32_t>(members_.size()));
    Put16(b, static_cast<std::uint32_t>(members_.size()));
    Put32(b, static_cast<std::uint32_t>(size));
    Put32(b, static_cast<std::uint32_t>(directory));
    Put16(b, 0);
    file_.Put(b.data(), b.size());
    file_.Commit();
  }

 private:
  struct Member {
    std::string name;
    std::uint64_t offset = 0, size = 0, packed = 0;
    uLong crc = 0;
  };

  std::uint64_t Offset() const {
    const off_t at = ftello(file_.Get());
    if (at < 0) Fail(path_, "cannot tell the write position");
    return static_cast<std::uint64_t>(at);
  }

  static void LocalHeader(std::vector<std::uint8_t>& h, const Member& m) {
    Put32(h, 0x04034b50);
    Put16(h, 20);
    Put16(h, 0x0800);
    Put16(h, 8);
    Put16(h, kDosTime);
    Put16(h, kDosDate);
    Put32(h, static_cast<std::uint32_t>(m.crc));
    Put32(h, static_cast<std::uint32_t>(m.packed));
    Put32(h, static_cast<std::uint32_t>(m.size));
    Put16(h, static_cast<std::uint32_t>(m.name.size()));
    Put16(h, 0);
    h.insert(h.end(), m.name.begin(), m.name.end());
  }

  // Feeds one piece to the stream and writes whatever comes out, which may be nothing while zlib
  // still gathers input. A completely filled buffer may mean more is pending, so the loop goes on.
  // With Z_FINISH it also runs until zlib reports the end of the stream.
  void Deflate(std::string_view in, int flush) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
    std::array<std::uint8_t, 1 << 16> out{};
    int rc = Z_OK;
    do {
      z_.next_out = out.data();
      z_.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&z_, flush);
      if (rc == Z_STREAM_ERROR) Fail(path_, "deflate failed");
      const std::size_t n = out.size() - z_.avail_out;
      file_.Put(out.data(), n);
      members_.back().packed += n;
    } while (z_.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }

  fs::path path_;
  SiblingFile file_;
  z_stream z_;
  bool open_ = false;
  std::vector<Member> members_;
};

}  // namespace

std::unique_ptr<TableSink> OpenOutput(const fs::path& out) {
  // The comparison is case-sensitive, so feed.zip becomes an archive and feed.ZIP a folder.
  if (out.extension() == ".zip") return std::make_unique<ZipSink>(out);
  return std::make_unique<FolderSink>(out);
}

}  // namespace pendlix::countryfeed
