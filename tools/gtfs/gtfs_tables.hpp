// The rows of stops.txt, routes.txt, trips.txt and stop_times.txt that the
// import needs, read into plain structs. Rows that refer to something the
// feed does not define are left out and counted in a RejectLog.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pendlix::gtfs {

// Rows or trips left out of the import, by reason, with the first example.
class RejectLog {
 public:
  void Add(const std::string& reason, const std::string& where);
  struct Entry {
    std::size_t count = 0;
    std::string firstExample;  // "stop_times.txt line 12" or a trip id
  };
  const std::map<std::string, Entry>& Entries() const { return entries_; }

 private:
  std::map<std::string, Entry> entries_;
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
  int route = -1;
  int service = -1;  // index in the ServiceCalendar, -1 when it names no service
  std::string shortName;
};

// Minutes after midnight of the service day; -1 where the feed leaves the time empty.
struct GtfsStopTime {
  int trip = -1;
  int stop = -1;
  int sequence = 0;
  int arrival = -1;
  int departure = -1;
  bool passOnly = false;  // neither boarding nor alighting (pickup and drop-off type 1)
  std::size_t line = 0;   // line of stop_times.txt, for messages
};

struct StopList {
  std::vector<GtfsStop> stops;
  std::unordered_map<std::string, int> index;
};
StopList ReadStops(std::string_view text);

struct RouteList {
  std::vector<GtfsRoute> routes;
  std::unordered_map<std::string, int> index;
};
RouteList ReadRoutes(std::string_view text);

// `serviceOf` maps a service_id to its calendar index (-1 when unknown).
struct TripList {
  std::vector<GtfsTrip> trips;
  std::unordered_map<std::string, int> index;
};
TripList ReadTrips(std::string_view text, const RouteList& routes,
                   const std::function<int(std::string_view)>& serviceOf, RejectLog& rejects);

// Every row is checked; only rows of trips for which `wanted(trip)` holds are kept.
std::vector<GtfsStopTime> ReadStopTimes(std::string_view text, const TripList& trips,
                                        const StopList& stops,
                                        const std::function<bool(int)>& wanted, RejectLog& rejects,
                                        const std::function<void(double)>& progress);

// "26:52:00" or "6:42" as minutes (seconds dropped); nullopt when malformed.
std::optional<int> ParseGtfsTime(std::string_view text);

}  // namespace pendlix::gtfs
