/*
 * Turns the text of the GTFS tables into typed rows whose references are positions instead of ids.
 * Each reader looks up its columns once, then converts row by row through CsvTable::ForEachRow.
 * The order matters: trips need the routes, transfers need the stops, and stop times need both
 * trips and stops, because ids are resolved through the index maps built earlier. A malformed
 * value or a duplicate id ends the import with file and line, while a reference to an unknown id
 * is only counted in the RejectLog. The `wanted` callback keeps rows of trips that are not needed
 * out of memory.
 */
#include "tools/gtfs/gtfs_tables.hpp"

#include <charconv>
#include <cstdlib>

#include "data/cp1252.hpp"
#include "data/data_error.hpp"
#include "tools/gtfs/csv_reader.hpp"

namespace pendlix::gtfs {
namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  // from_chars alone would accept a minus sign and stop quietly at trailing text. The digit check
  // refuses "-5" and "12x"; a number too large for int is then refused by from_chars.
  if (!AllDigits(s)) return std::nullopt;
  if (std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) return std::nullopt;
  return v;
}

std::optional<double> ParseCoordinate(std::string_view s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed, so "47.3N" is refused instead of being read as 47.3.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Names with line breaks, tabs, other control characters or runs of blanks
// become single blanks: a data set holds no control characters in its names.
std::string CleanName(const CsvTable& t, const CsvRow& row, std::string_view column,
                      std::string_view raw) {
  if (!Utf8Length(raw)) t.Fail(row.line, std::string(column) + " is not valid UTF-8");
  std::string out;
  for (char c : raw) {
    // As a signed char, the bytes of multi-byte UTF-8 characters would be negative and pass the <
    // 0x20 test, turning letters such as ü into blanks.
    const auto byte = static_cast<unsigned char>(c);
    const bool blank = c == ' ' || byte < 0x20 || byte == 0x7F;
    if (blank) {
      // Nothing is written for leading blanks and only one for a run, so a single pop_back at the
      // end is enough: " A \t B " becomes "A B".
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

void RejectLog::Add(const std::string& reason, const std::string& where) {
  Entry& e = entries_[reason];
  // Only the first occurrence of a reason stores its place, prefixed with the source; later ones
  // just raise the count.
  if (e.count++ == 0) e.firstExample = source_ + where;
}

// Accepts H:MM and H:MM:SS with one to three hour digits. Hours may pass 24, since GTFS counts a
// trip after midnight on from its service day: "25:10:30" gives (25 * 60 + 10) * 60 + 30 = 90630.
// The digit limit also keeps the result far inside int. Empty input gives nullopt.
std::optional<int> ParseGtfsSeconds(std::string_view s) {
  const std::size_t c1 = s.find(':');
  if (c1 == std::string_view::npos || c1 == 0 || c1 > 3) return std::nullopt;
  const auto h = ParseInt(s.substr(0, c1));
  std::string_view rest = s.substr(c1 + 1);
  std::string_view mm = rest, ss;
  int seconds = 0;
  if (const std::size_t c2 = rest.find(':'); c2 != std::string_view::npos) {
    mm = rest.substr(0, c2);
    ss = rest.substr(c2 + 1);
    // A third colon ends up in `ss`, where the length or digit check refuses it.
    const auto sec = ss.size() == 2 ? ParseInt(ss) : std::nullopt;
    if (!sec || *sec > 59) return std::nullopt;
    seconds = *sec;
  }
  if (mm.size() != 2) return std::nullopt;
  const auto m = ParseInt(mm);
  if (!h || !m || *m > 59) return std::nullopt;
  return (*h * 60 + *m) * 60 + seconds;
}

std::optional<int> ParseGtfsTime(std::string_view s) {
  const auto seconds = ParseGtfsSeconds(s);
  if (!seconds) return std::nullopt;
  // Seconds are dropped, not rounded: "25:10:30" and "25:10:59" both give minute 1510.
  return *seconds / 60;
}

StopList ReadStops(std::string_view text) {
  CsvTable t("stops.txt", text);
  const int id = t.RequiredColumn("stop_id");
  const int name = t.RequiredColumn("stop_name");
  // An absent optional column gives -1, which CsvRow reads as an empty field, so the row code
  // needs no separate case for it.
  const int lat = t.Column("stop_lat");
  const int lon = t.Column("stop_lon");
  const int parent = t.Column("parent_station");
  StopList out;
  t.ForEachRow([&](const CsvRow& row) {
    if (row[id].empty()) t.Fail(row.line, "stop_id is empty");
    GtfsStop s;
    s.id = std::string(row[id]);
    s.name = CleanName(t, row, "stop_name", row[name]);
    s.parent = std::string(row[parent]);
    // A stop may lack a place altogether, but not half of one: with only one coordinate filled in,
    // the empty one fails to parse and the row is refused.
    if (!row[lat].empty() || !row[lon].empty()) {
      s.lat = ParseCoordinate(row[lat]);
      s.lon = ParseCoordinate(row[lon]);
      if (!s.lat || *s.lat < -90 || *s.lat > 90) {
        t.Fail(row.line, "stop_lat '" + std::string(row[lat]) + "' is not a latitude");
      }
      if (!s.lon || *s.lon < -180 || *s.lon > 180) {
        t.Fail(row.line, "stop_lon '" + std::string(row[lon]) + "' is not a longitude");
      }
    }
    // The position is taken before the push below, so the index entry and the row agree. Nothing
    // may be pushed or skipped between the two, and `s` may be moved only after its id has served
    // as the key.
    if (!out.index.try_emplace(s.id, out.stops.NextPosition()).second) {
      t.Fail(row.line, "stop_id '" + s.id + "' appears twice");
    }
    out.stops.push_back(std::move(s));
  });
  return out;
}

RouteList ReadRoutes(std::string_view text) {
  CsvTable t("routes.txt", text);
  const int id = t.RequiredColumn("route_id");
  const int type = t.RequiredColumn("route_type");
  const int shortName = t.Column("route_short_name");
  const int longName = t.Column("route_long_name");
  RouteList out;
  t.ForEachRow([&](const CsvRow& row) {
    GtfsRoute r;
    const auto ty = ParseInt(row[type]);
    // ParseInt has no negative results, so a route_type with a sign is refused here too.
    if (!ty) t.Fail(row.line, "route_type '" + std::string(row[type]) + "' is not a number");
    r.type = *ty;
    r.shortName = CleanName(t, row, "route_short_name", row[shortName]);
    r.longName = CleanName(t, row, "route_long_name", row[longName]);
    if (!out.index.try_emplace(std::string(row[id]), out.routes.NextPosition()).second) {
      t.Fail(row.line, "route_id '" + std::string(row[id]) + "' appears twice");
    }
    out.routes.push_back(std::move(r));
  });
  return out;
}

TripList ReadTrips(std::string_view text, const RouteList& routes,
                   const std::function<GtfsServiceNo(std::string_view)>& serviceOf, RejectLog& rejects) {
  CsvTable t("trips.txt", text);
  const int route = t.RequiredColumn("route_id");
  const int service = t.RequiredColumn("service_id");
  const int id = t.RequiredColumn("trip_id");
  const int shortName = t.Column("trip_short_name");
  TripList out;
  t.ForEachRow([&](const CsvRow& row) {
    if (row[id].empty()) t.Fail(row.line, "trip_id is empty");
    const std::string where = "trips.txt line " + std::to_string(row.line);
    const auto r = routes.index.find(std::string(row[route]));
    if (r == routes.index.end()) {
      rejects.Add("trip with a route_id that routes.txt lacks", where);
      // The trip gets no index entry, so its stop times and frequencies will be counted as
      // belonging to an unknown trip.
      return;
    }
    GtfsTrip trip;
    trip.id = std::string(row[id]);
    trip.route = r->second;
    trip.service = serviceOf(row[service]);
    // Unlike a trip without a route, this one is counted but kept, with service None. Its rows in
    // later tables still find it, and callers must expect None here.
    if (trip.service.IsNone()) rejects.Add("trip with a service_id that no calendar file names", where);
    trip.shortName = CleanName(t, row, "trip_short_name", row[shortName]);
    if (!out.index.try_emplace(trip.id, out.trips.NextPosition()).second) {
      t.Fail(row.line, "trip_id '" + trip.id + "' appears twice");
    }
    out.trips.push_back(std::move(trip));
  });
  return out;
}

std::vector<GtfsStopTime> ReadStopTimes(std::string_view text, const TripList& trips,
                                        const StopList& stops,
                                        const std::function<bool(GtfsTripNo)>& wanted, RejectLog& rejects,
                                        const std::function<void(double)>& progress) {
  CsvTable t("stop_times.txt", text);
  const int trip = t.RequiredColumn("trip_id");
  const int stop = t.RequiredColumn("stop_id");
  const int sequence = t.RequiredColumn("stop_sequence");
  const int arrival = t.RequiredColumn("arrival_time");
  const int departure = t.RequiredColumn("departure_time");
  const int pickup = t.Column("pickup_type");
  const int dropOff = t.Column("drop_off_type");
  std::vector<GtfsStopTime> out;
  // Consecutive rows usually belong to the same trip; remember the last lookup.
  std::string lastTrip;
  // None matches the empty `lastTrip`, so a first row with an empty trip_id is rejected without a
  // lookup.
  GtfsTripNo lastTripIndex = GtfsTripNo::None();
  t.ForEachRow(
      [&](const CsvRow& row) {
        GtfsStopTime st;
        st.line = row.line;
        auto time = [&](int column, std::string_view name) {
          // -1 marks a time left empty, which is allowed here; otherwise the value is in minutes.
          if (row[column].empty()) return -1;
          const auto m = ParseGtfsTime(row[column]);
          if (!m) {
            t.Fail(row.line, std::string(name) + " '" + std::string(row[column]) +
                                 "' is not a time H:MM:SS or H:MM");
          }
          return *m;
        };
        st.arrival = time(arrival, "arrival_time");
        st.departure = time(departure, "departure_time");
        const auto seq = ParseInt(row[sequence]);
        if (!seq) {
          t.Fail(row.line, "stop_sequence '" + std::string(row[sequence]) + "' is not a number");
        }
        st.sequence = *seq;
        // Both fields must be "1". If either column is absent its field reads as empty, and the
        // stop counts as a normal call.
        st.passOnly = row[pickup] == "1" && row[dropOff] == "1";
        if (row[trip] != lastTrip) {
          lastTrip = std::string(row[trip]);
          const auto it = trips.index.find(lastTrip);
          lastTripIndex = it == trips.index.end() ? GtfsTripNo::None() : it->second;
        }
        auto where = [&] { return "stop_times.txt line " + std::to_string(row.line); };
        if (lastTripIndex.IsNone()) {
          rejects.Add("stop time of a trip_id that trips.txt lacks", where());
          return;
        }
        // Times and sequence were checked before this point, so a malformed value stops the import
        // even for an unwanted trip. The stop is looked up only afterwards, so unknown stops of
        // unwanted trips do not appear among the rejects.
        if (!wanted(lastTripIndex)) return;
        st.trip = lastTripIndex;
        const auto s = stops.index.find(std::string(row[stop]));
        if (s == stops.index.end()) {
          rejects.Add("stop time at a stop_id that stops.txt lacks", where());
          return;
        }
        st.stop = s->second;
        // Rows stay in file order; they are neither sorted by `sequence` nor grouped by trip here.
        out.push_back(st);
      },
      progress);
  return out;
}

std::vector<GtfsFrequency> ReadFrequencies(std::string_view text, const TripList& trips,
                                           const std::function<bool(GtfsTripNo)>& wanted,
                                           RejectLog& rejects) {
  CsvTable t("frequencies.txt", text);
  const int trip = t.RequiredColumn("trip_id");
  const int start = t.RequiredColumn("start_time");
  const int end = t.RequiredColumn("end_time");
  const int headway = t.RequiredColumn("headway_secs");
  std::vector<GtfsFrequency> out;
  t.ForEachRow([&](const CsvRow& row) {
    auto time = [&](int column, std::string_view name) {
      // Whole seconds are kept here, because a headway need not be a multiple of a minute. An
      // empty time is an error, unlike in stop_times.txt.
      const auto s = ParseGtfsSeconds(row[column]);
      if (!s) {
        t.Fail(row.line, std::string(name) + " '" + std::string(row[column]) +
                             "' is not a time H:MM:SS or H:MM");
      }
      return *s;
    };
    GtfsFrequency f;
    f.line = row.line;
    f.startSeconds = time(start, "start_time");
    f.endSeconds = time(end, "end_time");
    const auto h = ParseInt(row[headway]);
    // Zero is refused because a headway of 0 would give no step from one run to the next.
    if (!h || *h == 0) {
      t.Fail(row.line, "headway_secs '" + std::string(row[headway]) +
                           "' is not a positive whole number of seconds");
    }
    f.headwaySeconds = *h;
    const std::string where = "frequencies.txt line " + std::to_string(row.line);
    const auto it = trips.index.find(std::string(row[trip]));
    if (it == trips.index.end()) {
      rejects.Add("frequency of a trip_id that trips.txt lacks", where);
      return;
    }
    f.trip = it->second;
    if (!wanted(f.trip)) return;
    // An empty window, with start equal to end, is rejected as well. This comes after the `wanted`
    // check, so only trips in use are counted.
    if (f.endSeconds <= f.startSeconds) {
      rejects.Add("frequency whose end_time is not after its start_time", where);
      return;
    }
    out.push_back(f);
  });
  return out;
}

std::vector<GtfsTransfer> ReadTransfers(std::string_view text, const StopList& stops,
                                        RejectLog& rejects) {
  CsvTable t("transfers.txt", text);
  const int from = t.RequiredColumn("from_stop_id");
  const int to = t.RequiredColumn("to_stop_id");
  const int type = t.RequiredColumn("transfer_type");
  const int minTime = t.Column("min_transfer_time");
  std::vector<GtfsTransfer> out;
  t.ForEachRow([&](const CsvRow& row) {
    GtfsTransfer x;
    const std::string where = "transfers.txt line " + std::to_string(row.line);
    // Must come before the lookups, or these rows would be counted as naming an unknown stop.
    if (row[from].empty() || row[to].empty()) {
      rejects.Add("transfer between trips or routes, not between two stops", where);
      return;
    }
    const auto f = stops.index.find(std::string(row[from]));
    if (f == stops.index.end()) {
      rejects.Add("transfer from a stop that stops.txt lacks", where);
      return;
    }
    const auto o = stops.index.find(std::string(row[to]));
    if (o == stops.index.end()) {
      rejects.Add("transfer to a stop that stops.txt lacks", where);
      return;
    }
    x.from = f->second;
    x.to = o->second;
    // An empty transfer_type means 0, a recommended transfer point.
    const auto ty = row[type].empty() ? std::optional<int>(0) : ParseInt(row[type]);
    // Reached only when both stops are known; a bad type in a row rejected above does not end the
    // import.
    if (!ty) t.Fail(row.line, "transfer_type '" + std::string(row[type]) + "' is not a number");
    x.type = *ty;
    // An empty field leaves minSeconds as GtfsTransfer initialises it, so a missing time stays
    // distinct from a malformed one, which is an error.
    if (!row[minTime].empty()) {
      const auto m = ParseInt(row[minTime]);
      if (!m) {
        t.Fail(row.line,
               "min_transfer_time '" + std::string(row[minTime]) + "' is not a number of seconds");
      }
      x.minSeconds = *m;
    }
    out.push_back(x);
  });
  return out;
}

}  // namespace pendlix::gtfs
