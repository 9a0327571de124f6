// One run of pendlix-cli: a planner session alive from the first command to
// the last, as one open window would be from start to close. Struck marks, the
// last departure shown and the last hut search therefore carry over from one
// command to the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.hpp"
#include "data/dataset.hpp"
#include "data/names.hpp"
#include "huts/destination_list.hpp"
#include "planner/planner.hpp"
#include "planner/request.hpp"
#include "search/output_sink.hpp"

namespace pendlix::cli {

class Session {
 public:
  // `decimalSeparator` is used for walking distances.
  Session(Dataset data, std::string decimalSeparator);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command. A name that is not in the lists, or a --to that the
  // hut search did not find, gives a UsageError and changes nothing.
  // RunBatch and ShowHelp are the caller's business and are refused here.
  std::optional<UsageError> Run(const Command& command, OutputSink& out);

  // Starts afresh on `data`, as a new session would: nothing carries over.
  void Reopen(Dataset data);
  // The same on the data set open now, taken as it was loaded: what the
  // search built from its tables is kept (see Planner::Restart), and so are
  // the name lists' keys.
  void Reopen() { planner_.Restart(); }

 private:
  std::optional<UsageError> Route(const RouteArgs& a, OutputSink& out);
  std::optional<UsageError> Board(const BoardArgs& a, OutputSink& out);
  std::optional<UsageError> Back(const BackArgs& a, OutputSink& out);
  std::optional<UsageError> Hut(const HutArgs& a, OutputSink& out);
  // The hut search for hut list position `hut`, as moving the focus to "nur zur
  // Hütte" runs it: fills `box` and gives the entry of the nearest station, or
  // -1 (after the planner's message) when no station was found.
  int ReachHut(int hut, std::vector<const StationInReach*>& list, OutputSink& out);

  Planner planner_;
  // The data set's station and hut names, as the commands look them up.
  NameIndex stationNames_;
  NameIndex hutNames_;
};

}  // namespace pendlix::cli
