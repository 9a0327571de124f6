#include "data/safe_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <system_error>

#include "data/data_error.hpp"
#include "data/text_form.hpp"

namespace pendlix {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& p, const std::string& what, int error) {
  throw DataError(p.string() + ": " + what + " (" + std::strerror(error) + ")");
}

// Permissions a plain create would give, since mkstemp and mkdtemp make
// their results private to the owner.
mode_t UsualMode(mode_t requested) {
  const mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

// The template "DIR/.NAME.tmp-XXXXXX" for mkstemp and mkdtemp.
std::string TemplateFor(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about
  // a string literal + std::string.
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp-XXXXXX";
  return (dir / name).string();
}

}  // namespace

StagedOutput::StagedOutput(const fs::path& target, Kind kind) : target_(target), kind_(kind) {
  if (target_.filename().empty()) throw DataError(target_.string() + ": not a file name");
  struct stat st {};
  if (lstat(target_.c_str(), &st) == 0) {
    if (kind_ == Kind::kFile && S_ISDIR(st.st_mode)) {
      throw DataError(target_.string() + ": is a folder, not a file");
    }
    if (kind_ == Kind::kFolder && !S_ISDIR(st.st_mode)) {
      throw DataError(target_.string() + ": exists and is not a folder");
    }
  }
  std::string name = TemplateFor(target_);
  if (kind_ == Kind::kFile) {
    const int fd = mkstemp(name.data());
    if (fd < 0) Fail(target_, "cannot create a file beside it", errno);
    fchmod(fd, UsualMode(0666));
    close(fd);
  } else {
    if (mkdtemp(name.data()) == nullptr) Fail(target_, "cannot create a folder beside it", errno);
    chmod(name.c_str(), UsualMode(0777));
  }
  temp_ = name;
}

StagedOutput::~StagedOutput() {
  if (committed_ || temp_.empty()) return;
  std::error_code ignored;
  fs::remove_all(temp_, ignored);
}

void StagedOutput::WriteFile(std::span<const std::uint8_t> bytes) {
  // O_NOFOLLOW: the name is ours since mkstemp, but refuse a swapped-in link.
  const int fd = open(temp_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) Fail(target_, "cannot write", errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      close(fd);
      Fail(target_, "cannot write", error);
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0 && errno != EINVAL) {
    const int error = errno;
    close(fd);
    Fail(target_, "cannot write", error);
  }
  if (close(fd) != 0) Fail(target_, "cannot write", errno);
}

void StagedOutput::Commit() {
  if (kind_ == Kind::kFile) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot replace", errno);
    committed_ = true;
    return;
  }
  struct stat st {};
  if (lstat(target_.c_str(), &st) != 0) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot create", errno);
    committed_ = true;
    return;
  }
  if (!S_ISDIR(st.st_mode)) throw DataError(target_.string() + ": exists and is not a folder");
  // Only an earlier output is swapped out: a folder of other files may be
  // someone's work, given by mistake. An earlier data set may hold optional
  // files that the new one leaves out.
  std::set<std::string> ours;
  for (const auto& e : fs::directory_iterator(temp_)) ours.insert(e.path().filename().string());
  for (const std::string_view name : TextFormFileNames()) ours.emplace(name);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(target_, ec)) {
    if (!e.is_regular_file(ec) || e.is_symlink(ec) ||
        !ours.contains(e.path().filename().string())) {
      throw DataError(target_.string() + ": holds other things than a data set (" +
                      e.path().filename().string() + "); give a new or empty folder");
    }
  }
  if (ec) Fail(target_, "cannot read the folder", ec.value());
  // Swap both in one step, so that the target is never missing; the old
  // folder then sits at the temporary name and goes with it.
  if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) Fail(target_, "cannot replace", error);
    // A file system without exchange: move the old folder aside first.
    std::string aside = TemplateFor(target_);
    if (mkdtemp(aside.data()) == nullptr) Fail(target_, "cannot replace", errno);
    if (std::rename(target_.c_str(), aside.c_str()) != 0) {
      const int e = errno;
      fs::remove(aside, ec);
      Fail(target_, "cannot replace", e);
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
      const int e = errno;
      std::rename(aside.c_str(), target_.c_str());
      Fail(target_, "cannot replace", e);
    }
    temp_ = aside;
  }
  committed_ = true;
  fs::remove_all(temp_, ec);
}

void ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
  StagedOutput out(target, StagedOutput::Kind::kFile);
  out.WriteFile(bytes);
  out.Commit();
}

}  // namespace pendlix
