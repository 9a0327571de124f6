// Output that replaces a file or a folder only once the new one is complete.
// The new content is written into a temporary sibling with a fresh name,
// created exclusively (so a link planted under a guessable name is never
// followed), and moved into place by Commit; a failed or abandoned output
// removes its temporary and leaves the target byte for byte as it was, and
// so does SIGINT, SIGTERM or SIGHUP while it is pending.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace pendlix {

class StagedOutput {
 public:
  enum class Kind { kFile, kFolder };

  // Creates the temporary sibling of `target`; throws DataError when the
  // target's folder is missing or not writable, or when the target exists as
  // the other kind.
  StagedOutput(const std::filesystem::path& target, Kind kind);
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where to write: the temporary file or folder.
  const std::filesystem::path& Temporary() const { return temp_; }
  const std::filesystem::path& Target() const { return target_; }

  // For a file: writes all of `bytes` to the temporary file and syncs it.
  void WriteFile(std::span<const std::uint8_t> bytes);

  // Moves the temporary into place. A folder that exists is swapped out
  // whole, and only when it holds nothing but files of the names the new
  // folder has (an earlier output of the same kind); otherwise DataError,
  // and the folder stays as it is.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  Kind kind_;
  bool committed_ = false;
  int signalSlot_ = -1;  // where a signal handler finds the temporary
};

// Replaces the file `target` with `bytes`, through a StagedOutput.
void ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace pendlix
