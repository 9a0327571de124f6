/*
 * Resolves list positions to station numbers and copies the search options; the first overload
 * looks up the destination and hands over to the second, which never reads request.destination.
 */
#include "planner/request.hpp"

#include "data/lookup.hpp"

namespace pendlix {

Query QueryOf(const Dataset& d, const SearchRequest& request) {
  return QueryOf(d, request, StationOfListPosition(d, request.destination));
}

Query QueryOf(const Dataset& d, const SearchRequest& request, StationNo destination) {
  Query q;
  q.start = StationOfListPosition(d, request.start);
  q.destination = destination;
  q.from = request.from;
  q.to = request.to;
  q.fastest = request.fastest;
  q.overnight = request.overnight;
  q.nextDeparture = request.nextDeparture;
  q.strikeNonDaily = request.strikeNonDaily;
  q.date = request.date;
  q.arriveBy = request.arriveBy;
  // Must follow the copies above, which would otherwise put back the options it clears.
  if (q.arriveBy) ClearWindowOptions(q);
  return q;
}

}  // namespace pendlix
