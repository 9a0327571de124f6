// Which data set the window shows: the built-in one or one opened from a file
// (the binary form, or a folder in the text form), and the choice made at
// start-up between the command line, the set open at the last close and the
// built-in set.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <span>

#include "data/dataset.hpp"

namespace pendlix {

struct WindowDataset {
  Dataset data;
  // Absolute path of the file or text-form folder (AbsoluteFilePath); empty
  // for the built-in set.
  std::filesystem::path file;
};

// The value of pendlix's --data option in `arguments` (main's argv after
// QApplication took its own options), as its bytes: the last of "--data FILE"
// and "--data=FILE" before a "--". Empty when there is none. QCommandLineParser
// has checked the arguments already but sees them decoded, and a name whose
// bytes are not UTF-8 would not survive that.
std::filesystem::path DataArgument(std::span<char* const> arguments);

// Loads and checks the data set at `file`. Throws std::runtime_error with a
// German message that names the file (ShownPath) and says what is wrong.
WindowDataset LoadWindowDataset(const std::filesystem::path& file);

// What a file dialog returned, as a data set path: the dialog picks files
// only, so a text-form folder is chosen by its "stations.tsv".
std::filesystem::path DatasetPathOfChosenFile(const QString& chosen);

// The name that stands for the data set in the window title: its own name,
// else the name of its file; empty for the built-in set.
QString DatasetDisplayName(const Dataset& data, const std::filesystem::path& file);

struct StartDataset {
  WindowDataset dataset;
  // Why the built-in set is shown instead of the one asked for; empty when it
  // is the one asked for.
  QString notice;
};

// `requested` (pendlix --data) when given, else `remembered` (the set open at
// the last close) when given; the built-in set, from `builtin`, when neither is
// given or the one asked for has gone or cannot be opened.
StartDataset ChooseStartDataset(const std::filesystem::path& requested,
                                const std::filesystem::path& remembered,
                                const std::function<Dataset()>& builtin);

}  // namespace pendlix
