// The settings file (its bytes: app/settings_record.hpp). It restores the
// last inputs at start-up.
#pragma once

#include <QString>

#include "app/settings_record.hpp"

namespace pendlix {

// Reads the file at `path` into `record`, value by value. Nothing there (or a
// folder): returns false and leaves the record alone. A file that cannot be
// opened, is no regular file (a FIFO, a device) or is shorter than 28 bytes
// throws std::runtime_error after the values read so far have been stored;
// bytes after the 28th are ignored.
bool LoadSettings(SettingsRecord& record, const QString& path);

// Writes the 28 bytes to a new file beside `path` and renames it into place,
// so that a failed write leaves the old file as it was. A symbolic link stays
// a link: the file at its end is replaced. A write-protected file or one that
// is not a regular file is not replaced. The new file keeps the old one's
// permissions; a first file gets those the user's umask gives. Temporary
// files left by a close that was killed are removed. Throws
// std::runtime_error when the file cannot be written.
void SaveSettings(const SettingsRecord& record, const QString& path);

}  // namespace pendlix
