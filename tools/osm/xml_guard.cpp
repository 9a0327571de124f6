/*
 * Reads an OpenStreetMap XML file on a thread of its own and hands its checked text to a parser
 * through a pipe. The constructor opens the file, picks a source by the ending of its name and
 * starts the copier, which moves each chunk from the source through the guard into the pipe. The
 * reader opens the path of the read end, after which the stream must drop its own descriptor of
 * it. Finish closes that descriptor if it is still open, joins the thread and only then looks at
 * the error the thread left.
 */
#include "tools/osm/xml_guard.hpp"

#include <bzlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include "data/data_error.hpp"

namespace pendlix::osm {

namespace fs = std::filesystem;

bool XmlGuard::Fail(std::string why) {
  error_ = std::move(why) + " (at byte " + std::to_string(offset_) + " of the text)";
  return false;
}

// A value over the bound ends at the bound, less a character or entity it
// would split, so the parser still sees well-formed text.
void XmlGuard::CutValue() {
  ++valuesCut_;
  dropping_ = true;
  std::size_t n = pending_.size();
  // Steps back over continuation bytes (10xxxxxx) to the byte that starts the last character. If
  // 1024 bytes end in E2 82, the start byte asks for three bytes and only two are there, so n
  // drops to 1022.
  std::size_t lead = n;
  while (lead > 0 && n - lead < 4 && (static_cast<unsigned char>(pending_[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const auto b = static_cast<unsigned char>(pending_[lead - 1]);
    const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n - (lead - 1) < need) n = lead - 1;
  }
  pending_.resize(n);
  // An ampersand with no semicolon after it begins an entity cut in two: a value ending in "&am"
  // loses those three bytes.
  const std::size_t amp = pending_.rfind('&');
  if (amp != std::string::npos && pending_.find(';', amp) == std::string::npos) pending_.resize(amp);
}

// A byte inside an attribute value waits in pending_ until the closing quote, since CutValue may
// still have to shorten the value; other bytes go straight to out. Dropped bytes count towards
// offset_ and markup_ all the same, so a cut value can still push its tag over the markup bound.
bool XmlGuard::Step(char c, std::string& out) {
  ++offset_;
  if (state_ != State::kText && ++markup_ > kMaxMarkupBytes) {
    return Fail("a piece of markup longer than " + std::to_string(kMaxMarkupBytes / 1024) + " KiB");
  }
  switch (state_) {
    case State::kText:
      if (c == '<') {
        state_ = State::kOpen;
        markup_ = 1;
      }
      break;
    case State::kOpen:
      closing_ = c == '/';
      state_ = c == '!' ? State::kBang : c == '?' ? State::kPi : State::kTag;
      bang_.clear();
      last_ = c;
      break;
    case State::kBang: {
      bang_ += c;
      static constexpr std::string_view kComment = "--", kCData = "[CDATA[";
      if (bang_ == kComment) {
        state_ = State::kComment;
      } else if (bang_ == kCData) {
        state_ = State::kCData;
      } else if (!kComment.starts_with(bang_) && !kCData.starts_with(bang_)) {
        return Fail("a document type declaration, which map data never has");
      }
      bang_.resize(std::min<std::size_t>(bang_.size(), 7));
      last_ = 0;
      break;
    }
    case State::kComment:
    case State::kCData:
    case State::kPi: {
      // The end: "-->", "]]>" or "?>"; bang_ keeps the two bytes before.
      const char end = state_ == State::kComment ? '-' : state_ == State::kCData ? ']' : '?';
      // A processing instruction ends on two bytes, the other two on three. last_ is 0 on entering
      // a comment, so the opening dashes do not count towards its end: "<!-->" leaves it open and
      // "<!---->" closes it.
      const bool closes = c == '>' && last_ == end && (state_ == State::kPi || bang_ == std::string(2, end));
      bang_ = std::string(1, last_) + c;
      last_ = c;
      if (closes) state_ = State::kText;
      break;
    }
    case State::kTag:
      if (quote_ != 0) {
        if (c == quote_) {
          // The held value goes out first and its quote follows below. last_ still holds the
          // opening quote, so a slash inside a value is not taken for the one in "/>".
          out += pending_;
          pending_.clear();
          quote_ = 0;
          dropping_ = false;
          break;
        }
        if (dropping_) return true;
        // The 1025th byte triggers the cut and is itself dropped; dropping_ then swallows the rest
        // up to the closing quote.
        if (++value_ > kMaxValueBytes) {
          CutValue();
          return true;
        }
        pending_ += c;
        return true;
      }
      if (c == '"' || c == '\'') {
        quote_ = c;
        value_ = 0;
      } else if (c == '>') {
        state_ = State::kText;
        if (closing_) {
          // Back at depth 1 an object has closed, so the next one counts from zero. In
          // "<osm><node><tag/></node>" osm makes the depth 1 and node makes it 2, so the tag
          // counts as a member of that node.
          if (--depth_ == 1) children_ = 0;
        } else {
          if (depth_ == 2 && ++children_ > kMaxChildren) {
            return Fail("an object with more than " + std::to_string(kMaxChildren) + " members");
          }
          // A self-closing tag opens no level, so the slash has to be tested before the increment.
          if (last_ != '/' && ++depth_ > kMaxDepth) return Fail("markup nested deeper than " + std::to_string(kMaxDepth));
        }
      }
      last_ = c;
      break;
  }
  out += c;
  return true;
}

// The state lives in the members, so a chunk may end inside a tag, a value or a character and the
// next call goes on from there.
bool XmlGuard::Feed(std::string_view in, std::string& out) {
  for (const char c : in) {
    if (!Step(c, out)) return false;
  }
  return true;
}

bool IsXmlMapFile(const fs::path& file) {
  const std::string name = file.filename().string();
  for (std::string_view end : {".osm", ".osm.gz", ".osm.bz2", ".xml", ".xml.gz", ".xml.bz2"}) {
    if (name.ends_with(end)) return true;
  }
  return false;
}

struct GuardedXmlStream::Impl {
  fs::path file;
  int readFd = -1, writeFd = -1;
  std::thread copier;
  std::atomic<std::uint64_t> consumed{0};
  std::uint64_t size = 0;
  std::optional<std::string> error;  // written by the copier, read after the join

  // Decompressed bytes into `buf`; 0 at the end; throws DataError.
  struct Source {
    virtual ~Source() = default;
    virtual std::size_t Read(char* buf, std::size_t n) = 0;
    virtual std::uint64_t Consumed() const = 0;
  };

  struct Plain : Source {
    int fd;
    std::uint64_t done = 0;
    explicit Plain(int f) : fd(f) {}
    ~Plain() override { ::close(fd); }
    std::size_t Read(char* buf, std::size_t n) override {
      for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r >= 0) {
          done += static_cast<std::uint64_t>(r);
          return static_cast<std::size_t>(r);
        }
        if (errno != EINTR) throw DataError("read error");
      }
    }
    std::uint64_t Consumed() const override { return done; }
  };

  struct Gzip : Source {
    gzFile gz;
    explicit Gzip(int fd) : gz(gzdopen(fd, "rb")) {
      // gzdopen leaves the descriptor open when it fails, and a constructor that throws gets no
      // destructor call, so the descriptor is closed here.
      if (!gz) {
        ::close(fd);
        throw DataError("cannot read it as gzip");
      }
    }
    ~Gzip() override { gzclose(gz); }
    std::size_t Read(char* buf, std::size_t n) override {
      const int r = gzread(gz, buf, static_cast<unsigned>(n));
      if (r < 0) {
        int code = 0;
        throw DataError(std::string("broken gzip data (") + gzerror(gz, &code) + ")");
      }
      return static_cast<std::size_t>(r);
    }
    std::uint64_t Consumed() const override { return static_cast<std::uint64_t>(std::max<z_off_t>(0, gzoffset(gz))); }
  };

  // Several bzip2 streams one after the other (as parallel compressors
  // write them) are one file.
  struct Bzip2 : Source {
    FILE* f;
    BZFILE* bz = nullptr;
    bool atEnd = false;
    explicit Bzip2(int fd) : f(fdopen(fd, "rb")) {
      if (!f) {
        ::close(fd);
        throw DataError("cannot open it");
      }
      Open(nullptr, 0);
    }
    ~Bzip2() override {
      int err = 0;
      if (bz) BZ2_bzReadClose(&err, bz);
      std::fclose(f);
    }
    void Open(void* unused, int n) {
      int err = 0;
      bz = BZ2_bzReadOpen(&err, f, 0, 0, unused, n);
      if (err != BZ_OK) throw DataError("cannot read it as bzip2");
    }
    std::size_t Read(char* buf, std::size_t n) override {
      while (!atEnd) {
        int err = 0;
        const int r = BZ2_bzRead(&err, bz, buf, static_cast<int>(n));
        if (err == BZ_OK && r > 0) return static_cast<std::size_t>(r);
        if (err != BZ_OK && err != BZ_STREAM_END) throw DataError("broken bzip2 data");
        if (err == BZ_STREAM_END) {
          void* unusedPtr = nullptr;
          int unusedN = 0;
          BZ2_bzReadGetUnused(&err, bz, &unusedPtr, &unusedN);
          // The bytes read past the end of the stream lie in a buffer that BZ2_bzReadClose frees,
          // so they are copied first. They begin the next stream and have to be handed to Open.
          const std::string unused(static_cast<const char*>(unusedPtr), static_cast<std::size_t>(unusedN));
          BZ2_bzReadClose(&err, bz);
          bz = nullptr;
          const int next = std::fgetc(f);
          if (unused.empty() && next == EOF) {
            atEnd = true;
          } else {
            if (next != EOF) std::ungetc(next, f);
            Open(const_cast<char*>(unused.data()), static_cast<int>(unused.size()));
          }
        }
        if (r > 0) return static_cast<std::size_t>(r);
      }
      return 0;
    }
    std::uint64_t Consumed() const override {
      const long at = std::ftell(f);
      return at > 0 ? static_cast<std::uint64_t>(at) : 0;
    }
  };

  void Copy(std::unique_ptr<Source> source) {
    // A reader that stops early closes the pipe: the write then fails with
    // EPIPE, which must not end the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    const std::string name = file.string();
    const bool compressed = !name.ends_with(".osm") && !name.ends_with(".xml");
    // A compressed file of 1 MiB may grow to 164 MiB: 100 times its size plus the 64 MiB
    // allowance. Plain files are not held to this limit.
    const std::uint64_t limit = size * kMaxExpansion + kExpansionAllowance;
    XmlGuard guard;
    std::string chunk(1 << 16, '\0'), out;
    std::uint64_t total = 0;
    try {
      for (;;) {
        const std::size_t n = source->Read(chunk.data(), chunk.size());
        consumed = source->Consumed();
        if (n == 0) break;
        total += n;
        if (compressed && total > limit) {
          error = name + ": decompresses to more than " + std::to_string(kMaxExpansion) +
                  " times its size; that is no map extract";
          break;
        }
        out.clear();
        const bool ok = guard.Feed(std::string_view(chunk.data(), n), out);
        // Written even when the guard has refused, as out then holds text from before the bound. A
        // reader that has gone ends the copy without an error.
        if (!WriteAll(out)) break;
        if (!ok) {
          error = name + ": " + guard.Error() + "; that is no map extract";
          break;
        }
      }
    } catch (const DataError& e) {
      error = name + ": " + e.what();
    }
    ::close(writeFd);
    // Closing the write end gives the reader its end of file after success and failure alike; only
    // the result of Finish tells the two apart.
    writeFd = -1;
  }

  // False when the reader has gone.
  bool WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t w = ::write(writeFd, bytes.data(), bytes.size());
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
  }
};

GuardedXmlStream::GuardedXmlStream(const fs::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw DataError(file.string() + ": cannot open the file");
  std::error_code ec;
  impl_->size = fs::file_size(file, ec);
  std::unique_ptr<Impl::Source> source;
  const std::string name = file.filename().string();
  if (name.ends_with(".gz")) {
    source = std::make_unique<Impl::Gzip>(fd);
  } else if (name.ends_with(".bz2")) {
    source = std::make_unique<Impl::Bzip2>(fd);
  } else {
    source = std::make_unique<Impl::Plain>(fd);
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw DataError(file.string() + ": cannot open a pipe");
  impl_->readFd = fds[0];
  impl_->writeFd = fds[1];
  impl_->copier = std::thread([this, s = std::move(source)]() mutable { impl_->Copy(std::move(s)); });
}

GuardedXmlStream::~GuardedXmlStream() { Finish(); }

std::string GuardedXmlStream::ReaderPath() const { return "/dev/fd/" + std::to_string(impl_->readFd); }

// Once the reader has its own descriptor, this one must go: while a read end is open, a write to a
// full pipe blocks instead of failing with EPIPE. A second call does nothing, as readFd is then
// -1.
void GuardedXmlStream::ReaderOpened() {
  if (impl_->readFd >= 0) ::close(impl_->readFd);
  impl_->readFd = -1;
}

std::optional<std::string> GuardedXmlStream::Finish() {
  ReaderOpened();  // nobody reads any more: a copier still writing stops
  // Joining before the read end is closed could wait for ever on a blocked write. The joinable
  // test lets the destructor call Finish a second time.
  if (impl_->copier.joinable()) impl_->copier.join();
  return impl_->error;
}

double GuardedXmlStream::Fraction() const {
  // Both numbers count bytes of the file as stored, not of the decompressed text.
  return impl_->size == 0 ? 0 : std::min(1.0, static_cast<double>(impl_->consumed) / static_cast<double>(impl_->size));
}

}  // namespace pendlix::osm
