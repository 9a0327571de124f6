// The parts of a course text that come from the route and the trip: the mode
// word ("Zug", "Bus", "Schiff", ...) and the line designation; and the
// Windows-1252 bytes the text pool stores for a whole course text.
#pragma once

#include <string>
#include <string_view>

namespace pendlix::gtfs {

// German word for a GTFS route_type, basic (0-12) or extended (100-1700).
std::string_view ModeWord(int routeType);

// The designation a traveller reads: the route's short name, with the trip
// number behind it where the short name is only a category ("IR" + "2675"
// gives "IR2675", "S24" stays "S24"); the trip number or the long name where
// the route has no short name.
std::string LineDesignation(std::string_view routeShortName, std::string_view routeLongName,
                            std::string_view tripShortName);

// The Windows-1252 bytes of a course text. A letter Windows-1252 lacks
// becomes its base letter (č -> c, ő -> o, ł -> l, ș -> s); any other
// character it lacks, and malformed UTF-8, becomes '?'.
std::string CourseTextBytes(std::string_view utf8);

}  // namespace pendlix::gtfs
