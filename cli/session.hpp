// One run of pendlix-cli: the data set, the connection search state and the
// hut search, alive from the first command to the last, as one open window
// would be from start to close. Struck marks, the last departure shown and
// the last hut search therefore carry over from one command to the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.hpp"
#include "data/dataset.hpp"
#include "huts/destination_list.hpp"
#include "huts/hut_search.hpp"
#include "search/search_state.hpp"

namespace pendlix::cli {

inline constexpr std::string_view kNoPlaceFoundMessage = "Kein Ort gefunden!";

// Where a command's output goes: the lines it appends to the result box (or,
// for the list commands, the entries it lists) and the information messages
// that the window would show in a box with one OK button.
class Output {
 public:
  virtual ~Output() = default;
  virtual void Line(std::string_view text) = 0;
  virtual void Message(std::string_view text) = 0;
};

class Session {
 public:
  // `decimalSeparator` is used for walking distances.
  Session(Dataset data, std::string decimalSeparator);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one command. A name that is not in the lists, or a --to that the
  // hut search did not find, gives a UsageError and changes nothing.
  // RunBatch and ShowHelp are the caller's business and are refused here.
  std::optional<UsageError> Run(const Command& command, Output& out);

 private:
  std::optional<UsageError> Route(const RouteArgs& a, Output& out);
  std::optional<UsageError> Board(const BoardArgs& a, Output& out);
  std::optional<UsageError> Hut(const HutArgs& a, Output& out);
  // The hut search for hut list position `hut`, as moving the focus to "nur zur
  // Hütte" runs it: fills `box` and gives the entry of the nearest station, or
  // -1 when no station was found.
  int ReachHut(int hut, SortedNameList& box);

  Dataset data_;
  SearchState search_;
  HutSearch huts_;
  std::string decimalSeparator_;
};

}  // namespace pendlix::cli
