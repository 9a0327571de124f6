/*
 * Converts file names between Qt's text and the file system's bytes, and makes a path absolute by
 * its text, without following links or needing the file to exist.
 */
#include "app/file_path.hpp"

#include <QByteArray>
#include <QFile>
#include <string>

namespace pendlix {

std::filesystem::path AbsoluteFilePath(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  // When the working directory cannot be read, the name is still cleaned but may stay relative.
  if (ec) absolute = file;
  absolute = absolute.lexically_normal();
  // "folder/" cleans to a path with an empty last part: the folder's name.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return absolute;
}

QString ShownPath(const std::filesystem::path& file) {
  const std::string& bytes = file.native();
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::filesystem::path PathOfQString(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

}  // namespace pendlix
