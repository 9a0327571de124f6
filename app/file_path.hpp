// Paths of the user's files as the file system holds them. On Linux a file
// name is bytes, which need not be UTF-8 (a name made under another locale, a
// copied archive); Qt's QString file names turn such bytes into U+FFFD for
// good, so the window keeps the path of a data set as std::filesystem::path
// from the command line (or window.conf) to the open call, and makes a
// QString of it only to show it.
#pragma once

#include <QString>
#include <filesystem>

namespace pendlix {

// `file` made absolute against the working directory and cleaned by its
// text alone ("." and "name/.." dropped, repeated and trailing separators
// removed), as QFileInfo::absoluteFilePath makes a name.
std::filesystem::path AbsoluteFilePath(const std::filesystem::path& file);

// The path for people to read: its bytes as UTF-8, a byte that is not
// shown as U+FFFD (QFile::decodeName).
QString ShownPath(const std::filesystem::path& file);

// A path Qt gave as text (a file dialog's choice), as bytes (QFile::encodeName).
std::filesystem::path PathOfQString(const QString& name);

}  // namespace pendlix
