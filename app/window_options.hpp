// The window's settings that the 28-byte settings file has no room for. They
// live in an INI file in the user's configuration folder (QSettings), so that
// the settings file keeps its form byte for byte.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "data/quantities.hpp"
#include "planner/station_reserve.hpp"

namespace pendlix {

struct WindowOptions {
  bool showWalkTime = false;  // "Gehzeit anzeigen"
  // The data set open at the last close, to be opened again at the next start:
  // the absolute path of its file or text-form folder; empty for the built-in
  // one. Stored as text when its bytes are UTF-8, else as bytes.
  std::filesystem::path datasetFile;
  // "Reisetag", the last travel date chosen with a data set that has a
  // calendar (days since 1970-01-01).
  std::optional<DayNumber> travelDay;
  // The reserve at the station on the way back, in minutes; a stored value
  // outside its range (IsStationReserve) counts as none.
  Minutes stationReserve = kDefaultStationReserve;
};

// <configuration folder>/<application name>/window.conf, e.g.
// ~/.config/Pendlix/window.conf; follows XDG_CONFIG_HOME.
QString WindowOptionsPath();

// The options stored at `path`; the defaults for whatever is missing. A file
// that is not a regular file (a FIFO is never waited on) or not an INI text
// of ours gives the defaults and, in `problem` when given, a message naming
// the path; the next save replaces such a file.
WindowOptions LoadWindowOptions(const QString& path, QString* problem = nullptr);
// Writes the options to `path`, creating its folder: complete in a new file
// before it takes the old one's place. A symbolic link stays a link and the
// file at its end is replaced. Throws std::runtime_error when they cannot be
// written, a FIFO or a device in the file's place included.
void SaveWindowOptions(const WindowOptions& options, const QString& path);

}  // namespace pendlix
