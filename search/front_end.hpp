// What the connection search and the departure board need of the window that
// calls them. The Qt window and the command-line tool both implement it.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/types.hpp"

namespace pendlix {

class ConnectionFrontEnd {
 public:
  virtual ~ConnectionFrontEnd() = default;

  // Inputs.
  virtual int StartSelection() const = 0;            // selection index of the start box, -1 = none
  virtual bool HasDestination() const = 0;           // the destination box has a selection
  virtual StationNo DestinationStation() const = 0;  // only asked when HasDestination()
  virtual std::uint16_t FromValue() const = 0;       // value of "Zeit" as a number (HHMM digits)
  virtual std::uint16_t ToValue() const = 0;         // value of "Zeitbis"
  virtual bool Fastest() const = 0;                  // "den schnellsten suchen"
  virtual bool Overnight() const = 0;                // "warten über Mitternacht"
  virtual bool NextDeparture() const = 0;            // "nächste Abfahrt"
  virtual bool StrikeNonDaily() const = 0;           // "nicht tgl"-Kurs streichen
  virtual bool HutModeWithHut() const = 0;           // "nur zur Hütte" selected and a hut chosen

  // Outputs.
  virtual void AppendResultLine(std::string_view line) = 0;
  // One addition of several lines separated by CR LF (no line end after the last).
  virtual void AppendResultBlock(std::string_view block) = 0;
  virtual void ShowInformation(std::string_view message) = 0;  // modal box with one OK button
  virtual void BeginBusy() = 0;  // remember the cursor, show the hourglass
  virtual void EndBusy() = 0;    // restore the remembered cursor
  // Appends the walk from `destination` up to the chosen hut (only called when
  // HutModeWithHut()); between the travel-time line and "------".
  virtual void AppendWalkingRoute(StationNo destination) = 0;
};

}  // namespace pendlix
