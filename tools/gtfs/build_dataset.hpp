// Turns one or several GTFS feeds into a Pendlix data set for chosen service
// days: stations from stops (grouped by parent station, else by name, the
// same stop of two feeds taken as one, then joined where a traveller can
// change between them), one course per trip or per run of a
// trip given by headway (trips with identical runs share one), stop records
// with departure chains, course texts in the text pool. Everything happens in
// memory; nothing is written here.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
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

// Stops of different stations closer than this are joined into one station,
// unless the options say otherwise.
inline constexpr double kDefaultJoinMetres = 100;
// A transfer of transfers.txt joins its two stops when it takes at most this
// long (or gives no time); the search counts a change inside a station as
// short, so a longer walk must stay a separate station.
inline constexpr int kMaxJoinTransferSeconds = 300;
// A change between two stops of a joined station without a time in
// transfers.txt takes the walk between them at this speed, in metres a minute
// (4 km/h).
inline constexpr double kWalkMetresPerMinute = 4000.0 / 60;

struct ImportOptions {
  Day date{};
  int days = 1;  // service days date, date + 1, ...
  std::optional<BoundingBox> box;
  double joinMetres = kDefaultJoinMetres;  // 0: no joins by distance
  bool joinTransfers = true;               // join by the short transfers of transfers.txt
};

struct ImportSummary {
  std::size_t tripsRunning = 0;   // trips whose service runs on a selected day
  std::size_t tripsImported = 0;  // of those, trips that gave at least one course
  std::size_t tripsFolded = 0;    // trips that ran exactly like another and share its course
  std::size_t tripsSplit = 0;     // trips cut in two or more courses (they call twice somewhere)
  std::size_t tripsByHeadway = 0;  // imported trips given by frequencies.txt
  std::size_t headwayRuns = 0;     // the runs made of them
  RejectLog rejects;
  std::vector<std::string> joins;  // one line for each station joined of several
  // Beside each line of `joins`: one line per member, the minutes a change
  // from it to each other member takes.
  std::vector<std::vector<std::string>> changeTimes;
  std::vector<std::string> notes;  // shortened or renamed station names

  // With several feeds: each feed as given, its services' period and its trips.
  struct Feed {
    std::string name;
    Day periodStart{}, periodEnd{};
    std::size_t tripsRunning = 0, tripsImported = 0;
  };
  std::vector<Feed> feeds;
  std::vector<std::string> warnings;         // feeds that run no trip on the days
  std::size_t stationsSharedAcrossFeeds = 0;  // stations of a later feed that are one of an earlier feed
  std::size_t stationsJoinedAcrossFeeds = 0;  // joined stations whose members come from several feeds
  // Trips of a later feed that run exactly like a course of an earlier feed
  // and became that course, by (earlier, later) feed position.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> tripsSharedAcrossFeeds;
};

// A stop of the feed with its place, and the station it became part of.
struct StationStop {
  StationNo station;
  GeoPoint at;
};

struct ImportResult {
  Dataset data;
  ImportSummary summary;
  std::vector<StationStop> stationStops;  // every stop with a place whose station is kept
};

// Stage name and fraction done (0..1), for a progress display.
using Progress = std::function<void(std::string_view stage, double fraction)>;

// Throws DataError for a malformed file (file, line, reason), for a selection
// without any trip (with the reasons the trips were left out), and for a
// selection that overflows the numbering of a data set (which table, by how
// much, how to narrow it).
ImportResult ImportFeed(const FeedSource& feed, const ImportOptions& options,
                        const Progress& progress = {});

// Several feeds into one data set. Each feed's ids are its own; a stop of a
// later feed with the name of a stop group of an earlier one and within the
// join distance of it is that group's stop. A feed's transfers.txt applies
// between its own stops. A feed that runs no trip on the days is a warning;
// errors name the feed they come from.
ImportResult ImportFeeds(const std::vector<FeedInput>& feeds, const ImportOptions& options,
                         const Progress& progress = {});

// Name for a station list of at most `limit` characters: cut at the last word
// boundary that lies outside parentheses; a name without such a boundary is
// cut hard and marked with ".".
std::string ShortenName(std::string_view utf8, std::size_t limit);

// Distance in metres between two points given in decimal degrees; exact
// enough for the few hundred metres of a change between stops.
double DistanceMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace pendlix::gtfs
