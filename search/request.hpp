// What a front end hands to the planner: the inputs of one search or board as
// a plain value, and the sink that receives what the search shows. A front end
// reads its controls (or its command line) into a SearchRequest and applies no
// rule of the search itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pendlix {

struct SearchRequest {
  int start = -1;  // position in the station list ("Startort"), -1 = none chosen

  // "alle Zielorte anzeigen": the destination is a position in the station
  // list, -1 = none chosen.
  int destination = -1;

  // "nur zur Hütte": the destination box lists only the stations the hut
  // search found, so the destination is the name chosen there (empty = none),
  // not a list position. `hut` is the position in the hut list, -1 = none.
  bool hutMode = false;
  int hut = -1;
  std::string destinationName;

  std::uint16_t from = 0;       // "Zeit" as a number of its HHMM digits
  std::uint16_t to = 2400;      // "Zeitbis"
  bool fastest = false;         // "den schnellsten suchen"
  bool overnight = false;       // "warten über Mitternacht"
  bool nextDeparture = false;   // "nächste Abfahrt"
  bool strikeNonDaily = false;  // "nicht tgl"-Kurs streichen

  // The travel date (day number since 1970-01-01, see data/date.hpp; none =
  // the timetable as it stands, and always so on a data set without calendar)
  // and whether the walk up to the hut is timed ("Gehzeit anzeigen").
  std::optional<std::int32_t> date;
  bool walkTime = false;

  // "Ankunft bis": instead of the departure window, the latest connection
  // that arrives by this clock value (HHMM) on the travel day; the window,
  // "den schnellsten suchen" and "nächste Abfahrt" play no part then.
  std::optional<std::uint16_t> arriveBy;
};

// What separates the lines of a block.
inline constexpr std::string_view kBlockLineEnd = "\r\n";

// Where a search, a board or a hut search shows its results.
class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // One line of the result box (UTF-8, no line end).
  virtual void Line(std::string_view text) = 0;
  // Several lines separated by CR LF, without a line end after the last, as
  // one addition to the result box. By default each becomes a Line.
  virtual void Block(std::string_view block);
  // An information message, which the window shows in a box with one OK button.
  virtual void Message(std::string_view text) = 0;
  // Around a search that may take a while (the window's hourglass); always paired.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
};

}  // namespace pendlix
