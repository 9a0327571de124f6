#include "data/safe_output.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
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

// Temporaries that a signal ending the program removes, as the destructor
// would have: SIGINT, SIGTERM and SIGHUP. The handler may only use calls
// that are safe in a signal handler, so the paths sit in fixed slots and a
// folder is emptied with the raw directory-reading call.
struct PendingTemporary {
  std::atomic<bool> used{false};
  bool folder = false;
  char path[4096] = {};
};
std::array<PendingTemporary, 16> pendingTemporaries;

void RemoveFolderContents(const char* path) {
  const int dir = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char buf[4096];
  for (;;) {
    const long n = syscall(SYS_getdents64, dir, buf, sizeof buf);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
      const char* name = e->d_name;
      if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) unlinkat(dir, name, 0);
      at += e->d_reclen;
    }
  }
  close(dir);
}

extern "C" void RemoveTemporariesAndDie(int signal) {
  for (PendingTemporary& t : pendingTemporaries) {
    if (!t.used.load(std::memory_order_acquire)) continue;
    if (t.folder) {
      RemoveFolderContents(t.path);
      rmdir(t.path);
    } else {
      unlink(t.path);
    }
  }
  // Die of the signal as the program would have, so the caller sees it.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Installed once, and only over the default action: a program that ignores
// a signal (nohup) or handles it itself keeps doing so.
void WatchEndingSignals() {
  static const bool installed = [] {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
          old.sa_handler != SIG_DFL) {
        continue;
      }
      struct sigaction act {};
      act.sa_handler = RemoveTemporariesAndDie;
      sigemptyset(&act.sa_mask);
      sigaction(sig, &act, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// The slot now holding `path`, or -1 when all are taken (the temporary then
// goes only with the destructor).
int RememberTemporary(const std::string& path, bool folder) {
  WatchEndingSignals();
  if (path.size() >= sizeof(PendingTemporary::path)) return -1;
  static std::atomic<bool> claiming{false};
  while (claiming.exchange(true, std::memory_order_acquire)) {
  }
  int slot = -1;
  for (std::size_t i = 0; i < pendingTemporaries.size() && slot < 0; ++i) {
    PendingTemporary& t = pendingTemporaries[i];
    if (t.used.load(std::memory_order_relaxed)) continue;
    std::memcpy(t.path, path.c_str(), path.size() + 1);
    t.folder = folder;
    t.used.store(true, std::memory_order_release);
    slot = static_cast<int>(i);
  }
  claiming.store(false, std::memory_order_release);
  return slot;
}

void ForgetTemporary(int& slot) {
  if (slot >= 0) pendingTemporaries[static_cast<std::size_t>(slot)].used.store(false, std::memory_order_release);
  slot = -1;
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
  signalSlot_ = RememberTemporary(name, kind_ == Kind::kFolder);
}

StagedOutput::~StagedOutput() {
  ForgetTemporary(signalSlot_);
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
    ForgetTemporary(signalSlot_);
    committed_ = true;
    return;
  }
  struct stat st {};
  if (lstat(target_.c_str(), &st) != 0) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail(target_, "cannot create", errno);
    ForgetTemporary(signalSlot_);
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
  // From here the temporary name holds the old folder or nothing.
  ForgetTemporary(signalSlot_);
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
