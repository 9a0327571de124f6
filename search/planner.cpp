#include "search/planner.hpp"

#include <algorithm>

#include "data/lookup.hpp"
#include "data/names.hpp"
#include "search/board.hpp"
#include "search/connection.hpp"

namespace pendlix {

namespace {

// A destination list nobody sees: the hut search run again only for its labels.
class DiscardedList final : public DestinationCollector {
 public:
  void ClearAndSort() override {}
  void AddUnlessPresent(std::string_view) override {}
};

}  // namespace

class Planner::WalkToHut final : public JourneyAddendum {
 public:
  WalkToHut(const Planner& planner, bool walkTime) : planner_(planner), walkTime_(walkTime) {}
  void Append(StationNo destination, OutputSink& out) override {
    // The journey just printed has set the arrival the walking time counts from.
    planner_.huts_->ListRouteToStation(
        destination, [&out](std::string_view line) { out.Line(line); }, planner_.decimalSeparator_,
        walkTime_ ? std::optional(planner_.search_->vars.lastArrivalShown) : std::nullopt);
  }

 private:
  const Planner& planner_;
  bool walkTime_;  // "Gehzeit anzeigen"
};

Planner::Planner(Dataset data, std::string decimalSeparator)
    : decimalSeparator_(std::move(decimalSeparator)) {
  Open(std::move(data));
}

void Planner::Open(Dataset data) {
  huts_.reset();
  search_.reset();
  data_ = std::move(data);
  search_.emplace(data_);
  huts_.emplace(data_);
  lastHut_ = -1;
  InitialiseSearchTables();
}

void Planner::InitialiseSearchTables() {
  search_->InitSearchTables();
  search_->MarkTablesInitialised();
}

void Planner::Search(const SearchRequest& request, OutputSink& out) {
  const StationNo destination = DestinationStation(request);
  if (!request.hutMode || request.hut < 0) {
    FindConnection(*search_, request, destination, out);
    return;
  }
  // The walk is read from the labels of the last hut search; they must be
  // those of the hut the request names.
  EnsureHutSearched(request.hut);
  WalkToHut walk(*this, request.walkTime);
  FindConnection(*search_, request, destination, out, &walk);
}

void Planner::StationBoxKey(const SearchRequest& request, StationBox box, std::uint16_t key,
                            OutputSink& out) {
  if (box == StationBox::Start) {
    if (request.start < 0) return;
    ShowDepartureBoard(*search_, request, key, StationOfListPosition(data_, request.start), out);
  } else {
    if (!HasDestination(request)) return;
    ShowDepartureBoard(*search_, request, key, DestinationStation(request), out);
  }
}

std::optional<StationNo> Planner::FindHutStations(int hut, DestinationCollector& box,
                                                  OutputSink& out) {
  if (hut < 0) return std::nullopt;
  const NearestResult& found = huts_->FindNearestStation(static_cast<std::uint32_t>(hut), box);
  lastHut_ = hut;
  if (!found.Found()) {
    out.Message(kNoPlaceFoundMessage);
    return std::nullopt;
  }
  return found.nearestStation;
}

void Planner::EnsureHutSearched(int hut) {
  if (hut == lastHut_) return;
  DiscardedList nobody;
  huts_->FindNearestStation(static_cast<std::uint32_t>(hut), nobody);
  lastHut_ = hut;
}

bool Planner::HasDestination(const SearchRequest& request) const {
  return request.hutMode ? !request.destinationName.empty() : request.destination >= 0;
}

StationNo Planner::DestinationStation(const SearchRequest& request) const {
  if (!request.hutMode) return StationOfListPosition(data_, request.destination);
  if (request.destinationName.empty()) return StationNo{0};
  // The first list entry with the same text in any letter case, as the
  // window's boxes look a text up; none gives station 0.
  const auto& names = data_.stationNames;
  const auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
    return SameTextIgnoringCase(n, request.destinationName);
  });
  return StationOfListPosition(data_,
                               at == names.end() ? -1 : static_cast<int>(at - names.begin()));
}

}  // namespace pendlix
