// The settings file: seven signed 32-bit little-endian integers, 28 bytes,
// no header. It restores the last inputs at start-up. Each data set keeps its
// own file, since the record holds positions in that data set's lists.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <utility>

namespace pendlix {

inline constexpr std::int32_t kSettingsMarker = 1952;
inline constexpr const char* kSettingsFileName = "pendlix.ini";
inline constexpr int kSettingsValues = 7;
inline constexpr int kSettingsBytes = kSettingsValues * 4;

struct SettingsRecord {
  std::int32_t marker = 0;            // 1952 in every file written by a close
  std::int32_t startIndex = 0;        // selection of the start box, -1 = none
  std::int32_t destinationIndex = 0;  // position in the full station list
  std::int32_t fromTime = 0;          // HHMM
  std::int32_t toTime = 0;            // HHMM
  std::int32_t hutIndex = 0;          // selection of the hut box
  std::int32_t carriedValue = 0;      // kept from the file read, written back unchanged

  std::array<std::int32_t*, kSettingsValues> Values() {
    return {&marker, &startIndex, &destinationIndex, &fromTime, &toTime, &hutIndex, &carriedValue};
  }
  std::array<std::int32_t, kSettingsValues> Values() const {
    return {marker, startIndex, destinationIndex, fromTime, toTime, hutIndex, carriedValue};
  }
};

// Reads the file at `path` into `record`, value by value. No regular file
// there: returns false and leaves the record alone. A file that cannot be
// opened or is shorter than 28 bytes throws std::runtime_error after the
// values read so far have been stored; bytes after the 28th are ignored.
bool LoadSettings(SettingsRecord& record, const QString& path);

// Writes the 28 bytes to a new file beside `path` and renames it into place,
// so that a failed write leaves the old file as it was. A write-protected
// file is not replaced. Throws
// std::runtime_error when the file cannot be written.
void SaveSettings(const SettingsRecord& record, const QString& path);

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
  static SettingsStore ForDatasetFile(const QString& datasetFile);

  const QString& Path() const { return path_; }
  // As LoadSettings.
  bool Load(SettingsRecord& record) const;
  // As SaveSettings; creates the configuration folder first when needed.
  void Save(const SettingsRecord& record) const;

 private:
  SettingsStore(QString path, bool createFolder)
      : path_(std::move(path)), createFolder_(createFolder) {}
  QString path_;
  bool createFolder_;
};

}  // namespace pendlix
