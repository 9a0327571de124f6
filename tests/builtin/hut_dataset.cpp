/*
 * Supplies the hut tests with a data set by value, taking the built-in one if its hut count is 905
 * and otherwise a network generated on the station catalogue.
 */
#include "tests/builtin/hut_dataset.hpp"

#include "data/builtin.hpp"
#include "tools/generator/hut_network.hpp"
#include "tools/generator/station_catalogue.hpp"

namespace pendlix::test {

bool BuiltinHasHutNetwork() {
  return LoadBuiltinDataset().hutNames.size() == 905;
}

Dataset GeneratedHutNetwork() {
  // Built on the first call and kept; every call returns a copy, so a test may change its own.
  static const Dataset generated = [] {
    Dataset d;
    d.stations.assign(gen::kStationSlots, StationSlot{});
    // Listed stations and 563 have departures; the hut search asks no more of
    // the timetable than that.
    for (const auto& c : gen::StationCatalogue()) {
      // Names are appended in catalogue order, so the catalogue must run by list position for
      // nameIndex to hit the right name.
      d.stationNames.emplace_back(c.name);
      d.stations[c.station].nameIndex = c.position;
      d.stations[c.station].firstDeparture = RecordNo{1};
      d.stations[c.position].stationOfName = StationNo{c.station};
    }
    d.stations[gen::kUnnamedServedStation].firstDeparture = RecordNo{1};
    gen::BuildHutNetwork(d);
    return d;
  }();
  return generated;
}

Dataset HutNetworkDataset() {
  return BuiltinHasHutNetwork() ? LoadBuiltinDataset() : GeneratedHutNetwork();
}

}  // namespace pendlix::test
