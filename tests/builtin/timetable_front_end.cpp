#include "tests/builtin/timetable_front_end.hpp"

#include "data/lookup.hpp"

namespace pendlix::test {

StationNo RecordingFrontEnd::DestinationStation() const {
  return StationOfListPosition(data_, in.destination);
}

void RecordingFrontEnd::AppendResultBlock(std::string_view block) {
  std::size_t from = 0;
  while (true) {
    const auto end = block.find("\r\n", from);
    lines.emplace_back(
        block.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos) break;
    from = end + 2;
  }
}

int PositionOf(const Dataset& d, std::string_view name) {
  for (std::size_t i = 0; i < d.stationNames.size(); ++i) {
    if (d.stationNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pendlix::test
