// A window stand-in for the searches on the built-in timetable: the inputs of
// one search, and every line the result box would receive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "search/front_end.hpp"

namespace pendlix::test {

struct SearchInputs {
  int start = -1;  // list position of the start station
  int destination = -1;
  std::uint16_t from = 0;
  std::uint16_t to = 2400;
  bool fastest = false;
  bool overnight = false;
  bool next = false;
  bool strike = false;
};

class RecordingFrontEnd final : public ConnectionFrontEnd {
 public:
  explicit RecordingFrontEnd(const Dataset& d) : data_(d) {}

  SearchInputs in;
  std::vector<std::string> lines;     // the result box, line by line
  std::vector<std::string> messages;  // information boxes

  int StartSelection() const override { return in.start; }
  bool HasDestination() const override { return in.destination >= 0; }
  StationNo DestinationStation() const override;
  std::uint16_t FromValue() const override { return in.from; }
  std::uint16_t ToValue() const override { return in.to; }
  bool Fastest() const override { return in.fastest; }
  bool Overnight() const override { return in.overnight; }
  bool NextDeparture() const override { return in.next; }
  bool StrikeNonDaily() const override { return in.strike; }
  bool HutModeWithHut() const override { return false; }
  void AppendResultLine(std::string_view line) override { lines.emplace_back(line); }
  void AppendResultBlock(std::string_view block) override;
  void ShowInformation(std::string_view message) override { messages.emplace_back(message); }
  void BeginBusy() override {}
  void EndBusy() override {}
  void AppendWalkingRoute(StationNo) override {}

 private:
  const Dataset& data_;
};

// List position of a station name; -1 when the name is not listed.
int PositionOf(const Dataset& d, std::string_view name);

}  // namespace pendlix::test
