// A window stand-in for the searches on the built-in timetable: a sink that
// keeps every line the result box would receive and every information box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dataset.hpp"
#include "planner/request.hpp"
#include "search/output_sink.hpp"

namespace pendlix::test {

class RecordingSink final : public OutputSink {
 public:
  std::vector<std::string> lines;     // the result box, line by line
  std::vector<std::string> messages;  // information boxes

  void Line(std::string_view line) override { lines.emplace_back(line); }
  void Message(std::string_view message) override { messages.emplace_back(message); }
};

// List position of a station name; -1 when the name is not listed.
int PositionOf(const Dataset& d, std::string_view name);

}  // namespace pendlix::test
