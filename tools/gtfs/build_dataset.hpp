// Turns a GTFS feed into a Pendlix data set for chosen service days: stations
// from stops (grouped by parent station, else by name), one course per trip
// (trips with identical runs share one), stop records with departure chains,
// course texts in the text pool. Everything happens in memory; nothing is
// written here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "tools/gtfs/feed_source.hpp"
#include "tools/gtfs/gtfs_tables.hpp"
#include "tools/gtfs/service_days.hpp"

namespace pendlix::gtfs {

struct BoundingBox {
  double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
  bool Contains(double lat, double lon) const {
    return lat >= minLat && lat <= maxLat && lon >= minLon && lon <= maxLon;
  }
};

struct ImportOptions {
  Day date{};
  int days = 1;  // service days date, date + 1, ...
  std::optional<BoundingBox> box;
};

struct ImportSummary {
  std::size_t tripsRunning = 0;   // trips whose service runs on a selected day
  std::size_t tripsImported = 0;  // of those, trips that gave at least one course
  std::size_t tripsFolded = 0;    // trips that ran exactly like another and share its course
  std::size_t tripsSplit = 0;     // trips cut in two or more courses (they call twice somewhere)
  RejectLog rejects;
  std::vector<std::string> notes;  // shortened or renamed station names
};

struct ImportResult {
  Dataset data;
  ImportSummary summary;
};

// Stage name and fraction done (0..1), for a progress display.
using Progress = std::function<void(std::string_view stage, double fraction)>;

// Throws DataError for a malformed file (file, line, reason), for a selection
// without any trip, and for a selection that overflows the 16-bit numbering
// (which table, by how much, how to narrow it).
ImportResult ImportFeed(const FeedSource& feed, const ImportOptions& options,
                        const Progress& progress = {});

// Name for a station list of at most `limit` characters: cut at a word
// boundary where that keeps most of it, else cut hard and marked with ".".
std::string ShortenName(std::string_view utf8, std::size_t limit);

}  // namespace pendlix::gtfs
