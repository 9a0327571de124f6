/*
 * Builds a timetable from plain course specs and drives a search through a sink that logs text.
 * BuildTimetable lays out stations, courses and stop records first and threads each station's
 * departure chain last, because the chains link finished records by number. SetChainOrder can then
 * rethread one chain. RunSearch takes its query from the FakeUi and writes its output back there,
 * through one template for both kinds of search state.
 */
#include "tests/search/fixture.hpp"

#include <algorithm>
#include <stdexcept>

#include "data/cp1252.hpp"
#include "data/lookup.hpp"
#include "search/connection.hpp"

namespace pendlix::test {

namespace {

// Narrows without a check, so station, course, record and text row numbers must stay below 65536.
std::uint16_t U16(std::size_t v) {
  return static_cast<std::uint16_t>(v);
}

}  // namespace

Dataset BuildTimetable(const std::vector<std::string>& stationNames,
                       const std::vector<CourseSpec>& courses) {
  Dataset d;
  d.stationNames = stationNames;
  d.stations.resize(stationNames.size() + 1);
  // The two directions sit in different slots: for the third name, i = 2, stations[3].nameIndex is
  // 2 and stations[2].stationOfName is 3.
  for (std::size_t i = 0; i < stationNames.size(); ++i) {
    d.stations[i + 1].nameIndex = U16(i);
    d.stations[i].stationOfName = StationNo{U16(i + 1)};
  }
  d.courses.resize(courses.size() + 1);
  // Record 0 is a placeholder, since a link of 0 ends a chain.
  d.stops.resize(1);
  for (std::size_t c = 0; c < courses.size(); ++c) {
    const CourseSpec& spec = courses[c];
    const auto bytes = Utf8ToCp1252(spec.text);
    // The length has to fit the single byte row[0].
    if (!bytes || bytes->size() > 255) throw std::invalid_argument("course text: " + spec.text);
    TextRow row{};
    row[0] = static_cast<std::uint8_t>(bytes->size());
    std::copy(bytes->begin(), bytes->end(), row.begin() + 1);
    CourseSlot& slot = d.courses[c + 1];
    // Taken before this course's stops are appended, so it is the number of its first record.
    slot.firstStop = RecordNo{U16(d.stops.size())};
    slot.textLength = U16(bytes->size());
    slot.textRow = U16(d.textPool.size());
    slot.textStart = 1;
    d.textPool.push_back(row);
    for (std::size_t k = 0; k < spec.stops.size(); ++k) {
      const StopSpec& s = spec.stops[k];
      StopRecord r{};
      r.course = CourseNo{U16(c + 1)};
      r.station = StationNo{s.station};
      // The ends of a course are forced to 0 whatever the spec says; the chains below leave out a
      // departure of 0.
      r.arrival = k == 0 ? 0 : s.arrival;
      r.departure = k + 1 == spec.stops.size() ? 0 : s.departure;
      r.daily = k + 1 == spec.stops.size() ? 0 : s.daily;
      d.stops.push_back(r);
    }
  }
  for (std::size_t s = 1; s < d.stations.size(); ++s) {
    std::vector<std::uint16_t> chain;
    for (std::size_t r = 1; r < d.stops.size(); ++r) {
      if (d.stops[r].station.v == s && d.stops[r].departure != 0) chain.push_back(U16(r));
    }
    // Records were gathered in ascending number, and the stable sort keeps that order among equal
    // times.
    std::stable_sort(chain.begin(), chain.end(), [&](std::uint16_t a, std::uint16_t b) {
      return d.stops[a].departure < d.stops[b].departure;
    });
    RecordNo prev{0};
    for (std::uint16_t r : chain) {
      d.stops[r].prevDeparture = prev;
      if (prev.v != 0) d.stops[prev.v].nextDeparture = RecordNo{r};
      prev = RecordNo{r};
    }
    d.stations[s].firstDeparture = chain.empty() ? RecordNo{0} : RecordNo{chain.front()};
  }
  return d;
}

// Only the records in `order` are relinked; one left out would keep its old links. For {5, 3} the
// head is 5, 5 leads to 3, and 3 ends the chain with 0.
void SetChainOrder(Dataset& d, StationNo station, std::initializer_list<std::uint16_t> order) {
  RecordNo prev{0};
  for (std::uint16_t r : order) {
    d.stops[r].prevDeparture = prev;
    d.stops[r].nextDeparture = RecordNo{0};
    if (prev.v != 0) d.stops[prev.v].nextDeparture = RecordNo{r};
    prev = RecordNo{r};
  }
  d.Station(station).firstDeparture = order.size() == 0 ? RecordNo{0} : RecordNo{*order.begin()};
}

// Where a course calls at the station twice, the lowest record number is returned.
RecordNo RecordOf(const Dataset& d, std::uint16_t course, std::uint16_t station) {
  for (std::size_t r = 1; r < d.stops.size(); ++r) {
    if (d.stops[r].course.v == course && d.stops[r].station.v == station) return RecordNo{U16(r)};
  }
  return RecordNo{0};
}

void FakeUi::Route(std::uint16_t fromStation, std::uint16_t toStation) {
  query.start = StationNo{fromStation};
  query.destination = StationNo{toStation};
}

// The swap leaves `log` empty, so the next call returns only what was written since.
std::string FakeUi::TakeLog() {
  std::string out;
  out.swap(log);
  return out;
}

void FakeUi::Line(std::string_view line) {
  // Lines of a block are separated by CR LF and the last has no line end; a
  // bare LF or a trailing CR LF would show here as a stray marker.
  if (line.find_first_of("\r\n") != std::string_view::npos) log.append("[bad line end]");
  log.append(line).append("\n");
}

void FakeUi::Message(std::string_view message) {
  log.append("[box] ").append(message).append("\n");
}

// The depth returns to 0 when every BeginBusy has its EndBusy, while busyCalls only grows.
void FakeUi::BeginBusy() {
  ++busyDepth;
  ++busyCalls;
}

void FakeUi::EndBusy() {
  --busyDepth;
}

namespace {

// Writes one fixed line with the destination, so a log shows whether and where the addendum was
// called.
class WalkStandIn final : public JourneyAddendum {
 public:
  void Append(const Journey&, StationNo destination, OutputSink& out) override {
    out.Line("[walk from " + std::to_string(destination.v) + "]");
  }
};

template <class State>
void RunSearchOn(State& state, FakeUi& ui) {
  WalkStandIn walk;
  // As the planner shows a journey: what it carries over applies to the next search.
  const auto shown = FindConnection(state, ui.query, ui, ui.walk ? &walk : nullptr);
  // Without a journey nothing is carried over.
  if (shown) ApplyCarryOver(state, *shown);
}

}  // namespace

void RunSearch(SearchState& state, FakeUi& ui) { RunSearchOn(state, ui); }
void RunSearch(LiteralSearchState& state, FakeUi& ui) { RunSearchOn(state, ui); }

}  // namespace pendlix::test
