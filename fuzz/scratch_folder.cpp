/*
 * Makes uniquely named folders with mkdtemp and records each in one shared list, which a single
 * exit handler walks to delete them.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"

namespace pendlix::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path>& Folders() {
  static std::vector<fs::path> folders;
  return folders;
}

void RemoveFolders() {
  for (const fs::path& folder : Folders()) {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

}  // namespace

fs::path MakeScratchFolder(std::string_view what) {
  std::error_code ec;
  const fs::path base =
      ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
  std::string templ = (base / ("pendlix-fuzz-" + std::string(what) + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  // Registered once, after Folders() has built its static list, so at exit the handler runs before
  // that list is destroyed.
  if (Folders().empty()) std::atexit(RemoveFolders);
  Folders().emplace_back(templ);
  return templ;
}

}  // namespace pendlix::fuzz
