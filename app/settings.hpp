// The settings file (its bytes: app/settings_record.hpp). It restores the
// last inputs at start-up. Each data set keeps its own file, since the record
// holds positions in that data set's lists.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/settings_record.hpp"

namespace pendlix {

// Reads the file at `path` into `record`, value by value. Nothing there (or a
// folder): returns false and leaves the record alone. A file that cannot be
// opened, is no regular file (a FIFO, a device) or is shorter than 28 bytes
// throws std::runtime_error after the values read so far have been stored;
// bytes after the 28th are ignored.
bool LoadSettings(SettingsRecord& record, const QString& path);
// As LoadSettings, but the file must be whole: exactly 28 bytes beginning
// with the marker. Anything else throws std::runtime_error naming the path
// and leaves the record alone; the next save replaces the file.
bool LoadWholeSettings(SettingsRecord& record, const QString& path);

// Writes the 28 bytes to a new file beside `path` and renames it into place,
// so that a failed write leaves the old file as it was. A symbolic link stays
// a link: the file at its end is replaced. A write-protected file or one that
// is not a regular file is not replaced. The new file keeps the old one's
// permissions; a first file gets those the user's umask gives. Temporary
// files left by a close that was killed are removed. Throws
// std::runtime_error when the file cannot be written.
void SaveSettings(const SettingsRecord& record, const QString& path);

// The helpers the settings files share with the window's other files.
struct SmallFile {
  QByteArray bytes;        // at most the bytes asked for
  std::uint64_t size = 0;  // of the whole file
};
// The first `maxBytes` bytes of the file at `path`; none when there is no
// such file or it is a folder. A FIFO is opened without waiting for a writer;
// anything but a regular file (a FIFO, a device) throws std::runtime_error, as
// does a file that cannot be opened.
std::optional<SmallFile> ReadSmallFile(const QString& path, std::size_t maxBytes);
// The file a write to `path` must replace: symbolic links are followed to
// their end, so that the link itself stays and its target gets the new bytes.
// The end may not exist yet.
std::string FinalTarget(const QString& path);
// Throws std::runtime_error "E/A-Fehler bei PATH: WHY".
[[noreturn]] void IoError(const QString& path, const QString& why);
extern const QString kNotRegular;

// Where the window keeps the choices made with one data set. The built-in data
// set keeps "pendlix.ini" in the working directory, as it always has; any
// other data set keeps a file of the same form in the user's configuration
// folder, named after a hash of the data set's file path, so that two data
// sets never share list positions.
class SettingsStore {
 public:
  static SettingsStore ForBuiltinDataset();
  // `datasetFile` is made absolute first: the same file gives the same store
  // whatever the working directory.
  // The hash is taken of the path's bytes (see file_path.hpp).
  static SettingsStore ForDatasetFile(const std::filesystem::path& datasetFile);
  // The window's rule: an empty path stands for the built-in set.
  static SettingsStore ForDataset(const std::filesystem::path& datasetFile) {
    return datasetFile.empty() ? ForBuiltinDataset() : ForDatasetFile(datasetFile);
  }

  const QString& Path() const { return path_; }
  // As LoadSettings for pendlix.ini, as LoadWholeSettings for the others.
  bool Load(SettingsRecord& record) const;
  // As SaveSettings; creates the configuration folder first when needed.
  void Save(const SettingsRecord& record) const;

 private:
  SettingsStore(QString path, bool inConfigFolder)
      : path_(std::move(path)), inConfigFolder_(inConfigFolder) {}
  QString path_;
  bool inConfigFolder_;
};

}  // namespace pendlix
