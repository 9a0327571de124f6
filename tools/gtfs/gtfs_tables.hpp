// The rows of stops.txt, routes.txt, trips.txt, stop_times.txt,
// frequencies.txt and transfers.txt that the import needs, read into plain
// structs. Rows that refer to something the feed does not define are left
// out and counted in a RejectLog.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/gtfs/gtfs_index.hpp"

namespace pendlix::gtfs {

// Rows or trips left out of the import, by reason, with the first example.
class RejectLog {
 public:
  void Add(const std::string& reason, const std::string& where);
  // Put before each example from now on: the feed it comes from, in a set of several.
  void SetSource(std::string prefix) { source_ = std::move(prefix); }
  struct Entry {
    std::size_t count = 0;
    std::string firstExample;  // "stop_times.txt line 12" or a trip id
  };
  const std::map<std::string, Entry>& Entries() const { return entries_; }

 private:
  std::map<std::string, Entry> entries_;
  std::string source_;
};

struct GtfsStop {
  std::string id;
  std::string name;    // UTF-8, blanks collapsed
  std::string parent;  // parent_station, may name a stop the file lacks
  std::optional<double> lat, lon;
};

struct GtfsRoute {
  std::string shortName, longName;
  int type = 3;
};

struct GtfsTrip {
  std::string id;
  GtfsRouteNo route = GtfsRouteNo::None();
  GtfsServiceNo service = GtfsServiceNo::None();  // None() when it names no service
  std::string shortName;
};

// Minutes after midnight of the service day; -1 where the feed leaves the time empty.
struct GtfsStopTime {
  GtfsTripNo trip = GtfsTripNo::None();
  GtfsStopNo stop = GtfsStopNo::None();
  int sequence = 0;
  int arrival = -1;
  int departure = -1;
  bool passOnly = false;  // neither boarding nor alighting (pickup and drop-off type 1)
  std::size_t line = 0;   // line of stop_times.txt, for messages
};

struct StopList {
  IndexedVector<GtfsStopNo, GtfsStop> stops;
  std::unordered_map<std::string, GtfsStopNo> index;
};
StopList ReadStops(std::string_view text);

struct RouteList {
  IndexedVector<GtfsRouteNo, GtfsRoute> routes;
  std::unordered_map<std::string, GtfsRouteNo> index;
};
RouteList ReadRoutes(std::string_view text);

// `serviceOf` maps a service_id to its calendar position (None() when unknown).
struct TripList {
  IndexedVector<GtfsTripNo, GtfsTrip> trips;
  std::unordered_map<std::string, GtfsTripNo> index;
};
TripList ReadTrips(std::string_view text, const RouteList& routes,
                   const std::function<GtfsServiceNo(std::string_view)>& serviceOf, RejectLog& rejects);

// Every row is checked; only rows of trips for which `wanted(trip)` holds are kept.
std::vector<GtfsStopTime> ReadStopTimes(std::string_view text, const TripList& trips,
                                        const StopList& stops,
                                        const std::function<bool(GtfsTripNo)>& wanted, RejectLog& rejects,
                                        const std::function<void(double)>& progress);

// A trip given by headway: it runs every `headwaySeconds` from `startSeconds`
// on, each run starting before `endSeconds` (seconds after midnight of the
// service day), with the times of its stop_times shifted.
struct GtfsFrequency {
  GtfsTripNo trip = GtfsTripNo::None();
  int startSeconds = 0;
  int endSeconds = 0;
  int headwaySeconds = 0;
  std::size_t line = 0;  // line of frequencies.txt, for messages
};

// Rows of trips for which `wanted(trip)` holds; rows of unknown trips and
// rows whose end_time is not after their start_time are left out.
std::vector<GtfsFrequency> ReadFrequencies(std::string_view text, const TripList& trips,
                                           const std::function<bool(GtfsTripNo)>& wanted,
                                           RejectLog& rejects);

// A change between two stops that transfers.txt allows; minSeconds is -1
// when the feed gives no minimum time.
struct GtfsTransfer {
  GtfsStopNo from = GtfsStopNo::None();
  GtfsStopNo to = GtfsStopNo::None();
  int type = 0;  // transfer_type: 0 recommended, 1 timed, 2 minimum time, 3 impossible, ...
  int minSeconds = -1;
};

// Stop-to-stop rows; rows that name trips or routes only, and rows at stops
// that stops.txt lacks, are left out and counted in `rejects`.
std::vector<GtfsTransfer> ReadTransfers(std::string_view text, const StopList& stops,
                                        RejectLog& rejects);

// "26:52:00" or "6:42" as minutes (seconds dropped); nullopt when malformed.
std::optional<int> ParseGtfsTime(std::string_view text);
// The same time in seconds (0 where they are not written).
std::optional<int> ParseGtfsSeconds(std::string_view text);

}  // namespace pendlix::gtfs
